/*
 * Holds the entry line for one radio's contest QSO: call, reports, four exchange boxes, country,
 * multiplier, band, mode and band source, placed at fixed pixel positions. An event filter on
 * every input sends the call box's keys to CallKeyPress and CallKeyUp, and the keys of boxes with
 * a "tag" property to ExchangeKeyPress and ExchangeKeyUp. Leaving the call box runs CallExit and
 * then ProcessCall, which checks for a dupe, asks the rules for multipliers, prefills a previous
 * exchange and moves the focus on. The QSO in progress is kept in entry_, country_, valid_ and
 * dupe_, and Collect merges these with the box texts. SetOwner must come first: the filter ignores
 * everything without form_, and most methods dereference it.
 */
#include "contest/EntryFrame.h"

#include "contest/ContestChecks.h"
#include "contest/ContestForm.h"
#include "contest/ContestLogFields.h"
#include "contest/UpperCaseValidator.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/Modes.h"
#include "core/ShowCountryInfo.h"
#include "core/StationLinks.h"
#include "core/TextUtils.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vexta {
namespace {

// Pixel layout: top of the label row, top of the box row, top of the second row, and box height.
constexpr int kLabelTop = 4, kBoxTop = 20, kRowTwo = 46, kBoxHeight = 22;

// Backspace, slash, digits and ASCII letters. toLatin1 yields 0 for characters outside Latin-1, so
// those never pass the letter tests.
bool IsCallCharacter(QChar c)
{
    return c == '\b' || c == '/' || c.isDigit() || (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z') ||
           (c.toLatin1() >= 'a' && c.toLatin1() <= 'z');
}

// The same set as IsCallCharacter, tested by key code, for the release event where no text is
// checked.
bool IsLookupKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Slash || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
           (key >= Qt::Key_A && key <= Qt::Key_Z);
}

// Shift, Ctrl, Alt and the like on their own: they type nothing, and a typist lets Shift go before or
// after the letter it goes with (X11 delivers a typed capital either way).
bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// Labels are placed absolutely; the frame uses no layout manager.
QLabel* MakeLabel(const QString& text, QWidget* parent, int left, int top = kLabelTop)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    return label;
}

// Boxes are uppercase unless upper is false, which only the country box passes.
QLineEdit* MakeEdit(QWidget* parent, int left, int width, int top = kBoxTop, bool upper = true)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, kBoxHeight);
    if (upper)
        TUpperCaseValidator::Install(edit);
    return edit;
}

// Band items of the contest's bands; 60, 30, 17 and 12 m are never offered.
const std::vector<std::pair<int, const char*>>& BandItems()
{
    // Each pair is a band code and its item text; the vector order is the order of the band box. 6
    // m shows as "50" and 2 m as "144".
    static const std::vector<std::pair<int, const char*>> items{
        {bc160m, "160"}, {bc80m, "80"},   {bc40m, "40"},     {bc20m, "20"},     {bc15m, "15"},     {bc10m, "10"},
        {bc6m, "50"},    {bc2m, "144"},   {bc222, "222"},    {bc432, "432"},    {bc902, "902"},    {bc1296, "1296"},
        {bc2304, "2304"}, {bc3456, "3456"}, {bc5760, "5760"}, {bc10G, "10G"}, {bc24G, "24G"}};
    return items;
}

// Matches an item text first, else falls back to BandTextToCode. Example: "10G" gives bc10G from
// the table.
int BandItemToCode(const QString& text)
{
    for (const auto& [code, item] : BandItems()) {
        if (text == QLatin1String(item))
            return code;
    }
    return BandTextToCode(text);
}

}  // namespace

