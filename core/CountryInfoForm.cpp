#include "core/CountryInfoForm.h"

#include "core/CountryInfo.h"
#include "core/CountryTableModel.h"
#include "core/SuppliedData.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace vexta {

namespace {

const char* const kContinents[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
const char* const kContinentNames[] = {"Africa", "Antarctica", "Asia", "Europe", "N. America", "Oceania",
                                       "S. America"};
const char* const kDateFormat = "yyyy-MM-dd";

}  // namespace

TCountryInfoForm::TCountryInfoForm(TCountryInfo& countryInfo, QWidget* parent)
    : QMainWindow(parent), countryInfo_(countryInfo)
{
    setObjectName("CountryInfo");
    setWindowTitle("Country Information");
    auto* central = new QWidget(this);
    setCentralWidget(central);

    model_ = new TCountryTableModel(countryInfo_.Table(), this);
    grid_ = new QTableView(central);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);

    auto edit = [&](const char* name, int maxLength) {
        auto* e = new QLineEdit(central);
        e->setObjectName(name);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        connect(e, &QLineEdit::textEdited, this, &TCountryInfoForm::BeginEdit);
        return e;
    };
    prefix_ = edit("PREFIX", 10);
    country_ = edit("COUNTRY", 40);
    latitude_ = edit("LATITUDE", 5);
    longitude_ = edit("LONGITUDE", 6);
    cq_ = edit("CQ_ZONE", 2);
    itu_ = edit("ITU_ZONE", 2);
    id_ = edit("ID_NUM", 0);
    before_ = edit("BEFORE", 10);
    after_ = edit("AFTER", 10);
    newPrefix_ = edit("NEW_PREFIX", 10);
    oldPrefix_ = edit("OLD_PREFIX", 10);

    auto* continentBox = new QGroupBox("Continent", central);
    auto* continentLayout = new QVBoxLayout(continentBox);
    continent_ = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QRadioButton(kContinentNames[i], continentBox);
        continent_->addButton(b, i);
        continentLayout->addWidget(b);
    }
    connect(continent_, &QButtonGroup::idClicked, this, &TCountryInfoForm::BeginEdit);

    auto check = [&](const char* caption) {
        auto* c = new QCheckBox(caption, central);
        connect(c, &QCheckBox::clicked, this, &TCountryInfoForm::BeginEdit);
        return c;
    };
    deleted_ = check("Deleted");
    fieldCheck_ = check("Field Check");
    outgoingQsl_ = check("Outgoing QSL");
    thirdParty_ = check("3rd Party Traffic");

    prefixList_ = new QPlainTextEdit(central);
    prefixList_->setObjectName("PREFIX_LIST");
    connect(prefixList_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_)
            return;
        // Every typed character is upper-cased.
        const QString text = prefixList_->toPlainText();
        if (text != text.toUpper()) {
            QTextCursor cursor = prefixList_->textCursor();
            const int position = cursor.position();
            showing_ = true;
            prefixList_->setPlainText(text.toUpper());
            showing_ = false;
            cursor = prefixList_->textCursor();
            cursor.setPosition(position);
            prefixList_->setTextCursor(cursor);
        }
        BeginEdit();
    });

    select_ = new QPushButton("Select Country", central);
    reload_ = new QPushButton("Reload", central);
    add_ = new QPushButton("Add", central);
    save_ = new QPushButton("Save", central);
    cancel_ = new QPushButton("Cancel", central);

    auto* form = new QFormLayout;
    form->addRow("Prefix", prefix_);
    form->addRow("Country", country_);
    form->addRow("Latitude", latitude_);
    form->addRow("Longitude", longitude_);
    form->addRow("CQ Zone", cq_);
    form->addRow("ITU Zone", itu_);
    form->addRow("Arrl ID", id_);
    form->addRow("Before", before_);
    form->addRow("After", after_);
    form->addRow("New Prefix", newPrefix_);
    form->addRow("Old Prefix", oldPrefix_);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* c : {deleted_, fieldCheck_, outgoingQsl_, thirdParty_})
        checks->addWidget(c);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    auto* middle = new QHBoxLayout;
    middle->addWidget(continentBox);
    middle->addLayout(checks);
    right->addLayout(middle);
    right->addWidget(new QLabel("Prefix List", central));
    right->addWidget(prefixList_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {select_, reload_, add_, save_, cancel_})
        buttons->addWidget(b);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(grid_, 1);
    layout->addLayout(right, 2);

    status_ = new QLabel(this);
    statusBar()->addWidget(status_);
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("&Open Country Data File", this, &TCountryInfoForm::OpenCountryDataFile);
    menuBar()->addAction("&Help");
    SetButtons(false);

    AskTableFile = [this] {
        QFileDialog dialog(this, "Open Country Database", ProgramDir(), "Country Data (Country*.db)");
        PrepareFileDialog(dialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile("CountryList.db");
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };

    connect(select_, &QPushButton::clicked, this, [this] {
        if (PickCountry) {
            const QString name = PickCountry();
            if (!name.isEmpty())
                countryInfo_.LocateCountry(name);
        }
    });
    connect(reload_, &QPushButton::clicked, &countryInfo_, &TCountryInfo::RebuildPrefixIndex);
    connect(add_, &QPushButton::clicked, this, &TCountryInfoForm::Add);
    connect(save_, &QPushButton::clicked, this, &TCountryInfoForm::Save);
    connect(cancel_, &QPushButton::clicked, this, &TCountryInfoForm::CancelEdit);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (showing_ || !current.isValid())
                    return;
                if (editing_)
                    CancelEdit();
                countryInfo_.Table().SetRecNo(current.row() + 1);
                ShowRecord();
            });
    connect(&countryInfo_, &TCountryInfo::CurrentChanged, this, &TCountryInfoForm::ShowRecord);
    connect(&countryInfo_, &TCountryInfo::IndexRebuilt, this, [this] {
        model_->Reset();
        UpdateStatus();
        ShowRecord();
    });
    connect(&countryInfo_, &TCountryInfo::ControlsEnabledChanged, this, [this](bool enabled) {
        if (enabled) {
            model_->Reset();
            ShowRecord();
        }
    });
    connect(&countryInfo_, &TCountryInfo::ShowRequested, this, [this] {
        show();
        raise();
    });
    resize(760, 520);
}

