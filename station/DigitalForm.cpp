/*
 * Hosts the window of the RTTY and PSK terminals. A TDigitalTerminal holds the state and logic and
 * talks to the engine; this form builds the menus, tool bars, receive and outgoing panes, call
 * fields, controls and macro buttons, and mirrors the terminal through its signals. TakeFields
 * carries field edits to the terminal and runs before most steps that transmit or call, while
 * ShowFields and ShowState copy the terminal back. Tagged items go to sender_'s ActionDispatcher,
 * and ExecuteAction runs Execute on a tag, turning any exception into an aborted transmission and
 * an error box. ShowTerminal starts the engine and the tick timer on the first showing; closeEvent
 * saves the terminal's state and stops the timer.
 */
#include "station/DigitalForm.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CommandMenus.h"
#include "core/WindowUtils.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "station/DigitalEngine.h"
#include "station/RttyColors.h"
#include "station/ShowMacro.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexta {

namespace {

// Receive pane line limits, applied in ShowFields: 2000 with the Rx Scrollback option on and 200
// with it off; past the limit the pane drops its oldest lines.
constexpr int kScrollbackLines = 2000;
constexpr int kVisibleLines = 200;

// Indexed by code - HelpFirst; BuildMenus gives the Help items those codes in the same order, so
// the seven captions and these seven topics pair up one to one.
const char* const kHelpTopics[] = {"Rtty", "CaptureFiles2", "RttyMacros2", "RttyOptions",
                                   "PskReceiving", "RttyReceiving", "RttyTransmitting"};

// A push button that tells which mouse button pressed it.
class TMacroButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // Set by BuildControls; it is called only for left and right presses, before the normal
    // handling, so the button still shows as pressed.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers)> pressed;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (pressed && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton))
            pressed(e->button(), e->modifiers());
        QPushButton::mousePressEvent(e);
    }
};

// Sets the Text and Base palette roles, the colours a plain-text edit draws its text and
// background with.
void Colour(QPlainTextEdit* edit, const QColor& text, const QColor& back)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, back);
    edit->setPalette(p);
}

}  // namespace

TDigitalForm::TDigitalForm(std::shared_ptr<IDigitalEngine> engine, std::unique_ptr<TDigitalTerminal> terminal,
                           const QString& caption, TWindowRegistry& windows, QWidget* parent)
    : QMainWindow(parent), windows_(windows), engine_(std::move(engine)), terminal_(std::move(terminal)),
      sender_(TSenderKind::Local, this)
{
    setWindowTitle(caption);
    // Menus come first because the controls' handlers and ShowFields use the checkable actions
    // BuildMenus makes; LoadColors, ShowFields and ShowState then need the panes and labels
    // BuildControls makes.
    BuildMenus();
    BuildControls();
    LoadColors();
    // The timer runs only between ShowTerminal and closeEvent or Shutdown, which switch it through
    // SetTimerRunning.
    timer_.setInterval(TDigitalTerminal::kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!AppRunning)
            return;
        try {
            TickByKind();
            ShowSignal();
        } catch (const std::exception& e) {
            // Whatever failed, the transmitter does not stay keyed.
            AbortTransmit();
            ShowError(QString::fromUtf8(e.what()));
        }
    });
    TDigitalTerminal& t = *terminal_;
    connect(&t, &TDigitalTerminal::ReceivedText, this, [this](const QString& text) {
        // The cursor moves to the end before inserting, so text lands after the last line even if
        // the operator clicked elsewhere, and again after, so the pane follows the new text.
        receive_->moveCursor(QTextCursor::End);
        receive_->insertPlainText(text);
        receive_->moveCursor(QTextCursor::End);
    });
    connect(&t, &TDigitalTerminal::OutgoingCleared, this, [this] { outgoing_->clear(); });
    connect(&t, &TDigitalTerminal::OutgoingAppended, this, [this](const QString& line) {
        outgoing_->appendPlainText(line);
    });
    connect(&t, &TDigitalTerminal::DisplayChanged, this, &TDigitalForm::ShowState);
    connect(&t, &TDigitalTerminal::FieldsChanged, this, &TDigitalForm::ShowFields);
    connect(&t, &TDigitalTerminal::CwIdReleased, this, [this] { cwId_->setChecked(false); });
    // The lamp's colour comes from the terminal here; ShowState also sets it for the draining and
    // transmitting states.
    connect(&t, &TDigitalTerminal::LedChanged, this, [this](const QColor& color) {
        lamp_->setStyleSheet("background-color: " + color.name() + ";");
    });
    connect(&t, &TDigitalTerminal::Message, this, [](const QString& text) { ShowError(text); });
    // The engine's errors (told once per cause) and notes go to the status bar, never among received text.
    connect(&t.Engine(), &IDigitalEngine::Error, this, [this](const QString& text) { engineStatus_->setText(text); });
    connect(&t, &TDigitalTerminal::EngineNote, this, [this](const QString& text) { engineStatus_->setText(text); });
    // Shows the terminal's fields and state before the window first appears.
    ShowFields();
    ShowState();
    resize(760, 560);
    FitFormToWorkArea(this);
}

