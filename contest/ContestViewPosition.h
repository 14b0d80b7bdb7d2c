// Where a contest view (multipliers, partial calls, ...) sits: its own INI section with Top, Left and
// Height, centred in the desktop work area by default and kept inside it.
#pragma once

#include <QString>

class QWidget;

namespace vexta {

void ReadContestViewPosition(QWidget* view, const QString& section, int width, int defaultHeight);
void SaveContestViewPosition(const QWidget* view, const QString& section);

}  // namespace vexta
