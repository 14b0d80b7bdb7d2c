/*
 * Holds the small tool windows of the contest network. TPositionDisplay shows one group box per
 * position, each with a frequency LED and a mode label. It blanks a box after 30 one-second ticks
 * without a report and passes clicks to OnPositionClicked. TMessenger takes a talk message and a
 * destination for OnSend, and shows incoming messages with two beeps. TNetMonitor and
 * TServerWindow show traces in a TTraceMemo, which holds lines back while hidden; a TServerWindow
 * hooks its server's OnMemo until its destructor.
 */
#include "contest/NetworkWindows.h"

#include "contest/ContestNetwork.h"
#include "core/AppState.h"
#include "core/WindowUtils.h"
#include "platform/AudioBackend.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace vexta {

namespace {

const char* const kPositionsSection = "Positions";
const char* const kMessengerSection = "Messenger";

// Paints a black face, with the given colour for the digits and segment edges. Autofill makes the
// label's black background show.
void SetLedColours(QWidget* led, const QColor& on)
{
    QPalette p = led->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, on);
    p.setColor(QPalette::Light, on);
    p.setColor(QPalette::Dark, Qt::black);
    led->setAutoFillBackground(true);
    led->setPalette(p);
}

}  // namespace

void PlayTalkBeeps()
{
    // 8-bit mono, 11025 Hz: 120 ms of 880 Hz, 80 ms of silence, twice.
    constexpr int rate = 11025;
    QByteArray pcm;
    for (int beep = 0; beep < 2; ++beep) {
        for (int i = 0; i < rate * 120 / 1000; ++i)
            pcm += char(128 + int(90 * std::sin(2 * M_PI * 880.0 * i / rate)));
        pcm += QByteArray(rate * 80 / 1000, char(128));
    }
    TPcmFormat format;
    AudioBackend().Play(pcm, format, {});
}

// --- Position Data ------------------------------------------------------------------------------------

TPositionDisplay::TPositionDisplay(QWidget* parent) : QMainWindow(parent, Qt::Tool)
{
    setObjectName("PositionDisplay");
    setWindowTitle("Position Data");
    host_ = new QWidget(this);
    setCentralWidget(host_);
    QMenu* options = menuBar()->addMenu("&Options");
    vertical_ = options->addAction("Vertical");
    horizontalItem_ = options->addAction("Horizontal");
    showModeItem_ = options->addAction("Show Mode");
    for (QAction* a : {vertical_, horizontalItem_, showModeItem_})
        a->setCheckable(true);
    connect(vertical_, &QAction::triggered, this, [this] { SetLayout(false, showMode_); });
    connect(horizontalItem_, &QAction::triggered, this, [this] { SetLayout(true, showMode_); });
    // Each item rebuilds with one setting changed and the others as they are. Rebuild then sets
    // all three check marks again.
    connect(showModeItem_, &QAction::triggered, this, [this] { SetLayout(horizontal_, !showMode_); });
    TIniFile ini(SettingsFileName());
    // These are read before SetPositionCount below, whose Rebuild lays out from them.
    horizontal_ = ini.ReadBool(kPositionsSection, "Horizontal", false);
    showMode_ = ini.ReadBool(kPositionsSection, "ShowMode", true);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &TPositionDisplay::AgeStep);
    timer_->start();
    // This builds the one box and fixes the window size first, so the default Left (work-area
    // width minus width()) puts the window at the right edge.
    SetPositionCount(1);
    move(ini.ReadInteger(kPositionsSection, "Left", WorkAreaWidth - width()),
         ini.ReadInteger(kPositionsSection, "Top", 0));
}

TPositionDisplay::~TPositionDisplay() = default;

void TPositionDisplay::SetLayout(bool horizontal, bool showMode)
{
    horizontal_ = horizontal;
    showMode_ = showMode;
    Rebuild();
}