TEntryFrame::TEntryFrame(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    MakeLabel("Call", this, 8);
    call_ = MakeEdit(this, 8, 96);
    sentLabel_ = MakeLabel("Sent", this, 108);
    sent_ = MakeEdit(this, 108, 48);
    sent_->setMaxLength(5);
    rcvdLabel_ = MakeLabel("Rcvd", this, 160);
    rcvd_ = MakeEdit(this, 160, 48);
    rcvd_->setMaxLength(3);
    // Starting places 212, 256, 300 and 344. ConfigureFields moves and resizes these boxes for
    // each contest.
    for (int n = 0; n < 4; ++n) {
        exchangeLabels_[size_t(n)] = MakeLabel(QString(), this, 212 + 44 * n);
        exchange_[size_t(n)] = MakeEdit(this, 212 + 44 * n, 40);
    }
    // The label's top works out to 46 − 16 + 22 = 52.
    MakeLabel("Country", this, 8, kRowTwo - 16 + kBoxHeight);
    // ClickFocus keeps Tab from stopping on the read-only country box. A click on it opens
    // PickCountry through eventFilter.
    country_box_ = MakeEdit(this, 60, 150, kRowTwo + 4, false);
    country_box_->setReadOnly(true);
    country_box_->setMaxLength(40);
    country_box_->setFocusPolicy(Qt::ClickFocus);
    multLabel_ = MakeLabel("Mult", this, 216, kRowTwo + 8);
    mult_ = MakeEdit(this, 248, 60, kRowTwo + 4);
    mult_->setFocusPolicy(Qt::ClickFocus);
    bandLabel_ = MakeLabel("Band", this, 316, kRowTwo + 8);
    band_ = new QComboBox(this);
    band_->setGeometry(348, kRowTwo + 4, 64, kBoxHeight);
    modeLabel_ = MakeLabel("Mode", this, 416, kRowTwo + 8);
    mode_ = new QComboBox(this);
    mode_->setGeometry(450, kRowTwo + 4, 64, kBoxHeight);
    mode_->addItems({"CW", "SSB", "RTTY"});
    MakeLabel("Band Source", this, 520, kRowTwo + 8);
    source_ = new QComboBox(this);
    source_->setGeometry(596, kRowTwo + 4, 80, kBoxHeight);
    source_->addItems({"Manual", "Radio 1", "Radio 2"});
    source_->setFocusPolicy(Qt::ClickFocus);
    opLabel_ = MakeLabel(QString(), this, 684, kRowTwo + 8);
    opLabel_->setMinimumWidth(30);
    setMinimumSize(720, kRowTwo + kBoxHeight + 10);

    // The tag names a box's field code; TagOf reads it back. Call, country and mult carry no tag,
    // so it reads as 0 and eventFilter skips them as exchange boxes.
    sent_->setProperty("tag", int(fcSentRst));
    rcvd_->setProperty("tag", int(fcRcvdRst));
    for (int n = 0; n < 4; ++n)
        exchange_[size_t(n)]->setProperty("tag", int(fcField1) + n);
    for (QWidget* w : Inputs())
        w->installEventFilter(this);
    // Set on any change, typed or programmatic. ConfigureFields clears it only after ClearLine,
    // whose clear() sets it again.
    connect(call_, &QLineEdit::textChanged, this, [this] { callChanged_ = true; });
    // The rotor follows the band only while the band box has the focus, so changes made while
    // another widget has the focus do not turn it.
    connect(band_, &QComboBox::currentIndexChanged, this, [this] {
        if (form_ && band_->hasFocus())
            if (IRotorLink* rotor = form_->RotorLink())
                rotor->FollowBand(GetBand());
    });
}

QList<QWidget*> TEntryFrame::Inputs() const
{
    QList<QWidget*> list{call_, sent_, rcvd_, exchange_[0], exchange_[1], exchange_[2], exchange_[3],
                         country_box_, mult_, band_, mode_, source_};
    return list;
}

void TEntryFrame::SetOwner(TContestForm* form, int radio)
{
    form_ = form;
    radio_ = radio;
    // A pending skip of the call box's leave never carries over to a new owner.
    arrowLeft_ = false;
}

void TEntryFrame::ConfigureFields(const TEntryConfig& entry, const TModeSet& modeSet)
{
    SetOpMode(omManual);
    spCall_ = false;
    // Bit 0 of the mode set marks a contest with one fixed mode, so the mode box and its label are
    // hidden.
    const bool fixedMode = modeSet.test(0);
    mode_->setVisible(!fixedMode);
    modeLabel_->setVisible(!fixedMode);
    mult_->setVisible(entry.ShowMult);
    multLabel_->setVisible(entry.ShowMult);
    for (QWidget* w : {static_cast<QWidget*>(sent_), static_cast<QWidget*>(rcvd_),
                       static_cast<QWidget*>(sentLabel_), static_cast<QWidget*>(rcvdLabel_)})
        w->setVisible(entry.ShowReports);
    // Exchange boxes start where Sent would be (108) when reports are hidden. left grows by each
    // box's width plus 4 even when the box is hidden. Example: reports shown, widths 40 and 60
    // give boxes at 212 and 256, and the next starts at 320.
    int left = entry.ShowReports ? 212 : 108;
    for (int n = 0; n < 4; ++n) {
        const bool shown = !entry.Titles[size_t(n)].isEmpty();
        QLineEdit* box = exchange_[size_t(n)];
        QLabel* label = exchangeLabels_[size_t(n)];
        box->setVisible(shown);
        label->setVisible(shown);
        label->setText(entry.Titles[size_t(n)]);
        label->adjustSize();
        box->setGeometry(left, kBoxTop, entry.Widths[size_t(n)], kBoxHeight);
        label->move(left, kLabelTop);
        left += entry.Widths[size_t(n)] + 4;
    }
    ClearLine();
    QPalette p = palette();
    // The frame takes the application's button colour as its background.
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(p);
    // Must follow ClearLine, whose clearing of the call box sets the flag through textChanged.
    callChanged_ = false;
}

