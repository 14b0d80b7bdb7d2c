/*
 * Builds the widget for one tracker frame. A qobject_cast on the frame picks the variant's own
 * tool buttons or state chooser. The table grid and the three band pages of lamps are made lazily,
 * on the first show or the first Grid or Lamp call, and guard flags keep them from being made
 * twice. Frame signals keep the key column title, the selected band tab and the lamp colours in
 * step. A lamp click reaches ManualEntry only when the manual predicate returns true.
 */
#include "trackers/TrackerPage.h"

#include "core/DBGridOD.h"
#include "core/UsStates.h"
#include "platform/TableModel.h"
#include "trackers/DBBar.h"
#include "trackers/TrackerCounty.h"
#include "trackers/TrackerDx.h"
#include "trackers/TrackerGrid.h"
#include "trackers/TrackerIota.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexta {

TTrackerPage::TTrackerPage(TTrackerFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame)
{
    // Every status field gets a null slot up front, so Lamp and RefreshLamps can index the vector
    // before the band pages are filled; RefreshLamps skips the nulls.
    lamps_.assign(StatusFieldCount, nullptr);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* tools = new QHBoxLayout;
    auto addButton = [&](const QString& caption, auto slot) {
        auto* button = new QPushButton(caption, this);
        tools->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    };
    // Only the first matching class adds controls; a frame of none of these classes gets an empty
    // toolbar apart from the stretch.
    if (auto* dx = qobject_cast<TDxTrackerFrame*>(&frame)) {
        addButton(QStringLiteral("by Prefix"), [dx] { dx->FindByPrefix(); });
        addButton(QStringLiteral("Show Info"), [dx] { dx->ShowInfo(); });
    } else if (auto* iota = qobject_cast<TIotaTrackerFrame*>(&frame)) {
        addButton(QStringLiteral("Find IOTA"), [iota] { iota->FindIota(); });
    } else if (auto* grid = qobject_cast<TGridTrackerFrame*>(&frame)) {
        addButton(QStringLiteral("Find Grid"), [grid] { grid->FindGrid(); });
    } else if (auto* county = qobject_cast<TCountyTrackerFrame*>(&frame)) {
        tools->addWidget(new QLabel(QStringLiteral("State:"), this));
        states_ = new QComboBox(this);
        states_->addItems(UsStateNames());
        states_->setCurrentText(county->ChosenState());
        tools->addWidget(states_);
        // The chooser drives the frame through textActivated, which fires only on user choice; the
        // frame's StateChosen sets the combo only when the text differs, so the two never
        // ping-pong.
        connect(states_, &QComboBox::textActivated, county, &TCountyTrackerFrame::ChooseState);
        connect(county, &TCountyTrackerFrame::StateChosen, this, [this](const QString& name) {
            if (states_->currentText() != name)
                states_->setCurrentText(name);
        });
    }
    tools->addStretch();
    left->addLayout(tools);

    // Kept so MakeGrid can later put the grid under the toolbar.
    left_ = left;
    layout->addLayout(left);
    // Before the model exists there is nothing to rename, and MakeGrid reads KeyColumnTitle itself
    // when it builds the model.
    connect(&frame, &TTrackerFrame::TitleChanged, this, [this](const QString& title) {
        if (model_)
            model_->SetColumns({QStringLiteral("Country")}, {title});
    });

    bands_ = new QTabWidget(this);
    for (const char* title : {"HF", "VHF", "USER"})
        bands_->addTab(new QWidget(bands_), QString::fromLatin1(title));
    // Tab index and TBandPage share numbering (0 HF, 1 VHF, 2 USER) and are cast both ways; the
    // index is set before currentChanged is connected, so this set does not call SetBandPage back.
    bands_->setCurrentIndex(int(frame.BandPage()));
    layout->addWidget(bands_, 1);
    connect(bands_, &QTabWidget::currentChanged, this,
            [this](int page) { frame_.SetBandPage(TBandPage(page)); });
    connect(&frame, &TTrackerFrame::BandPageChanged, bands_, &QTabWidget::setCurrentIndex);
    connect(&frame, &TTrackerFrame::LampsChanged, this, &TTrackerPage::RefreshLamps);
}

void TTrackerPage::showEvent(QShowEvent* event)
{
    // Both calls are guarded, so later shows of the page do no rebuilding.
    MakeGrid();
    FillBandPages();
    QWidget::showEvent(event);
}

void TTrackerPage::MakeGrid()
{
    if (grid_)
        return;
    grid_ = new TDBGridOD(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model reads the frame's own table, so grid and lamps show the same data.
    model_ = new TTableModel(&frame_.Table(), this);
    model_->SetColumns({QStringLiteral("Country")}, {frame_.KeyColumnTitle()});
    grid_->SetTableModel(model_);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumWidth(200);
    left_->addWidget(grid_);
    connect(grid_, &QAbstractItemView::clicked, this, [this] { frame_.ShowEntityInfo(); });
    // A child added to an already visible parent stays hidden until shown, which happens when
    // Grid() is first called after the page is up.
    if (isVisible())
        grid_->show();
}

void TTrackerPage::FillBandPages()
{
    if (bandPagesFilled_)
        return;
    bandPagesFilled_ = true;
    FillBandPage(bands_->widget(0), FirstColumnOfPage(bpHf), ColumnCountOfPage(bpHf), false);
    FillBandPage(bands_->widget(1), FirstColumnOfPage(bpVhf), ColumnCountOfPage(bpVhf), false);
    // Only the USER page is headed "User 1", "User 2"...; HF and VHF use the band column suffixes.
    FillBandPage(bands_->widget(2), FirstColumnOfPage(bpUser), ColumnCountOfPage(bpUser), true);
}

void TTrackerPage::FillBandPage(QWidget* page, int firstColumn, int columns, bool userNames)
{
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(6);
    // Layout rows 1 to 3 hold CW, SSB and DIG; row 0 holds band headings and column 0 holds class
    // labels.
    const int classes[3] = {TrackerClassCw, TrackerClassSsb, TrackerClassDig};
    for (int r = 0; r < 3; ++r)
        grid->addWidget(new QLabel(ModeClassText(classes[r]), page), r + 1, 0);
    for (int c = 0; c < columns; ++c) {
        const int column = firstColumn + c;
        const QString heading = userNames ? "User " + QString::number(c + 1) : BandColumnSuffix(column);
        auto* label = new QLabel(heading, page);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, 0, c + 1);
        for (int r = 0; r < 3; ++r) {
            const int field = StatusFieldNumber(column, classes[r]);
            auto* lamp = new TDBBar(page);
            lamp->SetDataField(StatusFieldName(field));
            lamp->SetDataSource(&frame_.Table());
            lamp->setToolTip(StatusFieldName(field));
            grid->addWidget(lamp, r + 1, c + 1);
            // Status fields are 1-based, so field 1 goes to slot 0, matching Lamp's lookup.
            lamps_[size_t(field - 1)] = lamp;
            connect(lamp, &TDBBar::Clicked, this, [this, field] {
                // With no manual predicate set, or with it returning false, a click does nothing.
                if (manual_ && manual_())
                    frame_.ManualEntry(field);
            });
        }
    }
    // The stretch row and column push the labels and lamps into the top-left corner.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(columns + 1, 1);
    // Filled from the page's show event, when the shown band page's own show has passed.
    if (page->isVisible())
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->show();
}

void TTrackerPage::RefreshLamps()
{
    for (TDBBar* lamp : lamps_) {
        if (lamp)
            lamp->UpdateColor();
    }
}

}  // namespace vexta
