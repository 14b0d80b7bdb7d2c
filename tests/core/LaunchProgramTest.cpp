/*
 * Tests the program's start through TLaunchProgram, using a window registry whose creators are
 * replaced by recording windows that append lines to a shared log. Each test then reads the order
 * of creations and bus codes from that log. ExpectEveryWindow installs those creators for ids 2 to
 * 55, except the about box. The tests call Start and then inspect the log, the registry, the
 * transport's frames and the active window. Later tests cover windows deferred until the panel's
 * first paint, the first-run offer, a second instance signalling the first, a settings path that
 * is not a file, and the built program run as separate processes.
 */
#include "tests/core/ShellFixture.h"

#include "core/AboutBox.h"
#include "core/AfterFirstPaint.h"
#include "core/CommandCodes.h"
#include "core/LaunchFirstTime.h"
#include "core/LaunchProgram.h"
#include "platform/IniFile.h"
#include "platform/LocalTransport.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/SingleInstance.h"
#include "tests/support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <sys/stat.h>

namespace vexta::test {
namespace {

// A window that sends a code while it is being created, as the user configuration does with 22012.
class TSendingWindow : public TRecordingWindow {
public:
    // The code is sent from inside the constructor, so it goes out while the creator is still
    // running. The log therefore shows which windows already existed at that moment.
    TSendingWindow(QString name, QStringList& log, int code) : TRecordingWindow(std::move(name), log)
    {
        SendMsg(code);
    }
};

class LaunchProgramTest : public ShellFixture {
protected:
    // Every window from AppOptions to GridMap records its creation; UserConfig sends 22012 meanwhile.
    void ExpectEveryWindow()
    {
        // The integers 2 to 55 are cast to TWindowId. The expected list in the first test walks
        // the same range, so the two stay in step.
        for (int i = 2; i <= 55; ++i) {
            const auto id = TWindowId(i);
            if (id == TWindowId::AboutBox)
                continue;  // the real one
            // The creator logs "created" before it builds the window, so for UserConfig the
            // creation line always comes before any code its constructor sends.
            registry.SetCreator(id, [this, id]() -> std::unique_ptr<IBusWindow> {
                log << "created " + WindowName(id);
                std::unique_ptr<TRecordingWindow> window =
                    id == TWindowId::UserConfig
                        ? std::make_unique<TSendingWindow>(WindowName(id), log, cmd::UserConfigChanged)
                        : std::make_unique<TRecordingWindow>(WindowName(id), log);
                // windows keeps only a raw pointer, while ownership goes to the caller through the
                // returned unique_ptr. The pointer is valid only while that owner keeps the
                // window.
                windows[id] = window.get();
                return window;
            });
        }
    }