void TPositionDisplay::SetPositionCount(int count)
{
    // Counts outside 1..25 are clamped. The old boxes, with the LEDs inside them, are deleted and
    // every box is built new.
    count = std::clamp(count, 1, 25);
    for (TBox& box : boxes_)
        delete box.Box;
    boxes_.assign(size_t(count), TBox{});
    for (int n = 1; n <= count; ++n) {
        TBox& box = boxes_[size_t(n - 1)];
        box.Box = new QGroupBox("Position " + QString::number(n), host_);
        box.Frequency = new QLCDNumber(7, box.Box);
        box.Frequency->setSegmentStyle(QLCDNumber::Flat);
        box.Frequency->setGeometry(4, 18, 103, 22);
        box.Mode = new QLabel(box.Box);
        box.Mode->setAlignment(Qt::AlignCenter);
        box.Mode->setGeometry(102, 18, 75, 19);
        for (QWidget* w : {static_cast<QWidget*>(box.Box), static_cast<QWidget*>(box.Frequency),
                           static_cast<QWidget*>(box.Mode)}) {
            // eventFilter reads this property to know which position was clicked, whichever of the
            // three widgets took the click.
            w->setProperty("position", n);
            w->installEventFilter(this);
        }
        // New boxes start in the CQ colour.
        Colour(box, true);
    }
    Rebuild();
}

void TPositionDisplay::Rebuild()
{
    vertical_->setChecked(!horizontal_);
    horizontalItem_->setChecked(horizontal_);
    showModeItem_->setChecked(showMode_);
    // Each box is 168 pixels wide with the mode label and 105 without.
    const int w = showMode_ ? 168 : 105;
    const int count = int(boxes_.size());
    for (int n = 1; n <= count; ++n) {
        TBox& box = boxes_[size_t(n - 1)];
        // Horizontal boxes start at x 2 and step by w + 4, so with mode they sit at 2, 174 and
        // 346. Vertical boxes start at y 1 and step by 50.
        if (horizontal_)
            box.Box->setGeometry(w * (n - 1) + 4 * n - 2, 1, w, 48);
        else
            box.Box->setGeometry(2, 50 * n - 49, w, 48);
        box.Mode->setVisible(showMode_);
        box.Box->show();
    }
    const int bar = menuBar()->sizeHint().height();
    if (horizontal_)
        setFixedSize(count * (w + 4) + 8, 100 - 50 + bar + 4);
    else
        setFixedSize(w + 12, count * 50 + bar + 4);
    // Pulled back inside the work area's right edge.
    if (WorkAreaWidth > 0 && x() + width() > WorkAreaLeft + WorkAreaWidth)
        move(std::max(WorkAreaLeft, WorkAreaLeft + WorkAreaWidth - width()), y());
}

void TPositionDisplay::Colour(TBox& box, bool cq)
{
    const QColor on = cq ? QColor(Qt::green) /* lime */ : QColor(Qt::yellow);
    SetLedColours(box.Frequency, on);
    SetLedColours(box.Mode, on);
}

void TPositionDisplay::ShowPosition(int n, const QString& frequency, bool cq, const QString& mode)
{
    if (n < 1 || n > int(boxes_.size()))
        return;
    TBox& box = boxes_[size_t(n - 1)];
    box.Frequency->display(frequency);
    // A mode of "NONE", in any case, shows nothing; any other mode is cut to 4 characters.
    box.Mode->setText(mode.compare(u"NONE", Qt::CaseInsensitive) == 0 ? QString() : mode.left(4));
    Colour(box, cq);
    // With the one-second timer, this keeps the reading for 30 ticks unless a new report comes
    // first.
    box.Age = 30;
}

void TPositionDisplay::AgeStep()
{
    for (int n = 1; n <= int(boxes_.size()); ++n) {
        TBox& box = boxes_[size_t(n - 1)];
        if (box.Age > 0)
            --box.Age;
        // Age stops at 0, so an expired box is blanked again on each tick. The own position is
        // never blanked by ageing.
        if (box.Age == 0 && n != own_) {
            box.Frequency->display(QString());
            box.Mode->clear();
        }
    }
}

void TPositionDisplay::StopTimer() { timer_->stop(); }

QLCDNumber* TPositionDisplay::FrequencyLed(int n) const
{
    return n >= 1 && n <= int(boxes_.size()) ? boxes_[size_t(n - 1)].Frequency : nullptr;
}

QLabel* TPositionDisplay::ModeLed(int n) const
{
    return n >= 1 && n <= int(boxes_.size()) ? boxes_[size_t(n - 1)].Mode : nullptr;
}

