#include "core/LaunchProgram.h"

#include "core/AboutBox.h"
#include "core/AfterFirstPaint.h"
#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/LaunchFirstTime.h"
#include "core/WindowRegistryFacades.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProcessStatus.h"
#include "platform/ProgramDir.h"
#include "platform/ProgramStyle.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace vexta {

namespace {

// The peak resident memory is read at the moment itself: read later by the benchmark it would count what
// the start did meanwhile.
void WriteProbeLine(const char* moment)
{
    const qint64 peak = std::max<qint64>(0, ProcessStatusKiB("VmHWM:"));
    std::printf("%s peak_kB=%lld\n", moment, static_cast<long long>(peak));
    std::fflush(stdout);
}

// The start commands: radio 1, trackers to their first record, keyer speed, options changed (date
// format), panel colour from the skin, the logbook's tracker assignment.
constexpr int kStartCommands[] = {cmd::SelectRadio1,      cmd::TrackersToFirstRecord, cmd::KeyerSpeedChanged,
                                  cmd::DateFormatChanged, cmd::PanelColorsChanged,    cmd::LoadTrackerAssignment};

// How long start-up waits for the window system to let the panel paint before it makes the other windows
// all the same (it paints then after them).
constexpr int kPanelPaintWaitMs = 100;

}  // namespace

// The first paints of start-up: the control panel's, the program's first answer on the screen, which
// comes before the other windows are made, and then that of every window shown at start. The work
// start-up holds waits for the second: the panel's paint alone would let a window shown beside it (the
// logbook with its log) paint after that work. A window the window system never lets paint (one covered
// whole by others) holds nothing up for longer than a second after the panel's paint and the showing
// of the others.
class TLaunchProgram::TFirstPaints : public QObject {
public:
    TFirstPaints(QWidget* panel, std::function<void()> panelPainted, std::function<void()> allPainted)
        : QObject(panel), panel_(panel), panelPaintedWork_(std::move(panelPainted)), allPainted_(std::move(allPainted))
    {
        qApp->installEventFilter(this);
    }

    bool PanelPainted() const { return panelPainted_; }

    // Start-up has shown its windows: those still to paint are waited for.
    void Expect()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !window->isMinimized() && !painted_.contains(window))
                waiting_.push_back(window);
        expecting_ = true;
        if (waiting_.isEmpty())
            Done();
        else if (panelPainted_)
            StartTimeout();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (done_ || (type != QEvent::Paint && type != QEvent::Hide && type != QEvent::Destroy))
            return false;
        if (watched == panel_ && type == QEvent::Paint && !panelPainted_) {
            panelPainted_ = true;
            if (panelPaintedWork_)
                panelPaintedWork_();
            if (expecting_)
                StartTimeout();
        }
        if (!expecting_) {
            if (type == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                painted_.push_back(static_cast<QWidget*>(watched));
            return false;
        }
        const qsizetype before = waiting_.size();
        waiting_.removeIf([watched](const QPointer<QWidget>& w) { return !w || w == watched; });
        if (waiting_.isEmpty() && before > 0)
            Done();
        return false;
    }

private:
    void StartTimeout()
    {
        QTimer::singleShot(1000, this, [this] { Done(); });
    }
    void Done()
    {
        if (done_)
            return;
        done_ = true;
        qApp->removeEventFilter(this);
        allPainted_();
    }

    QWidget* panel_;
    std::function<void()> panelPaintedWork_;
    std::function<void()> allPainted_;
    QList<QPointer<QWidget>> painted_;  // the windows that painted before start-up had shown them all
    QList<QPointer<QWidget>> waiting_;
    bool panelPainted_ = false;
    bool expecting_ = false;
    bool done_ = false;
};

TLaunchProgram::TLaunchProgram(TWindowRegistry& windows, IPeerTransport* peer) : windows_(windows), peer_(peer) {}

TLaunchProgram::~TLaunchProgram()
{
    if (MainWindow() == launch_.get())
        SetMainWindow(nullptr);
    DropAfterFirstPaint();
    windows_.DestroyAll();
    launch_.reset();
    AppRunning = false;
}

void TLaunchProgram::Start()
{
    CommandAction();
    AppRunning = false;
    HoldUntilFirstPaint();

    launch_ = std::make_unique<TLaunch>(windows_, peer_);
    windows_.Adopt(TWindowId::Launch, launch_.get());
    SetMainWindow(launch_.get());
    paints_ = new TFirstPaints(launch_.get(), probePanelPainted_, [this] {
        if (probeAllPainted_)
            probeAllPainted_();
        // Then the work start-up held goes to the event loop (core/AfterFirstPaint.h).
        ReleaseAfterFirstPaint();
    });

    if (!windows_.HasCreator(TWindowId::AboutBox))
        windows_.SetCreator(TWindowId::AboutBox, [] { return std::make_unique<TAboutBox>(); });
    // The program options first, as always: the panel's stay-on-top and skin are theirs when it shows.
    windows_.CreateForStart(TWindowId::AppOptions, TWindowId::AppOptions);
    ShowPanelFirst();
    windows_.CreateForStart(TWindowId::Logbook2, TWindowId::GridMap);

    if (!windows_.HasCreator(TWindowId::FirstTime))
        windows_.SetCreator(TWindowId::FirstTime, [] { return std::make_unique<TFirstTime>(); });
    windows_.Create(TWindowId::FirstTime);

    if (auto* about = dynamic_cast<TAboutBox*>(windows_.Get(TWindowId::AboutBox)))
        about->ShowSplash();
    // A logbook hidden at start waits with the other windows; made later, it stays hidden.
    if (!windows_.IsWaiting(TWindowId::Logbook2))
        if (auto* logbook = windows_.As<ILogbookFacade>(TWindowId::Logbook2))
            logbook->RestoreVisibility();

    AppRunning = true;
    for (int code : kStartCommands)
        SendMsg(code);
    // The panel ends where it was when it was shown last of them: over the windows shown after it, and
    // with the keyboard.
    launch_->show();
    launch_->raise();
    launch_->activateWindow();
    paints_->Expect();
    RunAfterFirstPaint(launch_.get(), [this] { MakeWaitingWindows(); });
    // The Autocreate question of a first start keeps the keyboard over the panel shown after it.
    if (QWidget* offer = windows_.Form(TWindowId::FirstTime); offer && offer->isVisible())
        RunAfterFirstPaint(offer, [offer] {
            offer->raise();
            offer->activateWindow();
        });
}