    // Records the frames sent through it; the start test reads wParam of the first one.
    TRecordingTransport transport;
};

TEST_F(LaunchProgramTest, StartCreatesTheWindowsInOrderThenIssuesTheStartCommands)
{
    ExpectEveryWindow();
    TLaunchProgram program(registry, &transport);
    program.Start();

    // mid(8) strips the "created " prefix, so the list holds bare window names in creation order.
    QStringList created;
    for (const QString& line : log) {
        if (line.startsWith("created "))
            created << line.mid(8);
    }
    QStringList expected;
    for (int i = 2; i <= 55; ++i) {
        if (TWindowId(i) != TWindowId::AboutBox)
            expected << WindowName(TWindowId(i));
    }
    EXPECT_EQ(created, expected);
    ASSERT_NE(registry.Get(TWindowId::FirstTime), nullptr);
    EXPECT_NE(dynamic_cast<TFirstTime*>(registry.Get(TWindowId::FirstTime)), nullptr);
    EXPECT_EQ(registry.Get(TWindowId::Launch), program.Panel());

    // While UserConfig was created only the windows made before it saw its 22012.
    const int sent = int(log.indexOf("created UserConfig"));
    // The three lines right after UserConfig's creation must be the two earlier windows receiving
    // 22012, then the next creation. So no window made afterwards logged that code before Settings
    // began.
    EXPECT_EQ(log.mid(sent + 1, 3), QStringList({"Logbook2: code 22012", "Cluster: code 22012", "created Settings"}));

    QStringList afterStart;
    // Logbook2's RestoreVisibility marks where the start commands begin. Only Logbook2's later
    // lines are kept, with the 10-character "Logbook2: " prefix cut, leaving "code N".
    const int restored = int(log.indexOf("Logbook2: RestoreVisibility"));
    ASSERT_GT(restored, sent);
    for (const QString& line : log.mid(restored + 1)) {
        if (line.startsWith("Logbook2: "))
            afterStart << line.mid(10);
    }
    EXPECT_EQ(afterStart, QStringList({"code 22202", "code 20614", "code 22003", "code 21229", "code 20032",
                                       "code 21230"}));
    EXPECT_TRUE(AppRunning);
    EXPECT_TRUE(program.Panel()->isVisible());
    EXPECT_EQ(transport.frames.at(0).wParam, 2);  // the start message went out while the panel was made
}

TEST_F(LaunchProgramTest, ThePanelPaintsBeforeTheWindowsAfterTheOptionsAreMadeAndKeepsTheKeyboard)
{
    // The panel's paints, as the window system lets it paint.
    struct TPaints : QObject {
        // Counts paint events delivered to the object named "Launch". Returning false lets every
        // event still reach its target.
        int panel = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->objectName() == "Launch")
                ++panel;
            return false;
        }
    } paints;
    // A filter on qApp sees events for every object in the application. It must be removed before
    // paints goes out of scope at the end of the test.
    qApp->installEventFilter(&paints);
    ExpectEveryWindow();
    QStringList seen;
    auto recordPanel = [&](TWindowId id) {
        // These creators replace ExpectEveryWindow's for three ids. Each records, at the moment it
        // runs, whether the panel exists, is visible and has painted.
        registry.SetCreator(id, [&, id]() -> std::unique_ptr<IBusWindow> {
            QWidget* panel = registry.Form(TWindowId::Launch);
            seen << WindowName(id) + (panel && panel->isVisible() ? " shown" : " hidden") + (paints.panel ? " painted" : "");
            auto window = std::make_unique<TRecordingWindow>(WindowName(id), log);
            windows[id] = window.get();
            return window;
        });
    };
    for (TWindowId id : {TWindowId::AppOptions, TWindowId::Logbook2, TWindowId::Keyer})
        recordPanel(id);
    // With NotFirstTime true the first-run offer stays hidden, as the offer test shows, so it
    // cannot take the keyboard from the panel here.
    TIniFile(SettingsFileName()).WriteBool("Launch", "NotFirstTime", true);
    TLaunchProgram program(registry, &transport);
    program.Start();
    qApp->removeEventFilter(&paints);

    // The options first, as always (the panel's stay-on-top and skin are theirs), then the panel painted,
    // then the rest in their order.
    EXPECT_EQ(seen, QStringList({"AppOptions hidden", "Logbook2 shown painted", "Keyer shown painted"}));
    // A window shown after it at start (the splash) does not keep the keyboard from it.
    auto* about = dynamic_cast<TAboutBox*>(registry.Get(TWindowId::AboutBox));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    // WaitFor keeps polling until the panel is active. On failure, the name of whatever window is
    // active, or "none", is streamed into the message.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == program.Panel(); }))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
}

// The codes a recording window received after its creation, in their order.
QStringList CodesOf(const QStringList& log, const QString& name)
{
    QStringList codes;
    // indexOf returns -1 when no creation line exists, so mid(0) then scans the whole log;
    // otherwise the scan starts just after the creation line.
    for (const QString& line : log.mid(int(log.indexOf("created " + name)) + 1)) {
        // The name plus ": " is cut off. For "Keyer: code 23012" that drops 5 + 2 characters and
        // leaves "code 23012".
        if (line.startsWith(name + ": code "))
            codes << line.mid(name.size() + 2);
    }
    return codes;
}

