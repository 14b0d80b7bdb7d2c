#include "contest/ContestColorSet.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

namespace vexta {

namespace {

const QString kSection = QStringLiteral("Contesting");

}  // namespace

TContestColorSet TContestColorSet::Load()
{
    TIniFile ini(SettingsFileName());
    TContestColorSet set;
    set.Background = WinColorToQColor(ini.ReadInteger(kSection, "Background", clWindow));
    set.Foreground = WinColorToQColor(ini.ReadInteger(kSection, "Foreground", clWindowText));
    set.PanelColor = WinColorToQColor(ini.ReadInteger(kSection, "PanelColor", DefaultPanelColor));
    return set;
}

bool TContestColorSet::Save(QString* error) const
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kSection, "Background", QColorToWinColor(Background));
    ini.WriteInteger(kSection, "Foreground", QColorToWinColor(Foreground));
    ini.WriteInteger(kSection, "PanelColor", QColorToWinColor(PanelColor));
    if (!ini.Commit()) {
        if (error)
            *error = ini.LastError();
        return false;
    }
    return true;
}

}  // namespace vexta
