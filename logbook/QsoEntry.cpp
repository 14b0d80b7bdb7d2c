#include "logbook/QsoEntry.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CallBandMode.h"
#include "core/Calls.h"
#include "core/CommandCodes.h"
#include "core/CountryData.h"
#include "core/CountryInfo.h"
#include "core/Grid.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "core/UsStates.h"
#include "core/WindowUtils.h"
#include "logbook/EntryHelpers.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2.h"
#include "logbook/Logbook2EntryPanel.h"
#include "platform/MessageService.h"
#include "platform/Table.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <utility>

namespace vexta {

namespace {

using Opt = TLogbook2Pages;

constexpr int kEntryTrackerCount = 8;
const char* const kLimeFields[] = {"Country", "County", "State", "CQ_Zone", "Grid"};


QString DefaultReport(int modeCode)
{
    return IsPhoneMode(modeCode) ? QStringLiteral("59") : QStringLiteral("599");
}

// The band list item a handed-over band code chooses; -1 leaves the band as it is.
int BandItemOfCode(int code)
{
    if (code >= 3 && code <= 22)
        return code - 3;
    if (code == 23)
        return 20;  // "24GHz"
    if (code == 29)
        return 21;  // "SAT"
    if (code >= 30 && code <= 34)
        return TLogbook2EntryPanel::FirstUserBandItem + code - 30;
    return -1;
}

QString ModeItemOfCode(int code)
{
    switch (code) {
    case 1: return QStringLiteral("CW");
    case 2: case 5: case 6: return QStringLiteral("SSB");
    case 3: return QStringLiteral("RTTY");
    case 7: return QStringLiteral("AM");
    case 8: return QStringLiteral("FM");
    case 35: return QStringLiteral("PSK31");
    case 36: return QStringLiteral("PSK63");
    default: return QString();
    }
}

}  // namespace

TQsoEntry::TQsoEntry(TLogbook2& logbook, TLogbook2EntryPanel& panel)
    : QObject(&logbook), logbook_(logbook), panel_(panel)
{
    panel_.CallEdit()->installEventFilter(this);
    panel_.BoundCallEdit()->installEventFilter(this);
    panel_.CallEdit()->hide();
    panel_.BoundCallEdit()->show();
    connect(panel_.EnterButton(), &QPushButton::clicked, this, [this] { EnterQsoButtonClick(); });
    connect(panel_.CancelButton(), &QPushButton::clicked, this, [this] { CancelButtonClick(); });
    connect(&panel_, &TLogbook2EntryPanel::FieldRefused, this,
            [this](const QString& field, const QString& reason) { refused_[field] = reason; });
    connect(&panel_, &TLogbook2EntryPanel::FieldStored, this, [this](const QString& field) { refused_.erase(field); });
}

TLogInterface& TQsoEntry::Frame()
{
    return logbook_.CurrentFrame();
}

TTable& TQsoEntry::Log()
{
    return logbook_.CurrentFrame().Log();
}

bool TQsoEntry::Option(int option) const
{
    return logbook_.Option(option);
}

bool TQsoEntry::Inserting() const
{
    const TTable& log = logbook_.CurrentFrame().Log();
    return log.Active() && log.State() == dsInsert;
}

QString TQsoEntry::FieldText(const QString& fieldName)
{
    TTable& log = Log();
    if (!log.Active() || (log.IsEmpty() && log.State() != dsInsert))
        return QString();
    return log.FieldByName(fieldName).Text();
}

// --- Starting an entry ---------------------------------------------------------------------------------

void TQsoEntry::StartNewQso()
{
    keepMode_ = false;
    handBack_ = 0;
    logbook_.ShowLogbook();
    if (!Frame().CheckLogReady())
        return;
    logbook_.ShowGridLog();
    freshStart_ = true;
    BeginCallEntry();
}

void TQsoEntry::BeginCallEntry(bool focus)
{
    editing_ = false;
    refused_.clear();  // what another record's controls could not take never holds up this QSO
    QLineEdit* call = panel_.CallEdit();
    call->setEnabled(true);
    exitHandler_ = true;
    panel_.BoundCallEdit()->hide();
    call->show();
    call->clear();
    panel_.EnterButton()->setText(QStringLiteral("Save Qso"));
    if (focus)
        call->setFocus(Qt::OtherFocusReason);
}

bool TQsoEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panel_.BoundCallEdit()) {
        // Browsing, the call box shows the QSO under the cursor and takes no typing. A call typed into
        // it starts a new QSO, as F8 does, with what was typed: the QSO shown is never edited this way.
        if (event->type() == QEvent::KeyPress && panel_.BoundCallEdit()->isReadOnly()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const bool typed = !text.isEmpty() && text.front().isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
            if (typed && Log().Active() && Log().State() == dsBrowse) {
                if (!panel_.CallEdit()->isVisible())
                    StartNewQso();
                if (panel_.CallEdit()->isVisible())
                    panel_.CallEdit()->insert(text);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched != panel_.CallEdit())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        logbook_.Helpers().SetEntryColor(panel_.CallEdit());
        // Typing a call again starts the QSO afresh.
        if (exitHandler_ && Inserting() && !leaving_) {
            Log().Cancel();
            panel_.ResetLime();
        }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A dialog or menu taking the focus for a moment is not the operator leaving the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (exitHandler_ && !leaving_ && !panel_.CallEdit()->text().isEmpty())
            CallEditExit();
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TakeFrequencyOrHeading();
            return true;
        }
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

bool TQsoEntry::TakeFrequencyOrHeading()
{
    QLineEdit* call = panel_.CallEdit();
    const QString text = call->text().trimmed();
    if (!call->isVisible() || !IsFloat(text))
        return false;
    IRadioLink* radio = logbook_.RadioLink();
    if (radio && text.size() > 3)
        radio->TuneToText(text, 0);
    int band = 0;
    if (Option(Opt::AutoBand)) {
        TRadioData data;
        if (radio)
            radio->CurrentRadioData(data);
        band = data.Band;
    } else {
        band = BandTextToCode(panel_.BandList()->currentText());
    }
    if (IRotorLink* rotor = logbook_.RotorLink()) {
        const int heading = StrToIntOrZero(text);
        if (IsInteger(text) && heading >= 0 && heading <= 359)
            rotor->PointRotor(text, band);
    }
    call->clear();
    panel_.EnterButton()->setText(QStringLiteral("Save Qso"));
    panel_.EnterButton()->setEnabled(false);
    return true;
}

void TQsoEntry::CallEditExit()
{
    leaving_ = true;
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{leaving_};
    if (TakeFrequencyOrHeading()) {
        if (Inserting())
            Log().Cancel();
        leaving_ = false;
        BeginCallEntry();
        return;
    }
    panel_.SetEntryEnabled(true);
    Frame().SetScrollHandler(false);
    if (Option(Opt::AutoQrzLookup))
        logbook_.SendMsg(cmd::QrzWebLookupOfEntry);
    logbook_.Helpers().SetExitColor(panel_.CallEdit());
    AcceptCall();
    FocusFirstManualField();
}

void TQsoEntry::FocusFirstManualField()
{
    const char* field = "SatName";
    if (!Option(Opt::AutoDateTime))
        field = "Date";
    else if (!Option(Opt::DefaultReports))
        field = "Sent";
    else if (!Option(Opt::DefaultPower))
        field = "Power";
    else if (!Option(Opt::AutoBand))
        field = "Band";
    else if (!Option(Opt::AutoMode))
        field = "Mode";
    else if (Option(Opt::SkipSats))
        field = "Name";
    if (QWidget* w = panel_.Field(QString::fromLatin1(field)))
        w->setFocus(Qt::TabFocusReason);
}

void TQsoEntry::AcceptCall()
{
    TQsoData qso;
    ClearQsoData(qso);
    qso.Call = panel_.CallEdit()->text().trimmed().toUpper();

    QTableView* grid = logbook_.Grid();
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setEnabled(true);
    if (Option(Opt::ShowQsoHistory) || Option(Opt::PrefillData)) {
        const int found = Frame().ReadQsoHistory(qso);
        if (found > 0 && Option(Opt::ShowQsoHistory))
            logbook_.ShowGridHistory();
        else
            grid->setEnabled(false);
    }
    Frame().BeginAppend();
    logbook_.UpdateStatus();
    FillNewQso(qso);
    reportsTyped_ = false;

    if (Option(Opt::AutoBand) || Option(Opt::AutoMode)) {
        FillFromRadio();
        ColourNeededEntities();
    }
}

void TQsoEntry::FollowRadio()
{
    if (!Inserting() || !(Option(Opt::AutoBand) || Option(Opt::AutoMode)))
        return;
    FillFromRadio();
    ColourNeededEntities();
}

void TQsoEntry::ColourNeededEntities()
{
    IEntryTrackers* trackers = logbook_.EntryTrackers();
    const int band = BandTextToCode(panel_.BandList()->currentText());
    const int mode = ModeTextToCode(panel_.ModeList()->currentText());
    if (!trackers || band == 0 || mode == 0)
        return;
    auto needed = [&](int tracker, const QString& key, const QString& key2) {
        return trackers->GetStatus(tracker, key, key2, band, mode, 0) == IEntryTrackers::Needed;
    };
    if (needed(0, FieldText("Country"), {}))
        panel_.SetLime(panel_.Field("Country"), true);
    const QString cq = FieldText("CQ_Zone");
    if (IsInteger(cq) && cq != QLatin1String("0") && needed(2, cq, {}))
        panel_.SetLime(panel_.Field("CQ_Zone"), true);
    const QString state = FieldText("State");
    if (IsUsState(state)) {
        if (needed(1, state, {}))
            panel_.SetLime(panel_.Field("State"), true);
        if (needed(6, FieldText("County"), state))
            panel_.SetLime(panel_.Field("County"), true);
    }
    const QString grid = FieldText("Grid");
    if (IsGridSquare(grid) && needed(5, grid, {}))
        panel_.SetLime(panel_.Field("Grid"), true);
}

void TQsoEntry::ApplyAddress(TQsoData& qso, const IAddressLookup::Address& address, bool usa)
{
    if (qso.Name.isEmpty())
        qso.Name = address.FirstName;
    if (qso.Qth.isEmpty())
        qso.Qth = address.City;
    if (qso.Route.isEmpty())
        qso.Route = address.Route;
    if (qso.County.isEmpty())
        qso.County = address.County;
    if (usa && qso.State.isEmpty())
        qso.State = address.State;
    if (address.Grid.size() > 3
        && (qso.Grid.isEmpty()
            || (qso.Grid.size() == 4 && address.Grid.left(4).compare(qso.Grid, Qt::CaseInsensitive) == 0)))
        qso.Grid = address.Grid;
}

void TQsoEntry::TakeLaterAddress(const QString& call, const IAddressLookup::Address& address)
{
    TTable& log = Log();
    if (!Inserting() || log.FieldByName("Call").AsString() != call)
        return;  // the entry has moved on
    TQsoData qso;
    qso.Name = log.FieldByName("Name").AsString();
    qso.Qth = log.FieldByName("Qth").AsString();
    qso.Route = log.FieldByName("Route").AsString();
    qso.County = log.FieldByName("County").AsString();
    qso.State = log.FieldByName("State").AsString();
    qso.Grid = log.FieldByName("Grid").AsString();
    const bool hadState = !qso.State.isEmpty();
    ApplyAddress(qso, address, log.FieldByName("Prefix").AsString() == QLatin1String("K"));
    log.FieldByName("Name").SetAsString(qso.Name);
    log.FieldByName("Qth").SetAsString(qso.Qth);
    log.FieldByName("Route").SetAsString(qso.Route);
    log.FieldByName("County").SetAsString(qso.County);
    log.FieldByName("State").SetAsString(qso.State.toUpper());
    log.FieldByName("Grid").SetAsString(qso.Grid);
    if (const TUsState* state = FindUsState(qso.State); state && !hadState) {
        log.FieldByName("CQ_Zone").SetText(QString::number(state->CqZone));
        log.FieldByName("ITU_Zone").SetText(QString::number(state->ItuZone));
    }
}

void TQsoEntry::FillNewQso(TQsoData& qso)
{
    TTable& log = Log();
    panel_.SetEntryEnabled(true);
    log.FieldByName("Call").SetAsString(qso.Call);

    if (Option(Opt::AutoDateTime) || freshStart_ || !previous_.Known) {
        StampUtcNow();
    } else {
        log.FieldByName("Date").SetAsDate(previous_.Date);
        log.FieldByName("Time").SetAsTime(previous_.Time);
    }
    log.FieldByName("WPX").SetAsString(WpxPrefix(qso.Call));

    TCountryData country;
    const int found = CountryInfo ? CountryInfo->LookupCall(qso.Call, country) : 0;
    if (found == 1) {
        log.FieldByName("Prefix").SetAsString(country.Prefix);
        log.FieldByName("Country").SetAsString(country.Country);
        if (qso.CQ_Zone.isEmpty())
            qso.CQ_Zone = country.CqZone;
        if (qso.ITU_Zone.isEmpty())
            qso.ITU_Zone = country.ItuZone;
        log.FieldByName("DxccNumber").SetAsInteger(country.DxccNumber);
        if (IEntryTrackers* trackers = logbook_.EntryTrackers())
            trackers->SetControlsEnabled(0, true);
        logbook_.FillEntityList(country.DxccNumber);
    } else {
        log.FieldByName("Country").SetAsString(QStringLiteral("UNKNOWN"));
        log.FieldByName("Prefix").SetAsString(QStringLiteral("UNK"));
        qso.CQ_Zone.clear();
        qso.ITU_Zone.clear();
        log.FieldByName("DxccNumber").SetAsInteger(0);
        logbook_.FillEntityList(0);  // no county list for an unknown entity
    }

    if (qso.Call.contains(QLatin1String("/M/")) || qso.Call.contains(QLatin1String("/P/"))) {
        log.FieldByName("WPX").SetAsString(WpxPrefix(qso.Call.section(QLatin1Char('/'), 0, 0)));
        qso.Qth = QStringLiteral(" ");  // nothing later fills a mobile's QTH
        const QString tail = qso.Call.right(2);
        if (IsUsState(tail))
            qso.State = tail;
    }

    if (Option(Opt::AutoLookup)) {
        IAddressLookup::Address address;
        IAddressLookup* lookup = logbook_.AddressLookup();
        // An online answer that comes later fills only this entry, and only while it is still open.
        const QPointer<TQsoEntry> self(this);
        const QString call = qso.Call;
        if (lookup && lookup->LookupAddressOrLater(call, address, [self, call](const IAddressLookup::Address& later) {
                if (self)
                    self->TakeLaterAddress(call, later);
            }))
            ApplyAddress(qso, address, log.FieldByName("Prefix").AsString() == QLatin1String("K"));
    }

    if (const TUsState* state = FindUsState(qso.State)) {
        qso.CQ_Zone = QString::number(state->CqZone);
        qso.ITU_Zone = QString::number(state->ItuZone);
    }
    logbook_.ShowCountryData(country);

    log.FieldByName("Operator").SetAsString(qso.Operator);
    log.FieldByName("Name").SetAsString(qso.Name);
    log.FieldByName("Qth").SetAsString(qso.Qth);
    log.FieldByName("Route").SetAsString(qso.Route);
    log.FieldByName("State").SetAsString(qso.State.toUpper());
    log.FieldByName("County").SetAsString(qso.County);
    log.FieldByName("Grid").SetAsString(qso.Grid);
    log.FieldByName("IOTA").SetAsString(qso.IOTA);
    for (int n = 1; n <= 5; ++n)
        log.FieldByName("User" + QString::number(n)).SetAsString(qso.User[size_t(n - 1)]);
    for (const char* flag : {"QSent", "QRcvd", "LotwSent", "LotwRcvd"})
        log.FieldByName(QString::fromLatin1(flag)).SetAsBoolean(false);
    if (!qso.CQ_Zone.isEmpty())
        log.FieldByName("CQ_Zone").SetText(qso.CQ_Zone);
    if (!qso.ITU_Zone.isEmpty())
        log.FieldByName("ITU_Zone").SetText(qso.ITU_Zone);

    if (Option(Opt::DefaultPower))
        SetPower(logbook_.UserPower());
    if (freshStart_) {
        log.FieldByName("Operator").SetAsString(logbook_.UserOperator());
    } else if (previous_.Known) {
        log.FieldByName("Operator").SetAsString(previous_.Operator);
        if (!Option(Opt::AutoBand)) {
            log.FieldByName("Band").SetAsInteger(previous_.BandNumber);
            if (previous_.Freq.isEmpty())
                log.FieldByName("Freq").Clear();
            else
                log.FieldByName("Freq").SetText(previous_.Freq);
        }
        if (!Option(Opt::AutoMode))
            log.FieldByName("Mode").SetAsString(previous_.ModeText);
        if (!Option(Opt::DefaultReports)) {
            log.FieldByName("Sent").SetAsString(previous_.Sent);
            log.FieldByName("Rcvd").SetAsString(previous_.Rcvd);
        }
    }
    Frame().ResetEntryFlags();
    Frame().UpdateTrackerStatus();
    if (IAtlasLocator* atlas = logbook_.AtlasLocator())
        atlas->LocateOnMap(country.Latitude, country.Longitude);
}

void TQsoEntry::StampUtcNow()
{
    // The log keeps whole seconds.
    const QDateTime now = UtcNow();
    const QTime time = now.time();
    Log().FieldByName("Date").SetAsDate(now.date());
    Log().FieldByName("Time").SetAsTime(QTime(time.hour(), time.minute(), time.second()));
}

void TQsoEntry::SetPower(const QString& power)
{
    try {
        Log().FieldByName("Power").SetText(power);
    } catch (const ETableError&) {
        // A default power the field cannot hold is left for the operator to type.
    }
}

void TQsoEntry::FillFromRadio()
{
    if (!Inserting())
        return;
    TRadioData data;
    if (IRadioLink* radio = logbook_.RadioLink())
        radio->CurrentRadioData(data);
    if (!data.Connected) {
        data.Band = 0;
        data.Mode = 0;
        data.DisplayFreq = QStringLiteral("0");
    }
    if (data.DisplayFreq.size() <= 3)
        return;
    int mode = data.Mode;
    if (mode == 5 || mode == 6)
        mode = 2;  // LSB and USB are logged as SSB
    TTable& log = Log();
    log.FieldByName("Freq").SetText(data.DisplayFreq);
    if (Option(Opt::AutoBand)) {
        if (data.Band == bcSwl)
            log.FieldByName("Band").SetAsInteger(bnSwl);
        else
            log.FieldByName("Band").SetText(BandCodeToNumberText(data.Band));
        log.FieldByName("Freq").SetAsInteger(FreqTextToLogFreq(data.DisplayFreq));
    }
    if (Option(Opt::AutoMode) && !keepMode_)
        log.FieldByName("Mode").SetAsString(ModeCodeToText(mode));
    if (Option(Opt::DefaultReports) && !reportsTyped_) {
        log.FieldByName("Sent").SetAsString(DefaultReport(mode));
        log.FieldByName("Rcvd").SetAsString(DefaultReport(mode));
    }
}

// --- Saving --------------------------------------------------------------------------------------------

bool TQsoEntry::CheckRefusedFields()
{
    // A text a field could not take (a power above what the field holds, a frequency that is no
    // frequency) would otherwise be saved as the field's old value without a word.
    const QString power = panel_.Edit(QStringLiteral("Power"))->text().trimmed();
    if (IsInteger(power) && power.toLongLong() > 32767) {
        ShowError("Power " + power + " is too large: the log holds at most 32767");
        panel_.Field(QStringLiteral("Power"))->setFocus();
        return false;
    }
    if (refused_.empty())
        return true;
    const auto& [field, reason] = *refused_.begin();
    ShowError(reason);
    if (QWidget* w = panel_.Field(field))
        w->setFocus();
    return false;
}

bool TQsoEntry::FrequencyFitsBand()
{
    // A frequency outside the band chosen is most often a slip of the keys; the operator decides.
    const QString bandText = panel_.BandList()->currentText();
    const QString freqText = panel_.Edit(QStringLiteral("Freq"))->text().trimmed();
    bool isNumber = false;
    const double kHz = freqText.toDouble(&isNumber);
    if (!isNumber || kHz <= 0 || bandText == QLatin1String("SWL"))
        return true;
    const int freqBand = KHzToBandCode(kHz);
    if (freqBand == 0 || freqBand == BandTextToCode(bandText))
        return true;
    bool metres = false;
    bandText.toInt(&metres);
    if (AskYesNo("The frequency " + freqText + " kHz is not in the " + bandText + (metres ? " m" : "") +
                 " band. Save the QSO anyway?"))
        return true;
    panel_.Field(QStringLiteral("Freq"))->setFocus();
    return false;
}

void TQsoEntry::EnterQsoButtonClick()
{
    if (TakeFrequencyOrHeading())
        return;
    TTable& log = Log();
    if (!log.Active() || (log.State() != dsEdit && log.State() != dsInsert))
        return;
    TEntryHelpers& helpers = logbook_.Helpers();
    if (helpers.EntityListHasFocus()) {
        helpers.TakeEntityListChoice();
        return;
    }
    QComboBox* bandList = panel_.BandList();
    QComboBox* modeList = panel_.ModeList();
    if (bandList->currentIndex() < 0) {
        ShowError(QStringLiteral("No band selected"));
        bandList->setFocus();
        return;
    }
    if (modeList->currentIndex() < 0) {
        ShowError(QStringLiteral("No mode selected"));
        modeList->setFocus();
        return;
    }
    if (!CheckRefusedFields())
        return;
    if (!FrequencyFitsBand())
        return;

    TField& grid = log.FieldByName("Grid");
    grid.SetAsString(TEntryHelpers::FormatGridText(grid.AsString()));
    TField& name = log.FieldByName("Name");
    name.SetAsString(TEntryHelpers::FormatNameText(name.AsString()));
    if (!editing_ && Option(Opt::AutoDateTime))
        StampUtcNow();
    panel_.QslDatesGroup()->hide();  // the fields it covered come back with it

    const QString bandText = bandList->currentText();
    const int bandCode = BandTextToCode(bandText);
    // "SWL" has no band code of its own: it is stored as its band number.
    const int bandNumber = bandText == QLatin1String("SWL") ? bnSwl : BandCodeToNumber(bandCode);
    log.FieldByName("Band").SetAsInteger(bandNumber);
    const QString modeText = modeList->currentText();
    log.FieldByName("Mode").SetAsString(modeText);
    const int modeCode = ModeTextToCode(modeText);

    IEntryTrackers* trackers = logbook_.EntryTrackers();
    const QString countryName = log.FieldByName("Country").AsString();
    log.FieldByName("NewBandMode")
        .SetAsBoolean(trackers
                      && trackers->GetStatus(0, countryName, {}, bandCode, modeCode, 0) == IEntryTrackers::Needed);

    // What the trackers and the next QSO take from this QSO is read before the post: a search that does
    // not show the new or edited QSO leaves the cursor on another record after it.
    const bool qslRcvd = log.FieldByName("QRcvd").AsBoolean();
    const bool lotwRcvd = log.FieldByName("LotwRcvd").AsBoolean();
    const QString call = log.FieldByName("Call").AsString();
    const QString state = log.FieldByName("State").AsString();
    const QString county = log.FieldByName("County").AsString();
    const QString gridKey = log.FieldByName("Grid").AsString();
    const QString cqZone = log.FieldByName("CQ_Zone").Text();
    const QString iota = log.FieldByName("IOTA").AsString();
    const int dxcc = log.FieldByName("DxccNumber").AsInteger();
    TPreviousQso saved;
    saved.Known = true;
    saved.Date = log.FieldByName("Date").AsDate();
    saved.Time = log.FieldByName("Time").AsTime();
    saved.Sent = log.FieldByName("Sent").AsString();
    saved.Rcvd = log.FieldByName("Rcvd").AsString();
    saved.Operator = log.FieldByName("Operator").AsString();
    saved.BandNumber = log.FieldByName("Band").AsInteger();
    saved.BandCode = BandNumberToCode(saved.BandNumber);
    saved.ModeText = log.FieldByName("Mode").AsString();
    saved.ModeCode = ModeTextToCode(saved.ModeText);
    saved.Freq = log.FieldByName("Freq").Text();

    try {
        Frame().PostRecord();
    } catch (const ETableError& e) {
        // The entry stays as typed, so that the operator can save it again once the cause is gone.
        ShowError("The QSO could not be saved: " + e.Message());
        return;
    }

    const QChar letter = qslRcvd ? (lotwRcvd ? QChar('B') : QChar('C')) : (lotwRcvd ? QChar('L') : QChar('W'));
    Frame().SetScrollHandler(true);
    if (trackers) {
        for (int t = 0; t < kEntryTrackerCount; ++t)
            trackers->SetControlsEnabled(t, true);
        trackers->UpdateQso(0, countryName, {}, bandCode, modeCode, letter, 1);
        trackers->UpdateQso(1, StateAbbrevToName(state), {}, bandCode, modeCode, letter, 1);
        trackers->UpdateQso(5, gridKey, {}, bandCode, modeCode, letter, 1);
        trackers->UpdateQso(2, cqZone, {}, bandCode, modeCode, letter, 1);
        trackers->UpdateQso(3, WpxPrefix(call), {}, bandCode, modeCode, letter, 4);
        trackers->UpdateQso(4, iota, {}, bandCode, modeCode, letter, 1);
        if (TEntryHelpers::IsUsEntity(dxcc))
            trackers->UpdateQso(6, county, state, bandCode, modeCode, letter, 1);
        if (TEntryHelpers::IsJapaneseEntity(dxcc))
            trackers->UpdateQso(7, county, {}, bandCode, modeCode, letter, 1);
    }
    keepMode_ = false;
    panel_.ResetLime();

    if (editing_) {
        ResyncTrackers(std::exchange(counted_, {}));
        CancelButtonClick();
    } else {
        previous_ = saved;
        logbook_.ClearFilter();
        logbook_.ShowGridLog();
        log.Last();
        freshStart_ = false;
        BeginCallEntry();
    }

    if (handBack_ > 0) {
        if (handBack_ == cmd::ShowNetList) {
            if (INetListLink* net = logbook_.NetListLink()) {
                log.Last();
                net->UpdateLoggedCall(log.FieldByName("Call").AsString(), qslRcvd, log.FieldByName("Time").AsTime(),
                                      log.FieldByName("Date").AsDate());
            }
        }
        // Once per QSO: the entry's end below must not send it again.
        const int code = handBack_;
        handBack_ = 0;
        logbook_.SendMsg(code);
        CancelButtonClick();
    }
}

// --- Ending, editing, deleting -------------------------------------------------------------------------

void TQsoEntry::SendHandBack()
{
    if (handBack_ > 0) {
        const int code = handBack_;
        handBack_ = 0;
        logbook_.SendMsg(code);
    }
}

void TQsoEntry::CancelButtonClick(bool keepMode)
{
    TTable& log = Log();
    if (log.Active() && (log.State() == dsEdit || log.State() == dsInsert))
        log.Cancel();
    refused_.clear();
    Frame().SetScrollHandler(true);
    panel_.QslDatesGroup()->hide();  // the fields it covered come back with it
    logbook_.ShowGridLog();
    QLineEdit* call = panel_.CallEdit();
    exitHandler_ = false;
    UnhighlightControl(call);
    call->hide();
    panel_.BoundCallEdit()->show();
    panel_.EnterButton()->setText(QStringLiteral("Enter Qso"));
    QTableView* grid = logbook_.Grid();
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setEnabled(true);
    grid->setFocus();
    panel_.SetEntryEnabled(false);
    logbook_.UpdateStatus();
    if (!editing_ && log.Active())
        log.Last();
    editing_ = false;
    panel_.ResetLime();
    if (!keepMode)
        keepMode_ = false;
    SendHandBack();
}

void TQsoEntry::EditQso()
{
    if (logbook_.GridShowsSearchResults()) {
        ShowError(QStringLiteral("Cannot edit QSO in search results"));
        return;
    }
    if (!Frame().CheckLogReady())
        return;
    if (!Frame().BeginEdit())
        return;
    // What the QSO counts for in the trackers as it stands: a change of call, band, mode or QSL flags
    // can take it away from an entity, and the trackers count that entity again once it is saved.
    try {
        counted_ = TrackerEntriesOfRecord(Log());
    } catch (const ETableError&) {
        counted_.clear();
    }
    refused_.clear();
    logbook_.UpdateStatus();
    panel_.SetEntryEnabled(true);
    TTable& log = Log();
    if (log.FieldByName("Freq").Text().size() < 3)
        log.FieldByName("Freq").SetText(QStringLiteral("0"));
    logbook_.FillEntityList(log.FieldByName("DxccNumber").AsInteger());
    const QString state = log.FieldByName("State").AsString();
    if (state.size() == 2 && panel_.StateList()->findText(state, Qt::MatchFixedString) >= 0)
        panel_.CountyButton()->setEnabled(true);
    logbook_.ShowLogbook();
    panel_.CallEdit()->hide();
    panel_.BoundCallEdit()->show();
    panel_.BoundCallEdit()->setFocus();
    editing_ = true;
}

void TQsoEntry::DeleteQso()
{
    if (logbook_.GridShowsSearchResults()) {
        ShowError(QStringLiteral("Cannot delete QSO in search results"));
        return;
    }
    if (!Frame().CheckLogReady())
        return;
    TTable& log = Log();
    if (!log.Active() || log.IsEmpty())
        return;
    if (ShowMessageBox(QStringLiteral("Are you sure you want to delete this QSO?"), mtConfirmation, mbYesNo) != mrYes)
        return;
    try {
        const std::vector<TTrackerEntry> counted = TrackerEntriesOfRecord(log);
        Frame().DeleteRecord();
        ResyncTrackers(counted);
    } catch (const ETableError& e) {
        ShowError("The QSO could not be deleted: " + e.Message());
    }
    panel_.SetEntryEnabled(false);
    logbook_.UpdateStatus();
}

void TQsoEntry::ResyncTrackers(const std::vector<TTrackerEntry>& counted)
{
    if (ITrackerLink* trackers = Frame().Services().Trackers)
        trackers->ResyncTrackers(Frame(), counted);
}

// --- Stations handed over ------------------------------------------------------------------------------

void TQsoEntry::ReceiveCallBandMode(int source, const TCallBandMode& spot, int radio)
{
    TTable& log = Log();
    if (!log.Active())
        return;
    if (source == cmd::ShowDigitalTerminal) {
        keepMode_ = true;
        if (radio == 1)
            logbook_.SendMsg(cmd::SelectRadio1);
        else if (radio == 2)
            logbook_.SendMsg(cmd::SelectRadio2);
    }
    handBack_ = 0;
    logbook_.ShowLogbook();
    CancelButtonClick(true);
    handBack_ = source;

    log.Last();
    BeginCallEntry(false);
    panel_.CallEdit()->setText(spot.Call);
    CallEditExit();
    if (!Inserting())
        return;

    if (spot.FreqText.size() > 3) {
        try {
            log.FieldByName("Freq").SetText(spot.FreqText);
        } catch (const ETableError&) {
            // A spot's frequency that is no frequency leaves the field as the radio set it.
        }
    }
    const QString modeItem = ModeItemOfCode(spot.Mode);
    if (modeItem.isEmpty())
        log.FieldByName("Mode").Clear();
    else
        log.FieldByName("Mode").SetAsString(modeItem);
    log.FieldByName("Sent").Clear();
    log.FieldByName("Rcvd").Clear();
    if (Option(Opt::DefaultReports) && spot.Mode != 0) {
        log.FieldByName("Sent").SetAsString(DefaultReport(spot.Mode));
        log.FieldByName("Rcvd").SetAsString(DefaultReport(spot.Mode));
    }
    const int bandItem = BandItemOfCode(spot.Band);
    if (bandItem >= 0 && bandItem < panel_.BandList()->count())
        log.FieldByName("Band").SetText(panel_.BandList()->itemText(bandItem));
    if (QWidget* w = panel_.Field(Option(Opt::AutoDateTime) ? QStringLiteral("Sent") : QStringLiteral("Date")))
        w->setFocus();
}

void TQsoEntry::ReceiveNetQso(int source, TCallBandMode spot, const TNetSelection& net, const QString& state,
                              const QString& name)
{
    logbook_.SendMsg(cmd::ShowLogbook);
    TRadioData data;
    IRadioLink* radio = logbook_.RadioLink();
    if (radio)
        radio->CurrentRadioData(data);
    if (data.Connected) {
        spot.Mode = data.Mode;
        spot.FreqText = data.DisplayFreq;
    } else {
        spot.Mode = 0;
        spot.FreqText = QStringLiteral("0");
    }
    ReceiveCallBandMode(source, spot, radio ? radio->CurrentRadio() : 0);
    if (!Inserting())
        return;
    TTable& log = Log();
    if (!name.isEmpty())
        log.FieldByName("Name").SetAsString(name);
    if (!state.isEmpty())
        log.FieldByName("State").SetAsString(state.toUpper());
    const QString call = spot.Call.toUpper();
    if ((call.contains(QLatin1String("/M")) || call.contains(QLatin1String("/P"))))
        if (const TUsState* s = FindUsState(state)) {
            log.FieldByName("Grid").Clear();
            log.FieldByName("CQ_Zone").SetText(QString::number(s->CqZone));
            log.FieldByName("ITU_Zone").SetText(QString::number(s->ItuZone));
        }
    if (net.ListNo >= 1 && net.ListNo <= 3) {
        log.FieldByName("OptionButtons" + QString::number(net.ListNo)).SetAsInteger(net.ItemIndex);
        if (logbook_.NetNameOnQsl()) {
            const int field = logbook_.QslNoteField();
            if (field >= 1 && field <= 5)
                log.FieldByName("User" + QString::number(field)).SetAsString(net.ItemText);
            else if (field == 6)
                log.FieldByName("Notes").SetAsString(net.ItemText);
        }
    }
}

}  // namespace vexta
