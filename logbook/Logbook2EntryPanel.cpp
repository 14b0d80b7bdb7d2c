/*
 * Builds the QSO entry panel: a grid of captioned edits, lists and check boxes, each registered
 * under its field name so it can later be bound to the current record of a table. Register is the
 * single place that names a control, files it in fields_ and labels_, and adds it to
 * entryControls_, which SetEntryEnabled switches as a group. BindTo creates a TRecordBinder for
 * the table and BindAll binds every registered control by its Qt type. ApplyConfig replaces
 * captions and list items from the user configuration and rebinds the three option lists so their
 * stored values match the new items.
 */
#include "logbook/Logbook2EntryPanel.h"

#include "core/ListFile.h"
#include "core/UsStates.h"
#include "platform/RecordBinder.h"
#include "platform/UserFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTextStream>
#include <QVBoxLayout>

namespace vexta {

// Indexes matter: with these 28 items "USER1".."USER5" sit at 22..26, which is FirstUserBandItem,
// and ApplyConfig renames them there; "SWL" stays last at 27.
const QStringList& TLogbook2EntryPanel::DefaultBands()
{
    static const QStringList bands{"160",  "80",   "60",   "40",    "30",    "20",    "17",    "15",
                                   "12",   "10",   "50",   "144",   "222",   "432",   "902",   "1296",
                                   "2304", "3456", "5760", "10GHz", "24GHz", "SAT",   "USER1", "USER2",
                                   "USER3", "USER4", "USER5", "SWL"};
    return bands;
}

// The last five of these 34 items are "USER1".."USER5" (29..33); ApplyConfig finds them by
// counting back five from the end, so they must stay last.
const QStringList& TLogbook2EntryPanel::DefaultModes()
{
    static const QStringList modes{"CW",    "SSB",   "FM",     "AM",    "RTTY",  "PSK31", "PSK63", "PSK125",
                                   "ASCI",  "CLO",   "FAX",    "GTOR",  "HELL",  "HFSK",  "JT44",  "JT65",
                                   "MFSK8", "MFSK16", "MTTY",  "MT63",  "PAC",   "PAC2",  "PAC3",  "PCW",
                                   "PKT",   "TOR",   "DIG",    "ATV",   "SSTV",  "USER1", "USER2", "USER3",
                                   "USER4", "USER5"};
    return modes;
}

// The leading empty entry lets the list show no satellite at all.
const QStringList& TLogbook2EntryPanel::SatelliteNames()
{
    static const QStringList names{"",      "Arsene", "AO-3",  "AO-4",  "AO-6",  "AO-7",  "AO-8",  "AO-10", "AO-13",
                                   "AO-16", "AO-21",  "AO-27", "AO-40", "AO-51", "FO-12", "FO-20", "FO-29", "LO-19",
                                   "NO-44", "RS-1",   "RS-2",  "RS-5",  "RS-6",  "RS-7",  "RS-8",  "RS-10", "RS-11",
                                   "RS-12", "RS-13",  "RS-15", "SO-35", "SO-41", "SO-50", "UO-14"};
    return names;
}

// The leading empty entry stands for no satellite mode.
const QStringList& TLogbook2EntryPanel::SatelliteModes()
{
    static const QStringList modes{"", "A", "B", "J", "JL", "K", "KT", "L", "R", "RA", "RK", "RT", "S", "T", "US"};
    return modes;
}

const QStringList& TLogbook2EntryPanel::PropagationModes()
{
    static const QStringList modes{"AUE", "AUR", "BS", "ECH", "EME", "ES",  "F2", "FAI",
                                   "ION", "IRL", "MS", "RS",  "SAT", "TEP", "TR"};
    return modes;
}

TLogbook2EntryPanel::TLogbook2EntryPanel(QWidget* parent) : QWidget(parent)
{
    // Each caption goes in an even grid row with its control in the row under it, so rows 0/1,
    // 2/3, 4/5 and 6/7 hold the four bands of fields.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    fields->setVerticalSpacing(1);

    // Row 1: the call (typed or bound, one shown at a time), time, band, mode, frequency, reports.
    callLabel_ = new QLabel(QStringLiteral("Call/Freq/Head"), this);
    // The typed call edit is never registered, so it has no field, is never bound and is not
    // switched by SetEntryEnabled.
    call_ = new QLineEdit(this);
    call_->setObjectName(QStringLiteral("EditCall"));
    boundCall_ = new QLineEdit(this);
    Register(boundCall_, QStringLiteral("Call"), callLabel_);
    auto* callBox = new QHBoxLayout;
    callBox->setSpacing(2);
    callBox->addWidget(call_);
    callBox->addWidget(boundCall_);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("HeadingLabel"));
    heading_->setMinimumWidth(28);
    callBox->addWidget(heading_);
    fields->addWidget(callLabel_, 0, 0);
    fields->addLayout(callBox, 1, 0);
    // The bound call stays readable while browsing, but takes typing only while an entry is open.
    entryControls_.removeAll(boundCall_);
    boundCall_->setReadOnly(true);
    AddEdit(fields, 0, 1, QStringLiteral("Date"), QStringLiteral("Date"));
    // AddEdit has just filed the Date label under its field name, so it can be picked up here for
    // SetDateCaption.
    dateLabel_ = labels_[QStringLiteral("Date")];
    AddEdit(fields, 0, 2, QStringLiteral("Time"), QStringLiteral("Time"));
    band_ = AddCombo(fields, 0, 3, QStringLiteral("Band"), QStringLiteral("Band"), DefaultBands(), false);
    mode_ = AddCombo(fields, 0, 4, QStringLiteral("Mode"), QStringLiteral("Mode"), DefaultModes(), false);
    AddEdit(fields, 0, 5, QStringLiteral("Freq"), QStringLiteral("Freq"));
    AddEdit(fields, 0, 6, QStringLiteral("Sent"), QStringLiteral("Sent"));
    AddEdit(fields, 0, 7, QStringLiteral("Rcvd"), QStringLiteral("Rcvd"));
    AddEdit(fields, 0, 8, QStringLiteral("Power"), QStringLiteral("Power"));

