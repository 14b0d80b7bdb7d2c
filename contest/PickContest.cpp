#include "contest/PickContest.h"

#include "core/WindowUtils.h"
#include "platform/MessageService.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vexta {

TPickContest::TPickContest(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Select Contest");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Selection", this));
    selection_ = new QComboBox(this);
    selection_->addItems(ContestList());
    selection_->setCurrentIndex(0);
    layout->addWidget(selection_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("Load Module", QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* defaults = buttons->addButton("Set Contest Defaults", QDialogButtonBox::ActionRole);
    builder_ = buttons->addButton("Contest Builder", QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(builder_, &QPushButton::clicked, this, [this] {
        if (ShowBuilder)
            ShowBuilder();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, [this] {
        if (ShowDefaults)
            ShowDefaults();
    });
}

void TPickContest::SetUserContests(const QStringList& names)
{
    const int current = selection_->currentIndex();
    while (selection_->count() > ContestList().size())
        selection_->removeItem(selection_->count() - 1);
    selection_->addItems(names);
    selection_->setCurrentIndex(current < selection_->count() ? std::max(0, current) : 0);
}

const QStringList& TPickContest::ContestList()
{
    static const QStringList list{"7QP",
                                  "All Asian",
                                  "Arrl 10",
                                  "Arrl 160",
                                  "Arrl International DX",
                                  "Arrl Vhf Contests",
                                  "BARTG HF Rtty",
                                  "BARTG Sprint",
                                  "California Qso Party",
                                  "CQ Worldwide",
                                  "CQ160",
                                  "CQ WPX",
                                  "CQ WPX RTTY",
                                  "Field Day",
                                  "IARU HF Championship",
                                  "IOTA Contest",
                                  "Japan International Dx",
                                  "NA Sprint",
                                  "NA Qso Party",
                                  "Rtty Roundup",
                                  "Russian Dx",
                                  "Sweepstakes",
                                  "Stew Perry",
                                  "UK DX Rtty"};
    return list;
}

int TPickContest::SelectedIndex() const { return selection_->currentIndex(); }

TGetModeYear::TGetModeYear(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Create Contest Database");
    auto* layout = new QVBoxLayout(this);
    modeBox_ = new QGroupBox("Mode", this);
    auto* modeBox = modeBox_;
    auto* modeLayout = new QVBoxLayout(modeBox);
    modes_ = new QButtonGroup(this);
    for (auto [element, text] : std::initializer_list<std::pair<int, const char*>>{{1, "CW"}, {2, "SSB"}, {3, "RTTY"}}) {
        auto* button = new QRadioButton(text, modeBox);
        modes_->addButton(button, element);
        modeLayout->addWidget(button);
    }
    layout->addWidget(modeBox);
    auto* form = new QFormLayout;
    year_ = new QLineEdit(this);
    form->addRow("Year", year_);
    month_ = new QComboBox(this);
    month_->addItems({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
    month_->setCurrentIndex(-1);
    monthLabel_ = new QLabel("Month:", this);
    form->addRow(monthLabel_, month_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    KeepTitleInSight(this);
}

QRadioButton* TGetModeYear::ModeButton(int element) const
{
    return qobject_cast<QRadioButton*>(modes_->button(element));
}

void TGetModeYear::SetChoices(const TModeSet& logNameModes)
{
    year_->setText(QString::number(QDate::currentDate().year()));
    const bool month = logNameModes.test(15);
    month_->setVisible(month);
    monthLabel_->setVisible(month);
    // Only the modes a log of the contest is named with; the first of them is chosen.
    QAbstractButton* first = nullptr;
    modes_->setExclusive(false);
    for (int element : {1, 2, 3}) {
        QRadioButton* button = ModeButton(element);
        const bool offered = !logNameModes.test(0) && logNameModes.test(size_t(element));
        button->setVisible(offered);
        button->setChecked(false);
        if (offered && !first)
            first = button;
    }
    modes_->setExclusive(true);
    if (first)
        first->setChecked(true);
    modeBox_->setVisible(first != nullptr);
}

QString TGetModeYear::BuildName(const QString& prefix, const TModeSet& logNameModes, QString& error) const
{
    error.clear();
    QString name = prefix;
    if (!logNameModes.test(0)) {
        QAbstractButton* mode = modes_->checkedButton();
        if (!mode || !logNameModes.test(size_t(modes_->id(mode)))) {
            error = "No mode selected";
            return {};
        }
        name += mode->text() + "_";
    }
    if (logNameModes.test(15)) {
        if (month_->currentIndex() < 0) {
            error = "No month selected";
            return {};
        }
        name += month_->currentText() + "_";
    }
    const QString year = year_->text();
    if (year.size() != 4 || !std::all_of(year.begin(), year.end(), [](QChar c) { return c >= '0' && c <= '9'; })) {
        error = "Year must be 4 digits (0-9)";
        return {};
    }
    return name + year + "_C8.db";
}

QString TGetModeYear::AskNewLogName(const QString& prefix, const TModeSet& logNameModes)
{
    SetChoices(logNameModes);
    if (exec() != QDialog::Accepted)
        return {};
    QString error;
    const QString name = BuildName(prefix, logNameModes, error);
    if (!error.isEmpty())
        ShowError(error);
    return name;
}

}  // namespace vexta
