// Puts each contest's rule module behind its line of "Select Contest"; a line without a module of its
// own keeps the plain serial-number module.
#pragma once

#include "contest/ContestForm.h"

namespace vexta {

class TContest;

void InstallContestModules(TContest& contest);
// The module of a "Select Contest" line held by its window; empty for a line without one.
TContestForm::TRulesCreator ModuleCreator(const QString& menuText);

}  // namespace vexta
