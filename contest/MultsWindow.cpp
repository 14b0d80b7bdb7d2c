#include "contest/MultsWindow.h"

#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/AppState.h"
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
    struct TItem {
        const char* caption;
        int code;
        QKeySequence keys;
    };
    const TItem items[] = {
        {"Band Map", 1001, Qt::CTRL | Qt::Key_A},      {"Contest", 1002, Qt::CTRL | Qt::Key_C},
        {"Contest Spots", 1003, Qt::CTRL | Qt::Key_D}, {"Partial Calls", 1004, Qt::CTRL | Qt::Key_P},
        {"Cluster", 1011, Qt::CTRL | Qt::Key_U},       {"Logbook", 1012, Qt::CTRL | Qt::Key_L},
    };
    for (const TItem& item : items) {
        QAction* action = view->addAction(item.caption);
        action->setShortcut(item.keys);
        SetTag(action, item.code);
        connect(action, &QAction::triggered, this, [this, action] { sender_.ActionDispatcher(action); });
    }
    QAction* help = menu_->addAction("Help");
    SetTag(help, 10320);
    connect(help, &QAction::triggered, this, [this] { MenuDispatcher(10320); });

    grid_ = new TDBGridOD(this);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_);
    model_ = new TTableModel(&mults_.Table(), this);
    SetMapTitle(QString());
    SetGridDataSource();
    ReadPosition();
}

TMultsWindow::~TMultsWindow() = default;

void TMultsWindow::SetGridDataSource()
{
    grid_->SetTableModel(model_);
    SizeColumns();
}

void TMultsWindow::SetMapTitle(const QString& title)
{
    setWindowTitle(title.isEmpty() ? QStringLiteral("Zones Worked") : title + " <Ctrl-V>");
    QStringList headers = kBandFields;
    headers.prepend(title.left(4));
    QStringList fields = kBandFields;
    fields.prepend(QStringLiteral("Entry"));
    model_->SetColumns(fields, headers);
    SizeColumns();
}

void TMultsWindow::SizeColumns()
{
    QHeaderView* header = grid_->horizontalHeader();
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
    return kEntryColumnWidth + int(kBandFields.size()) * kBandColumnWidth +
           grid_->verticalScrollBar()->sizeHint().width() + 2 * grid_->frameWidth();
}

void TMultsWindow::SetTableControlsEnabled(bool enabled)
{
    mults_.SetTableControlsEnabled(enabled);
}

QAction* TMultsWindow::MenuItem(int code) const
{
    for (QAction* action : menu_->findChildren<QAction*>())
        if (TagOf(action) == code)
            return action;
    return nullptr;
}

bool TMultsWindow::ExecuteAction(TCommandAction& action)
{
    MenuDispatcher(action.Tag);
    return false;
}

void TMultsWindow::MenuDispatcher(int code)
{
    switch (code) {
    case 1001: if (contest_) contest_->ShowBandMap(); break;
    case 1003: if (contest_) contest_->ShowContestSpots(); break;
    case 1004: if (contest_) contest_->ShowPartials(); break;
    case 1002: sender_.SendMsg(20021); break;
    case 1011: sender_.SendMsg(20002); break;
    case 1012: sender_.SendMsg(20001); break;
    case 10320: ShowHelpTopic("NeededZones"); break;
    default: break;
    }
}

void TMultsWindow::ReadPosition()
{
    TIniFile ini(SettingsFileName());
    const int height = ini.ReadInteger(kMultsSection, "Height", kDefaultHeight);
    const int width = GridWidth();
    const int top = ini.ReadInteger(kMultsSection, "Top", WorkAreaTop + (WorkAreaHeight - height) / 2);
    const int left = ini.ReadInteger(kMultsSection, "Left", WorkAreaLeft + (WorkAreaWidth - width) / 2);
    setGeometry(left, top, width, height);
    FitFormToWorkArea(this);
}

void TMultsWindow::SavePosition()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kMultsSection, "Top", y());
    ini.WriteInteger(kMultsSection, "Left", x());
    ini.WriteInteger(kMultsSection, "Height", height());
    ini.Commit();
}

void TMultsWindow::closeEvent(QCloseEvent* event)
{
    SavePosition();
    hide();
    event->ignore();
}

}  // namespace vexta
