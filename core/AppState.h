// Program-wide state: the few variables the whole program shares, in one place.
//
// Owners: the control panel sets the folders, the work area and AppRunning at start; the contest facade
// keeps ContestActive; the DX Atlas link keeps AtlasActive; the control panel keeps DigitalMode and
// PanelColor; the program options keep HighlightColor, DoHighlighting and DualMonitors; the contest spot
// views keep their colours; the Status Colors window keeps the status colours; the keyer keeps
// SidetoneWave; the progress dialog keeps ProgressCancelled and ProgressJobs.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace vexta {

inline bool AppRunning = false;
inline bool ContestActive = false;
inline bool AtlasActive = false;
inline int DigitalMode = 0;  // 0 none, 3 RTTY terminal, 10 PSK terminal

inline QColor PanelColor;      // the button face colour unless a skin gives another
inline QColor HighlightColor{Qt::white};  // focus colour of inputs while DoHighlighting
inline bool DoHighlighting = true;
inline bool DualMonitors = false;

// Colours of the contest spot views by spot status, read from [MultMonitor] by those views. An invalid
// background stands for the window colour.
inline QColor NewMultColor{Qt::red};
inline QColor NewStationColor{Qt::blue};
inline QColor WorkedColor{0, 128, 0};
inline QColor UnknownColor{Qt::black};
inline QColor NewMultBackground, NewStationBackground, WorkedBackground, UnknownBackground, SpotListBackground;

// The five tracker status colours (needed, worked, confirmed by QSL, by LoTW, by both), loaded from
// [StatusColors] by the Status Colors window at start and after each change (command 20033 announces
// one); every view that colours by status reads them. The defaults are the window's.
inline QColor StatusColorNeeded{250, 159, 150};
inline QColor StatusColorWorked{140, 198, 255};
inline QColor StatusColorQsl{177, 255, 166};
inline QColor StatusColorLotw{255, 187, 255};
inline QColor StatusColorBoth{207, 160, 160};

// The keyer's sidetone as a wave image in memory; empty until the keyer fills it.
inline QByteArray SidetoneWave;

// The progress dialog: Cancel sets ProgressCancelled, Start clears it. ProgressJobs counts the jobs whose
// progress dialog is open; while it is non-zero the user's other commands are refused.
inline bool ProgressCancelled = false;
inline int ProgressJobs = 0;

// Program-wide time display formats (Qt patterns), set by the control panel at start; the contest window
// sets LongTimeFormat again when it is created.
inline QString ShortTimeFormat = "HHmm";
inline QString LongTimeFormat = "HH:mm:ss";

// The program's clock against the computer's, in milliseconds: a contest network position takes the
// master's time here (the computer's clock is never set). UtcNow adds it.
inline qint64 ClockOffsetMs = 0;

// The desktop work area, read at start (ReadWorkArea).
inline int WorkAreaTop = 0;
inline int WorkAreaLeft = 0;
inline int WorkAreaRight = 0;
inline int WorkAreaBottom = 0;
inline int WorkAreaHeight = 0;
inline int WorkAreaWidth = 0;

// The data folders under the program folder, "/"-separated, without a trailing separator.
struct TDataFolders {
    QString ProgramDir, WorkDir;
    QString LogsDir, AdifDir, LotwDir, CaptureDir, TrackersDir, BackupsDir, NetDir;
    QString ContestingDir, ContestLogsDir, ContestBackupsDir, WaveDir, CabrilloDir, MultipliersDir,
        DefinitionsDir;
};
inline TDataFolders Folders;

// Fills Folders from the program folder (VEXTA_HOME) and creates the tree where it is missing, in the
// start-up order; returns false when the program folder itself cannot be made.
bool InitDataFolders();

}  // namespace vexta

namespace vexta {

class TCountryInfo;
class TSubBand;
class TShowCountryInfo;

// The country service, the sub-band table and the "Station Info" window, created at start.
inline TCountryInfo* CountryInfo = nullptr;
inline TSubBand* SubBand = nullptr;
inline TShowCountryInfo* ShowCountryInfo = nullptr;

}  // namespace vexta
