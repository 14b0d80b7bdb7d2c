#include "contest/ContestRules.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "platform/MessageService.h"

namespace vexta {

TContestRules::TContestRules(TContestConfig& config, TMults& mults, IContestWindow* window)
    : config_(config), mults_(mults), window_(window)
{
}

void TContestRules::InitContest()
{
    if (window_)
        window_->InitContestBase();
}

void TContestRules::MakeCabrilloFile()
{
    ShowMessage(QStringLiteral("This contest writes no Cabrillo file"));
}

void TContestRules::ArrangePanels()
{
    if (window_)
        window_->ArrangePanelsBase();
}

bool TContestRules::GetCallMultipliers(const QString&, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = 0;
    data.Mult2Field = 0;
    return true;
}

void TContestRules::ShowMultiplierStatus()
{
    if (window_)
        window_->ShowMultiplierStatusBase();
}

void TContestRules::ClassifySpot(const TCallBandMode& spot, const QString& line)
{
    if (window_)
        window_->ClassifySpotBase(spot, line);
}

void TContestRules::RescoreLoadedQso(TContestData& data)
{
    data.NewMult = false;
    if (mults_.IsNewMult(data.Multiplier1, data.Band, data.Mode)) {
        mults_.MarkMult(data.Multiplier1, data.Band, data.Mode, TMults::maBook);
        data.NewMult = true;
    }
    if (!data.Multiplier2.isEmpty() && mults_.IsNewMult(data.Multiplier2, data.Band, data.Mode)) {
        mults_.MarkMult(data.Multiplier2, data.Band, data.Mode, TMults::maBook);
        data.NewMult = true;
    }
    data.NewZone = false;
    if (config_.ZoneCount > 0 && mults_.IsNewZone(data.Zone, data.Band, data.Mode)) {
        mults_.MarkZone(data.Zone, data.Band, data.Mode, TMults::maBook);
        data.NewZone = true;
    }
}

}  // namespace vexta
