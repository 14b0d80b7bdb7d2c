/*
 * Carries out the entry panel's helper actions on the logbook's current log table and on the
 * panel's controls. Field writes are guarded by Editable(), so fields change only while the
 * current log is in edit or insert state. Tool bar labels and panel fields route their mouse, key,
 * show/hide and focus events through eventFilter, which dispatches them to the formatting,
 * colouring, time and list actions. The signal connections made in AttachFieldHandlers reach the
 * state, band, QSL and button handlers. The radio, rotor, tracker and spot links are fetched from
 * the logbook at each use and skipped when null.
 */
#include "logbook/EntryHelpers.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/PeerLink.h"
#include "core/PickCountry.h"
#include "core/RadioData.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "core/UsStates.h"
#include "core/WindowUtils.h"
#include "logbook/LogFields.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/QsoData.h"
#include "logbook/QsoEntry.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableField.h"
#include "platform/TableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace vexta {

namespace {

// A spot goes out only for a frequency above the medium wave band.
constexpr double MinSpotKHz = 1000.0;

}  // namespace

// The logbook is the QObject parent, so this helper is deleted with it. logbook_ and panel_ are
// references and must outlive the helper.
TEntryHelpers::TEntryHelpers(TLogbook2& logbook, TLogbook2EntryPanel& panel)
    : QObject(&logbook), logbook_(logbook), panel_(panel)
{
}

TEntryHelpers::~TEntryHelpers() = default;

TTable& TEntryHelpers::Log() const
{
    // Fetched anew on every call, so the helpers always act on whichever frame is current.
    return logbook_.CurrentFrame().Log();
}

bool TEntryHelpers::Editable() const
{
    const TTable& log = Log();
    return log.Active() && (log.State() == dsEdit || log.State() == dsInsert);
}

void TEntryHelpers::SetField(const QString& fieldName, const QString& text)
{
    if (Editable())
        Log().FieldByName(fieldName).SetAsString(text);
}

int TEntryHelpers::RecordDxcc() const
{
    TTable& log = Log();
    // Returns 0 when there is no record to read: the log is inactive, or it is empty and not
    // inserting. For 0, IsUsEntity and IsJapaneseEntity are both false, so the county list stays
    // disabled.
    if (!log.Active() || (log.IsEmpty() && log.State() != dsInsert))
        return 0;
    return log.FieldByName(QStringLiteral("DxccNumber")).AsInteger();
}

// --- Tool bar displays ---------------------------------------------------------------------------------

void TEntryHelpers::BuildToolBarDisplays(QToolBar* bar)
{
    // The labels are parented to the bar and recognised by pointer in eventFilter. ShowRadio and
    // ShowRotorHeading dereference these pointers, which start as null, so this must run before
    // either is called.
    freq_ = new QLabel(bar);
    freq_->setObjectName(QStringLiteral("FreqDisplay"));
    freq_->setMinimumWidth(70);
    freq_->setAlignment(Qt::AlignCenter);
    freq_->setCursor(Qt::PointingHandCursor);
    mode_ = new QLabel(bar);
    mode_->setObjectName(QStringLiteral("ModeDisplay"));
    mode_->setMinimumWidth(40);
    mode_->setAlignment(Qt::AlignCenter);
    rotor_ = new QLabel(bar);
    rotor_->setObjectName(QStringLiteral("RotorDisplay"));
    rotor_->setMinimumWidth(30);
    rotor_->setAlignment(Qt::AlignCenter);
    rotor_->setCursor(Qt::PointingHandCursor);
    go_ = new QPushButton(QStringLiteral("Go"), bar);
    go_->setObjectName(QStringLiteral("GoButton"));
    bar->addWidget(freq_);
    bar->addWidget(mode_);
    bar->addWidget(rotor_);
    bar->addWidget(go_);
    freq_->installEventFilter(this);
    rotor_->installEventFilter(this);
    // Go does not call RotateToHeading directly; it posts the command through the logbook's
    // SendMsg.
    connect(go_, &QPushButton::clicked, this, [this] { logbook_.SendMsg(cmd::RotateToHeading); });
    // The heading belongs to the call it was worked out for: a call being typed has none yet.
    connect(panel_.CallEdit(), &QLineEdit::textEdited, this, [this] { panel_.HeadingLabel()->clear(); });
}

void TEntryHelpers::ShowRadio(const QString& freqText, const QString& modeText)
{
    if (freq_->text() != freqText)
        freq_->setText(freqText);
    if (mode_->text() != modeText)
        mode_->setText(modeText);
}