    // Row 2: the station.
    AddEdit(fields, 2, 0, QStringLiteral("Name"), QStringLiteral("Name"));
    AddEdit(fields, 2, 1, QStringLiteral("Qth"), QStringLiteral("Qth"));
    // The empty first item gives the state list a "no state" choice ahead of the abbreviations.
    QStringList states{QString()};
    states << UsStateAbbrevs();
    state_ = AddCombo(fields, 2, 2, QStringLiteral("State"), QStringLiteral("State"), states, false);
    QLineEdit* county = AddEdit(fields, 2, 3, QStringLiteral("County"), QStringLiteral("County"));
    countyLabel_ = labels_[QStringLiteral("County")];
    countyLabel_->setText(QString());
    countyButton_ = new QToolButton(this);
    countyButton_->setObjectName(QStringLiteral("CountyButton"));
    countyButton_->setArrowType(Qt::DownArrow);
    // AddEdit placed the county edit at grid cell (3,3); it is moved into a box with the drop-down
    // button and the box goes back into the same cell. The edit stays registered and bound.
    fields->removeWidget(county);
    auto* countyBox = new QHBoxLayout;
    countyBox->setSpacing(1);
    countyBox->addWidget(county);
    countyBox->addWidget(countyButton_);
    fields->addLayout(countyBox, 3, 3);
    AddEdit(fields, 2, 4, QStringLiteral("Grid"), QStringLiteral("Grid"));
    // The IOTA list is editable and starts empty; LoadIotaList fills it from a file.
    iota_ = AddCombo(fields, 2, 5, QStringLiteral("IOTA"), QStringLiteral("IOTA"), {}, true);
    AddEdit(fields, 2, 6, QStringLiteral("WPX"), QStringLiteral("WPX"));
    AddEdit(fields, 2, 7, QStringLiteral("Operator"), QStringLiteral("Operator"));
    AddEdit(fields, 2, 8, QStringLiteral("Route"), QStringLiteral("Route"));

