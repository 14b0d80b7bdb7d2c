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

#include <cstdio>

namespace vexta {

namespace {

// VEXTA_EXIT_AFTER_FIRST_PAINT: the start-up benchmark's probe. At the control panel's first paint it
// writes "first paint" to standard output and closes the panel, so the program shuts down as usual.
class TFirstPaintProbe : public QObject {
public:
    explicit TFirstPaintProbe(QWidget* panel) : QObject(panel), panel_(panel) { panel->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == panel_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            std::fputs("first paint\n", stdout);
            std::fflush(stdout);
            QMetaObject::invokeMethod(panel_, [panel = panel_] { panel->close(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* panel_;
    bool seen_ = false;
};

// At the control panel's first paint, the work start-up left for later (core/AfterFirstPaint.h) goes to
// the event loop.
class TFirstPaintRelease : public QObject {
public:
    explicit TFirstPaintRelease(QWidget* panel) : QObject(panel) { panel->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            ReleaseAfterFirstPaint();
        }
        return false;
    }
};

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
    windows_.CreateRange(TWindowId::AppOptions, TWindowId::GridMap);

    if (!windows_.HasCreator(TWindowId::FirstTime))
        windows_.SetCreator(TWindowId::FirstTime, [] { return std::make_unique<TFirstTime>(); });
    windows_.Create(TWindowId::FirstTime);

    if (auto* about = dynamic_cast<TAboutBox*>(windows_.Get(TWindowId::AboutBox)))
        about->ShowSplash();
    if (auto* logbook = windows_.As<ILogbookFacade>(TWindowId::Logbook2))
        logbook->RestoreVisibility();

    AppRunning = true;
    for (int code : kStartCommands)
        SendMsg(code);
    new TFirstPaintRelease(launch_.get());
    launch_->show();
    // The Autocreate question of a first start keeps the keyboard over the panel shown after it.
    if (QWidget* offer = windows_.Form(TWindowId::FirstTime); offer && offer->isVisible())
        RunAfterFirstPaint(offer, [offer] {
            offer->raise();
            offer->activateWindow();
        });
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
            new TFirstPaintProbe(program.Panel());
        exitCode = app.exec();
    }
    return exitCode;
}

}  // namespace vexta
