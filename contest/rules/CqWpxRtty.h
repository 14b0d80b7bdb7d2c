// CQ WPX RTTY: the WPX rules on 80-10 m, every QSO RTTY, points doubled on 80 and 40 m, and the
// RTTY categories.
#pragma once

#include "contest/rules/CQWPX.h"

namespace vexta {

class TCqWpxRtty : public TCQWPX {
public:
    explicit TCqWpxRtty(IRulesHost& host);

    void PutDigitalText(const QString& word) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
};

}  // namespace vexta