    // Row 3: the country and its zones, the satellite.
    QLineEdit* country = AddEdit(fields, 4, 0, QStringLiteral("Country"), QStringLiteral("Country"));
    countryButton_ = new QPushButton(QStringLiteral("Change Country"), this);
    countryButton_->setObjectName(QStringLiteral("CountryButton"));
    // As with the county, the country edit leaves its cell and returns beside its button, here in
    // a box spanning grid columns 0 and 1 of row 5.
    fields->removeWidget(country);
    auto* countryBox = new QHBoxLayout;
    countryBox->setSpacing(1);
    countryBox->addWidget(country, 1);
    countryBox->addWidget(countryButton_);
    fields->addLayout(countryBox, 5, 0, 1, 2);
    AddEdit(fields, 4, 2, QStringLiteral("Prefix"), QStringLiteral("Prefix"));
    AddEdit(fields, 4, 3, QStringLiteral("DxccNumber"), QStringLiteral("Dxcc ID"));
    AddEdit(fields, 4, 4, QStringLiteral("CQ_Zone"), QStringLiteral("CQ Zone"));
    AddEdit(fields, 4, 5, QStringLiteral("ITU_Zone"), QStringLiteral("ITU Zone"));
    AddCombo(fields, 4, 6, QStringLiteral("SatName"), QStringLiteral("Sat Name"), SatelliteNames(), false);
    AddCombo(fields, 4, 7, QStringLiteral("SatMode"), QStringLiteral("Sat Mode"), SatelliteModes(), false);
    AddCombo(fields, 4, 8, QStringLiteral("PropMode"), QStringLiteral("Prop Mode"), PropagationModes(), false);

    // Row 4: the user fields.
    for (int n = 1; n <= 5; ++n) {
        const QString field = "User" + QString::number(n);
        userEdits_[size_t(n - 1)] = AddEdit(fields, 6, n - 1, field, "User " + QString::number(n));
        userLabels_[size_t(n - 1)] = labels_[field];
    }

    // The county list drops down under the fields.
    countyList_ = new QTableView(this);
    countyList_->setObjectName(QStringLiteral("CountyList"));
    countyList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    countyList_->setSelectionMode(QAbstractItemView::SingleSelection);
    countyList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    countyList_->setMaximumHeight(160);
    // Hidden at first; it is in entryControls_, so it is also disabled whenever entry is off.
    countyList_->hide();

    // QSL flags and dates.
    auto* flags = new QHBoxLayout;
    flags->addWidget(AddCheck(QStringLiteral("QSent"), QStringLiteral("QSL Sent")));
    flags->addWidget(AddCheck(QStringLiteral("QRcvd"), QStringLiteral("QSL Rcvd")));
    flags->addWidget(AddCheck(QStringLiteral("LotwSent"), QStringLiteral("LoTW Sent")));
    flags->addWidget(AddCheck(QStringLiteral("LotwRcvd"), QStringLiteral("LoTW Rcvd")));
    flags->addWidget(AddCheck(QStringLiteral("NewBandMode"), QStringLiteral("New Band/Mode")));
    dates_ = new QPushButton(QStringLiteral("Dates"), this);
    dates_->setObjectName(QStringLiteral("DatesButton"));
    flags->addWidget(dates_);
    flags->addStretch(1);
    enter_ = new QPushButton(QStringLiteral("Enter Qso"), this);
    enter_->setObjectName(QStringLiteral("EnterQsoButton"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    flags->addWidget(enter_);
    flags->addWidget(cancel_);

    qslDates_ = new QGroupBox(QStringLiteral("QSL Dates"), this);
    qslDates_->setObjectName(QStringLiteral("QslDates"));
    auto* dateGrid = new QGridLayout(qslDates_);
    // Each pair is the field name, then the caption shown above its edit.
    static const char* const dateFields[][2] = {{"QslSentDate", "QSL Sent"},
                                                {"QslRcvdDate", "QSL Rcvd"},
                                                {"LotwSentDate", "LoTW Sent"},
                                                {"LotwRcvdDate", "LoTW Rcvd"}};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromLatin1(dateFields[i][1]), qslDates_);
        auto* edit = new QLineEdit(qslDates_);
        dateGrid->addWidget(label, 0, i);
        dateGrid->addWidget(edit, 1, i);
        Register(edit, QString::fromLatin1(dateFields[i][0]), label);
    }
    // Hidden at first; DatesHiddenControls lists what is hidden while this group shows.
    qslDates_->hide();