TDigitalForm::~TDigitalForm() = default;

void TDigitalForm::BuildMenus()
{
    // Tags the action with its command code, adds an optional shortcut and routes a trigger to the
    // dispatcher; the action is returned so the checkable ones can be kept.
    auto add = [this](QMenu* menu, const QString& text, int code, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(text);
        SetTag(a, code);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, a] { sender_.ActionDispatcher(a); });
        return a;
    };
    QMenu* file = menuBar()->addMenu("&File");
    add(file, "&Start Capture File", cmd::digital::StartCapture);
    add(file, "&Close Capture File", cmd::digital::CloseCapture);
    add(file, "&View Capture File", cmd::digital::ViewCapture);
    QMenu* edit = menuBar()->addMenu("&Edit");
    connect(edit->addAction("&Copy"), &QAction::triggered, this, &TDigitalForm::Copy);
    connect(edit->addAction("&Paste"), &QAction::triggered, this, &TDigitalForm::Paste);
    connect(edit->addAction("Clear Incoming Display"), &QAction::triggered, this, [this] { receive_->clear(); });
    // Clearing the pane also empties the terminal's queue, so characters already queued are not
    // sent.
    connect(edit->addAction("Clear Outgoing Display"), &QAction::triggered, this, [this] {
        outgoing_->clear();
        terminal_->ClearQueue();
    });
    QMenu* macros = edit->addMenu("&Macro Buttons");
    for (int n = 1; n <= TDigitalTerminal::kMacros; ++n)
        connect(macros->addAction("Macro &" + QString::number(n)), &QAction::triggered, this, [this, n] { EditMacro(n); });
    connect(edit->addAction("Show Incoming History"), &QAction::triggered, this, &TDigitalForm::ShowHistory);
    optionsMenu_ = menuBar()->addMenu("&Options");
    clickToWork_ = add(optionsMenu_, "Click to &Work", cmd::digital::ClickToWork);
    autoLookup_ = add(optionsMenu_, "&Auto Call Lookup", cmd::digital::AutoCallLookup);
    clearAfterTx_ = add(optionsMenu_, "&Clear Outgoing window after Tx", cmd::digital::ClearAfterTx);
    scrollback_ = add(optionsMenu_, "&Rx Scrollback", cmd::digital::RxScrollback);
    // Qt flips a checkable action before triggered fires, so Execute reads the new state from
    // isChecked.
    for (QAction* a : {clickToWork_, autoLookup_, clearAfterTx_, scrollback_})
        a->setCheckable(true);
    add(optionsMenu_, "Colors", cmd::digital::Colors);
    // F8 toggles transmit directly here, not through a command code.
    QAction* toggle = optionsMenu_->addAction("&Toggle TX / RX");
    toggle->setShortcut(Qt::Key_F8);
    connect(toggle, &QAction::triggered, this, [this] { terminal_->ToggleTx(); });
    QMenu* windowsMenu = menuBar()->addMenu("&Windows");
    add(windowsMenu, "Keyer Setup", cmd::ShowKeyer);
    add(windowsMenu, "Logbook", cmd::ShowLogbook);
    add(windowsMenu, "Dx Cluster", cmd::ShowCluster);
    add(windowsMenu, "Contest", cmd::ShowContest);
    add(windowsMenu, "General &Band Map", cmd::ShowBandMap);
    add(windowsMenu, "Co&untry Data", cmd::ShowCountryData);
    add(windowsMenu, "&Sunrise/Sunset", cmd::ShowSunTimes);
    add(windowsMenu, "Dx &Monitor", cmd::ShowDxMonitor);
    add(windowsMenu, "&Trackers", cmd::ShowTrackers);
    add(windowsMenu, "Radio Display", cmd::ShowRadioDisplay);
    add(windowsMenu, "Rotor Control", cmd::ShowRotorControl);
    windowsMenu->addSeparator();
    add(windowsMenu, "Lookup &Address", cmd::ShowAddressLookup, Qt::Key_F2);
    add(windowsMenu, "&QRZ Web Lookup", cmd::QrzWebLookup, Qt::SHIFT | Qt::Key_F2);
    add(windowsMenu, "&Country/Grid Info", cmd::ShowCountryGridInfo, Qt::Key_F6);
    QMenu* radio = menuBar()->addMenu("&Radio");
    // An item with a null caption stands for a separator.
    for (const TCommandItem& item : RadioMenuItems({.ToggleKey = ""})) {
        if (!item.Caption)
            radio->addSeparator();
        else
            add(radio, item.Caption, item.Code, QKeySequence(item.Shortcut));
    }
    radio->addSeparator();
    add(radio, "Auto Rotate", cmd::RotateToHeading);
    add(radio, "Rotor &Control", cmd::ShowRotorControl);
    QMenu* help = menuBar()->addMenu("&Help");
    const QStringList helpTexts{"Rtty", "Capture Files", "Macros", "Options", "PSK Receiving", "RTTY Receiving",
                                "Transmitting"};
    // Help item i carries the code HelpFirst + i, which Execute maps back to kHelpTopics[i].
    for (int i = 0; i < helpTexts.size(); ++i)
        add(help, helpTexts[i], cmd::digital::HelpFirst + i);
}

