/*
 * Runs a fast QSO entry window in which a call and Enter become a complete logbook record. The
 * constructor lays out the edits and lists. BuildMenus turns each menu item into a numbered
 * command handled by ExecuteAction, and a one-second timer keeps the UTC date and time labels
 * current. EnterBtnClick checks the entry and the logbook's state, fills a TQsoData and saves it,
 * then sends the CW thank-you and announces the QSO. The logbook, the keyers and the address
 * lookup come from TLinks when set and otherwise from the window registry, and each use checks the
 * result for null.
 */
#include "logbook/Dxpedition.h"

#include "core/AppOptions.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/KeyingLinks.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "core/UsStates.h"
#include "core/WindowRegistryFacades.h"
#include "core/WindowUtils.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2.h"
#include "logbook/QsoEntry.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vexta {

namespace {

// INI section that keeps the Auto Lookup choice between runs.
constexpr const char* kDxpeditionSection = "Dxpedition";

void UpperCaseEdit(QLineEdit* edit)
{
    // textEdited comes only from the user, so the setText below does not re-enter this handler.
    // setText moves the cursor to the end, and restoring the old position lets typing in the
    // middle carry on where it was.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int at = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(at);
        }
    });
}

}  // namespace

const QStringList& TDxpedition::BandItems()
{
    // The order here is the Band list's order, which NextBand steps through and wraps.
    static const QStringList items = {"160",  "80",   "60",   "40",    "30",    "20",    "17",    "15",   "12",   "10",
                                      "50",   "144",  "222",  "432",   "902",   "1296",  "2304",  "3456", "5760", "10GHz",
                                      "24GHz", "SAT", "USER1", "USER2", "USER3", "USER4", "USER5", "SWL"};
    return items;
}

const QStringList& TDxpedition::ModeItems()
{
    static const QStringList items = {"CW",   "SSB",  "FM",   "AM",   "RTTY",  "PSK31",  "PSK63", "PSK125",
                                      "ASCI", "CLO",  "FAX",  "GTOR", "HELL",  "HFSK",   "JT44",  "MFSK8",
                                      "MFSK16", "MTTY", "MT63", "PAC", "PAC2", "PAC3", "PCW",   "PKT",
                                      "TOR",  "DIG",  "ATV",  "SSTV", "USER1", "USER2",  "USER3"};
    return items;
}

int TDxpedition::BandItemCode(const QString& item)
{
    // The user bands by their place, whatever the user named them.
    if (item.size() == 5 && item.startsWith(QLatin1String("USER"))) {
        // Example: "USER3" gives n = 3 and so bcUser1 + 2. A fifth character that is not a digit
        // from 1 to 5 falls through to BandTextToCode.
        const int n = item.at(4).digitValue();
        if (n >= 1 && n <= 5)
            return bcUser1 + n - 1;
    }
    return BandTextToCode(item);
}