void TEntryFrame::FillBandList(const TBandSet& bandSet)
{
    const QString current = band_->currentText();
    // Blocks currentIndexChanged while the list is rebuilt, so the rotor lambda does not fire.
    QSignalBlocker block(band_);
    band_->clear();
    for (const auto& [code, item] : BandItems()) {
        if (bandSet.test(size_t(code)))
            band_->addItem(item);
    }
    // A band that is no longer offered gives index -1, no selection; GetBand then returns 0.
    band_->setCurrentIndex(band_->findText(current));
    // With fewer than two bands there is no choice to make, so the box and its label are hidden.
    const bool shown = band_->count() >= 2;
    band_->setVisible(shown);
    bandLabel_->setVisible(shown);
}

void TEntryFrame::FillModeList(const TModeSet& modeSet)
{
    const QString current = mode_->currentText();
    mode_->clear();
    for (const auto& [code, item] : std::initializer_list<std::pair<int, const char*>>{
             {mdCW, "CW"}, {mdSSB, "SSB"}, {mdRTTY, "RTTY"}, {11, "DIG"}}) {
        if (modeSet.test(size_t(code)))
            mode_->addItem(item);
    }
    // When the previous mode is not in the new list, the first item is selected.
    mode_->setCurrentIndex(std::max(0, mode_->findText(current)));
}

void TEntryFrame::ClearLine()
{
    // Resets the whole line. entry_ loses what the rules filled in, and every box goes back to the
    // application's Base colour.
    ClearContestData(entry_);
    frequency_.clear();
    valid_ = false;
    for (QLineEdit* box : {call_, country_box_, mult_, sent_, rcvd_, exchange_[0], exchange_[1], exchange_[2],
                           exchange_[3]}) {
        box->clear();
        SetBoxColor(box, QApplication::palette().color(QPalette::Base));
    }
    // Removes the "Cannot determine country" hint that CallExit may have set.
    country_box_->setPlaceholderText(QString());
    dupe_ = false;
    editing_ = false;
    spCall_ = false;
    callTyped_ = exchangeTyped_ = false;
}

void TEntryFrame::SetBoxColor(QLineEdit* box, const QColor& background, const QColor& text)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    box->setPalette(p);
}

void TEntryFrame::Collect(TContestData& data) const
{
    // Starts from entry_, which keeps what the rules set (multipliers, zone), then overwrites it
    // with the box contents.
    data = entry_;
    data.Call = call_->text();
    data.Band = GetBand();
    data.Mode = GetMode();
    data.Sent = sent_->text();
    data.Rcvd = rcvd_->text();
    // Prefix and DXCC number are taken only when the lookup kind is 1; otherwise they are empty
    // and 0.
    data.Prefix = country_.Kind == 1 ? country_.Prefix : QString();
    data.DxccNumber = country_.Kind == 1 ? country_.DxccNumber : 0;
    data.Country = country_box_->text();
    data.Field1 = exchange_[0]->text();
    data.Field2 = exchange_[1]->text();
    data.Field3 = exchange_[2]->text();
    data.Field4 = exchange_[3]->text();
    data.Radio = radio_;
    data.Frequency = frequency_;
}

std::uint8_t TEntryFrame::GetBand() const
{
    const TContestConfig& config = form_->Config();
    // A single-band contest takes its one configured band, whatever the band box shows.
    if (config.IsSingleBand())
        return std::uint8_t(BandItemToCode(config.ContestBands.front()));
    // No selection gives 0, which CallKeyPress reports as "No band selected".
    if (band_->currentIndex() < 0)
        return 0;
    return std::uint8_t(BandItemToCode(band_->currentText()));
}

std::uint8_t TEntryFrame::GetMode() const
{
    const int contestMode = form_->Config().ContestMode;
    // ContestMode values 0 and 14 take the mode from the mode box. ContestModeFromLogName derives
    // it from the log file name. Any other value is the mode itself.
    if (contestMode == 0 || contestMode == 14) {
        const QString text = mode_->currentText();
        return std::uint8_t(ContestModeCode(text));
    }
    if (contestMode == ContestModeFromLogName)
        return ContestModeFromText(form_->LogFrame().GetLogFileName());
    return std::uint8_t(contestMode);
}

void TEntryFrame::SetOpMode(std::uint8_t mode)
{
    opMode_ = mode;
    // The label shows CQ, S&P, or a blank for other modes. With plain text set, the S&P case is
    // then set again with a single ampersand.
    opLabel_->setText(mode == omCq ? "CQ" : mode == omSearchAndPounce ? "S&&P" : " ");
    opLabel_->setTextFormat(Qt::PlainText);
    if (mode == omSearchAndPounce)
        opLabel_->setText("S&P");
}