void TDigitalForm::BuildControls()
{
    QToolBar* bar = addToolBar("Radio");
    freq_ = new QToolButton;
    freq_->setToolTip("Frequency");
    SetTag(freq_, cmd::SetFrequency);
    connect(freq_, &QToolButton::clicked, this, [this] { sender_.ActionDispatcher(freq_); });
    mode_ = new QLabel;
    // A click on the rotor's heading opens rotor control.
    heading_ = new QToolButton;
    heading_->setToolTip("Rotor Control");
    SetTag(heading_, cmd::ShowRotorControl);
    connect(heading_, &QToolButton::clicked, this, [this] { sender_.ActionDispatcher(heading_); });
    beamHeading_ = new QLabel;
    auto* go = new QToolButton;
    go->setText("Go");
    SetTag(go, cmd::RotateToHeading);
    connect(go, &QToolButton::clicked, this, [this, go] { sender_.ActionDispatcher(go); });
    clickToWorkButton_ = new QToolButton;
    clickToWorkButton_->setText("Click-to-Work");
    clickToWorkButton_->setCheckable(true);
    // Keeps the menu check, the terminal's flag and status panel 1 in step; setChecked on the
    // action does not emit triggered, so Execute does not run again.
    connect(clickToWorkButton_, &QToolButton::toggled, this, [this](bool on) {
        clickToWork_->setChecked(on);
        terminal_->ClickToWork = on;
        status_[1]->setText(on ? "Click-to-Work" : "");
    });
    bar->addWidget(freq_);
    bar->addWidget(mode_);
    bar->addSeparator();
    bar->addWidget(new QLabel(" Beam: "));
    bar->addWidget(beamHeading_);
    bar->addWidget(new QLabel(" Rotor: "));
    bar->addWidget(heading_);
    bar->addWidget(go);
    bar->addSeparator();
    bar->addWidget(clickToWorkButton_);

    // The other windows, one click away.
    QToolBar* windowsBar = addToolBar("Windows");
    const std::pair<const char*, int> windowButtons[] = {
        {"Logbook", cmd::ShowLogbook},   {"Cluster", cmd::ShowCluster},     {"Contest", cmd::ShowContest},
        {"Band Map", cmd::ShowBandMap},  {"Country", cmd::ShowCountryData}, {"Sun", cmd::ShowSunTimes},
        {"Monitor", cmd::ShowDxMonitor}, {"Trackers", cmd::ShowTrackers},   {"Radio", cmd::ShowRadioDisplay},
        {"Keyer", cmd::ShowKeyer}};
    // Each tool button carries its command code and goes to the dispatcher on a click.
    for (const auto& [text, code] : windowButtons) {
        auto* button = new QToolButton;
        button->setText(text);
        SetTag(button, code);
        connect(button, &QToolButton::clicked, this, [this, button] { sender_.ActionDispatcher(button); });
        windowsBar->addWidget(button);
    }

    auto* central = new QWidget;
    auto* top = new QVBoxLayout(central);
    receive_ = new QPlainTextEdit;
    receive_->setReadOnly(true);
    UseFixedFontWhenShown(receive_);
    receive_->setMaximumBlockCount(kVisibleLines);
    // Mouse tracking delivers MouseMove events with no button held, so picked_ follows the
    // pointer; the filter sits on the viewport because the pane's mouse events arrive there.
    receive_->viewport()->setMouseTracking(true);
    receive_->viewport()->installEventFilter(this);
    top->addWidget(receive_, 3);

    auto* fields = new QGridLayout;
    call_ = new QLineEdit;
    name_ = new QLineEdit;
    myCall_ = new QLineEdit;
    exchange_ = new QLineEdit;
    fields->addWidget(new QLabel("Call"), 0, 0);
    fields->addWidget(call_, 0, 1);
    fields->addWidget(new QLabel("Name"), 0, 2);
    fields->addWidget(name_, 0, 3);
    fields->addWidget(new QLabel("My Call"), 0, 4);
    fields->addWidget(myCall_, 0, 5);
    fields->addWidget(new QLabel("Exchange"), 0, 6);
    fields->addWidget(exchange_, 0, 7);
    auto* callStation = new QPushButton("&Call Station");
    fields->addWidget(callStation, 0, 8);
    // The typed fields are taken first so the terminal calls with what is on screen.
    connect(callStation, &QPushButton::clicked, this, [this] {
        TakeFields();
        terminal_->CallStation();
    });
    for (QLineEdit* e : {call_, name_, myCall_, exchange_})
        connect(e, &QLineEdit::editingFinished, this, &TDigitalForm::TakeFields);
    top->addLayout(fields);

    auto* controls = new QHBoxLayout;
    txButton_ = new QPushButton("Tx F8");
    connect(txButton_, &QPushButton::clicked, this, [this] {
        TakeFields();
        terminal_->ToggleTx();
    });
    lamp_ = new QLabel("Receive");
    lamp_->setAlignment(Qt::AlignCenter);
    lamp_->setMinimumWidth(110);
    cwId_ = new QPushButton("Append Cw ID");
    cwId_->setCheckable(true);
    // The button mirrors the terminal's CwIdDown, and CwIdReleased unchecks it, which sets the
    // flag false again.
    connect(cwId_, &QPushButton::toggled, this, [this](bool on) { terminal_->CwIdDown = on; });
    squelch_ = new QSlider(Qt::Horizontal);
    squelch_->setRange(0, 100);
    squelch_->setValue(terminal_->Squelch());
    squelchBar_ = new QProgressBar;
    squelchBar_->setRange(0, 100);
    squelchBar_->setFormat("SQ %v");
    squelchBar_->setValue(terminal_->Squelch());
    // When the terminal keeps a level other than the slider's, the slider is moved back to it,
    // which runs this handler once more with that level; the bar always shows the terminal's
    // level.
    connect(squelch_, &QSlider::valueChanged, this, [this](int v) {
        terminal_->SetSquelch(v);
        if (terminal_->Squelch() != v)
            squelch_->setValue(terminal_->Squelch());
        squelchBar_->setValue(terminal_->Squelch());
    });
    controls->addWidget(txButton_);
    controls->addWidget(lamp_);
    controls->addWidget(cwId_);
    controls->addWidget(new QLabel("Squelch"));
    controls->addWidget(squelch_);
    controls->addWidget(squelchBar_);
    top->addLayout(controls);

    kindArea_ = new QHBoxLayout;
    top->addLayout(kindArea_);
    signal_ = new QProgressBar;
    signal_->setRange(0, 100);
    signal_->setFormat("Signal %v");

    outgoing_ = new QPlainTextEdit;
    // The filter turns keys typed into the outgoing pane into characters for the terminal.
    outgoing_->installEventFilter(this);
    top->addWidget(outgoing_, 2);

    auto* macroRow = new QHBoxLayout;
    for (int n = 1; n <= TDigitalTerminal::kMacros; ++n) {
        auto* button = new TMacroButton;
        // Macro n carries the code Macro1 + n - 1 and sits at macroButtons_[n - 1]; presses go to
        // MacroPressed rather than through the dispatcher.
        SetTag(button, cmd::digital::Macro1 + n - 1);
        button->pressed = [this, n](Qt::MouseButton b, Qt::KeyboardModifiers m) { MacroPressed(n, b, m); };
        macroButtons_[size_t(n - 1)] = button;
        macroRow->addWidget(button);
    }
    top->addLayout(macroRow);
    setCentralWidget(central);

    // Panels by index: 0 for the capture file, 1 Click-to-Work, 2 Auto Lookup, 3 Rx or Tx, and 4
    // the current radio.
    for (auto& panel : status_) {
        panel = new QLabel;
        statusBar()->addWidget(panel, 1);
    }
    // The engine's errors and notes get the permanent panel at the right, with three times the
    // stretch of each other panel.
    engineStatus_ = new QLabel;
    statusBar()->addPermanentWidget(engineStatus_, 3);
    status_[3]->setText("Rx");
}

