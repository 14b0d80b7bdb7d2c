#include "contest/rules/ContestModules.h"

#include "contest/Contest.h"
#include "contest/PickContest.h"
#include "contest/rules/CQ160A.h"
#include "contest/rules/CQWPX.h"
#include "contest/rules/CQWWA.h"
#include "contest/rules/CqWpxRtty.h"
#include "contest/rules/IARU.h"
#include "contest/rules/JIDX.h"
#include "contest/rules/RussianDx.h"
#include "contest/rules/FormRulesHost.h"
// The ARRL and North American contests.
#include "contest/rules/Arrl10.h"
#include "contest/rules/Arrl160.h"
#include "contest/rules/ArrlDx.h"
#include "contest/rules/NAQP.h"
#include "contest/rules/RttyRoundup.h"
#include "contest/rules/Sprint.h"
#include "contest/rules/Sweepstakes.h"
// Field Day, VHF, distance and island contests.
#include "contest/rules/AllAsian.h"
#include "contest/rules/FieldDay.h"
#include "contest/rules/IotaContest.h"
#include "contest/rules/StewPerry.h"
#include "contest/rules/VhfParty.h"
// The RTTY contests and the state QSO parties.
#include "contest/rules/Bartg.h"
#include "contest/rules/StateParty.h"
#include "contest/rules/UKDXRtty.h"
// The user-defined contests.
#include "contest/rules/ContestBuilder.h"
#include "contest/rules/CustomContest.h"
#include "platform/MessageService.h"

#include <QFileInfo>

#include <map>

namespace vexta {
namespace {

// The window hosts the module it holds: the host is made first and lives as long as the module.
struct THostOfForm {
    TFormRulesHost host;
    explicit THostOfForm(TContestForm& form) : host(form) {}
};

template <class TModule>
class TWindowModule : private THostOfForm, public TModule {
public:
    explicit TWindowModule(TContestForm& form) : THostOfForm(form), TModule(THostOfForm::host) {}
};

class TWindowCustomContest : private THostOfForm, public TCustomContest {
public:
    TWindowCustomContest(TContestForm& form, const TContestDefinition& definition)
        : THostOfForm(form), TCustomContest(THostOfForm::host, definition)
    {
    }
};

template <class TModule>
TContestForm::TRulesCreator Creator()
{
    return [](TContestForm& form) -> std::unique_ptr<IContestRules> {
        return std::make_unique<TWindowModule<TModule>>(form);
    };
}

}  // namespace

TContestForm::TRulesCreator UserContestCreator(const QString& definitionFile, QString* why)
{
    TContestDefinition definition;
    QString problem;
    if (!definition.Load(definitionFile, &problem) || !definition.ReadAbbreviations(&problem)) {
        if (why)
            *why = problem;
        return {};
    }
    // Lines left out of the abbreviations: said, and the contest starts with the others.
    if (!problem.isEmpty())
        ShowError(problem);
    return [definition](TContestForm& form) -> std::unique_ptr<IContestRules> {
        return std::make_unique<TWindowCustomContest>(form, definition);
    };
}

TUserContests UserContests()
{
    TUserContests user;
    user.Lines = [] {
        std::vector<TUserContests::TLine> lines;
        for (const QString& file : DefinitionFiles()) {
            // One that does not read is listed by its file name: starting it says why it cannot start.
            TContestDefinition definition;
            lines.push_back({definition.Load(file) ? definition.Name : QFileInfo(file).completeBaseName(), file});
        }
        return lines;
    };
    user.Creator = UserContestCreator;
    user.OpenBuilder = [](QWidget* parent) {
        TContestBuilder builder(parent);
        builder.exec();
    };
    return user;
}

TContestForm::TRulesCreator ModuleCreator(const QString& menuText)
{
    static const std::map<QString, TContestForm::TRulesCreator> creators{
        {"CQ Worldwide", Creator<TCQWWA>()},
        {"CQ160", Creator<TCQ160A>()},
        {"CQ WPX", Creator<TCQWPX>()},
        {"CQ WPX RTTY", Creator<TCqWpxRtty>()},
        {"IARU HF Championship", Creator<TIARU>()},
        {"Japan International Dx", Creator<TJIDX>()},
        {"Russian Dx", Creator<TRussianDx>()},

        // The ARRL and North American contests.
        {"Arrl 10", Creator<TArrl101>()},
        {"Arrl 160", Creator<TArrl160A>()},
        {"Arrl International DX", Creator<TArrlDxA>()},
        {"NA Qso Party", Creator<TNAQP>()},
        {"NA Sprint", Creator<TSprint>()},
        {"Rtty Roundup", Creator<TRoundup>()},
        {"Sweepstakes", Creator<TSweepstakes1>()},

        // Field Day, VHF, distance and island contests.
        {"All Asian", Creator<TAllAsian1>()},
        {"Arrl Vhf Contests", Creator<TVHFParty>()},
        {"Field Day", Creator<TFieldDayA>()},
        {"IOTA Contest", Creator<TIotaContest>()},
        {"Stew Perry", Creator<TStewPerry>()},
        // The RTTY contests and the state QSO parties.
        {"7QP", Creator<TSevenQP>()},
        {"BARTG HF Rtty", Creator<TBartgHF>()},
        {"BARTG Sprint", Creator<TBartgSprint>()},
        {"California Qso Party", Creator<TCQP>()},
        {"UK DX Rtty", Creator<TUKDXRtty>()},
    };
    auto it = creators.find(menuText);
    return it == creators.end() ? TContestForm::TRulesCreator() : it->second;
}

void InstallContestModules(TContest& contest)
{
    const QStringList& list = TPickContest::ContestList();
    for (int index = 0; index < list.size(); ++index) {
        if (TContestForm::TRulesCreator creator = ModuleCreator(list[index]))
            contest.SetModuleCreator(index, std::move(creator));
    }
    contest.SetUserContests(UserContests());
}

}  // namespace vexta
