/*
 * Binds the spot filter controls to a TSpotFilters it owns. LoadConfiguration reads the files into
 * filters_, and ShowSettings copies them into the controls under the loading_ flag. Any user
 * change runs Changed, which rebuilds the whole settings record and every list from the controls
 * and writes them all back. The country list is edited only through Add and Delete.
 */
#include "cluster/SpotFilterFrame.h"

#include "cluster/ClusterUi.h"
#include "core/AppState.h"
#include "platform/MessageService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexta {

namespace {

QPushButton* Toggle(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setCheckable(true);
    return button;
}

}  // namespace

TSpotFilterFrame::TSpotFilterFrame(QWidget* parent) : QWidget(parent)
{
    // This is the default picker; SetCountryPicker can replace it, and an empty result from either
    // means nothing is added.
    pickCountry_ = [this] { return PickCountryName(this); };

    auto* source = new QGroupBox("Source", this);
    useSource_ = new QCheckBox("Use Filter", source);
    sourceMemo_ = new QPlainTextEdit(source);
    auto* sourceLayout = new QVBoxLayout(source);
    sourceLayout->addWidget(useSource_);
    sourceLayout->addWidget(sourceMemo_);

    auto* bandBox = new QGroupBox("Bands && Modes", this);
    auto* bandLayout = new QGridLayout(bandBox);
    for (int b = 0; b < kFilterBandCount; ++b) {
        bands_[size_t(b)] = Toggle(QString::fromLatin1(TSpotFilters::BandCaption(b)), bandBox);
        // Four buttons to a row: button b sits at row b / 4, column b % 4, so button 5 is at row
        // 1, column 1.
        bandLayout->addWidget(bands_[size_t(b)], b / 4, b % 4);
    }
    cw_ = Toggle("CW", bandBox);
    phone_ = Toggle("Phone", bandBox);
    digital_ = Toggle("Digital", bandBox);
    // The mode buttons take row 4, below the band rows.
    bandLayout->addWidget(cw_, 4, 0);
    bandLayout->addWidget(phone_, 4, 1);
    bandLayout->addWidget(digital_, 4, 2);
    showAll_ = new QCheckBox("Show All Bands && Modes", bandBox);
    bandLayout->addWidget(showAll_, 5, 0, 1, 4);

    auto* countryBox = new QGroupBox("Countries", this);
    useCountries_ = new QCheckBox("Only Show These Countries", countryBox);
    countryList_ = new QListWidget(countryBox);
    countryList_->setSortingEnabled(true);
    auto* add = new QPushButton("Add", countryBox);
    auto* remove = new QPushButton("Delete", countryBox);
    auto* countryButtons = new QHBoxLayout;
    countryButtons->addWidget(add);
    countryButtons->addWidget(remove);
    auto* countryLayout = new QVBoxLayout(countryBox);
    countryLayout->addWidget(useCountries_);
    countryLayout->addWidget(countryList_);
    countryLayout->addLayout(countryButtons);

    auto* callBox = new QGroupBox("Calls", this);
    useCalls_ = new QCheckBox("Only Show These Calls", callBox);
    callMemo_ = new QPlainTextEdit(callBox);
    auto* callLayout = new QVBoxLayout(callBox);
    callLayout->addWidget(useCalls_);
    callLayout->addWidget(callMemo_);

    auto* statusBox = new QGroupBox("Status", this);
    auto* statusLayout = new QVBoxLayout(statusBox);
    statusGroup_ = new QButtonGroup(this);
    const char* choices[] = {"Show All", "Show only unworked", "Show only unconfirmed"};
    for (int i = 0; i < 3; ++i) {
        status_[size_t(i)] = new QRadioButton(choices[i], statusBox);
        // The button ids 0..2 are the ShowStatus values that TSpotFilters tests, so the order of
        // the choices must stay.
        statusGroup_->addButton(status_[size_t(i)], i);
        statusLayout->addWidget(status_[size_t(i)]);
    }

    auto* layout = new QGridLayout(this);
    layout->addWidget(source, 0, 0);
    layout->addWidget(bandBox, 0, 1);
    layout->addWidget(statusBox, 0, 2);
    layout->addWidget(countryBox, 1, 0, 1, 2);
    layout->addWidget(callBox, 1, 2);

    // setChecked does not emit clicked (unlike toggled), so ShowSettings can set these without
    // saving. The memos' textChanged has no such split, which is why loading_ exists.
    for (QCheckBox* box : {useSource_, showAll_, useCountries_, useCalls_})
        connect(box, &QCheckBox::clicked, this, &TSpotFilterFrame::Changed);
    for (QPushButton* button : bands_)
        connect(button, &QPushButton::clicked, this, &TSpotFilterFrame::Changed);
    for (QPushButton* button : {cw_, phone_, digital_})
        connect(button, &QPushButton::clicked, this, &TSpotFilterFrame::Changed);
    connect(statusGroup_, &QButtonGroup::idClicked, this, &TSpotFilterFrame::Changed);
    connect(sourceMemo_, &QPlainTextEdit::textChanged, this, &TSpotFilterFrame::Changed);
    connect(callMemo_, &QPlainTextEdit::textChanged, this, &TSpotFilterFrame::Changed);
    connect(add, &QPushButton::clicked, this, &TSpotFilterFrame::AddCountry);
    connect(remove, &QPushButton::clicked, this, &TSpotFilterFrame::DeleteCountry);
}

