#include "logbook/Logbook2EntryPanel.h"

#include "core/UsStates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

namespace vexta {

const QStringList& TLogbook2EntryPanel::DefaultBands()
{
    static const QStringList bands{"160",  "80",   "60",   "40",    "30",    "20",    "17",    "15",
                                   "12",   "10",   "50",   "144",   "222",   "432",   "902",   "1296",
                                   "2304", "3456", "5760", "10GHz", "24GHz", "SAT",   "USER1", "USER2",
                                   "USER3", "USER4", "USER5", "SWL"};
    return bands;
}

const QStringList& TLogbook2EntryPanel::DefaultModes()
{
    static const QStringList modes{"CW",    "SSB",   "FM",     "AM",    "RTTY",  "PSK31", "PSK63", "PSK125",
                                   "ASCI",  "CLO",   "FAX",    "GTOR",  "HELL",  "HFSK",  "JT44",  "JT65",
                                   "MFSK8", "MFSK16", "MTTY",  "MT63",  "PAC",   "PAC2",  "PAC3",  "PCW",
                                   "PKT",   "TOR",   "DIG",    "ATV",   "SSTV",  "USER1", "USER2", "USER3",
                                   "USER4", "USER5"};
    return modes;
}

TLogbook2EntryPanel::TLogbook2EntryPanel(QWidget* parent)
    : QWidget(parent),
      call_(new QLineEdit(this)),
      band_(new QComboBox(this)),
      mode_(new QComboBox(this)),
      state_(new QComboBox(this)),
      iota_(new QComboBox(this)),
      notes_(new QPlainTextEdit(this))
{
    call_->setObjectName(QStringLiteral("EditCall"));
    band_->addItems(DefaultBands());
    mode_->addItems(DefaultModes());
    state_->addItem(QString());
    state_->addItems(UsStateAbbrevs());
    iota_->setEditable(true);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Call"), this), 0, 0);
    fields->addWidget(call_, 1, 0);
    boundCall_ = AddEdit(fields, 0, 1, QStringLiteral("Logged Call"));
    AddEdit(fields, 0, 2, QStringLiteral("Date"), &dateLabel_);
    AddEdit(fields, 0, 3, QStringLiteral("Time"));
    fields->addWidget(new QLabel(QStringLiteral("Band"), this), 0, 4);
    fields->addWidget(band_, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("Mode"), this), 0, 5);
    fields->addWidget(mode_, 1, 5);
    AddEdit(fields, 0, 6, QStringLiteral("Freq"));
    AddEdit(fields, 0, 7, QStringLiteral("Power"));
    AddEdit(fields, 2, 0, QStringLiteral("Sent"));
    AddEdit(fields, 2, 1, QStringLiteral("Rcvd"));
    AddEdit(fields, 2, 2, QStringLiteral("Name"));
    AddEdit(fields, 2, 3, QStringLiteral("Qth"));
    fields->addWidget(new QLabel(QStringLiteral("State"), this), 2, 4);
    fields->addWidget(state_, 3, 4);
    AddEdit(fields, 2, 5, QStringLiteral("County"));
    AddEdit(fields, 2, 6, QStringLiteral("Grid"));
    fields->addWidget(new QLabel(QStringLiteral("IOTA"), this), 2, 7);
    fields->addWidget(iota_, 3, 7);
    for (int n = 1; n <= 5; ++n) {
        QLabel* label = nullptr;
        userEdits_[size_t(n - 1)] = AddEdit(fields, 4, n - 1, "User " + QString::number(n), &label);
        userLabels_[size_t(n - 1)] = label;
    }

    auto* boxes = new QGridLayout;
    for (int n = 1; n <= 16; ++n) {
        auto* box = new QCheckBox("Option " + QString::number(n), this);
        boxes_[size_t(n - 1)] = box;
        boxes->addWidget(box, (n - 1) / 8, (n - 1) % 8);
        entryControls_ << box;
    }
    auto* lists = new QHBoxLayout;
    for (int g = 1; g <= 3; ++g) {
        auto* group = new QGroupBox("List " + QString::number(g), this);
        auto* list = new QComboBox(group);
        auto* inner = new QVBoxLayout(group);
        inner->addWidget(list);
        groups_[size_t(g - 1)] = group;
        lists_[size_t(g - 1)] = list;
        lists->addWidget(group);
        entryControls_ << list;
    }
    lists->addWidget(notes_, 1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    top->addLayout(fields);
    top->addLayout(boxes);
    top->addLayout(lists);
    entryControls_ << call_ << band_ << mode_ << state_ << iota_ << notes_;
}

QLineEdit* TLogbook2EntryPanel::AddEdit(QGridLayout* grid, int row, int column, const QString& caption, QLabel** label)
{
    auto* l = new QLabel(caption, this);
    auto* edit = new QLineEdit(this);
    grid->addWidget(l, row, column);
    grid->addWidget(edit, row + 1, column);
    if (label)
        *label = l;
    entryControls_ << edit;
    return edit;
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
        if (const QStringList* items = config.GroupItems[size_t(g - 1)])
            list->addItems(*items);
        list->setCurrentIndex(chosen < list->count() ? chosen : -1);
    }
    for (int n = 1; n <= 5; ++n) {
        userLabels_[size_t(n - 1)]->setText(config.UserFields[size_t(n - 1)]);
        userBands_[size_t(n - 1)] = config.UserBands[size_t(n - 1)];
        band_->setItemText(FirstUserBandItem + n - 1, config.UserBands[size_t(n - 1)]);
        mode_->setItemText(mode_->count() - 5 + n - 1, config.UserModes[size_t(n - 1)]);
    }
}

void TLogbook2EntryPanel::LoadIotaList(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QStringList items;
    QTextStream in(&file);
    while (!in.atEnd())
        items << in.readLine();
    iota_->clear();
    iota_->addItems(items);
}

void TLogbook2EntryPanel::SetDateCaption(const QString& caption)
{
    dateLabel_->setText(caption);
}

void TLogbook2EntryPanel::SetEntryEnabled(bool enabled)
{
    for (QWidget* w : std::as_const(entryControls_)) {
        if (w != call_)
            w->setEnabled(enabled);
    }
}

QString TLogbook2EntryPanel::TypedCall() const
{
    return call_->text();
}

QString TLogbook2EntryPanel::UserFieldLabel(int n) const
{
    return n >= 1 && n <= 5 ? userLabels_[size_t(n - 1)]->text() : QString();
}

QStringList TLogbook2EntryPanel::OptionItems(int list) const
{
    QStringList items;
    if (list < 1 || list > 3)
        return items;
    const QComboBox* box = lists_[size_t(list - 1)];
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

int TLogbook2EntryPanel::SelectedOptionIndex(int list) const
{
    return list >= 1 && list <= 3 ? lists_[size_t(list - 1)]->currentIndex() : -1;
}

QString TLogbook2EntryPanel::UserBandName(int code) const
{
    return code >= 30 && code <= 34 ? userBands_[size_t(code - 30)] : QString();
}

}  // namespace vexta