void TDigitalForm::LoadColors()
{
    // Colours are read from the terminal's section, with yellow passed for kind 3 and white for
    // any other kind.
    const auto colors = TRttyColors::Load(terminal_->Section(), terminal_->Kind() == 3 ? QColor(Qt::yellow) : QColor(Qt::white));
    Colour(receive_, colors[TRttyColors::RxText], colors[TRttyColors::RxBack]);
    Colour(outgoing_, colors[TRttyColors::TxText], colors[TRttyColors::TxBack]);
}

void TDigitalForm::ShowFields()
{
    TDigitalTerminal& t = *terminal_;
    call_->setText(t.Call);
    name_->setText(t.Name);
    myCall_->setText(t.MyCall);
    exchange_->setText(t.Exchange);
    clickToWork_->setChecked(t.ClickToWork);
    clickToWorkButton_->setChecked(t.ClickToWork);
    autoLookup_->setChecked(t.AutoLookup);
    clearAfterTx_->setChecked(t.ClearAfterTx);
    scrollback_->setChecked(t.Scrollback);
    // Turning scrollback off lowers the limit, and the pane then drops its oldest lines down to
    // 200.
    receive_->setMaximumBlockCount(t.Scrollback ? kScrollbackLines : kVisibleLines);
    status_[1]->setText(t.ClickToWork ? "Click-to-Work" : "");
    status_[2]->setText(t.AutoLookup ? "Auto Lookup" : "");
    for (int n = 1; n <= TDigitalTerminal::kMacros; ++n)
        macroButtons_[size_t(n - 1)]->setText(t.Macro(n).Caption);
}

