#include "contest/Partials.h"

#include "cluster/ClusterUi.h"
#include "contest/ContestViewPosition.h"
#include "contest/ContestWindow.h"
#include "contest/PartialFrame.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace vexta {

namespace {

const QString kPartialSection = QStringLiteral("Partial");
constexpr int kPartialDefaultHeight = 280;

}  // namespace

TPartials::TPartials(IContestWindow* contest, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), contest_(contest),
      sender_(TSenderKind::Local, this)
{
    setObjectName("Partials");
    setWindowTitle("Partial <Ctrl-P>");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    menu_ = new QMenuBar(this);
    layout->setMenuBar(menu_);
    QMenu* view = menu_->addMenu("View");
    AddCommands(view,
                {{"Band Map", cmd::partials::BandMap, "Ctrl+A"},
                 {"Contest", cmd::ShowContest, "Ctrl+C"},
                 {"Contest Spots", cmd::partials::ContestSpots, "Ctrl+D"},
                 {"Cluster", cmd::ShowCluster, "Ctrl+U"},
                 {"Logbook", cmd::ShowLogbook, "Ctrl+L"}},
                sender_);
    QAction* help = menu_->addAction("Help");
    SetTag(help, cmd::partials::Help);
    connect(help, &QAction::triggered, this, [this] { MenuDispatcher(cmd::partials::Help); });

    frame_ = new TPartialFrame(this);
    layout->addWidget(frame_, 1, Qt::AlignLeft);
    setMaximumWidth(MaxWidth);
    setMinimumHeight(100);
    ReadPosition();
}

void TPartials::SetLogPartials(QStringList calls) { frame_->SetLogPartials(std::move(calls)); }

void TPartials::SetHistoryPartials(QStringList calls) { frame_->SetHistoryPartials(std::move(calls)); }

void TPartials::ShowHistory(bool show) { frame_->ShowHistory(show); }

QAction* TPartials::MenuItem(int code) const { return TaggedAction(menu_, code); }

bool TPartials::ExecuteAction(TCommandAction& action)
{
    MenuDispatcher(action.Tag);
    return false;
}

void TPartials::MenuDispatcher(int code)
{
    switch (code) {
    case cmd::partials::BandMap: if (contest_) contest_->ShowBandMap(); break;
    case cmd::partials::ContestSpots: if (contest_) contest_->ShowContestSpots(); break;
    case cmd::partials::Help: ShowHelpTopic("PartialCalls"); break;
    case cmd::ShowLogbook: case cmd::ShowCluster: case cmd::ShowContest: sender_.SendMsg(code); break;
    default: break;
    }
}

void TPartials::ReadPosition() { ReadContestViewPosition(this, kPartialSection, MaxWidth, kPartialDefaultHeight); }

void TPartials::SavePosition() { SaveContestViewPosition(this, kPartialSection); }

void TPartials::closeEvent(QCloseEvent* event)
{
    SavePosition();
    hide();
    event->ignore();
}

}  // namespace vexta