TCountryInfoForm::~TCountryInfoForm() = default;

QLineEdit* TCountryInfoForm::Edit(const char* field) const
{
    return findChild<QLineEdit*>(field);
}

QString TCountryInfoForm::StatusText() const
{
    return status_->text();
}

void TCountryInfoForm::UpdateStatus()
{
    status_->setText("Data File: " + countryInfo_.Table().FileName());
}

void TCountryInfoForm::Start()
{
    const QString name = TCountryInfo::ConfiguredFileName();
    if (name.isEmpty())
        return;
    InstallSuppliedFile(name);
    const bool ok = countryInfo_.OpenTable(name);
    UpdateStatus();
    if (!ok) {
        ShowError("Error reading " + name);
        OpenCountryDataFile();
    }
}

void TCountryInfoForm::OpenCountryDataFile()
{
    for (;;) {
        const QString file = AskTableFile ? AskTableFile() : QString();
        if (file.isEmpty())
            return;
        if (countryInfo_.OpenTable(file)) {
            UpdateStatus();
            TCountryInfo::WriteConfiguredFileName(file);
            return;
        }
        ShowError("Error reading " + file);
    }
}

void TCountryInfoForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    prefix_->setFocus();
}

void TCountryInfoForm::SetButtons(bool editing)
{
    editing_ = editing;
    save_->setEnabled(editing);
    cancel_->setEnabled(editing);
    add_->setEnabled(!editing);
}

void TCountryInfoForm::BeginEdit()
{
    if (showing_ || !countryInfo_.IsOpen())
        return;
    if (!editing_)
        SetButtons(true);
}

void TCountryInfoForm::ShowRecord()
{
    if (!countryInfo_.ControlsEnabled() || editing_)
        return;
    showing_ = true;
    const TCountryRecord* record = countryInfo_.Table().Current();
    const TCountryRecord empty;
    const TCountryRecord& r = record ? *record : empty;
    prefix_->setText(r.Prefix);
    country_->setText(r.Country);
    latitude_->setText(record ? QString::number(r.Latitude, 'g', 15) : QString());
    longitude_->setText(record ? QString::number(r.Longitude, 'g', 15) : QString());
    cq_->setText(record ? QString::number(r.CqZone) : QString());
    itu_->setText(record ? QString::number(r.ItuZone) : QString());
    id_->setText(record ? QString::number(r.IdNum) : QString());
    before_->setText(r.Before.toString(kDateFormat));
    after_->setText(r.After.toString(kDateFormat));
    newPrefix_->setText(r.NewPrefix);
    oldPrefix_->setText(r.OldPrefix);
    const int continent = TCountryInfo::ContinentToIndex(r.Continent);
    continent_->setExclusive(false);
    for (QAbstractButton* b : continent_->buttons())
        b->setChecked(continent_->id(b) == continent);
    continent_->setExclusive(true);
    deleted_->setChecked(r.Deleted);
    fieldCheck_->setChecked(r.FieldChecking);
    outgoingQsl_->setChecked(r.OutgoingQsl);
    thirdParty_->setChecked(r.ThirdParty);
    prefixList_->setPlainText(r.PrefixList);
    const int row = countryInfo_.Table().RecNo() - 1;
    if (row >= 0)
        grid_->selectRow(row);
    showing_ = false;
}