// Both calls are trimmed and upper-cased, while the name and exchange are only trimmed; My Call
// goes through SetMyCall and the rest is assigned directly.
void TDigitalForm::TakeFields()
{
    TDigitalTerminal& t = *terminal_;
    t.Call = call_->text().trimmed().toUpper();
    t.Name = name_->text().trimmed();
    t.SetMyCall(myCall_->text().trimmed().toUpper());
    t.Exchange = exchange_->text().trimmed();
}

void TDigitalForm::ShowState()
{
    TDigitalTerminal& t = *terminal_;
    // The Receive case sets no colour: the lamp keeps whatever LedChanged or an earlier state last
    // gave it.
    switch (t.State()) {
    case TDigitalTerminal::Receive:
        lamp_->setText("Receive");
        status_[3]->setText("Rx");
        txButton_->setText("Tx F8");
        break;
    case TDigitalTerminal::Draining:
        lamp_->setStyleSheet("background-color: yellow;");
        // Draining shows how many queued characters remain, for example "Buffer: 12".
        lamp_->setText("Buffer: " + QString::number(t.TxBufferCount()));
        status_[3]->setText("Tx");
        txButton_->setText("Rx F8");
        break;
    case TDigitalTerminal::Transmitting:
        lamp_->setStyleSheet("background-color: red;");
        lamp_->setText("Transmit");
        status_[3]->setText("Tx");
        txButton_->setText("Rx F8");
        break;
    }
    // Keeps the tool button in step with the menu's Click-to-Work check.
    clickToWorkButton_->setChecked(clickToWork_->isChecked());
}