void TEntryHelpers::ShowRotorHeading(const QString& text)
{
    if (rotor_->text() != text)
        rotor_->setText(text);
}

void TEntryHelpers::SetHeadingText(const QString& text)
{
    panel_.HeadingLabel()->setText(text);
}

// --- Antenna commands ----------------------------------------------------------------------------------

void TEntryHelpers::RotateToHeading()
{
    // The band comes from the connected radio first. With no radio, it is read from the band list
    // only while an insert is in progress; otherwise it stays 0.
    int band = 0;
    TRadioData radio;
    if (IRadioLink* link = logbook_.RadioLink())
        link->CurrentRadioData(radio);
    if (radio.Connected)
        band = radio.Band;
    else if (logbook_.Entry().Inserting())
        band = BandTextToCode(panel_.BandList()->currentText());

    const QString heading = panel_.HeadingLabel()->text();
    // With an empty heading label the user gets a message and no rotor command is sent.
    if (heading.isEmpty()) {
        ShowMessage(QStringLiteral("No heading determined"));
        return;
    }
    if (IRotorLink* rotor = logbook_.RotorLink())
        rotor->PointRotor(heading, band);
}

void TEntryHelpers::SelectAntennas(int which)
{
    IRadioLink* radio = logbook_.RadioLink();
    // With no radio link, radio 0 is passed along with the heading label's text.
    PostAntennaSelection(which, radio ? radio->CurrentRadio() : 0, panel_.HeadingLabel()->text());
}

// --- The QSO as a spot ---------------------------------------------------------------------------------

void TEntryHelpers::SendQsoAsSpot()
{
    TTable& log = Log();
    if (!log.Active()) {
        ShowMessage(QStringLiteral("No log active"));
        return;
    }
    TSpotData spot;
    // From the grid the selected QSO goes out on its own frequency; from the entry panel the call it
    // shows goes out on the frequency the radio is on now, browsing or not.
    if (logbook_.Grid()->hasFocus()) {
        // An empty log has no selected QSO to spot unless a new record is being inserted.
        if (log.IsEmpty() && log.State() != dsInsert)
            return;
        const qint64 v = log.FieldByName(QStringLiteral("Freq")).AsInteger();
        // Negative values are tenths of kHz: the test is on the frequency, not on the stored number.
        const double kHz = v < 0 ? double(-v) / 10.0 : double(v);
        if (kHz <= MinSpotKHz)
            return;
        spot.Call = log.FieldByName(QStringLiteral("Call")).AsString();
        spot.Freq = LogFieldText::FreqText(QVariant(v));
        spot.State = log.FieldByName(QStringLiteral("State")).AsString();
    } else {
        spot.Call = panel_.BoundCallEdit()->text();
        TRadioData radio;
        if (IRadioLink* link = logbook_.RadioLink())
            link->CurrentRadioData(radio);
        double kHz = 0;
        // The radio's display text must parse as a finite number above 1000 kHz. A disconnected
        // radio or unparsable text sends nothing.
        if (!radio.Connected || !TryStrToFloat(radio.DisplayFreq, kHz) || !std::isfinite(kHz) || kHz <= MinSpotKHz)
            return;
        spot.Freq = radio.DisplayFreq.trimmed();
        spot.State = panel_.StateList()->currentText();
    }
    spot.Call = spot.Call.trimmed();
    if (spot.Call.isEmpty())
        return;
    // The spot text is "DX ", the trimmed call, a space, the frequency text and a trailing space.
    spot.Text = "DX " + spot.Call + " " + spot.Freq + " ";
    if (ISpotSender* cluster = logbook_.SpotSender())
        cluster->SendSpot(spot);
}

// --- The county list -----------------------------------------------------------------------------------

void TEntryHelpers::SetCountySource(TTable* table)
{
    // Returns early only when the table is unchanged and either a model already exists or both the
    // old and new tables are null.
    if (table == countySource_ && (countyModel_ || !table))
        return;
    QTableView* list = panel_.CountyList();
    // The view is detached before the old model is deleted, so it never points at a deleted model.
    list->setModel(nullptr);
    delete countyModel_;
    countyModel_ = nullptr;
    countySource_ = table;
    if (!table)
        return;
    countyModel_ = new TTableModel(table, this);
    list->setModel(countyModel_);
    // A tracker that closes its table takes it away from the list first.
    connect(table, &QObject::destroyed, countyModel_, [this] {
        panel_.CountyList()->setModel(nullptr);
        countyModel_->deleteLater();
        countyModel_ = nullptr;
    });
}