QGroupBox* TPositionDisplay::Box(int n) const
{
    return n >= 1 && n <= int(boxes_.size()) ? boxes_[size_t(n - 1)].Box : nullptr;
}

bool TPositionDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const int n = watched->property("position").toInt();
        // The click is eaten only when a handler is set. Widgets without the property give 0 and
        // pass the event through.
        if (n > 0 && OnPositionClicked) {
            OnPositionClicked(n);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TPositionDisplay::SaveSettings()
{
    TIniFile ini(SettingsFileName());
    // The four values are written between BeginUpdate and Commit.
    ini.BeginUpdate();
    ini.WriteInteger(kPositionsSection, "Top", y());
    ini.WriteInteger(kPositionsSection, "Left", x());
    ini.WriteBool(kPositionsSection, "Horizontal", horizontal_);
    ini.WriteBool(kPositionsSection, "ShowMode", showMode_);
    ini.Commit();
}

void TPositionDisplay::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    // Unlike the server window, the close goes ahead once the settings are saved.
    QMainWindow::closeEvent(event);
}

// --- Messenger ----------------------------------------------------------------------------------------

TMessenger::TMessenger(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName("Messenger");
    setWindowTitle("Messenger");
    setModal(false);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel("Incoming messages:", this));
    incoming_ = new QPlainTextEdit(this);
    incoming_->setReadOnly(true);
    column->addWidget(incoming_);
    column->addWidget(new QLabel("Outgoing message:", this));
    outgoing_ = new QLineEdit(this);
    outgoing_->setObjectName("Outgoing");
    // Outgoing text is capped at 200 characters.
    outgoing_->setMaxLength(200);
    column->addWidget(outgoing_);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Dest:", this));
    dest_ = new QSpinBox(this);
    dest_->setObjectName("Dest");
    // 0 sends to all positions, as the label beside it says. SetPositionCount lowers the maximum
    // to the network's size.
    dest_->setRange(0, 25);
    row->addWidget(dest_);
    row->addWidget(new QLabel("0 = ALL", this));
    row->addStretch(1);
    auto* send = new QPushButton("Send", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("Help", this);
    send->setDefault(true);
    row->addWidget(send);
    row->addWidget(cancel);
    row->addWidget(help);
    column->addLayout(row);
    connect(send, &QPushButton::clicked, this, &TMessenger::Send);
    connect(outgoing_, &QLineEdit::returnPressed, this, &TMessenger::Send);
    connect(cancel, &QPushButton::clicked, this, [this] {
        outgoing_->clear();
        // The text is cleared before closing, so a cancelled message is not offered again.
        // closeEvent still saves the position.
        close();
    });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("Talk"); });
    RouteFocusColouring(this);
    resize(360, 260);
    TIniFile ini(SettingsFileName());
    // The default place is centred horizontally in the work area and 100 pixels below its vertical
    // centre.
    move(ini.ReadInteger(kMessengerSection, "Left", WorkAreaLeft + (WorkAreaWidth - width()) / 2),
         ini.ReadInteger(kMessengerSection, "Top", WorkAreaTop + (WorkAreaHeight - height()) / 2 + 100));
}

TMessenger::~TMessenger() = default;

// The count is clamped to 0..25, the same ceiling as the position display.
void TMessenger::SetPositionCount(int count) { dest_->setMaximum(std::clamp(count, 0, 25)); }

void TMessenger::SetOwnPosition(int n) { setWindowTitle("Messenger (Station " + QString::number(n) + ")"); }

void TMessenger::AutoSend(int destination)
{
    dest_->setValue(destination);
    outgoing_->clear();
    show();
    raise();
    activateWindow();
    // The window is activated so typing goes straight into the message.
    outgoing_->setFocus();
}

void TMessenger::ShowIncoming(int from, const QString& text)
{
    incoming_->appendPlainText("de Position " + QString::number(from) + " - " + text);
    PlayTalkBeeps();
    show();
    // The window is shown and raised but, unlike in AutoSend, not activated.
    raise();
}