void TLaunchProgram::ShowPanelFirst()
{
    // The panel paints before the other windows are made: the program's first answer on the screen does
    // not wait for them. Meanwhile only the window system's events are handled (the panel's showing
    // and painting): input, sockets and timers wait for the event loop, as they did, and nothing but
    // the panel and the options has been made that could have queued work of its own.
    launch_->show();
    if (launch_->isMinimized())
        return;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    while (!paints_->PanelPainted() && waited.elapsed() < kPanelPaintWaitMs)
        if (!loop.processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                QEventLoop::X11ExcludeTimers))
            std::this_thread::sleep_for(std::chrono::microseconds(200));  // the window system's answer
}

void TLaunchProgram::SetFirstPaintProbe(std::function<void()> panelPainted, std::function<void()> allPainted)
{
    probePanelPainted_ = std::move(panelPainted);
    probeAllPainted_ = std::move(allPainted);
}

void TLaunchProgram::MakeWaitingWindows()
{
    try {
        if (!windows_.MakeNextWaiting())
            return;
    } catch (const std::exception& e) {
        ShowError("Vexta could not make one of its windows: " + QString::fromUtf8(e.what()));
    }
    QMetaObject::invokeMethod(launch_.get(), [this] { MakeWaitingWindows(); }, Qt::QueuedConnection);
}

void TLaunchProgram::InstanceMessage()
{
    if (launch_)
        launch_->Hub().AppMessage({TAppMessageKind::Instance, true, 0, 0});
}

int RunProgram(QApplication& app, const TWindowWiring& wiring)
{
    CommandAction();
    InstallProgramStyle();
    MakeProgramDir();  // first, so that the folder is known by its real path
    TSingleInstance instance("Vexta", ProgramDir());
    if (!instance.Acquire()) {
        if (instance.SignalRunningCopy()) {
            std::fprintf(stderr, "Vexta is already running for %s: its control panel was brought to the front.\n",
                         qPrintable(instance.Folder()));
            return 0;
        }
        std::fprintf(stderr, "Vexta is already running for %s, but it did not answer.\n", qPrintable(instance.Folder()));
        return 1;
    }
    // A folder or a FIFO in the settings file's place: said once here, never opened nor written over.
    const QString settingsProblem = TIniFile::NotAFileProblem(SettingsFileName());
    if (!settingsProblem.isEmpty())
        ShowError(settingsProblem + ".\nVexta starts with its default settings and cannot save them until that "
                                    "path is a file (or is gone).");
    // Any window's settings write that fails (a full disk) is told; the file stays as it was.
    TIniFile::SetWriteFailureHandler([settingsProblem](const QString& error) {
        if (!settingsProblem.isEmpty() && error == settingsProblem)
            return;
        ShowError("Vexta cannot save its settings; the settings file was left as it was.\n" + error);
    });
    // The control panel alone ends the program, whatever other windows are open.
    app.setQuitOnLastWindowClosed(false);
    int exitCode = 0;
    {
        TLaunchProgram program(Windows());
        if (wiring)
            wiring(Windows());
        QObject::connect(&instance, &TSingleInstance::ShowRequested, &app, [&program] { program.InstanceMessage(); });
        // VEXTA_EXIT_AFTER_FIRST_PAINT: the start-up benchmark's probe. As the panel's first paint begins
        // (the program's first answer on the screen; the moment a bare window's is taken at) it writes
        // "first paint"; once every window shown at start has painted, after the last one's paint has
        // ended (the logbook's grid and entry panel drawn) and before the work start-up held,
        // "windows painted", each with the peak memory by then; and it closes the panel, so the
        // program shuts down as usual.
        if (qEnvironmentVariableIsSet("VEXTA_EXIT_AFTER_FIRST_PAINT"))
            program.SetFirstPaintProbe([] { WriteProbeLine("first paint"); }, [&program] {
                QMetaObject::invokeMethod(
                    program.Panel(),
                    [&program] {
                        WriteProbeLine("windows painted");
                        program.Panel()->close();
                    },
                    Qt::QueuedConnection);
            });
        try {
            program.Start();
        } catch (const std::exception& e) {
            ShowError("Vexta could not start: " + QString::fromUtf8(e.what()));
            return 1;
        }
        program.Panel()->SetOnClosed([&app] { app.quit(); });
        exitCode = app.exec();
    }
    return exitCode;
}

}  // namespace vexta