void TSpotFilterFrame::LoadConfiguration()
{
    for (const QString& error : filters_.Load())
        ShowError(error);
    ShowSettings();
}

void TSpotFilterFrame::ShowSettings()
{
    // Blocks Changed while the controls are filled. setPlainText emits textChanged, and without
    // the flag the half-filled controls would be taken back into filters_ and saved.
    loading_ = true;
    const TSpotFilterSettings& s = filters_.Settings();
    useSource_->setChecked(s.UseFilters);
    sourceMemo_->setPlainText(filters_.SourceList().join(u'\n'));
    for (int b = 0; b < kFilterBandCount; ++b)
        bands_[size_t(b)]->setChecked(s.ShowBand[size_t(b)]);
    cw_->setChecked(s.ShowCW);
    phone_->setChecked(s.ShowSSB);
    digital_->setChecked(s.ShowDIG);
    showAll_->setChecked(s.ShowAll);
    useCountries_->setChecked(s.CountryFilter);
    countryList_->clear();
    // The widget sorts the names itself, since sorting is enabled.
    countryList_->addItems(filters_.CountryList());
    useCalls_->setChecked(s.CallFilter);
    callMemo_->setPlainText(filters_.CallList().join(u'\n'));
    // An exclusive group will not let its checked button be unchecked, so exclusivity is dropped
    // while the three states are set. A ShowStatus outside 0..2 then leaves none checked.
    statusGroup_->setExclusive(false);
    for (int i = 0; i < 3; ++i)
        status_[size_t(i)]->setChecked(i == s.ShowStatus);
    statusGroup_->setExclusive(true);
    loading_ = false;
}

void TSpotFilterFrame::TakeSettings()
{
    TSpotFilterSettings s;
    s.UseFilters = useSource_->isChecked();
    for (int b = 0; b < kFilterBandCount; ++b)
        s.ShowBand[size_t(b)] = bands_[size_t(b)]->isChecked();
    s.ShowCW = cw_->isChecked();
    s.ShowSSB = phone_->isChecked();
    s.ShowDIG = digital_->isChecked();
    s.ShowAll = showAll_->isChecked();
    s.CountryFilter = useCountries_->isChecked();
    s.CallFilter = useCalls_->isChecked();
    // This is -1 when no choice is checked, which PassesStatusFilter treats as showing nothing.
    s.ShowStatus = statusGroup_->checkedId();
    filters_.SetSettings(s);
    // The memo text becomes one entry per line, and a final newline adds no empty entry.
    filters_.SetSourceList(TextLines(sourceMemo_->toPlainText()));
    QStringList countries;
    // Names are taken in the widget's sorted order.
    for (int i = 0; i < countryList_->count(); ++i)
        countries << countryList_->item(i)->text();
    filters_.SetCountryList(countries);
    filters_.SetCallList(TextLines(callMemo_->toPlainText()));
}

void TSpotFilterFrame::Changed()
{
    // Ignores the signals that ShowSettings causes.
    if (loading_)
        return;
    // Every change, however small, rewrites the ini section and all three list files.
    TakeSettings();
    SaveConfiguration();
}

void TSpotFilterFrame::SaveConfiguration()
{
    // When the program is not running, nothing is written and no error is shown.
    if (!AppRunning)
        return;
    for (const QString& error : filters_.Save())
        ShowError(error);
}

void TSpotFilterFrame::AddCountry()
{
    const QString name = pickCountry_ ? pickCountry_() : QString();
    // The duplicate test is case-insensitive (MatchFixedString), so "france" is not added beside
    // "France".
    if (name.isEmpty() || !countryList_->findItems(name, Qt::MatchFixedString).isEmpty())
        return;
    countryList_->addItem(name);
    Changed();
}

void TSpotFilterFrame::DeleteCountry()
{
    if (QListWidgetItem* item = countryList_->currentItem()) {
        // Deleting the item removes it from the widget; Changed then saves the shorter list.
        delete item;
        Changed();
    }
}

}  // namespace vexta
