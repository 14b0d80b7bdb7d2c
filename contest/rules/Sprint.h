// NA Sprint: serial number, name and state or province on 80, 40 and 20 m; US states (without Alaska
// and Hawaii), Canadian areas and other North American countries count once in the contest.
#pragma once

#include "contest/rules/NAQP.h"

namespace vexta {

class TSprint : public TNAQP {
public:
    explicit TSprint(IRulesHost& host);

    bool ValidateExchange(TContestData& data) override;
    void PutDigitalText(const QString&) override {}
    void MakeCabrilloFile() override;
};

}  // namespace vexta
