// What the control panel calls in other windows, beyond the bus. A window implements the facade of its
// kind next to IBusWindow; the control panel finds it with TWindowRegistry::As<>() and drops the call when
// the slot is empty or holds a stand-in. The query methods say what an absent window would answer.
#pragma once

#include <QString>
#include <QStringList>

class QColor;
class QWidget;

namespace vexta {

struct TCallBandMode;

// Logbook2.
class ILogbookFacade {
public:
    virtual ~ILogbookFacade() = default;
    virtual void SaveSettings() = 0;
    virtual void RestoreVisibility() = 0;  // shows itself when it was visible at the last exit
    virtual void ReceiveCallBandMode(int origin, const TCallBandMode& call, int radio) = 0;
    virtual QString GetEntryCall() = 0;
    virtual bool QueryCloseLog() = 0;  // may the current log be closed (Auto Create)
    virtual bool NewLogFile(const QString& name) = 0;
    // Writes the current log's tracker assignment (".trk") from the tracker tables open now.
    virtual void SaveTrackerAssignment() = 0;
    virtual void EnableAtlasMenu(bool enable) = 0;
    // The beam heading to the station the Station Info window shows (empty when none).
    virtual void SetHeadingText(const QString& heading) = 0;
};

// Contest: the contest facade, which holds the open contest module window.
class IContestFacade {
public:
    virtual ~IContestFacade() = default;
    // The liveness probe: whether a contest module window exists to be asked.
    virtual bool IsWindowAlive() = 0;
    virtual bool IsContestActive() = 0;
    virtual QWidget* ModuleWindow() = 0;  // nullptr when none
    virtual void ReceiveCallBandMode(int origin, const TCallBandMode& call, int radio) = 0;
    virtual void ShowContest() = 0;
    virtual void RestoreContest() = 0;
    virtual void StartContest() = 0;
    virtual void FreeContest() = 0;
    virtual void PrepareForExit() = 0;
    virtual void CloseContest() = 0;
};

// Trackers.
class ITrackersFacade {
public:
    virtual ~ITrackersFacade() = default;
    virtual bool NewTrackerFile(int index, const QString& name) = 0;
    // The list file a tracker is made from when it is missing or empty (a user's own IOTA.lst), else
    // empty.
    virtual QString MissingEntityList(int index) = 0;
};

// RadioControl.
class IRadioControlFacade {
public:
    virtual ~IRadioControlFacade() = default;
    virtual void Shutdown() = 0;
    virtual void ConfigureWattmeters() = 0;
};

// Keyer.
class IKeyerFacade {
public:
    virtual ~IKeyerFacade() = default;
    virtual int CwSpeed() = 0;
    // The element timer's thread and its 1 ms resolution end before the keyer shuts down.
    virtual void KillElementTimer() = 0;
    virtual void Shutdown() = 0;
};

// GenBandMap.
class IGenBandMapFacade {
public:
    virtual ~IGenBandMapFacade() = default;
    virtual void StopTimer() = 0;
};

// Rotator.
class IRotatorFacade {
public:
    virtual ~IRotatorFacade() = default;
    virtual void CloseRotors() = 0;
    virtual void ReportHeading(int rotor, qint64 heading) = 0;
};

// Cluster.
class IClusterFacade {
public:
    virtual ~IClusterFacade() = default;
    virtual void ClosePorts() = 0;
};

// MRTTY and PSK.
class IDigitalTerminalFacade {
public:
    virtual ~IDigitalTerminalFacade() = default;
    virtual void SetCall(const QString& call) = 0;
    // Restores when minimised, shows and focuses the transmit memo; throws when the terminal cannot run.
    virtual void ShowTerminal() = 0;
    virtual void Shutdown() = 0;
};

// PktHistory: the viewer of a window's incoming lines (the cluster's, the digital terminals').
class IPktHistoryFacade {
public:
    virtual ~IPktHistoryFacade() = default;
    // A copy of lines, captioned title + " History", not modal.
    virtual void ShowHistory(const QStringList& lines, const QColor& background, const QColor& text,
                             const QString& title) = 0;
};

// Qrz.
class IQrzFacade {
public:
    virtual ~IQrzFacade() = default;
    virtual void SaveCache() = 0;
    // Command 20047: shows the window and re-reads (after an OK, first re-writes) user name and password.
    virtual void ShowOnline() = 0;
};

// AtlasInterface.
class IAtlasFacade {
public:
    virtual ~IAtlasFacade() = default;
    virtual bool Connect() = 0;
    virtual bool IsMapVisible() = 0;
    virtual void SaveMapSettings() = 0;
};

// VoiceKeyer.
class IVoiceKeyerFacade {
public:
    virtual ~IVoiceKeyerFacade() = default;
    virtual void RecordMessage(const QString& fileName) = 0;
    virtual void PlayMessage(const QString& fileName) = 0;
};

// Settings: the settings store's dialogs.
class ISettingsFacade {
public:
    virtual ~ISettingsFacade() = default;
    virtual void ShowStationLocation() = 0;
    virtual void ShowEmailSettings() = 0;
    virtual void ShowAdifSetup() = 0;
    virtual void ShowRadioOptions() = 0;
    virtual void ShowCwMessages() = 0;
};

// AppOptions.
class IAppOptionsFacade {
public:
    virtual ~IAppOptionsFacade() = default;
    virtual QString GetSkinFile() = 0;
};

// AddressLookup.
class IAddressLookupFacade {
public:
    virtual ~IAddressLookupFacade() = default;
    virtual void ShowAddressOfCall(const QString& call) = 0;
    virtual void OpenQrzWebPage(const QString& call) = 0;
};

// Editor.
class IEditorFacade {
public:
    virtual ~IEditorFacade() = default;
    virtual void ShowFile(const QString& caption, const QString& fileName, bool modal) = 0;
};

// SendDxSpot.
class ISendDxSpotFacade {
public:
    virtual ~ISendDxSpotFacade() = default;
    virtual void Execute() = 0;
};

}  // namespace vexta