TDxpedition::TDxpedition(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Dxpedition"));
    setWindowTitle(QStringLiteral("Dxpedition Entry"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* grid = new QGridLayout;

    call_ = new QLineEdit(central);
    call_->setObjectName(QStringLiteral("Callsign"));
    UpperCaseEdit(call_);
    call_->installEventFilter(this);
    band_ = new QComboBox(central);
    band_->addItems(BandItems());
    // No band or mode is selected at first, and EnterBtnClick refuses a QSO until the radio or the
    // user sets both.
    band_->setCurrentIndex(-1);
    mode_ = new QComboBox(central);
    mode_->addItems(ModeItems());
    mode_->setCurrentIndex(-1);
    freq_ = new QLineEdit(central);
    UpperCaseEdit(freq_);
    qsoNotes_ = new QLineEdit(central);
    opNotes_ = new QLineEdit(central);
    satName_ = new QComboBox(central);
    satName_->addItems({"",      "Arsene", "AO-3",  "AO-4",  "AO-6",  "AO-7",  "AO-8",  "AO-10", "AO-13",
                        "AO-16", "AO-21",  "AO-27", "AO-40", "AO-51", "FO-12", "FO-20", "FO-29", "LO-19",
                        "NO-44", "RS-1",   "RS-2",  "RS-5",  "RS-6",  "RS-7",  "RS-8",  "RS-10", "RS-11",
                        "RS-12", "RS-13",  "RS-15", "SO-35", "SO-41", "SO-50", "UO-14", ""});
    // No satellite is chosen at first, so SatName and SatMode stay out of the QSO until the user
    // picks one.
    satName_->setCurrentIndex(-1);
    satMode_ = new QComboBox(central);
    satMode_->addItems({"", "B", "J", "JL", "K", "KT", "L", "R", "RA", "RK", "RT", "S", "T", "US", ""});
    satMode_->setCurrentIndex(-1);
    exchange_ = new QLineEdit(QStringLiteral("5NN"), central);
    UpperCaseEdit(exchange_);
    tu_ = new QLineEdit(QStringLiteral("5NN"), central);
    UpperCaseEdit(tu_);
    auto_ = new QCheckBox(QStringLiteral("Auto Band/Mode"), central);
    // Ticked by default: the radio drives band, mode and frequency, and Ctrl+B and Ctrl+M do
    // nothing.
    auto_->setChecked(true);
    date_ = new QLabel(central);
    time_ = new QLabel(central);

    int row = 0;
    // row is captured by reference, so each call lands on the current row. A pair in column c
    // takes grid columns 2c and 2c+1; for example, Band goes to columns 2 and 3.
    auto add = [&](const char* caption, QWidget* widget, int column) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), central), row, column * 2);
        grid->addWidget(widget, row, column * 2 + 1);
    };
    add("Callsign", call_, 0);
    add("Band", band_, 1);
    ++row;
    add("Mode", mode_, 0);
    add("Frequency", freq_, 1);
    ++row;
    add("Qso Notes", qsoNotes_, 0);
    add("Operation Notes", opNotes_, 1);
    ++row;
    add("Sat Name", satName_, 0);
    add("Sat Mode", satMode_, 1);
    ++row;
    add("CW/RTTY Exchange", exchange_, 0);
    add("CW/RTTY TU Message", tu_, 1);
    ++row;
    grid->addWidget(auto_, row, 1);
    grid->addWidget(date_, row, 2);
    grid->addWidget(time_, row, 3);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* enter = new QPushButton(QStringLiteral("Enter"), central);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), central);
    auto* close = new QPushButton(QStringLiteral("Close"), central);
    for (QPushButton* b : {enter, cancel, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    setCentralWidget(central);
    connect(enter, &QPushButton::clicked, this, [this] { EnterBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, &TDxpedition::CancelBtnClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Return in the call field enters the QSO, just as the Enter button does.
    connect(call_, &QLineEdit::returnPressed, this, [this] { EnterBtnClick(); });

    BuildMenus();
    // The window's keys (Ctrl+C to the call, Ctrl+K the CW keyboard ...) work from every edit: an edit
    // would take some of them for itself (copy, delete to the end of the line).
    for (QLineEdit* edit : {call_, freq_, qsoNotes_, opNotes_, exchange_, tu_}) {
        // call_ already has the filter from above, where it also handles Space.
        if (edit != call_)
            edit->installEventFilter(this);
    }
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &TDxpedition::UpdateClock);
    // Ticks for as long as the window exists; showEvent also fills the labels at once.
    clock_->start();
    RouteFocusColouring(this);
}

void TDxpedition::BuildMenus()
{
    QMenu* field = menuBar()->addMenu(QStringLiteral("Field"));
    // Ctrl+C would be copy inside an edit; eventFilter passes it to this action instead.
    field->addAction(QStringLiteral("Call"), QKeySequence(Qt::CTRL | Qt::Key_C), this, [this] { call_->setFocus(); });
    field->addAction(QStringLiteral("Notes"), QKeySequence(Qt::CTRL | Qt::Key_N), this, [this] { qsoNotes_->setFocus(); });
    field->addAction(QStringLiteral("Change Band"), QKeySequence(Qt::CTRL | Qt::Key_B), this, &TDxpedition::NextBand);
    field->addAction(QStringLiteral("Change Mode"), QKeySequence(Qt::CTRL | Qt::Key_M), this, &TDxpedition::NextMode);

    // Every command item goes through this helper. The action's tag is wrapped in a TCommandAction
    // and handed to ExecuteAction, the IBusWindow override, so a menu click runs the same
    // dispatch.
    auto code = [this](QMenu* menu, const QString& caption, int tag, const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, tag] {
            TCommandAction carrier{tag};
            ExecuteAction(carrier);
        });
        return action;
    };
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    autoLookup_ = code(options, QStringLiteral("Auto Lookup"), cmd::dxpedition::AutoLookup);
    autoLookup_->setCheckable(true);
    // A checkable action toggles before triggered fires, so ExecuteAction stores the new state.
    // The first state comes from the settings file and is off when the key is absent.
    autoLookup_->setChecked(TIniFile(SettingsFileName()).ReadBool(kDxpeditionSection, "AutoLookup", false));

    QMenu* messages = menuBar()->addMenu(QStringLiteral("Messages"));
    code(messages, QStringLiteral("Edit Cw Messages"), cmd::dxpedition::EditCwMessages);
    QMenu* sendCw = messages->addMenu(QStringLiteral("Send Cw Message"));
    QMenu* record = messages->addMenu(QStringLiteral("Record Voice Message"));
    QMenu* play = messages->addMenu(QStringLiteral("Send Voice Message"));
    // Message n uses key Fn: Ctrl+Fn sends CW message n, Ctrl+Shift+Fn plays voice message n, and
    // recording has no key. For n = 3, Key_F1 + 2 is F3, and the CW item carries SendCwMessage(3).
    for (int n = 1; n <= 10; ++n) {
        const auto fkey = Qt::Key(Qt::Key_F1 + n - 1);
        code(sendCw, QStringLiteral("Cw Message #%1").arg(n), cmd::dxpedition::SendCwMessage(n),
             QKeySequence(Qt::CTRL | fkey));
        code(record, QStringLiteral("Voice Message #%1").arg(n), cmd::dxpedition::RecordVoiceMessage(n));
        code(play, QStringLiteral("Send Voice Message #%1").arg(n), cmd::dxpedition::PlayVoiceMessage(n),
             QKeySequence(Qt::CTRL | Qt::SHIFT | fkey));
    }
    code(messages, QStringLiteral("Cw Keyboard"), cmd::dxpedition::CwKeyboard, QKeySequence(Qt::CTRL | Qt::Key_K));
    code(messages, QStringLiteral("&Abort Message"), cmd::dxpedition::AbortMessage, QKeySequence(Qt::Key_F9));
    code(messages, QStringLiteral("Cw Speed &Down"), cmd::dxpedition::CwSpeedDown,
         QKeySequence(Qt::SHIFT | Qt::Key_F7));
    code(messages, QStringLiteral("Cw Speed &Up"), cmd::dxpedition::CwSpeedUp, QKeySequence(Qt::SHIFT | Qt::Key_F8));
    QAction* help = menuBar()->addAction(QStringLiteral("Help"));
    connect(help, &QAction::triggered, this, [] { ShowHelpTopic(QStringLiteral("DxpeditionQsoEntry")); });
}

