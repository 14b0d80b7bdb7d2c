/*
 * Shows the multiplier table of a TMults as a read-only grid with single-row selection, in its own
 * top-level window, with a View menu whose commands go either to the contest window or out through
 * a local command sender. The constructor builds the menu and grid, wraps mults_.Table() in a
 * TTableModel, sets the columns, attaches the model and then restores the saved geometry. That
 * order matters: column setup needs the model, and the default width needs the grid. Closing saves
 * the geometry and only hides the window, so the same object is shown again later.
 */
#include "contest/MultsWindow.h"

#include "cluster/ClusterUi.h"
#include "contest/ContestViewPosition.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/TableModel.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vexta {

namespace {

const QString kMultsSection = QStringLiteral("NeededMults");
constexpr int kDefaultHeight = 410;
// Wide enough for "X" and "160"; the entry column takes the rest, so all six bands show at once.
constexpr int kBandColumnWidth = 36;
// Used only by GridWidth. The entry column itself stretches to whatever is left, so this is just
// the room reserved for it in the default window width.
constexpr int kEntryColumnWidth = 80;
// The any-mode marks the grid shows.
const QStringList kBandFields = {"160", "80", "40", "20", "15", "10"};

}  // namespace

TMultsWindow::TMultsWindow(TMults& mults, IContestWindow* contest, QWidget* parent)
    : QWidget(parent, Qt::Window), mults_(mults), contest_(contest), sender_(TSenderKind::Local, this)
{
    setObjectName("Mults");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menu_ = new QMenuBar(this);
    layout->setMenuBar(menu_);
    QMenu* view = menu_->addMenu("View");
    AddCommands(view,
                {{"Band Map", cmd::mults_window::BandMap, "Ctrl+A"},
                 {"Contest", cmd::mults_window::Contest, "Ctrl+C"},
                 {"Contest Spots", cmd::mults_window::ContestSpots, "Ctrl+D"},
                 {"Partial Calls", cmd::mults_window::PartialCalls, "Ctrl+P"},
                 {"Cluster", cmd::mults_window::Cluster, "Ctrl+U"},
                 {"Logbook", cmd::mults_window::Logbook, "Ctrl+L"}},
                sender_);
    QAction* help = menu_->addAction("Help");
    // Tagged with its command code, as the View items are, because MenuItem looks actions up by
    // code.
    SetTag(help, cmd::contest::help::ZoneMap);
    connect(help, &QAction::triggered, this, [this] { MenuDispatcher(cmd::contest::help::ZoneMap); });

    grid_ = new TDBGridOD(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_);
    // Must exist before SetMapTitle below, which sets this model's columns.
    model_ = new TTableModel(&mults_.Table(), this);
    // An empty title gives the "Zones Worked" caption and an empty header over the entry column.
    // SizeColumns does nothing yet, because the grid has no model.
    SetMapTitle(QString());
    SetGridDataSource();
    // Comes last, because GridWidth reads the grid's scroll bar and frame.
    ReadPosition();
}

TMultsWindow::~TMultsWindow() = default;

void TMultsWindow::SetGridDataSource()
{
    grid_->SetTableModel(model_);
    // Resize modes belong to header sections, so they are applied again each time a model is
    // attached.
    SizeColumns();
}

void TMultsWindow::SetMapTitle(const QString& title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Zones Worked") : title + " <Ctrl-V>");
    QStringList headers = kBandFields;
    // The entry column's header is the title cut to 4 characters, so "Zones" gives "Zone". The
    // data field under it stays "Entry".
    headers.prepend(title.left(4));
    QStringList fields = kBandFields;
    fields.prepend(QStringLiteral("Entry"));
    model_->SetColumns(fields, headers);
    SizeColumns();
}

void TMultsWindow::SizeColumns()
{
    QHeaderView* header = grid_->horizontalHeader();
    // Sizing needs the entry column plus all six band columns, which is at least 7 sections.
    // Before a model with those columns is attached, there are fewer.
    if (header->count() <= int(kBandFields.size()))
        return;  // not attached yet
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column <= int(kBandFields.size()); ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, kBandColumnWidth);
    }
}

int TMultsWindow::GridWidth() const
{
    // Entry 80 plus six bands at 36 each (216) makes 296 pixels. A vertical scroll bar and the
    // frame on both sides are added to that.
    return kEntryColumnWidth + int(kBandFields.size()) * kBandColumnWidth +
           grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth();
}

void TMultsWindow::SetTableControlsEnabled(bool enabled)
{
    mults_.SetTableControlsEnabled(enabled);
}

QAction* TMultsWindow::MenuItem(int code) const { return TaggedAction(menu_, code); }

bool TMultsWindow::ExecuteAction(TCommandAction& action)
{
    MenuDispatcher(action.Tag);
    return false;
}

void TMultsWindow::MenuDispatcher(int code)
{
    switch (code) {
    // contest_ may be null, which is the constructor's default, and then these three commands do
    // nothing.
    case cmd::mults_window::BandMap: if (contest_) contest_->ShowBandMap(); break;
    case cmd::mults_window::ContestSpots: if (contest_) contest_->ShowContestSpots(); break;
    case cmd::mults_window::PartialCalls: if (contest_) contest_->ShowPartials(); break;
    // These go out on the command bus through sender_, so they work without a contest window.
    case cmd::mults_window::Contest: sender_.SendMsg(cmd::ShowContest); break;
    case cmd::mults_window::Cluster: sender_.SendMsg(cmd::ShowCluster); break;
    case cmd::mults_window::Logbook: sender_.SendMsg(cmd::ShowLogbook); break;
    case cmd::contest::help::ZoneMap: ShowHelpTopic("NeededZones"); break;
    // Codes not listed here are ignored.
    default: break;
    }
}

void TMultsWindow::ReadPosition() { ReadContestViewPosition(this, kMultsSection, GridWidth(), kDefaultHeight); }

void TMultsWindow::SavePosition() { SaveContestViewPosition(this, kMultsSection); }

void TMultsWindow::closeEvent(QCloseEvent* event)
{
    SavePosition();
    // Hiding and ignoring the event keeps the window and its grid alive, so the next show reuses
    // them.
    hide();
    event->ignore();
}

}  // namespace vexta