    auto* boxes = new QGridLayout;
    boxes->setVerticalSpacing(0);
    for (int n = 1; n <= 16; ++n) {
        QCheckBox* box = AddCheck("OptionBox" + QString::number(n), "Option " + QString::number(n));
        boxes_[size_t(n - 1)] = box;
        // Sixteen boxes in two rows of eight: box 9 gives (8/8, 8%8) = row 1, column 0.
        boxes->addWidget(box, (n - 1) / 8, (n - 1) % 8);
    }
    auto* lists = new QHBoxLayout;
    for (int g = 1; g <= 3; ++g) {
        auto* group = new QGroupBox("List " + QString::number(g), this);
        auto* list = new QComboBox(group);
        auto* reset = new QToolButton(group);
        reset->setText(QStringLiteral("Reset"));
        reset->setObjectName("ResetList" + QString::number(g));
        auto* inner = new QHBoxLayout(group);
        inner->addWidget(list, 1);
        inner->addWidget(reset);
        groups_[size_t(g - 1)] = group;
        lists_[size_t(g - 1)] = list;
        resets_[size_t(g - 1)] = reset;
        lists->addWidget(group);
        // The option list is registered without a label; its Reset button is not registered, so it
        // has no field, but it joins entryControls_ and is switched with them.
        Register(list, "OptionButtons" + QString::number(g), nullptr);
        entryControls_ << reset;
    }
    notes_ = new QPlainTextEdit(this);
    notes_->setMaximumHeight(60);
    Register(notes_, QStringLiteral("Notes"), nullptr);
    lists->addWidget(notes_, 1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    top->setSpacing(2);
    top->addLayout(fields);
    top->addWidget(countyList_);
    top->addLayout(flags);
    top->addWidget(qslDates_);
    top->addLayout(boxes);
    top->addLayout(lists);
    // Cancel is not in this list, so SetEntryEnabled leaves it as it is.
    entryControls_ << countyButton_ << countryButton_ << dates_ << enter_ << countyList_;
    boundCall_->hide();
}

TLogbook2EntryPanel::~TLogbook2EntryPanel() = default;

void TLogbook2EntryPanel::Register(QWidget* control, const QString& field, QLabel* label)
{
    // The field name overwrites any object name the control had. A second control under a field
    // name would take the map entry, while both stay in entryControls_.
    control->setObjectName(field);
    fields_[field] = control;
    if (label)
        labels_[field] = label;
    entryControls_ << control;
}

QLineEdit* TLogbook2EntryPanel::AddEdit(QGridLayout* grid, int row, int column, const QString& field,
                                        const QString& caption)
{
    auto* label = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row + 1, column);
    Register(edit, field, label);
    // A value longer than its box (a country name, a long QTH) shows from its start, not its end, and
    // whole in the box's tip, unless the operator is typing in it.
    connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
        edit->setToolTip(edit->fontMetrics().horizontalAdvance(text) > edit->width() - 8 ? text : QString());
    });
    return edit;
}

QComboBox* TLogbook2EntryPanel::AddCombo(QGridLayout* grid, int row, int column, const QString& field,
                                         const QString& caption, const QStringList& items, bool editable)
{
    auto* label = new QLabel(caption, this);
    auto* box = new QComboBox(this);
    box->setEditable(editable);
    box->addItems(items);
    // No item is chosen until a record or the code sets one.
    box->setCurrentIndex(-1);
    grid->addWidget(label, row, column);
    grid->addWidget(box, row + 1, column);
    Register(box, field, label);
    return box;
}

QCheckBox* TLogbook2EntryPanel::AddCheck(const QString& field, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    Register(box, field, nullptr);
    return box;
}

void TLogbook2EntryPanel::BindTo(TTable* table)
{
    // Rebinding the same table is skipped only while a binder exists; any other call drops the old
    // binder and, for nullptr, leaves the controls unbound.
    if (table == table_ && binder_)
        return;
    binder_.reset();
    table_ = table;
    if (table_)
        BindAll();
}