TEST_F(LaunchProgramTest, WindowsHiddenAtStartAreMadeAfterTheFirstPaintWithTheCodesTheyMissed)
{
    ExpectEveryWindow();
    // Trackers is deferred with no predicate. Netlist's predicate returns false, so it stays
    // waiting; Dxpedition's returns true, so it is made during Start, as the checks below show.
    registry.SetMadeLater(TWindowId::Trackers);
    registry.SetMadeLater(TWindowId::Netlist, [] { return false; });
    registry.SetMadeLater(TWindowId::Dxpedition, [] { return true; });  // left open at the last exit
    TLaunchProgram program(registry, &transport);
    program.Start();

    EXPECT_FALSE(log.contains("created Trackers"));
    EXPECT_FALSE(log.contains("created Netlist"));
    EXPECT_TRUE(log.contains("created Dxpedition"));
    EXPECT_TRUE(registry.IsWaiting(TWindowId::Trackers));
    EXPECT_TRUE(registry.IsWaiting(TWindowId::Netlist));
    EXPECT_FALSE(registry.IsWaiting(TWindowId::Dxpedition));

    // qWaitFor runs the event loop, which lets the panel paint and end the hold.
    ASSERT_TRUE(QTest::qWaitFor([] { return !HoldingUntilFirstPaint(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !registry.IsWaiting(TWindowId::Trackers) && !registry.IsWaiting(TWindowId::Netlist);
    }));
    // Made in their order, each with the codes it would have had at start: those sent while the windows
    // after it were made (the keyer, made after them, had only the later ones), then the start's.
    EXPECT_LT(log.indexOf("created Trackers"), log.indexOf("created Netlist"));
    const QStringList keyer = CodesOf(log, "Keyer");
    ASSERT_GE(keyer.size(), 6);
    // Only the tail of each window's codes is compared with the keyer's whole list. A deferred
    // window may have extra earlier codes, but it must end with exactly what the keyer got.
    for (const QString name : {"Trackers", "Netlist"}) {
        const QStringList codes = CodesOf(log, name);
        ASSERT_GE(codes.size(), keyer.size()) << name.toStdString();
        EXPECT_EQ(codes.mid(codes.size() - keyer.size()), keyer) << name.toStdString();
    }
}

TEST_F(LaunchProgramTest, AWindowAskedForBeforeTheFirstPaintIsMadeThen)
{
    ExpectEveryWindow();
    registry.SetMadeLater(TWindowId::Netlist);
    TLaunchProgram program(registry, &transport);
    program.Start();
    ASSERT_TRUE(registry.IsWaiting(TWindowId::Netlist));
    ASSERT_TRUE(HoldingUntilFirstPaint());

    // Asking for a waiting window while the hold is on builds it at once. It returns the recorded
    // instance and replays the codes it missed.
    IBusWindow* netlist = registry.Get(TWindowId::Netlist);
    ASSERT_EQ(netlist, windows[TWindowId::Netlist]);
    EXPECT_FALSE(registry.IsWaiting(TWindowId::Netlist));
    const QStringList codes = CodesOf(log, "Netlist"), keyer = CodesOf(log, "Keyer");
    ASSERT_GE(keyer.size(), 6);
    ASSERT_GE(codes.size(), keyer.size());
    EXPECT_EQ(codes.mid(codes.size() - keyer.size()), keyer);
    ASSERT_TRUE(QTest::qWaitFor([] { return !HoldingUntilFirstPaint(); }));
    // The extra 20 ms gives any creation queued for after the paint a chance to run, so a count of
    // 1 shows the window was not made twice.
    QTest::qWait(20);
    EXPECT_EQ(log.count("created Netlist"), 1);
}

TEST_F(LaunchProgramTest, FirstStartInAnEmptyFolderMakesTheTreeAndOffersAutoCreate)
{
    TLaunchProgram program(registry, &transport);
    program.Start();

    // Start in an empty program folder creates every one of these, including the nested contest
    // folders.
    for (const char* dir : {"Logs", "Adif", "Lotw", "Capture", "Trackers", "Backups", "Net", "Contesting",
                            "Contesting/ContestLogs", "Contesting/ContestLogs/ContestBackups", "Wave",
                            "Contesting/ContestLogs/Cabrillo", "Contesting/Multipliers", "Contesting/Definitions"})
        EXPECT_TRUE(QDir(ProgramDir() + "/" + dir).exists()) << dir;
    // canonicalPath resolves links, so the comparison holds even when the program folder is
    // reached through a symlink.
    EXPECT_EQ(QDir::currentPath(), QDir(ProgramDir()).canonicalPath());

    auto* offer = dynamic_cast<TFirstTime*>(registry.Get(TWindowId::FirstTime));
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isVisible());
    EXPECT_EQ(offer->windowTitle(), "Autocreate");
    // The window manager activates the panel, shown last; once it has painted, the question has the
    // keyboard, Yes the focus.
    program.Panel()->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([] { return !HoldingUntilFirstPaint(); }));
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(offer));
    EXPECT_EQ(QApplication::focusWidget(), offer->findChild<QPushButton*>("YesButton"));

    auto* about = dynamic_cast<TAboutBox*>(registry.Get(TWindowId::AboutBox));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    // The splash is set for 3000 ms. Restarting the timer at 1 ms makes it fire at once; after
    // that the box must hide and the timer must not be left running.
    EXPECT_EQ(about->SplashTimer().interval(), 3000);
    about->SplashTimer().start(1);
    ASSERT_TRUE(WaitFor([&] { return !about->isVisible(); }));
    EXPECT_FALSE(about->SplashTimer().isActive());
}