bool TEntryFrame::CheckDupe()
{
    const QString call = call_->text();
    const TContestConfig& config = form_->Config();
    bool dupe;
    // In this contest a call counts as a dupe only when both CheckRoverDupe and CheckRoverGridDupe
    // return false.
    if (config.ContestId == ContestIdArrlVhf) {
        bool ok = form_->Rules().CheckRoverDupe(call, GetBand(), 0, GetMode());
        if (!ok)
            ok = form_->Rules().CheckRoverGridDupe(call, GetBand());
        dupe = !ok;
    } else {
        // An empty call is never a dupe. A non-dupe may turn the box cyan for a previous QSO with
        // this station.
        dupe = !call.isEmpty() && form_->LogFrame().IsDupe(call, GetBand(), false, GetMode());
        if (!dupe)
            ShowPreviousMark(call);
    }
    dupe_ = dupe;
    if (dupe) {
        // Red with white text marks a dupe.
        SetBoxColor(call_, Qt::red, Qt::white);
        return true;
    }
    // Outcomes: for this contest, for an empty call, or for a valid call the box gets its plain
    // colour unless a cyan mark was just set. A non-empty call the rules did not accept turns
    // yellow, again unless cyan.
    if (config.ContestId == ContestIdArrlVhf || call.isEmpty() || valid_) {
        // A previous-QSO mark set just now stays.
        if (call.isEmpty() || call_->palette().color(QPalette::Base) != QColor(Qt::cyan))
            SetBoxColor(call_, QApplication::palette().color(QPalette::Base));
    } else if (call_->palette().color(QPalette::Base) != QColor(Qt::cyan)) {
        SetBoxColor(call_, Qt::yellow);
    }
    return false;
}

bool TEntryFrame::ShowPreviousMark(const QString& call)
{
    // Leaves a dupe's red mark alone.
    if (dupe_)
        return false;
    // The index alone: no table read on the way of a keystroke.
    if (!call.isEmpty() && form_->HasPreviousQso(call)) {
        SetBoxColor(call_, Qt::cyan);
        return true;
    }
    // Without a previous QSO: yellow for a non-empty call the rules refused, otherwise the plain
    // colour.
    SetBoxColor(call_, !valid_ && !call_->text().isEmpty() ? QColor(Qt::yellow)
                                                            : QApplication::palette().color(QPalette::Base));
    return false;
}

void TEntryFrame::ClearDupeMark()
{
    dupe_ = false;
    // A valid or empty call gets the plain colour. Otherwise the box keeps its current background.
    if (valid_ || call_->text().isEmpty())
        SetBoxColor(call_, QApplication::palette().color(QPalette::Base));
    else
        SetBoxColor(call_, call_->palette().color(QPalette::Base));
}

void TEntryFrame::HighlightField(bool isNew, int fieldCode)
{
    QLineEdit* box = nullptr;
    // Field codes fcMultBox, 26 and 48 all mean the mult box.
    if (fieldCode == fcMultBox || fieldCode == 26 || fieldCode == 48)
        box = mult_;
    else if (fieldCode == fcCountryBox)
        box = country_box_;
    else if (fieldCode >= fcField1 && fieldCode <= fcField4)
        box = exchange_[size_t(fieldCode - fcField1)];
    if (box)
        SetBoxColor(box, isNew ? QColor(Qt::green) : QApplication::palette().color(QPalette::Base));
}

void TEntryFrame::SetDefaultReports()
{
    // Reports of a logged QSO being edited stay as logged.
    if (editing_)
        return;
    const TContestConfig& config = form_->Config();
    switch (GetMode()) {
    // CW and RTTY use 599. Sent repeats the last CW report sent, or 599 if there is none.
    case mdCW:
    case mdRTTY:
        rcvd_->setText("599");
        sent_->setText(config.LastSentCw.isEmpty() ? "599" : config.LastSentCw);
        break;
    // SSB uses 59, with the last phone report sent, or 59 if there is none.
    case mdSSB:
        rcvd_->setText("59");
        sent_->setText(config.LastSentPhone.isEmpty() ? "59" : config.LastSentPhone);
        break;
    default: break;
    }
}

void TEntryFrame::ShowStation()
{
    if (ShowCountryInfo)
        ShowCountryInfo->ShowCountryData(country_);
}

TCountryList TEntryFrame::Countries() const
{
    // Without an owner form the DXCC list is used.
    return form_ ? form_->Config().Countries() : TCountryList::Dxcc;
}

void TEntryFrame::LookupCountry()
{
    if (CountryInfo)
        CountryInfo->LookupStation(call_->text(), country_, Countries());
}

void TEntryFrame::PickCountry()
{
    // Picking needs an owner and a country already in the box.
    if (!form_ || country_box_->text().isEmpty())
        return;
    // The form's picker works on a copy, so a cancelled pick leaves country_ unchanged.
    TCountryData picked = country_;
    if (!form_->PickCountry(picked))
        return;
    country_ = picked;
    SetCountryText(country_.Country);
}