void TEntryHelpers::FillEntityList(int dxccNumber)
{
    // Does nothing until AppRunning is set.
    if (!AppRunning)
        return;
    QTableView* list = panel_.CountyList();
    // The list's visibility is remembered and restored at the end, so only the label, the source
    // and the enabled state change here.
    const bool shown = !list->isHidden();
    TTable* source = nullptr;
    // Entities without a county list get a single-space label and no source.
    QString label = QStringLiteral(" ");
    IEntryTrackers* trackers = logbook_.EntryTrackers();
    const bool logOpen = Log().Active();
    if (IsUsEntity(dxccNumber)) {
        label = QStringLiteral("US County");
        if (logOpen && trackers)
            source = trackers->TrackerTable(6);
    } else if (dxccNumber == 339) {
        label = QStringLiteral("JA Prefecture");
        if (logOpen && trackers)
            source = trackers->TrackerTable(7);
    }
    panel_.CountyLabel()->setText(label);
    SetCountySource(source);
    // County and its button are enabled only while the log is editable and the entity has a list.
    const bool enable = Editable() && (IsUsEntity(dxccNumber) || dxccNumber == 339);
    panel_.Field(QStringLiteral("County"))->setEnabled(enable);
    panel_.CountyButton()->setEnabled(enable);
    list->setVisible(shown);
}

void TEntryHelpers::FollowRecordEntity()
{
    FillEntityList(RecordDxcc());
    // The list is hidden after refilling, overriding the visibility that FillEntityList restored.
    panel_.CountyList()->hide();
}

void TEntryHelpers::ShowEntityList()
{
    QTableView* list = panel_.CountyList();
    // Acts as a toggle: a call while the list is visible only hides it.
    if (!list->isHidden()) {
        list->hide();
        return;
    }
    const int dxcc = RecordDxcc();
    if (IsUsEntity(dxcc)) {
        // For US entities, a recognised state must be selected first; otherwise focus moves to the
        // state list.
        if (!IsUsState(panel_.StateList()->currentText())) {
            ShowMessage(QStringLiteral("You must select a state before viewing county list"));
            panel_.StateList()->setFocus();
            return;
        }
    } else if (!IsJapaneseEntity(dxcc)) {
        return;
    }
    list->show();
    list->setFocus();
}

bool TEntryHelpers::EntityListHasFocus() const
{
    return panel_.CountyList()->hasFocus();
}

void TEntryHelpers::TakeEntityListChoice()
{
    QTableView* list = panel_.CountyList();
    list->hide();
    QWidget* county = panel_.Field(QStringLiteral("County"));
    if (countyModel_) {
        // Uses the list's current row and the last model column whose field name matches Country
        // (case-insensitive). Without a model, a current row or that column, the list only hides
        // and focus moves to County. SetField writes only while the log is editable.
        const int row = list->currentIndex().row();
        int column = -1;
        for (int c = 0; c < countyModel_->columnCount(); ++c)
            if (countyModel_->ColumnField(c).compare(QLatin1String("Country"), Qt::CaseInsensitive) == 0)
                column = c;
        if (row >= 0 && column >= 0)
            SetField(QStringLiteral("County"), countyModel_->data(countyModel_->index(row, column)).toString());
    }
    county->setFocus();
}

// --- Field formatting ----------------------------------------------------------------------------------

QString TEntryHelpers::FormatGridText(const QString& grid)
{
    // Example: 'fn42' becomes 'FN42', and 'fn4' stays as typed.
    return grid.size() > 3 ? grid.left(2).toUpper() + grid.mid(2) : grid;
}