TEST_F(LaunchProgramTest, FirstRunOfferWritesItsChoiceAndYesRunsAutoCreate)
{
    // While NotFirstTime is true, a new TFirstTime stays hidden. The inner scope destroys it
    // before the flag is cleared for the visible one.
    TIniFile(SettingsFileName()).WriteBool("Launch", "NotFirstTime", true);
    {
        TFirstTime hidden;
        EXPECT_FALSE(hidden.isVisible());
    }
    TIniFile(SettingsFileName()).WriteBool("Launch", "NotFirstTime", false);

    struct TMain : ICommandTarget {
        std::vector<int> codes;
        // The comma expression records the action's Tag and then returns false.
        bool ExecuteAction(TCommandAction& action) override { return codes.push_back(action.Tag), false; }
    } main;
    // The Yes button's command reaches this main window, so main.codes shows exactly what the
    // offer sent.
    SetMainWindow(&main);
    TFirstTime offer;
    ASSERT_TRUE(offer.isVisible());
    auto* check = offer.findChild<QCheckBox*>("ShowAgain");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), "Don't show this again");

    // The click lands 6 pixels from the left edge, on the indicator, and the choice is written to
    // the settings file at once.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    EXPECT_TRUE(TIniFile(SettingsFileName()).ReadBool("Launch", "NotFirstTime", false));
    QTest::mouseClick(offer.findChild<QPushButton*>("YesButton"), Qt::LeftButton);
    EXPECT_FALSE(offer.isVisible());
    EXPECT_EQ(main.codes, std::vector<int>{cmd::AutoCreate});

    offer.show();
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));  // unchecked again: written at once
    EXPECT_FALSE(TIniFile(SettingsFileName()).ReadBool("Launch", "NotFirstTime", true));
    check->setChecked(true);                   // not by the user: only No writes it now
    QTest::mouseClick(offer.findChild<QPushButton*>("NoButton"), Qt::LeftButton);
    EXPECT_TRUE(TIniFile(SettingsFileName()).ReadBool("Launch", "NotFirstTime", false));
    EXPECT_FALSE(offer.isVisible());
    // The count is still one, so No sent no command.
    EXPECT_EQ(main.codes.size(), 1u);
}

TEST_F(LaunchProgramTest, ASecondCopyEndsAndTheFirstShowsItsPanel)
{
    TSingleInstance first;
    // The first instance holds the lock, and its ShowRequested is wired to InstanceMessage, which
    // is what restores the panel.
    ASSERT_TRUE(first.Acquire());
    TLaunchProgram program(registry, &transport);
    QObject::connect(&first, &TSingleInstance::ShowRequested, [&program] { program.InstanceMessage(); });
    program.Start();
    program.Panel()->showMinimized();
    ASSERT_TRUE(program.Panel()->windowState() & Qt::WindowMinimized);

    TSingleInstance second;
    // The second Acquire fails because the first holds it. SignalRunningCopy then reaches the
    // first, and the WaitFor below runs the event loop that delivers it.
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.SignalRunningCopy());

    ASSERT_TRUE(WaitFor([&] { return !(program.Panel()->windowState() & Qt::WindowMinimized); }));
    EXPECT_TRUE(program.Panel()->isVisible());
}