void TCountryInfoForm::Add()
{
    if (!countryInfo_.IsOpen())
        return;
    showing_ = true;
    for (QLineEdit* e : {prefix_, country_, latitude_, longitude_, cq_, itu_, id_, before_, after_,
                         newPrefix_, oldPrefix_})
        e->clear();
    continent_->setExclusive(false);
    for (QAbstractButton* b : continent_->buttons())
        b->setChecked(false);
    continent_->setExclusive(true);
    for (QCheckBox* c : {deleted_, fieldCheck_, outgoingQsl_, thirdParty_})
        c->setChecked(false);
    prefixList_->clear();
    showing_ = false;
    adding_ = true;
    SetButtons(true);
    prefix_->setFocus();
}

bool TCountryInfoForm::ReadEdits(TCountryRecord& r, QString& error) const
{
    auto number = [&](QLineEdit* e, const char* what, double& value) {
        bool ok = true;
        value = e->text().trimmed().isEmpty() ? 0 : e->text().trimmed().toDouble(&ok);
        if (!ok)
            error = QString("Invalid %1: %2").arg(what, e->text());
        return ok;
    };
    auto integer = [&](QLineEdit* e, const char* what, int& value) {
        bool ok = true;
        value = e->text().trimmed().isEmpty() ? 0 : e->text().trimmed().toInt(&ok);
        if (!ok)
            error = QString("Invalid %1: %2").arg(what, e->text());
        return ok;
    };
    auto date = [&](QLineEdit* e, const char* what, QDate& value) {
        value = QDate::fromString(e->text().trimmed(), kDateFormat);
        if (!e->text().trimmed().isEmpty() && !value.isValid()) {
            error = QString("Invalid %1 date: %2 (use YYYY-MM-DD)").arg(what, e->text());
            return false;
        }
        return true;
    };
    r.Prefix = prefix_->text().trimmed();
    r.Country = country_->text().trimmed();
    if (r.Country.isEmpty()) {
        error = "A country needs a name";
        return false;
    }
    const int continent = continent_->checkedId();
    r.Continent = continent >= 0 ? kContinents[continent] : "";
    r.NewPrefix = newPrefix_->text().trimmed();
    r.OldPrefix = oldPrefix_->text().trimmed();
    r.Deleted = deleted_->isChecked();
    r.FieldChecking = fieldCheck_->isChecked();
    r.OutgoingQsl = outgoingQsl_->isChecked();
    r.ThirdParty = thirdParty_->isChecked();
    r.PrefixList = prefixList_->toPlainText().toUpper();
    return number(latitude_, "latitude", r.Latitude) && number(longitude_, "longitude", r.Longitude) &&
           integer(cq_, "CQ zone", r.CqZone) && integer(itu_, "ITU zone", r.ItuZone) &&
           integer(id_, "Arrl ID", r.IdNum) && date(before_, "before", r.Before) &&
           date(after_, "after", r.After);
}

bool TCountryInfoForm::Save()
{
    if (!editing_)
        return false;
    TCountryTable& table = countryInfo_.Table();
    const int index = adding_ ? table.RecordCount() : table.RecNo() - 1;
    TCountryRecord record = adding_ || index < 0 ? TCountryRecord{} : table.Record(index);
    QString error;
    if (index < 0 || !ReadEdits(record, error) || !table.Post(index, record)) {
        // An unpostable record is kept on screen with the reason, never dropped in silence.
        ShowError(error.isEmpty() ? "Cannot save the record: " + table.Error() : error);
        return false;
    }
    adding_ = false;
    SetButtons(false);
    countryInfo_.RebuildPrefixIndex();
    countryInfo_.LocateCountry(record.Country);
    return true;
}

void TCountryInfoForm::CancelEdit()
{
    adding_ = false;
    SetButtons(false);
    ShowRecord();
}

}  // namespace vexta
