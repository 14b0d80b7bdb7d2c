// A recording stand-in for any long-lived window: it writes every code it receives and every facade call
// into a shared log, can throw from a chosen call, and can own a real widget.
#pragma once

#include "core/CallBandMode.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"

#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vexta::test {

class TRecordingWindow : public IBusWindow,
                         public ILogbookFacade,
                         public IContestFacade,
                         public ITrackersFacade,
                         public IRadioControlFacade,
                         public IKeyerFacade,
                         public IGenBandMapFacade,
                         public IRotatorFacade,
                         public IClusterFacade,
                         public IDigitalTerminalFacade,
                         public IQrzFacade,
                         public IAtlasFacade,
                         public IVoiceKeyerFacade {
public:
    TRecordingWindow(QString name, QStringList& log, bool withForm = false) : name_(std::move(name)), log_(log)
    {
        if (withForm) {
            form_ = std::make_unique<QWidget>();
            form_->setWindowTitle(name_);
        }
    }

    // Calls named here (e.g. "Shutdown") throw after they are logged.
    std::set<QString> throwOn;
    // What the queries answer.
    bool windowAlive = false, contestActive = false, closeLog = true, newLog = true, mapVisible = false;
    bool startActivates = false;
    std::set<int> trackerFails;
    std::map<int, QString> missingLists;
    int speed = 0;
    QWidget* moduleWindow = nullptr;
    QString entryCall;

    bool ExecuteAction(TCommandAction& action) override
    {
        Record("code " + QString::number(action.Tag));
        return false;
    }
    QWidget* Form() override { return form_.get(); }
    void CloseWindow() override
    {
        Record("close");
        IBusWindow::CloseWindow();
    }

    void SaveSettings() override { Record("SaveSettings"); }
    void RestoreVisibility() override { Record("RestoreVisibility"); }
    void ReceiveCallBandMode(int origin, const TCallBandMode& call, int radio) override
    {
        Record("ReceiveCallBandMode " + QString::number(origin) + " " + call.Call + " " + QString::number(radio));
    }
    QString GetEntryCall() override { return entryCall; }
    bool QueryCloseLog() override { return Record("QueryCloseLog"), closeLog; }
    bool NewLogFile(const QString& name) override { return Record("NewLogFile " + name), newLog; }
    void SaveTrackerAssignment() override { Record("SaveTrackerAssignment"); }
    void EnableAtlasMenu(bool enable) override { Record(QString("EnableAtlasMenu ") + (enable ? "1" : "0")); }
    void SetHeadingText(const QString& heading) override { Record("SetHeadingText " + heading); }

    bool IsWindowAlive() override { return windowAlive; }
    bool IsContestActive() override { return contestActive; }
    QWidget* ModuleWindow() override { return moduleWindow; }
    void ShowContest() override { Record("ShowContest"); }
    void RestoreContest() override { Record("RestoreContest"); }
    void StartContest() override
    {
        Record("StartContest");
        contestActive = startActivates;
    }
    void FreeContest() override
    {
        Record("FreeContest");
        moduleWindow = nullptr;
    }
    void PrepareForExit() override { Record("PrepareForExit"); }
    void CloseContest() override { Record("CloseContest"); }

    bool NewTrackerFile(int index, const QString& name) override
    {
        Record("NewTrackerFile " + QString::number(index) + " " + name);
        return !trackerFails.count(index);
    }
    QString MissingEntityList(int index) override { return missingLists.count(index) ? missingLists.at(index) : QString(); }
    void Shutdown() override { Record("Shutdown"); }
    void ConfigureWattmeters() override { Record("ConfigureWattmeters"); }
    int CwSpeed() override { return speed; }
    void KillElementTimer() override { Record("KillElementTimer"); }
    void StopTimer() override { Record("StopTimer"); }
    void CloseRotors() override { Record("CloseRotors"); }
    void ReportHeading(int rotor, qint64 heading) override
    {
        Record("ReportHeading " + QString::number(rotor) + " " + QString::number(heading));
    }
    void ClosePorts() override { Record("ClosePorts"); }
    void SetCall(const QString& call) override { Record("SetCall " + call); }
    void ShowTerminal() override { Record("ShowTerminal"); }
    void SaveCache() override { Record("SaveCache"); }
    void ShowOnline() override { Record("ShowOnline"); }
    bool Connect() override { return Record("Connect"), true; }
    bool IsMapVisible() override { return mapVisible; }
    void SaveMapSettings() override { Record("SaveMapSettings"); }
    void RecordMessage(const QString& file) override { Record("RecordMessage " + file); }
    void PlayMessage(const QString& file) override { Record("PlayMessage " + file); }

private:
    void Record(const QString& what)
    {
        log_ << name_ + ": " + what;
        const QString call = what.section(' ', 0, 0);
        if (throwOn.count(call))
            throw std::runtime_error((name_ + " failed in " + call).toStdString());
    }

    QString name_;
    QStringList& log_;
    std::unique_ptr<QWidget> form_;
};

// Entries of the log that start with a prefix.
inline QStringList Filtered(const QStringList& log, const QString& contains)
{
    QStringList out;
    for (const QString& line : log) {
        if (line.contains(contains))
            out << line;
    }
    return out;
}

}  // namespace vexta::test