void TLogbook2EntryPanel::BindAll()
{
    binder_ = std::make_unique<TRecordBinder>(table_);
    // A QSO changes only in an entry the logbook opened (Add or Edit Qso), never by typing while browsing.
    binder_->SetAutoEdit(false);
    connect(binder_.get(), &TRecordBinder::ChangeRefused, this, &TLogbook2EntryPanel::FieldRefused);
    connect(binder_.get(), &TRecordBinder::FieldChanged, this, &TLogbook2EntryPanel::FieldStored);
    // std::map visits fields in name order. The casts go from most to least specific: a line edit,
    // a check box, a plain-text memo, then a list.
    for (const auto& [field, control] : fields_) {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            binder_->Bind(edit, field);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            binder_->Bind(box, field);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            binder_->Bind(memo, field);
        else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            QStringList values;
            // An option list stores the item's index as text ("0", "1", ...) instead of its
            // caption; other lists get an empty value list.
            if (field.startsWith(QLatin1String("OptionButtons")))
                for (int i = 0; i < combo->count(); ++i)
                    values << QString::number(i);
            binder_->Bind(combo, field, values);
        }
    }
}

QWidget* TLogbook2EntryPanel::Field(const QString& fieldName) const
{
    auto it = fields_.find(fieldName);
    // Unknown names give nullptr rather than inserting an entry.
    return it == fields_.end() ? nullptr : it->second;
}

QLineEdit* TLogbook2EntryPanel::Edit(const QString& fieldName) const
{
    return qobject_cast<QLineEdit*>(Field(fieldName));
}

QComboBox* TLogbook2EntryPanel::Combo(const QString& fieldName) const
{
    return qobject_cast<QComboBox*>(Field(fieldName));
}

QCheckBox* TLogbook2EntryPanel::Check(const QString& fieldName) const
{
    return qobject_cast<QCheckBox*>(Field(fieldName));
}

QStringList TLogbook2EntryPanel::FieldNames() const
{
    QStringList names;
    for (const auto& entry : fields_)
        names << entry.first;
    return names;
}

QLabel* TLogbook2EntryPanel::LabelOf(const QString& fieldName) const
{
    auto it = labels_.find(fieldName);
    return it == labels_.end() ? nullptr : it->second;
}

QList<QWidget*> TLogbook2EntryPanel::DatesHiddenControls() const
{
    QList<QWidget*> controls;
    // Each name is registered; NewBandMode has no label, so this yields 8 controls and 7 labels.
    for (const char* name : {"CQ_Zone", "ITU_Zone", "IOTA", "User3", "User4", "User5", "Route", "NewBandMode"}) {
        const QString field = QString::fromLatin1(name);
        controls << Field(field);
        if (QLabel* label = LabelOf(field))
            controls << label;
    }
    return controls;
}

void TLogbook2EntryPanel::SetLime(QWidget* control, bool lime)
{
    if (!control)
        return;
    QPalette p = control->palette();
    if (lime) {
        // The list holds each control once however often it is marked.
        if (!limes_.contains(control))
            limes_ << control;
        p.setColor(QPalette::Base, QColor(Qt::green));  // lime
        p.setColor(QPalette::Button, QColor(Qt::green));
    } else {
        limes_.removeAll(control);
        // Unmarking takes the application's palette for this control's class, not the palette it
        // had before marking.
        p.setColor(QPalette::Base, QApplication::palette(control).color(QPalette::Base));
        p.setColor(QPalette::Button, QApplication::palette(control).color(QPalette::Button));
    }
    control->setPalette(p);
}

bool TLogbook2EntryPanel::IsLime(const QWidget* control) const
{
    // QList::contains takes a non-const pointer, hence the cast; the control is only compared.
    return limes_.contains(const_cast<QWidget*>(control));
}

void TLogbook2EntryPanel::ResetLime()
{
    // A copy is walked because SetLime(false) removes each control from limes_ as it goes.
    const QList<QWidget*> limes = limes_;
    for (QWidget* w : limes)
        SetLime(w, false);
}

