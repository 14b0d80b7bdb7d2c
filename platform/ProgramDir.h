// Where the program keeps its settings file and its data tree.
#pragma once
#include <QString>

namespace vexta {

// VEXTA_HOME when set, else ~/.local/share/Vexta. Read anew on each call, so tests may switch it.
QString ProgramDir();

// Creates the program folder when it is missing: its parents as usual, the folder itself 0700, so that
// other users of the machine cannot read the settings and logs (what is made inside follows the umask).
// An existing folder keeps its permissions. False when it does not exist afterwards.
bool MakeProgramDir();

// A bare file name resolves in the program folder; a path with a folder part is kept as given.
QString ResolveInProgramDir(const QString& fileName);

// The settings file of the program: "Vexta.ini" in the program folder.
QString SettingsFileName();

// The folder of the installed data files (country and sub-band tables): VEXTA_DATA, else the build's.
QString InstalledDataDir();

// Looks up a supplied file name case-insensitively in a folder; returns the path that exists or, when
// none does, the name joined to the folder as given.
QString FindFileNoCase(const QString& folder, const QString& name);

}  // namespace vexta