TEST_F(LaunchProgramTest, AFolderOrAFifoInTheSettingsFilesPlaceIsToldOnceAndNeverWrittenOver)
{
    // The whole start and exit, as the program runs them, with every window but the panel recording.
    auto wiring = [this](TWindowRegistry& windows) {
        for (int i = 2; i <= 55; ++i) {
            const auto id = TWindowId(i);
            if (id != TWindowId::AboutBox)
                windows.SetCreator(id, [this, id] { return std::make_unique<TRecordingWindow>(WindowName(id), log); });
        }
    };
    // Set for both cases and cleared after the loop; each RunProgram below is expected to return 0
    // by itself.
    qputenv("VEXTA_EXIT_AFTER_FIRST_PAINT", "1");
    const QString path = SettingsFileName();
    const std::pair<const char*, std::function<bool()>> cases[] = {
        {"a folder", [&] { return QDir().mkdir(path); }},
        {"a pipe (FIFO)", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        // Removes any regular file left from before. A folder from the previous case is removed at
        // the end of that case.
        QFile::remove(path);
        ASSERT_TRUE(make());
        // Captures the messages the program would show, so the test can count them and read the
        // last text.
        ScriptedMessages script;
        EXPECT_EQ(RunProgram(*qobject_cast<QApplication*>(QCoreApplication::instance()), wiring), 0);
        // Exactly one message per case: the program reports the bad path once, even though it both
        // starts and exits.
        ASSERT_EQ(script.Count(), 1) << script.LastText().toStdString();
        EXPECT_TRUE(script.LastText().startsWith("The settings file " + path + " is " + what))
            << script.LastText().toStdString();
        EXPECT_TRUE(script.LastText().contains("default settings"));
        const QFileInfo after(path);
        EXPECT_FALSE(after.isFile());
        EXPECT_TRUE(after.exists());
        // The default -7 comes back only if no value could be read, so nothing was written to the
        // path.
        EXPECT_EQ(TIniFile(path).ReadInteger("Launch", "Top", -7), -7);
        if (after.isDir()) {
            // An empty folder shows the program did not write a settings file inside it either.
            EXPECT_TRUE(QDir(path).isEmpty());
            QDir().rmdir(path);
        } else {
            QFile::remove(path);
        }
    }
    qunsetenv("VEXTA_EXIT_AFTER_FIRST_PAINT");
}

}  // namespace
}  // namespace vexta::test

namespace vexta::test {
namespace {

// The program itself, started as a user starts it, each copy with its own program folder.
class ProgramCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The built program is looked up relative to the test binary's folder; the test is skipped
        // when it is not there or not executable.
        program_ = QCoreApplication::applicationDirPath() + "/../app/vexta";
        if (!QFileInfo(program_).isExecutable())
            GTEST_SKIP() << "the program is not built beside the tests";
        runtime_ = ProgramDir() + "/run";
        QDir().mkpath(runtime_);
        // The runtime folder is made owner-only, as runtime directories are expected to be.
        QFile::setPermissions(runtime_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Set in this process too, so the endpoint paths that Listening computes here use the same
        // runtime folder as the copies.
        qputenv("XDG_RUNTIME_DIR", runtime_.toUtf8());
    }
    void TearDown() override
    {
        // Kills every copy that was started and waits for it, so no process outlives the test;
        // copies that already ended are only waited on.
        for (auto& p : copies_) {
            p->kill();
            p->waitForFinished();
        }
    }

    // Each copy gets its own VEXTA_HOME, the shared runtime folder and the offscreen platform, so
    // no display is needed. The returned reference stays valid because each QProcess is on the
    // heap, even when copies_ reallocates.
    QProcess& Start(const QString& home)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VEXTA_HOME", home);
        env.insert("XDG_RUNTIME_DIR", runtime_);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p->setProcessEnvironment(env);
        p->start(program_, {});
        EXPECT_TRUE(p->waitForStarted());
        copies_.push_back(std::move(p));
        return *copies_.back();
    }

    // True once the copy for that folder listens for a second one.
    static bool Listening(const QString& home)
    {
        // A TSingleInstance is built for the same name and folder only to get its endpoint name;
        // the copy counts as listening once that endpoint exists on disk.
        return QFileInfo::exists(TLocalTransport::EndpointPath(TSingleInstance("Vexta", home).EndpointName()));
    }

    QString program_, runtime_;
    std::vector<std::unique_ptr<QProcess>> copies_;
};

TEST_F(ProgramCopies, TwoFoldersRunSideBySideAndASecondCopyOfOneSaysSo)
{
    const QString station = ProgramDir() + "/station";
    const QString position = ProgramDir() + "/position2";
    QProcess& first = Start(station);
    ASSERT_TRUE(WaitFor([&] { return Listening(station); }, 30000));

    QProcess& beside = Start(position);
    ASSERT_TRUE(WaitFor([&] { return Listening(position); }, 30000));
    // The second folder's copy runs alongside the first, showing that the lock is per folder.
    EXPECT_EQ(beside.state(), QProcess::Running);

    QProcess& second = Start(station);
    // The duplicate ends by itself with code 0. Its stderr names the folder by its canonical path,
    // so the expected text is built the same way.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second.readAllStandardError());
    EXPECT_TRUE(said.contains("already running for " + QFileInfo(station).canonicalFilePath())) << said.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    // Made private to the user; what is inside follows the umask.
    EXPECT_EQ(QFileInfo(station).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());
}

}  // namespace
}  // namespace vexta::test
