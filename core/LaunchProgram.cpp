#include "core/LaunchProgram.h"

#include "core/AboutBox.h"
#include "core/AfterFirstPaint.h"
#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/LaunchFirstTime.h"
#include "core/WindowRegistryFacades.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/ProgramStyle.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace vexta {

namespace {

// The moment every window shown at start has painted once: the panel's first paint alone would let a
// window shown beside it (the logbook with its log) paint after the work start-up holds, or after the
// moment the start-up benchmark takes for the user's. A window the window system never lets paint (one
// covered whole by others) holds nothing up for longer than a second after the panel's paint.
class TFirstPaints : public QObject {
public:
    TFirstPaints(QWidget* panel, std::function<void()> painted, std::function<void()> panelPainted = {})
        : QObject(panel), panel_(panel), painted_(std::move(painted)), panelPaintedWork_(std::move(panelPainted))
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !window->isMinimized())
                waiting_.push_back(window);
        qApp->installEventFilter(this);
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
            QTimer::singleShot(1000, this, [this] { Done(); });
        }
        const qsizetype before = waiting_.size();
        waiting_.removeIf([watched](const QPointer<QWidget>& w) { return !w || w == watched; });
        if (waiting_.isEmpty() && before > 0)
            Done();
        return false;
    }

private:
    void Done()
    {
        if (done_)
            return;
        done_ = true;
        qApp->removeEventFilter(this);
        painted_();
    }

    QWidget* panel_;
    std::function<void()> painted_;
    std::function<void()> panelPaintedWork_;
    QList<QPointer<QWidget>> waiting_;
    bool panelPainted_ = false;
    bool done_ = false;
};

// The process's peak resident memory so far, kB (VmHWM), read at the moment itself: read later by the
// benchmark it would count what the start did meanwhile.
long PeakResidentKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

void WriteProbeLine(const char* moment)
{
    std::printf("%s peak_kB=%ld\n", moment, PeakResidentKB());
    std::fflush(stdout);
}

// VEXTA_EXIT_AFTER_FIRST_PAINT: the start-up benchmark's probe. As the panel's first paint begins (the
// program's first answer on the screen; the moment a bare window's is taken at) it writes "first
// paint"; once every window shown at start has painted, after the last one's paint has ended (the
// logbook's grid and entry panel drawn), "windows painted", each with the peak memory by then; and
// it closes the panel, so the program shuts down as usual.
void ProbeFirstPaint(QWidget* panel)
{
    new TFirstPaints(
        panel,
        [panel] {
            QMetaObject::invokeMethod(
                panel,
                [panel] {
                    WriteProbeLine("windows painted");
                    panel->close();
                },
                Qt::QueuedConnection);
        },
        [] { WriteProbeLine("first paint"); });
}

// The start commands: radio 1, trackers to their first record, keyer speed, options changed (date
// format), panel colour from the skin, the logbook's tracker assignment.
constexpr int kStartCommands[] = {22202, 20614, 22003, 21229, 20032, 21230};

}  // namespace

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

    if (!windows_.HasCreator(TWindowId::AboutBox))
        windows_.SetCreator(TWindowId::AboutBox, [] { return std::make_unique<TAboutBox>(); });
    windows_.CreateForStart(TWindowId::AppOptions, TWindowId::GridMap);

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
    launch_->show();
    // Then the work start-up held goes to the event loop (core/AfterFirstPaint.h).
    new TFirstPaints(launch_.get(), [] { ReleaseAfterFirstPaint(); });
    RunAfterFirstPaint(launch_.get(), [this] { MakeWaitingWindows(); });
    // The Autocreate question of a first start keeps the keyboard over the panel shown after it.
    if (QWidget* offer = windows_.Form(TWindowId::FirstTime); offer && offer->isVisible())
        RunAfterFirstPaint(offer, [offer] {
            offer->raise();
            offer->activateWindow();
        });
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
        try {
            program.Start();
        } catch (const std::exception& e) {
            ShowError("Vexta could not start: " + QString::fromUtf8(e.what()));
            return 1;
        }
        program.Panel()->SetOnClosed([&app] { app.quit(); });
        if (qEnvironmentVariableIsSet("VEXTA_EXIT_AFTER_FIRST_PAINT"))
            ProbeFirstPaint(program.Panel());
        exitCode = app.exec();
    }
    return exitCode;
}

}  // namespace vexta
