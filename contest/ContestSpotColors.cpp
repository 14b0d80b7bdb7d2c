#include "contest/ContestSpotColors.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

namespace vexta {

namespace {

const QString kSpotColorsSection = QStringLiteral("MultMonitor");

int ClassOfStatus(char status)
{
    switch (status) {
    case '0': return 0;
    case '1': return 1;
    case '2': return 2;
    default: return 3;
    }
}

}  // namespace

std::array<int, TContestSpotColors::Count> TContestSpotColors::Defaults()
{
    return {clRed, clBlue, 0x008000, clBlack, clWindow, clWindow, clWindow, clWindow, clWindow};
}

const char* TContestSpotColors::Key(int index)
{
    static const char* const keys[Count] = {"NewMultColor",      "NewStationColor",      "WorkedColor",
                                            "UnknownColor",      "NewMultBackground",    "NewStationBackground",
                                            "WorkedBackground",  "UnknownBackground",    "Background"};
    return keys[index];
}

QColor TContestSpotColors::Color(int index) const { return WinColorToQColor(Values[size_t(index)]); }

QColor TContestSpotColors::TextOfStatus(char status) const { return Color(NewMultColor + ClassOfStatus(status)); }

QColor TContestSpotColors::BackgroundOfStatus(char status) const
{
    return Color(NewMultBackground + ClassOfStatus(status));
}

void TContestSpotColors::Load()
{
    TIniFile ini(SettingsFileName());
    const auto defaults = Defaults();
    for (int i = 0; i < Count; ++i)
        Values[size_t(i)] = ini.ReadInteger(kSpotColorsSection, Key(i), defaults[size_t(i)]);
    Save();
}

bool TContestSpotColors::Save() const
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int i = 0; i < Count; ++i)
        ini.WriteInteger(kSpotColorsSection, Key(i), Values[size_t(i)]);
    return ini.Commit();
}

}  // namespace vexta