void TMessenger::Send()
{
    const QString text = outgoing_->text();
    // An empty message sends nothing.
    if (text.isEmpty())
        return;
    if (OnSend)
        OnSend(dest_->value(), text);
    // The field is cleared even when no OnSend handler is set.
    outgoing_->clear();
}

void TMessenger::SaveSettings()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kMessengerSection, "Top", y());
    ini.WriteInteger(kMessengerSection, "Left", x());
    ini.Commit();
}

void TMessenger::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    QDialog::closeEvent(event);
}

// --- The traces ---------------------------------------------------------------------------------------

// A read-only trace of lines, as many as its block count keeps. Lines that come while it is hidden wait
// and go in once it shows or its text is asked for: a trace nobody looks at lays out no text (a master
// traces every line of every position).
class TTraceMemo : public QPlainTextEdit {
public:
    TTraceMemo(int lines, QWidget* parent) : QPlainTextEdit(parent)
    {
        setReadOnly(true);
        setMaximumBlockCount(lines);
    }
    void AddLine(const QString& text)
    {
        if (isVisible()) {
            appendPlainText(text);
            return;
        }
        // While the memo is hidden, lines pile up in held_ instead of the document.
        held_ << text;
        // The older ones would leave the text again as these go in.
        if (held_.size() > maximumBlockCount())
            held_.removeFirst();
    }
    void AddHeldLines()
    {
        // held_ is emptied before the appends, so a second call adds nothing twice.
        for (const QString& line : std::exchange(held_, {}))
            appendPlainText(line);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Held lines go in before the widget is shown, so it first appears with the full text.
        AddHeldLines();
        QPlainTextEdit::showEvent(event);
    }

private:
    QStringList held_;
};

// --- NetMonitor ---------------------------------------------------------------------------------------

TNetMonitor::TNetMonitor(QWidget* parent) : QMainWindow(parent, Qt::Tool)
{
    setObjectName("NetMonitor");
    setWindowTitle("NetMonitor");
    memo_ = new TTraceMemo(2000, this);
    setCentralWidget(memo_);
    resize(520, 300);
}

void TNetMonitor::AddLine(const QString& text) { memo_->AddLine(text); }

QPlainTextEdit* TNetMonitor::Memo() const
{
    // Held lines are flushed first, so a caller reading the text sees everything, even while the
    // window is hidden.
    memo_->AddHeldLines();
    return memo_;
}

// --- Contest Server n ---------------------------------------------------------------------------------

TServerWindow::TServerWindow(TNetworkServer& server, QWidget* parent) : QMainWindow(parent, Qt::Tool), server_(server)
{
    setObjectName("ContestServer" + QString::number(server.Position()));
    setWindowTitle("Contest Server " + QString::number(server.Position()));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* row = new QHBoxLayout;
    waiting_ = new QLabel("0", central);
    // The limit shows the fixed NetworkBacklog value and is never changed afterwards.
    limit_ = new QLabel(QString::number(NetworkBacklog), central);
    row->addWidget(new QLabel("Waiting:", central));
    row->addWidget(waiting_);
    row->addWidget(new QLabel("Limit:", central));
    row->addWidget(limit_);
    row->addStretch(1);
    column->addLayout(row);
    memo_ = new TTraceMemo(1000, central);
    // Lines the server traced before this window existed are copied in first.
    for (const QString& line : server.Memo())
        memo_->AddLine(line);
    column->addWidget(memo_);
    setCentralWidget(central);
    // This replaces any earlier handler. The waiting count is refreshed only while the window is
    // visible, and showEvent brings it up to date.
    server.OnMemo = [this](const QString& text) {
        memo_->AddLine(text);
        if (isVisible())
            Refresh();
    };
    resize(420, 260);
}

// Clears the callback so the server is not left holding one that points at this window.
TServerWindow::~TServerWindow() { server_.OnMemo = nullptr; }

QPlainTextEdit* TServerWindow::Memo() const
{
    memo_->AddHeldLines();
    return memo_;
}

void TServerWindow::showEvent(QShowEvent* event)
{
    Refresh();
    QMainWindow::showEvent(event);
}

void TServerWindow::Refresh() { waiting_->setText(QString::number(server_.BytesWaiting())); }

void TServerWindow::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window, so the trace and the server hook stay.
    event->ignore();
    hide();
}

}  // namespace vexta
