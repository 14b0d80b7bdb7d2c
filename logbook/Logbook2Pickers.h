// The pickers of the log searches: the state picker and the country picker over the country service.
#pragma once

#include "logbook/Logbook2Links.h"

class QWidget;

namespace vexta {

class TLogbook2Pickers : public ILogSearchPickers {
public:
    explicit TLogbook2Pickers(QWidget* parent) : parent_(parent) {}

    std::optional<QString> PickStateName() override;
    // The country's DXCC number by its name (the country service's lookup); nothing without the
    // service, on Cancel or for a name it does not know.
    std::optional<int> PickCountryDxcc() override;

private:
    QWidget* parent_;
};

}  // namespace vexta