void TLogbook2EntryPanel::ApplyConfig(const TConfigList& config)
{
    for (int n = 1; n <= 16; ++n)
        boxes_[size_t(n - 1)]->setText(config.Boxes[size_t(n - 1)]);
    for (int g = 1; g <= 3; ++g) {
        groups_[size_t(g - 1)]->setTitle(config.Groups[size_t(g - 1)]);
        QComboBox* list = lists_[size_t(g - 1)];
        const int chosen = list->currentIndex();
        list->clear();
        // A null item list leaves the option list empty.
        if (const QStringList* items = config.GroupItems[size_t(g - 1)])
            list->addItems(*items);
        // The earlier selection survives only while its index still exists: chosen 4 with three
        // new items gives -1, no selection; -1 stays -1.
        list->setCurrentIndex(chosen < list->count() ? chosen : -1);
        if (binder_) {
            // Item i stores i: the stored values follow the new items.
            QStringList values;
            for (int i = 0; i < list->count(); ++i)
                values << QString::number(i);
            // The binder's index values were built for the old items, so the list is unbound and
            // bound again with one value per new item.
            binder_->Unbind(list);
            binder_->Bind(list, "OptionButtons" + QString::number(g), values);
        }
    }
    for (int n = 1; n <= 5; ++n) {
        userLabels_[size_t(n - 1)]->setText(config.UserFields[size_t(n - 1)]);
        userBands_[size_t(n - 1)] = config.UserBands[size_t(n - 1)];
        // With the default lists, n = 1 renames band item 22 and mode item 34 - 5 + 0 = 29, each
        // "USER1".
        band_->setItemText(FirstUserBandItem + n - 1, config.UserBands[size_t(n - 1)]);
        mode_->setItemText(mode_->count() - 5 + n - 1, config.UserModes[size_t(n - 1)]);
    }
}

void TLogbook2EntryPanel::LoadIotaList(const QString& fileName)
{
    QStringList items;
    // If the file cannot be read the list keeps its items and selection.
    if (!ReadUserLines(fileName, NameListFileBytes, ListLineBytes, items))
        return;
    const QString current = iota_->currentText();
    iota_->clear();
    iota_->addItems(items);
    // The text shown before is looked up in the new items; when it is no longer there findText
    // gives -1 and nothing is selected.
    iota_->setCurrentIndex(iota_->findText(current));
}

void TLogbook2EntryPanel::SetDateCaption(const QString& caption)
{
    dateLabel_->setText(caption);
}

void TLogbook2EntryPanel::SetEntryEnabled(bool enabled)
{
    entryEnabled_ = enabled;
    // Reset buttons, the county list and the buttons are switched too; the bound call is handled
    // by its read-only flag below.
    for (QWidget* w : std::as_const(entryControls_))
        w->setEnabled(enabled);
    boundCall_->setReadOnly(!enabled);
}

QString TLogbook2EntryPanel::TypedCall() const
{
    return call_->text();
}

QString TLogbook2EntryPanel::UserFieldLabel(int n) const
{
    // Out-of-range numbers give an empty text instead of indexing the array.
    return n >= 1 && n <= 5 ? userLabels_[size_t(n - 1)]->text() : QString();
}

QStringList TLogbook2EntryPanel::OptionItems(int list) const
{
    QStringList items;
    // Only lists 1 to 3 exist; any other number gives an empty list.
    if (list < 1 || list > 3)
        return items;
    const QComboBox* box = lists_[size_t(list - 1)];
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

int TLogbook2EntryPanel::SelectedOptionIndex(int list) const
{
    // -1 both for a list number out of range and for a list with nothing chosen.
    return list >= 1 && list <= 3 ? lists_[size_t(list - 1)]->currentIndex() : -1;
}

QString TLogbook2EntryPanel::UserBandName(int code) const
{
    // Codes 30..34 map to user bands 1..5: code 32 gives userBands_[2], the third. The names are
    // empty until ApplyConfig sets them.
    return code >= 30 && code <= 34 ? userBands_[size_t(code - 30)] : QString();
}

}  // namespace vexta
