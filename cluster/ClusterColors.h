// "Set Cluster Colors": the terminal colours of the five connections, one row each, picked through the
// program's colour dialog. OK writes all five; the cluster window then reads them back.
#pragma once

#include "cluster/ClusterSettings.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace vexta {

class TClusterColors : public QDialog {
    Q_OBJECT
public:
    using TPicker = std::function<QColor(const QColor&)>;

    TClusterColors(TPicker picker, QWidget* parent = nullptr);

    TTerminalColors Colors(int n) const { return colors_[size_t(n - 1)]; }
    QPushButton* TextButton(int n) const { return text_[size_t(n - 1)]; }
    QPushButton* BackgroundButton(int n) const { return background_[size_t(n - 1)]; }
    QLabel* Sample(int n) const { return samples_[size_t(n - 1)]; }

    // Writes Background_n and Foreground_n of all five; false with the reason shown.
    bool SaveColors();
    void accept() override;

private:
    void Pick(int n, bool background);
    void ShowSample(int n);

    TPicker picker_;
    std::array<TTerminalColors, kClusterConnections> colors_{};
    std::array<QLabel*, kClusterConnections> samples_{};
    std::array<QPushButton*, kClusterConnections> text_{}, background_{};
};

}  // namespace vexta