void TDigitalForm::ShowSignal()
{
    const int level = terminal_->SignalLevel();
    // A negative level means the engine hears no audio: the bar then reads "No audio" and its
    // value is clamped to 0, so -1 shows 0.
    signal_->setFormat(level < 0 ? QString("No audio") : QString("Signal %v"));
    signal_->setValue(std::max(level, 0));
}

QString TDigitalForm::FreqDisplay() const
{
    return freq_->text();
}

void TDigitalForm::SetTimerRunning(bool on)
{
    if (on)
        timer_.start();
    else
        timer_.stop();
}

void TDigitalForm::ShowTerminal()
{
    QString why;
    // Throws with the engine's reason when the engine cannot run here, so callers must be ready to
    // catch it.
    if (!terminal_->Engine().Available(&why))
        throw std::runtime_error(why.toStdString());
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    // Only a first showing clears the outgoing pane, reloads station info and starts the engine
    // and the timer; an already open window is just raised and focused.
    if (!isVisible()) {
        outgoing_->clear();
        terminal_->LoadStationInfo();
        ShowFields();
        terminal_->Engine().Start();
        terminal_->Show();
        SetTimerRunning(true);
    }
    show();
    raise();
    activateWindow();
    outgoing_->setFocus();
}

void TDigitalForm::closeEvent(QCloseEvent* event)
{
    TakeFields();
    terminal_->SaveStationInfo();
    // Saves the window position with the terminal's settings, passing y before x.
    terminal_->SaveSettings(y(), x());
    terminal_->Close();
    // Zero DigitalMode matches neither 3 nor 10, so CwKeyboard::Terminal then finds no terminal
    // and the keyboard falls back to CW.
    DigitalMode = 0;
    SetTimerRunning(false);
    QMainWindow::closeEvent(event);
}

void TDigitalForm::Shutdown()
{
    // The timer stops first so that no tick runs while the terminal shuts down and the engine
    // stops.
    SetTimerRunning(false);
    TakeFields();
    terminal_->Shutdown();
    terminal_->Engine().Stop();
}

void TDigitalForm::SetCall(const QString& call)
{
    // Sets the terminal and the field together without TakeFields, so the other typed fields are
    // not read.
    terminal_->Call = call;
    call_->setText(call);
}

void TDigitalForm::ShowRadio(const QString& freqText, const QString& modeText)
{
    // Texts are compared first so that unchanged readings leave the widgets untouched.
    if (freq_->text() != freqText)
        freq_->setText(freqText);
    if (mode_->text() != modeText)
        mode_->setText(modeText);
}

void TDigitalForm::ShowRotorHeading(const QString& heading)
{
    if (heading_->text() != heading)
        heading_->setText(heading);
}

void TDigitalForm::SetHeadingText(const QString& heading)
{
    beamHeading_->setText(heading);
}

void TDigitalForm::TransmitText(const QString& text)
{
    TakeFields();
    terminal_->TransmitText(text);
}

void TDigitalForm::AbortTransmit()
{
    terminal_->AbortTransmit();
    ShowState();
}

void TDigitalForm::BeginKeyboardTx()
{
    terminal_->BeginKeyboardTx();
}

void TDigitalForm::EndKeyboardTx()
{
    terminal_->EndKeyboardTx();
}

void TDigitalForm::QueueChar(QChar c)
{
    terminal_->QueueChar(c);
}

