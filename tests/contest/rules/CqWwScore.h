// The CQ World Wide DX score as the contest's published rules give it, counted here over the tests'
// own reading of cty.csv and never through the program's country service:
// - a station may be worked once on each band; a repeat on the band counts nothing;
// - QSO points: 0 for a station of the own country, 1 for another country of the own continent (2
//   between two countries of North America), 3 for another continent;
// - multipliers, each once per band: every CQ zone worked, and every country of the DXCC list and the
//   WAE list (Sicily, Shetland, Bear Island, European Turkey, Vienna Intl Ctr, African Italy ...);
// - claimed score: QSO points x (zones + countries).
#pragma once

#include "tests/support/CtyReference.h"

#include <QString>

#include <set>
#include <utility>

namespace vexta::test {

class TCqWwScore {
public:
    TCqWwScore(const TCtyReference& cty, const QString& ownCall) : cty_(cty), home_(Entity(ownCall)) {}

    // The country of a call by the DXCC and WAE lists: a whole call first, a stroked call by its
    // place of operation; -1 for a call of no country.
    int Entity(const QString& call) const
    {
        return call.contains('/') ? cty_.ResolveStroked(call) : cty_.Resolve(call);
    }
    int Points(const QString& call) const
    {
        const int worked = Entity(call);
        if (worked < 0 || home_ < 0)
            return 0;
        const TCtyReference::TEntity& w = cty_.At(worked);
        const TCtyReference::TEntity& h = cty_.At(home_);
        return worked == home_ ? 0 : w.Continent != h.Continent ? 3 : w.Continent == "NA" ? 2 : 1;
    }

    // A QSO by band (any text naming it), call and the zone received. False for a repeat on the band.
    bool Add(const QString& band, const QString& call, int zone)
    {
        if (!worked_.insert({band, call}).second)
            return false;
        points_ += Points(call);
        if (const int entity = Entity(call); entity >= 0)
            countries_.insert({band, entity});
        if (zone >= 1 && zone <= 40)
            zones_.insert({band, zone});
        return true;
    }

    long long QsoPoints() const { return points_; }
    int Countries() const { return int(countries_.size()); }
    int Zones() const { return int(zones_.size()); }
    long long Claimed() const { return points_ * (Countries() + Zones()); }

private:
    const TCtyReference& cty_;
    int home_;
    long long points_ = 0;
    std::set<std::pair<QString, QString>> worked_;
    std::set<std::pair<QString, int>> countries_;
    std::set<std::pair<QString, int>> zones_;
};

}  // namespace vexta::test