TLogbook2* TDxpedition::Logbook() const
{
    // The link wins; without one, the registry is asked. Callers check the result for null.
    return links_.Logbook ? links_.Logbook : Windows().As<TLogbook2>(TWindowId::Logbook2);
}

IKeyerLink* TDxpedition::Keyer() const
{
    return links_.Keyer ? links_.Keyer : Windows().As<IKeyerLink>(TWindowId::Keyer);
}

IVoiceKeyerLink* TDxpedition::Voice() const
{
    return links_.Voice ? links_.Voice : Windows().As<IVoiceKeyerLink>(TWindowId::VoiceKeyer);
}

bool TDxpedition::OnCw() const
{
    // Exact text match: only the list's "CW" item counts as CW.
    return mode_->currentText() == QLatin1String("CW");
}

bool TDxpedition::ExecuteAction(TCommandAction& action)
{
    // A message number is the code's offset from its range's first code plus one. For example,
    // RecordVoiceMessage1 + 4 records "VoiceMessage_5.wav". With no keyer or voice keyer, the
    // command does nothing.
    const int code = action.Tag;
    if (code == cmd::dxpedition::AutoLookup) {
        TIniFile(SettingsFileName()).WriteBool(kDxpeditionSection, "AutoLookup", autoLookup_->isChecked());
    } else if (code == cmd::dxpedition::EditCwMessages) {
        if (auto* settings = Windows().As<ISettingsFacade>(TWindowId::Settings))
            settings->ShowCwMessages();
    } else if (code >= cmd::dxpedition::RecordVoiceMessage1 && code <= cmd::dxpedition::RecordVoiceMessage10) {
        if (IVoiceKeyerLink* voice = Voice())
            voice->RecordMessage(
                QStringLiteral("VoiceMessage_%1.wav").arg(code - cmd::dxpedition::RecordVoiceMessage1 + 1));
    } else if (code >= cmd::dxpedition::SendCwMessage1 && code <= cmd::dxpedition::SendCwMessage10) {
        // The keyer gets the message number together with the call as currently typed.
        if (IKeyerLink* keyer = Keyer())
            keyer->SendCwMessage(code - cmd::dxpedition::SendCwMessage1 + 1, call_->text());
    } else if (code >= cmd::dxpedition::PlayVoiceMessage1 && code <= cmd::dxpedition::PlayVoiceMessage10) {
        if (IVoiceKeyerLink* voice = Voice())
            voice->PlayMessage(
                QStringLiteral("VoiceMessage_%1.wav").arg(code - cmd::dxpedition::PlayVoiceMessage1 + 1));
    } else if (code == cmd::dxpedition::CwKeyboard) {
        SendMsg(cmd::ShowCwKeyboard);
    } else if (code == cmd::dxpedition::AbortMessage) {
        // Abort stops every output that exists, the keyer and the voice keyer, since either could
        // be sending.
        if (IKeyerLink* keyer = Keyer())
            keyer->AbortCw(false);
        if (IVoiceKeyerLink* voice = Voice())
            voice->StopMessage();
    } else if (code == cmd::dxpedition::CwSpeedDown) {
        SendMsg(cmd::CwSpeedDown);  // the keyer's step slower
    } else if (code == cmd::dxpedition::CwSpeedUp) {
        SendMsg(cmd::CwSpeedUp);  // faster
    }
    // Returns false for every code, whether or not it was handled.
    return false;
}

