// The log frames' progress service over the program's "Processing....." dialog.
#pragma once

#include "logbook/LogServices.h"

class QWidget;

namespace vexta {

class TLogInterfaceProgress : public IProgressFactory {
public:
    // The dialogs belong to parent when one is given, so the keyboard returns to it when they close.
    explicit TLogInterfaceProgress(QWidget* parent = nullptr) : parent_(parent) {}
    std::unique_ptr<IProgress> Create() override;

private:
    QWidget* parent_;
};

}  // namespace vexta
