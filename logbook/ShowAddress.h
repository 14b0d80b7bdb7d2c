// The small address window: the call as caption, the address lines a source found, a Close button.
#pragma once

#include "logbook/exchange/AddressData.h"

#include <QDialog>

#include <array>

class QLabel;

namespace vexta {

class TShowAddress : public QDialog {
    Q_OBJECT
public:
    explicit TShowAddress(QWidget* parent = nullptr);

    // Line 1 always, lines 2..4 only while LineCount reaches them.
    void ShowData(const TAddressData& data);
    QLabel* Line(int n) const { return lines_[size_t(n - 1)]; }  // n 1..4

private:
    std::array<QLabel*, 4> lines_{};
};

}  // namespace vexta
