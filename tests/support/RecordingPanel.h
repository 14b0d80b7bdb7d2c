// Stands for the control panel in tests: records every code that reaches it.
#pragma once

#include "core/CommandBus.h"

#include <vector>

namespace vexta {

struct TRecordingPanel : ICommandTarget {
    std::vector<int>* codes = nullptr;
    bool ExecuteAction(TCommandAction& action) override
    {
        codes->push_back(action.Tag);
        return false;
    }
};

}  // namespace vexta