void TDxpedition::UpdateFromRadio(const QString& freqText, const QString& modeText, int band)
{
    // With Auto off, the user's own band, mode and frequency stay untouched.
    if (!auto_->isChecked())
        return;
    freq_->setText(freqText);
    QString mode = modeText;
    // The mode list has SSB but no sidebands, so both sidebands map to it; for example, "LSB"
    // selects "SSB".
    if (mode == QLatin1String("USB") || mode == QLatin1String("LSB"))
        mode = QStringLiteral("SSB");
    // findText gives -1 for text not in the list, which clears the selection. An unknown mode or
    // band then makes Enter refuse until one is chosen.
    mode_->setCurrentIndex(mode_->findText(mode));
    band_->setCurrentIndex(band_->findText(BandCodeToNumberText(band)));
}

void TDxpedition::NextBand()
{
    if (auto_->isChecked())
        return;
    // Wraps past the end, and from no selection (-1) goes to the first item. With the 28 bands,
    // index 27 "SWL" goes to 0 "160".
    band_->setCurrentIndex((band_->currentIndex() + 1) % band_->count());
}

void TDxpedition::NextMode()
{
    if (auto_->isChecked())
        return;
    mode_->setCurrentIndex((mode_->currentIndex() + 1) % mode_->count());
}

void TDxpedition::LookupAddress(TQsoData& qso)
{
    IAddressLookup* lookup = links_.Address ? links_.Address : Windows().As<IAddressLookup>(TWindowId::AddressLookup);
    IAddressLookup::Address address;
    // With no lookup, or no address found, the QSO is left as it was.
    if (!lookup || !lookup->LookupAddress(qso.Call, address))
        return;
    // The IsUsState result tells ApplyAddress whether the looked-up state is a US state.
    TQsoEntry::ApplyAddress(qso, address, IsUsState(address.State));
    qso.Grid = qso.Grid.toUpper();
    // A US state's place in the abbreviation list indexes both zone tables. The bounds check on
    // each table keeps a shorter one from being read past, and a state not in the list leaves the
    // zones as ApplyAddress set them.
    const qsizetype n = UsStateAbbrevs().indexOf(qso.State.toUpper());
    if (n >= 0 && n < UsStateCqZones().size() && n < UsStateItuZones().size()) {
        qso.CQ_Zone = UsStateCqZones()[n];
        qso.ITU_Zone = UsStateItuZones()[n];
    }
}

