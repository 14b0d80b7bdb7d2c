#include "contest/ContestViewPosition.h"

#include "core/AppState.h"
#include "core/WindowUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QWidget>

namespace vexta {

void ReadContestViewPosition(QWidget* view, const QString& section, int width, int defaultHeight)
{
    TIniFile ini(SettingsFileName());
    const int height = std::max(view->minimumHeight(), ini.ReadInteger(section, "Height", defaultHeight));
    const int top = ini.ReadInteger(section, "Top", WorkAreaTop + (WorkAreaHeight - height) / 2);
    const int left = ini.ReadInteger(section, "Left", WorkAreaLeft + (WorkAreaWidth - width) / 2);
    view->setGeometry(left, top, width, height);
    FitFormToWorkArea(view);
}

void SaveContestViewPosition(const QWidget* view, const QString& section)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(section, "Top", view->y());
    ini.WriteInteger(section, "Left", view->x());
    ini.WriteInteger(section, "Height", view->height());
    ini.Commit();
}

}  // namespace vexta