void TEntryFrame::LookupTypedCall(const QString& call)
{
    form_->UpdatePartials(call);
    entry_.Call = call;
    // Without CountryInfo the kind is 0 and the else branch clears the mult and heading.
    const int kind = CountryInfo ? CountryInfo->LookupStation(call, country_, Countries()) : 0;
    if (kind == 1) {
        form_->SetHeadingText(country_.Heading);
        SetCountryText(country_.Country);
        ShowStation();
        // valid_ is what the rules return for the call, and it drives the yellow marks in
        // CheckDupe and ShowPreviousMark.
        valid_ = form_->Rules().GetCallMultipliers(call, entry_);
        if (valid_) {
            form_->Rules().ShowMultiplierStatus();
            SetBoxColor(call_, QApplication::palette().color(QPalette::Base));
        } else {
            SetBoxColor(country_box_, QApplication::palette().color(QPalette::Base));
            SetBoxColor(mult_, QApplication::palette().color(QPalette::Base));
            entry_.Multiplier1.clear();
            mult_->clear();
        }
    } else {
        mult_->clear();
        SetBoxColor(mult_, QApplication::palette().color(QPalette::Base));
        entry_.Multiplier1.clear();
        form_->SetHeadingText(QString());
    }
}

bool TEntryFrame::CallKeyPress(QKeyEvent* event)
{
    // Returning true eats the key before the box sees it.
    const QString text = event->text();
    const QChar c = text.isEmpty() ? QChar() : text.front();
    // The key's own release does the work; a command key (Ctrl or Alt held) is no typing.
    if (!IsModifierKey(event->key())) {
        callTyped_ = true;
        callCommand_ = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    }
    // A call character typed on a new QSO resets the form's repeat state.
    if (!editing_ && IsCallCharacter(c))
        form_->SetRepeatState(0);
    if (!form_->IsLogOpen()) {
        // Only a character typed into the box is refused; Alt, Ctrl and the other keys go their way (to
        // the menus and the window's shortcuts).
        if (c.isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            ShowError("No contest log file open");
        // Printable keys are eaten while no log is open; other keys pass on.
        return c.isPrint();
    }
    arrowLeft_ = false;
    // Single-character commands: space leaves the call box, ',' toggles radios, '=' recalls the
    // last QSO, '?' sends "?" in CW, '\\' sends the exchange message, '`' sends the CQ message.
    if (c == ' ') {
        LeaveCall();
        return true;
    }
    if (c == ',') {
        form_->PostCommand(cmd::ToggleRadios);
        return true;
    }
    if (c == '=') {
        form_->LogFrame().LastQso();
        return true;
    }
    if (c == '?') {
        form_->SetRepeatState(0);
        form_->SendCwText("?");
        return true;
    }
    if (c == '\\') {
        form_->SetRepeatState(0);
        form_->SendRoleMessage(TContestMessages::rlExchange);
        return true;
    }
    if (c == '`') {
        form_->SetRepeatState(0);
        form_->SendRoleMessage(TContestMessages::rlCq);
        return true;
    }
    // Call characters and '.' reach the box only once a band and a mode are selected. Otherwise
    // the missing one gets the focus if visible.
    if (IsCallCharacter(c) || c == '.') {
        if (GetBand() == 0) {
            ShowError("No band selected");
            if (band_->isVisible())
                band_->setFocus();
            return true;
        }
        if (GetMode() == 0) {
            ShowError("No mode selected");
            if (mode_->isVisible())
                mode_->setFocus();
            return true;
        }
        return false;
    }
    // Editing keys without text (arrows, Home, Delete ...) reach the box; other characters do not.
    return !text.isEmpty() && c.isPrint();
}

void TEntryFrame::CallKeyUp(QKeyEvent* event)
{
    // Delete rechecks the dupe mark at once.
    if (event->key() == Qt::Key_Delete)
        CheckDupe();
    // A modifier let go leaves the key it went with to its own release.
    if (!callTyped_ || IsModifierKey(event->key()))
        return;
    callTyped_ = false;
    // A letter typed with Shift held is a letter like any other; Ctrl and Alt keys are commands.
    if (callCommand_)
        return;
    // While any mouse button is held the release does nothing more.
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    const QString call = call_->text();
    // An emptied box empties the partial lists; a typed call is searched by the lookup below.
    if (call.isEmpty())
        form_->UpdatePartials(call);
    // A decimal entry is no call. Values above 359 are labelled as a frequency, others as a rotor
    // bearing. Example: "270" gives "Rotor", "14025" gives "Freq".
    if (IsDecimal(call)) {
        form_->SetEnterCaption(call.toDouble() > 359 ? "Freq" : "Rotor");
        return;
    }
    form_->SetEnterCaption("Save Qso");
    // The country and multiplier lookup runs only for keys that change a call (letters, digits,
    // slash, backspace).
    if (IsLookupKey(event->key()) && !call.isEmpty())
        LookupTypedCall(call);
    // The dupe check is skipped while editing a logged QSO whose call is unchanged.
    if (!editing_ || call != edited_.Call)
        CheckDupe();
    form_->Rules().ShowMultiplierStatus();
    form_->UpdateMultStatus(call, entry_.Multiplier1);
}

void TEntryFrame::SkipNextLeave()
{
    // A call box without the focus is not left by the move, so there is nothing to skip.
    arrowLeft_ = call_->hasFocus();
}

void TEntryFrame::LeaveCall()
{
    // leaving_ stops the FocusOut that ProcessCall's focus move causes from running CallExit a
    // second time.
    leaving_ = true;
    CallExit();
    leaving_ = false;
}

void TEntryFrame::CallExit()
{
    // A pending skip is used up once.
    if (arrowLeft_) {
        arrowLeft_ = false;
        return;
    }
    // A decimal entry tunes the radio or turns the rotor instead of being processed as a call, and
    // the box is emptied for the next call.
    if (isEnabled() && TuneOrTurn()) {
        call_->clear();
        call_->setFocus();
        return;
    }
    if (call_->text().isEmpty())
        return;
    // The lookup is repeated only if LookupTypedCall did not already run for this exact text.
    if (CountryInfo && entry_.Call != call_->text())
        CountryInfo->LookupStation(call_->text(), country_, Countries());
    // Said in the country box, where the operator looks, without a box to dismiss in the middle of a run.
    country_box_->setPlaceholderText(country_.Kind == 0 ? QStringLiteral("Cannot determine country") : QString());
    // A new call in S&P mode sets spCall_.
    if (!editing_ && opMode_ == omSearchAndPounce)
        spCall_ = true;
    ProcessCall();
}

void TEntryFrame::ProcessCall()
{
    const QString call = call_->text();
    IContestRules& rules = form_->Rules();
    // An empty call still goes to the rules with entry_.
    if (call.isEmpty()) {
        rules.GetCallMultipliers(call, entry_);
    } else if (!editing_ || call != edited_.Call) {
        CheckDupe();
        if (!editing_) {
            form_->ShowNextSerial();
            SetDefaultReports();
            SetCountryText(country_.Kind == 1 ? country_.Country : QString());
        }
        valid_ = rules.GetCallMultipliers(call, entry_);
        // The previous exchange is prefilled only when rovers are not allowed and PrefillFromLog
        // is on. While editing, all four boxes are replaced; otherwise only the empty ones are
        // filled.
        if (!form_->Config().RoverAllowed) {
            TContestData previous = entry_;
            if (form_->LookupPreviousExchange(call, previous) && form_->Config().PrefillFromLog) {
                const std::array<QString, 4> fields{previous.Field1, previous.Field2, previous.Field3,
                                                    previous.Field4};
                const bool all = editing_;
                for (int n = 0; n < 4; ++n) {
                    if (all || exchange_[size_t(n)]->text().isEmpty())
                        exchange_[size_t(n)]->setText(fields[size_t(n)]);
                }
                // The zone logged before, not the country's, for the zone box the module fills.
                entry_.Zone = previous.Zone;
            }
        }
        if (valid_)
            rules.ShowMultiplierStatus();
    }
    // Focus goes to Sent unless reports are hidden or the form skips them, else to the first
    // exchange box.
    QLineEdit* first = sent_->isVisible() && !form_->SkipReports() ? sent_ : exchange_[0];
    first->setFocus();
    rules.FillExchangeFromLookup();
    // The prefilled value is replaced by what is typed, unless the module sent the focus elsewhere.
    if (first->window()->focusWidget() == first)
        first->selectAll();
}

bool TEntryFrame::StepBand(bool advance)
{
    // Re-sets the current background so the text colour returns to SetBoxColor's default.
    SetBoxColor(call_, call_->palette().color(QPalette::Base));
    // Advancing wraps from the last band to the first. It happens only when the band box is shown,
    // unfocused and not empty.
    if (advance && band_->isVisible() && !band_->hasFocus() && band_->count() > 0)
        band_->setCurrentIndex((band_->currentIndex() + 1) % band_->count());
    // Returns false when there is no call to recheck on the new band.
    if (call_->text().isEmpty())
        return false;
    ClearDupeMark();
    form_->LogFrame().IsDupe(call_->text(), GetBand(), false, GetMode());
    ProcessCall();
    return true;
}

bool TEntryFrame::StepMode(bool advance, QString& call)
{
    call = call_->text();
    // Advancing wraps like StepBand. The call is returned for the caller, and no reprocessing
    // happens here.
    if (advance && mode_->isVisible() && !mode_->hasFocus() && mode_->count() > 0)
        mode_->setCurrentIndex((mode_->currentIndex() + 1) % mode_->count());
    if (call.isEmpty())
        return false;
    ClearDupeMark();
    return true;
}

void TEntryFrame::CycleBandSource()
{
    // Cycles Manual, Radio 1, Radio 2, then back to Manual.
    source_->setCurrentIndex((source_->currentIndex() + 1) % source_->count());
}

bool TEntryFrame::TuneOrTurn()
{
    const QString text = call_->text();
    // Non-decimal text is a call and is left to the caller.
    if (!IsDecimal(text))
        return false;
    if (IRadioLink* radio = form_->RadioLink())
        radio->TuneToText(text, 0);
    if (IRotorLink* rotor = form_->RotorLink())
        rotor->PointRotor(text, GetBand());
    // Returning true makes CallExit empty the call box and refocus it.
    form_->ClearEntry();
    return true;
}

bool TEntryFrame::ExchangeKeyPress(QLineEdit* box, QKeyEvent* event)
{
    const QString text = event->text();
    const QChar c = text.isEmpty() ? QChar() : text.front();
    // Arms ExchangeKeyUp, so only releases of keys pressed in an exchange box are handled.
    exchangeTyped_ = true;
    if (c == ' ') {
        QLineEdit* next = nullptr;
        // Space walks Sent → Rcvd → Field1 … Field4. A hidden next box, or the end after Field4,
        // returns to the call box.
        switch (TagOf(box)) {
        case fcSentRst: next = rcvd_; break;
        case fcRcvdRst: next = exchange_[0]; break;
        case fcField1: next = exchange_[1]; break;
        case fcField2: next = exchange_[2]; break;
        case fcField3: next = exchange_[3]; break;
        default: break;
        }
        if (!next || next->isHidden())
            next = call_;
        next->setFocus();
        // What a report or exchange box holds (a prefilled value) is replaced by what is typed there.
        if (next != call_)
            next->selectAll();
        return true;
    }
    if (c == ',') {
        form_->PostCommand(cmd::ToggleRadios);
        return true;
    }
    if (c == '?') {
        form_->SendCwText("?");
        return true;
    }
    if (c == '\\') {
        form_->SendRoleMessage(TContestMessages::rlExchange);
        form_->SetRepeatState(0);
        return true;
    }
    // Non-text keys such as arrows reach the box.
    if (text.isEmpty() || !c.isPrint())
        return false;
    // Call characters are typed; every other printable character, '.' included, is eaten.
    return !IsCallCharacter(c);
}

void TEntryFrame::ExchangeKeyUp(QLineEdit* box)
{
    if (!exchangeTyped_)
        return;
    exchangeTyped_ = false;
    const int tag = TagOf(box);
    // A box tagged as a multiplier field copies its text into Multiplier1 or Multiplier2.
    if (tag == entry_.Mult1Field)
        entry_.Multiplier1 = box->text();
    else if (tag == entry_.Mult2Field)
        entry_.Multiplier2 = box->text();
    const TContestConfig& config = form_->Config();
    const bool multField = tag == entry_.Mult1Field || tag == entry_.Mult2Field;
    // A ZoneFieldId of 0 means no zone field. A whole number clears the HQ box's colour. A zone
    // above 0 turns green when it is new on this band and mode and the contest counts zones.
    if (tag == config.ZoneFieldId && tag != 0) {
        bool whole = false;
        const int zone = box->text().toInt(&whole);
        if (whole) {
            if (QLineEdit* hq = BoxOfTag(config.HqFieldId))
                SetBoxColor(hq, QApplication::palette().color(QPalette::Base));
        } else if (multField) {
            form_->Rules().ShowMultiplierStatus();
        }
        // Example: "14" is checked with IsNewZone. "K" is not whole, so it only refreshes the
        // multiplier status when it is a multiplier field.
        if (config.ZoneCount > 0 && whole && zone > 0)
            SetBoxColor(box, form_->Mults().IsNewZone(box->text(), GetBand(), GetMode())
                                 ? QColor(Qt::green)
                                 : QApplication::palette().color(QPalette::Base));
    } else if (multField) {
        form_->Rules().ShowMultiplierStatus();
    }
}

QLineEdit* TEntryFrame::BoxOfTag(int tag) const
{
    if (tag == fcSentRst)
        return sent_;
    if (tag == fcRcvdRst)
        return rcvd_;
    if (tag >= fcField1 && tag <= fcField4)
        return exchange_[size_t(tag - fcField1)];
    // Tags with no box, call, country and mult included, give null.
    return nullptr;
}

QString TEntryFrame::BoxText(int fieldCode)
{
    // fcCall maps to the call box; every other code goes through BoxOfTag, and unknown codes read
    // as empty.
    QLineEdit* box = fieldCode == fcCall ? call_ : BoxOfTag(fieldCode);
    return box ? box->text() : QString();
}

void TEntryFrame::SetBoxText(int fieldCode, const QString& text)
{
    if (QLineEdit* box = fieldCode == fcCall ? call_ : BoxOfTag(fieldCode))
        box->setText(text);
}

void TEntryFrame::FocusBox(int fieldCode)
{
    if (QLineEdit* box = fieldCode == fcCall ? call_ : BoxOfTag(fieldCode))
        box->setFocus();
}

// A widget without the property reads as 0.
int TEntryFrame::TagOf(QObject* box) const { return box->property("tag").toInt(); }

void TEntryFrame::RememberBandMode()
{
    // Indexes of -1 mean nothing is selected, and RestoreBandMode leaves such a box as it is.
    savedBand_ = band_->currentIndex();
    savedMode_ = mode_->currentIndex();
}

void TEntryFrame::RestoreBandMode()
{
    if (savedBand_ >= 0)
        band_->setCurrentIndex(savedBand_);
    if (savedMode_ >= 0)
        mode_->setCurrentIndex(savedMode_);
    // The saved values are used once, then cleared.
    savedBand_ = savedMode_ = -1;
}

void TEntryFrame::SelectBandText(const QString& text)
{
    // The log keeps band numbers ("10000"); the box shows "10G".
    for (const auto& [code, item] : BandItems()) {
        if (BandCodeToNumberText(code) == text || text == QLatin1String(item)) {
            // A band the box does not offer leaves it as it was.
            if (const int index = band_->findText(item); index >= 0)
                band_->setCurrentIndex(index);
            return;
        }
    }
}

bool TEntryFrame::SelectRadioBand(int bandCode)
{
    // A band code missing from the box leaves index -1, which clears the selection and paints the
    // box red.
    int index = -1;
    for (const auto& [code, item] : BandItems())
        if (code == bandCode)
            index = band_->findText(item);
    // Returns whether the selection changed; the palette is replaced only when its colour differs.
    const bool changed = index != band_->currentIndex();
    if (changed)
        band_->setCurrentIndex(index);
    QPalette p = band_->palette();
    const QColor color = index < 0 ? QColor(Qt::red) : QApplication::palette().color(QPalette::Base);
    if (p.color(QPalette::Base) != color) {
        p.setColor(QPalette::Base, color);
        p.setColor(QPalette::Button, index < 0 ? color : QApplication::palette().color(QPalette::Button));
        band_->setPalette(p);
    }
    return changed;
}

bool TEntryFrame::SelectRadioMode(const QString& text)
{
    int index = mode_->findText(text);
    // A radio reporting RTTY selects DIG when the box has no RTTY item.
    if (index < 0 && text == "RTTY")
        index = mode_->findText("DIG");
    // Returns true only when the selection actually changed.
    if (index < 0 || index == mode_->currentIndex())
        return false;
    mode_->setCurrentIndex(index);
    return true;
}

void TEntryFrame::SelectModeText(const QString& text)
{
    const int index = mode_->findText(text);
    // Unknown mode text leaves the box unchanged.
    if (index >= 0)
        mode_->setCurrentIndex(index);
}

void TEntryFrame::SetCountryText(const QString& text)
{
    country_box_->setText(text);
    // A name longer than the box ("Tristan da Cunha & Gough Islands") shows its beginning, not its end.
    country_box_->setCursorPosition(0);
}

bool TEntryFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing is filtered before SetOwner gives the frame an owner.
    if (!form_)
        return false;
    if (watched == country_box_ && event->type() == QEvent::MouseButtonRelease) {
        PickCountry();
        // The click opens the country picker, and the click still reaches the box.
        return false;
    }
    if (watched == call_) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Up and Down move to the grid. arrowLeft_ stops the resulting FocusOut from
            // processing the call.
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                arrowLeft_ = true;
                form_->FocusGrid();
                return true;
            }
            return CallKeyPress(key);
        }
        case QEvent::KeyRelease: CallKeyUp(static_cast<QKeyEvent*>(event)); break;
        case QEvent::FocusIn: arrowLeft_ = false; break;
        case QEvent::FocusOut: {
            // Only a move inside the window leaves the call box; another window taking over does not.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (!leaving_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                CallExit();
            break;
        }
        default: break;
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || TagOf(box) == 0)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Up or Down in the multiplier field opens the form's pick list when it has one.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && TagOf(box) == form_->Config().MultFieldId &&
            form_->ShowPickList(box))
            return true;
        if (ExchangeKeyPress(box, key))
            return true;
        IExchangeKeys* keys = form_->ExchangeKeys();
        const int tag = TagOf(box);
        // Keys the frame does not use go to the contest's exchange-key handler, for field boxes
        // 1–4 only.
        return keys && tag >= fcField1 && tag <= fcField4 && keys->ExchangeKeyPress(*this, {tag, key->key(), key->text()});
    }
    if (event->type() == QEvent::KeyRelease) {
        ExchangeKeyUp(box);
        auto* key = static_cast<QKeyEvent*>(event);
        const int tag = TagOf(box);
        // The contest's handler sees each release in field boxes 1–4 after the frame's own
        // handling.
        if (IExchangeKeys* keys = form_->ExchangeKeys(); keys && tag >= fcField1 && tag <= fcField4)
            keys->ExchangeKeyUp(*this, {tag, key->key(), key->text()});
    }
    return false;
}

}  // namespace vexta