QString TDigitalForm::WordAt(const QPoint& viewportPos) const
{
    const QTextCursor cursor = receive_->cursorForPosition(viewportPos);
    const QTextBlock block = cursor.block();
    // A point past the end of a line picks nothing.
    const QRect rect = receive_->cursorRect(cursor);
    // cursorForPosition snaps to the nearest position, so a point more than one average character
    // width right of that cursor counts as past the line's end.
    if (viewportPos.x() > rect.right() + receive_->fontMetrics().averageCharWidth())
        return QString();
    // PickWord gets the cursor's offset in the line plus one: a point before the third character
    // (offset 2) passes 3.
    return TDigitalTerminal::PickWord(block.text(), cursor.positionInBlock() + 1);
}

bool TDigitalForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == receive_->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            // picked_ tracks the word under the pointer, so a double-click uses the word found at
            // the move or press just before it.
            picked_ = WordAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            picked_ = WordAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton) {
                terminal_->WordClicked(picked_);
                // Returning false lets the pane handle the press too, so selecting text still
                // works.
                return false;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            TakeFields();
            terminal_->WordDoubleClicked(picked_);
            // The double-click is consumed, so the pane does not also select the word.
            return true;
        }
    } else if (watched == outgoing_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // F8 and Ctrl combinations pass on untouched and queue nothing.
        if (key->key() == Qt::Key_F8 || (key->modifiers() & Qt::ControlModifier))
            return false;
        if (key->key() == Qt::Key_Backspace) {
            TypeKey(TDigitalTerminal::kBackspace);
            return false;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TypeKey('\r');
            return false;
        }
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            TypeKey(key->text().at(0));
        // Every branch returns false, so the pane also shows each key as it is queued; keys with
        // no printable text queue nothing.
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TDigitalForm::MacroPressed(int n, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A right-click edits the macro instead of sending it.
    if (button == Qt::RightButton) {
        EditMacro(n);
        return;
    }
    TakeFields();
    // Shift held during the click is passed on to MacroClicked as a flag.
    terminal_->MacroClicked(n, modifiers & Qt::ShiftModifier);
    outgoing_->setFocus();
}

void TDigitalForm::EditMacro(int n)
{
    std::function<bool(QChar)> allowed;
    // Only kind 3 gets a character filter, MacroCharAllowed; for other kinds the editor gets an
    // empty function.
    if (terminal_->Kind() == 3)
        allowed = [this](QChar c) { return MacroCharAllowed(c); };
    TShowMacro editor(MacroEditTitle(n), allowed, this);
    const TDigitalTerminal::TMacro& m = terminal_->Macro(n);
    editor.SetMacro(m.Caption, m.Lines);
    if (editor.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!terminal_->SaveMacro(n, {editor.Caption(), editor.Lines()}, &error))
        ShowError(error);
    // ShowFields runs even when saving fails, so the buttons show the captions the terminal holds.
    ShowFields();
}

void TDigitalForm::StartCapture()
{
    const bool psk = terminal_->Kind() == 10;
    // The default file name follows the kind, in the capture folder: Psk.cap for kind 10 and
    // Rtty.cap otherwise.
    const auto chosen = GetSaveFileName(this, psk ? "Save PSK Capture File" : "Save RTTY Capture File",
                                        Folders.CaptureDir + (psk ? "/Psk.cap" : "/Rtty.cap"), "Capture Files (*.cap)");
    if (!chosen)
        return;
    // An existing file is overwritten only after a Yes.
    if (QFileInfo::exists(*chosen) && ShowMessageBox(*chosen + " already exists. OVERWRITE?", mtConfirmation, mbYesNo) != mrYes)
        return;
    QString error;
    if (!terminal_->StartCapture(*chosen, &error)) {
        ShowError(error);
        return;
    }
    status_[0]->setText("Capturing to " + *chosen);
    // A yellow status bar and panel 0 mark capturing until CloseCapture clears both.
    statusBar()->setStyleSheet("background-color: yellow;");
}

void TDigitalForm::CloseCapture()
{
    if (!terminal_->Capturing())
        return;
    // The name is read before closing so that it is still at hand for the editor afterwards.
    const QString file = terminal_->CaptureFileName();
    terminal_->CloseCapture();
    status_[0]->clear();
    statusBar()->setStyleSheet(QString());
    if (ShowMessageBox("Do you wish to view the captured data?", mtConfirmation, mbYesNo) == mrYes) {
        if (auto* editor = windows_.As<IEditorFacade>(TWindowId::Editor))
            editor->ShowFile("Capture File Editor", file, true);
    }
}

void TDigitalForm::ViewCapture()
{
    if (terminal_->Capturing()) {
        ShowError("You cannot view a capture file while capturing is in progress");
        return;
    }
    const auto chosen = GetOpenFileName(this, "Open Capture File", Folders.CaptureDir, "Capture Files (*.cap)");
    if (!chosen)
        return;
    if (auto* editor = windows_.As<IEditorFacade>(TWindowId::Editor))
        editor->ShowFile("Capture File Editor", *chosen, true);
}

void TDigitalForm::ShowHistory()
{
    // The history goes out in the receive pane's colours, to the history window when the registry
    // has one.
    const QStringList lines = terminal_->TakeHistory();
    const QColor back = receive_->palette().color(QPalette::Base);
    const QColor text = receive_->palette().color(QPalette::Text);
    if (auto* history = windows_.As<IPktHistoryFacade>(TWindowId::PktHistory)) {
        history->ShowHistory(lines, back, text, terminal_->Section());
        return;
    }
    // Without the history window, a plain one of our own.
    auto* dialog = new QDialog(this);
    // The fallback dialog deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(terminal_->Section() + " History");
    auto* memo = new QPlainTextEdit(lines.join('\n'));
    memo->setReadOnly(true);
    Colour(memo, text, back);
    (new QVBoxLayout(dialog))->addWidget(memo);
    dialog->resize(600, 400);
    dialog->show();
}

void TDigitalForm::EditColors()
{
    TRttyColors dialog(terminal_->Section(), this);
    if (dialog.exec() == QDialog::Accepted)
        LoadColors();
}

void TDigitalForm::Copy()
{
    if (outgoing_->hasFocus())
        outgoing_->copy();
    else
        receive_->copy();
}

void TDigitalForm::Paste()
{
    const QString text = QApplication::clipboard()->text();
    outgoing_->insertPlainText(text);
    // The whole clipboard text goes into the pane, but the terminal gets each line with trailing
    // whitespace removed and a '\r' added, and blank lines are skipped: "CQ CQ \r\n\r\nDE" queues
    // "CQ CQ", '\r', "DE", '\r'.
    for (QString line : text.split('\n')) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (line.isEmpty())
            continue;
        for (QChar c : line)
            terminal_->QueueChar(c);
        terminal_->QueueChar('\r');
    }
}

