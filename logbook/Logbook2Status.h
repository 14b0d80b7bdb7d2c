// The logbook's four-panel status bar: the log state, "Log: " + table name, the current radio and
// "Qsos: " + the count the grid shows.
#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

namespace vexta {

class TLogbook2Status : public QStatusBar {
    Q_OBJECT
public:
    enum TPanel { State = 0, Log = 1, Radio = 2, Count = 3 };

    explicit TLogbook2Status(QWidget* parent = nullptr);

    void SetPanel(int panel, const QString& text);
    QString PanelText(int panel) const;
    QLabel* Panel(int panel) const { return panels_[size_t(panel)]; }

private:
    std::array<QLabel*, 4> panels_{};
};

}  // namespace vexta
