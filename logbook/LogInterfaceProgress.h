// The log frames' progress service over the program's "Processing....." dialog.
#pragma once

#include "logbook/LogServices.h"

namespace vexta {

class TLogInterfaceProgress : public IProgressFactory {
public:
    std::unique_ptr<IProgress> Create() override;
};

}  // namespace vexta