QString TEntryHelpers::FormatNameText(const QString& name)
{
    // Example: 'alpha beta' becomes 'Alpha beta'; the rest of the text is left as is.
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

void TEntryHelpers::FormatGridField()
{
    if (!Editable())
        return;
    TField& field = Log().FieldByName(QStringLiteral("Grid"));
    const QString text = field.AsString();
    const QString formatted = FormatGridText(text);
    if (formatted != text)
        field.SetAsString(formatted);
}

void TEntryHelpers::FormatNameField()
{
    if (!Editable())
        return;
    TField& field = Log().FieldByName(QStringLiteral("Name"));
    const QString text = field.AsString();
    const QString formatted = FormatNameText(text);
    if (formatted != text)
        field.SetAsString(formatted);
}

void TEntryHelpers::SetEntryColor(QWidget* control)
{
    if (!panel_.IsLime(control))
        HighlightControl(control);
}

void TEntryHelpers::SetExitColor(QWidget* control)
{
    if (!panel_.IsLime(control))
        UnhighlightControl(control);
}

// --- Field handlers ------------------------------------------------------------------------------------

void TEntryHelpers::AttachFieldHandlers()
{
    // Every named panel field and the call edit send their events to eventFilter. Each call makes
    // these connections again, so it runs once.
    for (const QString& name : panel_.FieldNames())
        if (QWidget* control = panel_.Field(name))
            control->installEventFilter(this);
    panel_.CallEdit()->installEventFilter(this);

    connect(panel_.StateList(), &QComboBox::activated, this, [this](int) { EditStateChange(); });
    connect(panel_.Edit(QStringLiteral("Country")), &QLineEdit::textChanged, this,
            [this](const QString&) { FollowRecordEntity(); });
    // The rotor window follows the band of the entry.
    connect(panel_.BandList(), &QComboBox::currentIndexChanged, this, [this](int) { EditBandChange(); });

    // Each QSL check box paired with the date field it stamps.
    static const char* const qslBoxes[][2] = {{"QSent", "QslSentDate"},
                                              {"QRcvd", "QslRcvdDate"},
                                              {"LotwSent", "LotwSentDate"},
                                              {"LotwRcvd", "LotwRcvdDate"}};
    for (const auto& pair : qslBoxes) {
        QCheckBox* box = panel_.Check(QString::fromLatin1(pair[0]));
        const QString dateField = QString::fromLatin1(pair[1]);
        // pressed arrives before the click toggles the box, so the log state is captured before
        // the click's own effects. StampQslDate reads that captured state.
        connect(box, &QCheckBox::pressed, this, [this] { stateAtPress_ = Log().Active() ? Log().State() : dsInactive; });
        // Unchecking a box leaves its date field unchanged.
        connect(box, &QCheckBox::clicked, this, [this, dateField](bool checked) {
            if (checked)
                StampQslDate(dateField);
        });
    }

    connect(panel_.DatesButton(), &QPushButton::clicked, this, [this] { DatesButtonClick(); });
    panel_.QslDatesGroup()->installEventFilter(this);
    // Buttons 1 to 3 reset the fields OptionButtons1 to OptionButtons3.
    for (int g = 1; g <= 3; ++g)
        connect(panel_.ResetListButton(g), &QToolButton::clicked, this, [this, g] { ResetListButtonClick(g); });
    connect(panel_.CountryButton(), &QPushButton::clicked, this, [this] { CountryBtnClick(); });
    connect(panel_.CountyButton(), &QToolButton::clicked, this, [this] { ShowEntityList(); });
    connect(panel_.CountyList(), &QTableView::doubleClicked, this, [this](const QModelIndex&) { TakeEntityListChoice(); });
}

bool TEntryHelpers::eventFilter(QObject* watched, QEvent* event)
{
    // Consumes only left clicks on the frequency and heading labels, Escape in Notes and Down in
    // County. Every other event is passed on after any side action.
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if ((watched == freq_ || watched == rotor_)
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            logbook_.SendMsg(watched == freq_ ? cmd::SetFrequency : cmd::ShowRotorControl);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than none or keypad lets the key through untouched.
        if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
            break;
        if (watched == panel_.NotesEdit() && key->key() == Qt::Key_Escape) {
            logbook_.Entry().CancelButtonClick();
            return true;
        }
        if (watched == panel_.Field(QStringLiteral("County")) && key->key() == Qt::Key_Down) {
            ShowEntityList();
            return true;
        }
        break;
    }
    case QEvent::ShowToParent:
    case QEvent::HideToParent:  // every explicit show or hide, whoever does it, even before the window shows
        // The dates group is watched so that the controls it alternates with switch visibility
        // whenever it is shown or hidden.
        if (watched == panel_.QslDatesGroup())
            ShowDatesHiddenControls();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A switch to another window or a drop-down is no entering or leaving of the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        auto* control = qobject_cast<QWidget*>(watched);
        if (!control || control == freq_ || control == rotor_ || control == panel_.QslDatesGroup())
            break;
        // Fields are identified by object name. On entry, Time is filled and Sent or Rcvd marks
        // the reports as typed; on leaving, Grid and Name are formatted.
        const QString field = control->objectName();
        if (event->type() == QEvent::FocusIn) {
            if (field == QLatin1String("Time"))
                EditTimeEnter();
            else if (field == QLatin1String("Sent") || field == QLatin1String("Rcvd"))
                logbook_.Entry().SetReportsTyped(true);
            SetEntryColor(control);
        } else {
            if (field == QLatin1String("Grid"))
                FormatGridField();
            else if (field == QLatin1String("Name"))
                FormatNameField();
            SetExitColor(control);
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void TEntryHelpers::EditTimeEnter()
{
    TTable& log = Log();
    // Fills the time only for a record being inserted that Entry() does not report as editing.
    if (!log.Active() || log.State() != dsInsert || logbook_.Entry().Editing())
        return;
    const QTime now = UtcNow().time();
    // Seconds are dropped: 14:07:53 UTC becomes 14:07.
    log.FieldByName(QStringLiteral("Time")).SetAsTime(QTime(now.hour(), now.minute()));
}

void TEntryHelpers::EditStateChange()
{
    const TUsState* state = FindUsState(panel_.StateList()->currentText());
    // Only names that FindUsState knows act. The zones are written only while editable, while the
    // tracker's state selection and the county list update regardless.
    if (!state)
        return;
    if (Editable()) {
        Log().FieldByName(QStringLiteral("CQ_Zone")).SetAsInteger(state->CqZone);
        Log().FieldByName(QStringLiteral("ITU_Zone")).SetAsInteger(state->ItuZone);
    }
    if (IEntryTrackers* trackers = logbook_.EntryTrackers())
        trackers->SelectCountyState(6, QString::fromLatin1(state->Abbrev));
    FollowRecordEntity();
}

void TEntryHelpers::StampQslDate(const QString& dateField)
{
    // The captured state is cleared before it is used, so a clicked signal without a fresh press
    // stamps nothing. The stamp uses the local date from QDate::currentDate, not UTC.
    const bool entryAtPress = stateAtPress_ == dsEdit || stateAtPress_ == dsInsert;
    stateAtPress_ = dsInactive;
    if (entryAtPress && Editable())
        Log().FieldByName(dateField).SetAsDate(QDate::currentDate());
}

void TEntryHelpers::DatesButtonClick()
{
    QGroupBox* group = panel_.QslDatesGroup();
    group->setVisible(group->isHidden());
}

void TEntryHelpers::ShowDatesHiddenControls()
{
    const bool datesHidden = panel_.QslDatesGroup()->isHidden();
    // Each listed control takes the opposite of the group's visibility: showing the group hides
    // them, and hiding it shows them again. Null entries are skipped.
    for (QWidget* control : panel_.DatesHiddenControls())
        if (control && control->isHidden() == datesHidden)
            control->setVisible(datesHidden);
}

void TEntryHelpers::ResetListButtonClick(int list)
{
    if (Editable())
        Log().FieldByName("OptionButtons" + QString::number(list)).SetAsInteger(-1);
}

void TEntryHelpers::CountryBtnClick()
{
    if (!CountryInfo || !Editable())
        return;
    TPickCountry picker(*CountryInfo, &logbook_);
    if (picker.exec() != QDialog::Accepted)
        return;
    const TCountryData chosen = picker.GetCountryData();
    TCountryData known;
    // Editable is checked again after the modal picker returns, and the chosen name must be found
    // by LookupCountryName before any of the five fields is written.
    if (chosen.Country.isEmpty() || !CountryInfo->LookupCountryName(chosen.Country, known) || !Editable())
        return;
    TTable& log = Log();
    log.FieldByName(QStringLiteral("Country")).SetAsString(chosen.Country);
    log.FieldByName(QStringLiteral("Prefix")).SetAsString(chosen.Prefix);
    log.FieldByName(QStringLiteral("CQ_Zone")).SetAsInteger(StrToIntOrZero(chosen.CqZone));
    log.FieldByName(QStringLiteral("ITU_Zone")).SetAsInteger(StrToIntOrZero(chosen.ItuZone));
    log.FieldByName(QStringLiteral("DxccNumber")).SetAsInteger(chosen.DxccNumber);
    FillEntityList(chosen.DxccNumber);
}

void TEntryHelpers::EditBandChange()
{
    // Only the operator's entry: records shown or written by the program move no antenna.
    if (!Editable() || !panel_.EntryEnabled())
        return;
    const int band = BandTextToCode(panel_.BandList()->currentText());
    // Band text that BandTextToCode maps to 0 sends nothing to the rotor.
    if (band == 0)
        return;
    if (IRotorLink* rotor = logbook_.RotorLink())
        rotor->FollowBand(band);
}

}  // namespace vexta