bool TDxpedition::EnterBtnClick()
{
    // The checks run in the order call, band, mode and log. The first that fails shows its
    // message, and nothing is saved or sent.
    const QString call = call_->text().trimmed();
    if (call.isEmpty()) {
        ShowError(QStringLiteral("No callsign entered"));
        return false;
    }
    if (band_->currentIndex() < 0) {
        ShowError(QStringLiteral("No band selected"));
        return false;
    }
    if (mode_->currentIndex() < 0) {
        ShowError(QStringLiteral("No mode selected"));
        return false;
    }
    // The log first: nothing goes out for a QSO that cannot be saved.
    TLogbook2* logbook = Logbook();
    if (!logbook || !logbook->CurrentFrame().Log().Active()) {
        ShowError(QStringLiteral("No log open"));
        return false;
    }
    const TDataSetState state = logbook->CurrentFrame().Log().State();
    // A record being edited or inserted in the logbook's current log takes precedence, so the user
    // must save or cancel it before a new QSO is added.
    if (state == dsEdit || state == dsInsert) {
        // The logbook's own entry stays as the user left it.
        ShowError(QStringLiteral("A QSO is being entered in the logbook: save or cancel it first"));
        return false;
    }

    TQsoData qso;
    // ClearQsoData supplies the defaults, and only the fields this window knows are set after it.
    ClearQsoData(qso);
    qso.Call = call;
    const QDateTime now = UtcNow();
    qso.Date = now.date();
    qso.Time = now.time();
    const QString power = links_.Power ? links_.Power() : logbook->UserPower();
    // Power is used only when it is a whole number; otherwise the cleared value stays.
    if (IsWholeNumber(power))
        qso.Power = power.toInt();
    qso.Mode = std::uint8_t(ModeTextToCode(mode_->currentText()));
    // The reports follow the mode: "59" for a phone mode and "599" otherwise.
    qso.Sent = qso.Rcvd = IsPhoneMode(qso.Mode) ? QStringLiteral("59") : QStringLiteral("599");
    qso.Band = std::uint8_t(BandItemCode(band_->currentText()));
    qso.FreqText = freq_->text();
    // Only a selected satellite name and mode go into the QSO.
    if (satName_->currentIndex() >= 0)
        qso.SatName = satName_->currentText();
    if (satMode_->currentIndex() >= 0)
        qso.SatMode = satMode_->currentText();
    // Operation notes come before QSO notes, and an empty field adds no line.
    if (!opNotes_->text().isEmpty())
        qso.Notes << opNotes_->text();
    if (!qsoNotes_->text().isEmpty())
        qso.Notes << qsoNotes_->text();
    if (autoLookup_->isChecked())
        LookupAddress(qso);

    // Saved before the thank-you: a QSO that did not go in keeps its call for another try.
    if (!logbook->AddQsoRecord(qso)) {
        ShowError("Error writing qso\n" + logbook->CurrentFrame().LastError());
        call_->setFocus();
        return false;
    }
    // The thank-you goes out only on CW and only after the save succeeded.
    if (OnCw()) {
        if (IKeyerLink* keyer = Keyer())
            keyer->SendCw(this, tu_->text());
    }
    SendMsg(cmd::DxpeditionQsoLogged);
    // Clears the call and the QSO notes for the next station. Operation notes, frequency and
    // satellite stay for the run.
    CancelBtnClick();
    return true;
}

void TDxpedition::CancelBtnClick()
{
    call_->clear();
    qsoNotes_->clear();
    call_->setFocus();
}

void TDxpedition::SendExchange()
{
    if (!OnCw())
        return;
    // Example: call "K1ABC" with exchange "5NN" sends "K1ABC 5NN".
    if (IKeyerLink* keyer = Keyer())
        keyer->SendCw(this, call_->text() + " " + exchange_->text());
}

void TDxpedition::UpdateClock()
{
    // Nothing is updated unless AppRunning is set.
    if (!AppRunning)
        return;
    const QDateTime now = UtcNow();
    QString format;
    // The date pattern comes from the link, otherwise from the program options window, and falls
    // back to MM/dd/yyyy when both give nothing.
    if (links_.DateFormat)
        format = links_.DateFormat();
    else if (auto* options = Windows().As<TAppOptions>(TWindowId::AppOptions))
        format = options->GetQtDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("MM/dd/yyyy");
    // The C locale keeps the text the same whatever the system's language, and "Z" marks the time
    // as UTC.
    date_->setText(QLocale::c().toString(now.date(), format));
    time_->setText(QLocale::c().toString(now.time(), LongTimeFormat) + "Z");
}

bool TDxpedition::IsWindowKey(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    // findChildren searches the whole tree under the menu bar, so actions in submenus, such as the
    // message keys, are included.
    const QList<QAction*> actions = menuBar()->findChildren<QAction*>();
    // Actions without a shortcut are skipped, so an empty key sequence never counts as a window
    // key.
    return std::any_of(actions.begin(), actions.end(),
                       [&](const QAction* action) { return !action->shortcut().isEmpty() && action->shortcut() == pressed; });
}

bool TDxpedition::eventFilter(QObject* watched, QEvent* event)
{
    // Ignoring the override means the edit does not claim the key, so Qt delivers it to the menu
    // shortcut. Returning true keeps the edit from accepting it.
    if (event->type() == QEvent::ShortcutOverride && IsWindowKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();  // not the edit's: the menu's shortcut takes it
        return true;
    }
    if (watched == call_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Space in the call sends the exchange and is swallowed.
        if (key->key() == Qt::Key_Space) {
            SendExchange();
            return true;  // no space goes into a call
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TDxpedition::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Fills the date and time at once rather than after the timer's next tick, then puts the
    // cursor in the call.
    UpdateClock();
    call_->setFocus();
}

}  // namespace vexta
