// The contest window's colours, in INI section [Contesting]: "Background" and "Foreground" of the QSO
// grid (the window's colours by default) and "PanelColor" of the active entry line's panel (C0C0C0).
#pragma once

#include <QColor>

namespace vexta {

struct TContestColorSet {
    static constexpr int DefaultPanelColor = 12632256;  // $C0C0C0

    QColor Background;
    QColor Foreground;
    QColor PanelColor;

    static TContestColorSet Load();
    // False with the reason when the settings file was not written.
    bool Save(QString* error = nullptr) const;
};

}  // namespace vexta
