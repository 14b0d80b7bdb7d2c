/*
 * Tests the command bus: which objects carry a readable tag, which window a code reaches for each
 * sender kind, that a handler's exception is shown rather than thrown, and the order of codes sent
 * during a broadcast. Each target writes "name code" into the fixture's shared log, and each test
 * compares that log with the sequence it expects.
 */
#include "tests/core/ShellFixture.h"

#include "core/CommandBusSender.h"
#include "core/CommandCodes.h"
#include "core/LaunchHub.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vexta::test {
namespace {

// Target that logs every code it executes and then runs onCode, if set, so a test can make it
// throw.
struct TTarget : ICommandTarget {
    QString name;
    QStringList& log;
    std::function<void(int)> onCode;
    TTarget(QString n, QStringList& l) : name(std::move(n)), log(l) {}
    bool ExecuteAction(TCommandAction& action) override
    {
        log << name + " " + QString::number(action.Tag);
        if (onCode)
            onCode(action.Tag);
        return false;
    }
};

using CommandBusTest = ShellFixture;

TEST_F(CommandBusTest, TagOfReadsActionsAndWidgetsOnly)
{
    QAction action;
    QPushButton button;
    QLabel label;
    QTimer timer;
    QWidget untagged;
    SetTag(&action, cmd::ShowLogbook);
    SetTag(&button, cmd::first_time::Help);
    SetTag(&label, 7);
    SetTag(&timer, cmd::ShowCluster);
    struct Case {
        const QObject* sender;
        int tag;
    };
    // The timer is tagged but still reads 0, like the untagged widget and null: only actions and
    // widgets count.
    const Case cases[] = {{&action, cmd::ShowLogbook}, {&button, cmd::first_time::Help}, {&label, 7},
                          {&timer, 0}, {&untagged, 0}, {nullptr, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TagOf(c.sender), c.tag);
}

TEST_F(CommandBusTest, LocalSendersKeepCodesBelow10000AndForwardingSendersForwardAll)
{
    TTarget main("main", log), own("own", log);
    SetMainWindow(&main);
    TWindowSender local(TSenderKind::Local, &own);
    TWindowSender forwarding(TSenderKind::Forwarding, &own);

    local.SendMsg(cmd::FirstBusCode - 1);
    local.SendMsg(cmd::FirstBusCode);
    forwarding.SendMsg(5);
    QPushButton none, negative, some;
    SetTag(&negative, -3);
    SetTag(&some, cmd::ShowMessageButtons);
    forwarding.ActionDispatcher(&none);
    forwarding.ActionDispatcher(&negative);
    local.ActionDispatcher(&some);
    SendMsg(cmd::NewLog);
    EXPECT_EQ(CommandAction().Tag, cmd::NewLog);

    // The local sender kept 9999 for its own window but passed 10000 and 20046 to main. The
    // forwarding sender's 5 reached main. The untagged and negative-tagged buttons sent nothing.
    EXPECT_EQ(log, QStringList({"own 9999", "main 10000", "main 5", "main 20046", "main 21001"}));
}

TEST_F(CommandBusTest, AFailingLocalHandlerShowsItsErrorInsteadOfLeavingTheSender)
{
    ScriptedMessages script;
    TTarget own("own", log);
    own.onCode = [](int) { throw std::runtime_error("Log table is locked"); };
    TWindowSender local(TSenderKind::Local, &own);
    // The thrown error must not escape SendMsg; it surfaces as the last scripted message instead.
    EXPECT_NO_THROW(local.SendMsg(3));
    EXPECT_EQ(script.LastText(), "Log table is locked");
}

TEST_F(CommandBusTest, ACodeSentFromInsideABroadcastLeavesThatBroadcastAlone)
{
    TRecordingTransport transport;
    TLaunchHub hub(registry, nullptr, &transport);
    SetMainWindow(&hub);
    // The radio control answers a radio selection with its announcement, as the radio hub does.
    struct TRadio : TRecordingWindow {
        using TRecordingWindow::TRecordingWindow;
        bool ExecuteAction(TCommandAction& action) override
        {
            TRecordingWindow::ExecuteAction(action);
            if (action.Tag == cmd::SelectRadio1)
                SendMsg(cmd::Radio1Current);
            return false;
        }
    };
    // Replaces the registry's creator so RadioControl is built as the announcing TRadio.
    registry.SetCreator(TWindowId::RadioControl,
                        [this] { return std::make_unique<TRadio>("RadioControl", log); });
    registry.Create(TWindowId::RadioControl);
    Plug(TWindowId::Logbook2);
    Plug(TWindowId::Keyer);

    SendMsg(cmd::SelectRadio1);

    // The selection reaches Logbook2 and RadioControl first. The announcement RadioControl sends
    // then reaches all three windows before Keyer gets the pending selection.
    EXPECT_EQ(log, QStringList({"Logbook2: code 22202", "RadioControl: code 22202", "Logbook2: code 22211",
                                "RadioControl: code 22211", "Keyer: code 22211", "Keyer: code 22202"}));
}

}  // namespace
}  // namespace vexta::test