bool TDigitalForm::ExecuteAction(TCommandAction& action)
{
    try {
        Execute(action.Tag);
    } catch (const std::exception& e) {
        AbortTransmit();
        ShowError(QString::fromUtf8(e.what()));
    }
    // Always false, whether or not Execute handled the code.
    return false;
}

bool TDigitalForm::Execute(int code)
{
    TDigitalTerminal& t = *terminal_;
    switch (code) {
    case cmd::digital::StartCapture: StartCapture(); break;
    case cmd::digital::CloseCapture: CloseCapture(); break;
    case cmd::digital::ViewCapture: ViewCapture(); break;
    case cmd::digital::Colors: EditColors(); break;
    // Each option copies the action's new checked state into the terminal; ShowFields refreshes
    // the display for the options it shows, which Clear after Tx is not among.
    case cmd::digital::ClickToWork: t.ClickToWork = clickToWork_->isChecked(); ShowFields(); break;
    case cmd::digital::AutoCallLookup: t.AutoLookup = autoLookup_->isChecked(); ShowFields(); break;
    case cmd::digital::ClearAfterTx: t.ClearAfterTx = clearAfterTx_->isChecked(); break;
    case cmd::digital::RxScrollback: t.Scrollback = scrollback_->isChecked(); ShowFields(); break;
    case cmd::Radio1Current: status_[4]->setText("Radio 1"); break;
    case cmd::Radio2Current: status_[4]->setText("Radio 2"); break;
    default:
        // Codes in the help range open the matching topic; any other code not handled here returns
        // false.
        if (code >= cmd::digital::HelpFirst && code <= cmd::digital::HelpLast)
            ShowHelpTopic(kHelpTopics[code - cmd::digital::HelpFirst]);
        else
            return false;
        break;
    }
    return true;
}

}  // namespace vexta
