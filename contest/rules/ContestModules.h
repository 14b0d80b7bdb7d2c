// Puts each contest's rule module behind its line of "Select Contest"; a line without a module of its
// own keeps the plain serial-number module.
#pragma once

#include "contest/Contest.h"
#include "contest/ContestForm.h"

namespace vexta {

class TContest;

void InstallContestModules(TContest& contest);
// The module of a "Select Contest" line held by its window; empty for a line without one.
TContestForm::TRulesCreator ModuleCreator(const QString& menuText);
// The module of a user-defined contest's definition file; empty, with why in *why, when the file (or a
// file it names: the province list, the multiplier abbreviations) cannot be read.
TContestForm::TRulesCreator UserContestCreator(const QString& definitionFile, QString* why = nullptr);
// The user-defined contests as "Select Contest" offers them, and the contest builder.
TUserContests UserContests();

}  // namespace vexta
