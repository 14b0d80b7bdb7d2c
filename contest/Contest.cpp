#include "contest/Contest.h"

#include "contest/Contesting.h"
#include "contest/EntryFrame.h"
#include "contest/PickContest.h"
#include "contest/SerialContestRules.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/StationLinks.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace vexta {
namespace {

constexpr int kCaliforniaQsoParty = 8;

TContesting* DefaultsDialog()
{
    return qobject_cast<TContesting*>(Windows().Form(TWindowId::Contesting));
}

}  // namespace

TContest::TContest(TContestLinks links, QObject* parent) : QObject(parent), links_(std::move(links))
{
    setObjectName("Contest");
}

TContest::~TContest()
{
    delete module_.data();
}

void TContest::SetModuleCreator(int index, TContestForm::TRulesCreator creator)
{
    creators_[index] = std::move(creator);
}

bool TContest::ExecuteAction(TCommandAction& action)
{
    if (action.Tag != 0 && IsContestActive())
        module_->ExecuteBusAction(action.Tag);
    return false;
}

bool TContest::IsWindowAlive()
{
    return module_ && !module_->Identity().ContestName.isEmpty();
}

bool TContest::IsContestActive() { return IsWindowAlive() && ContestActive; }

QWidget* TContest::ModuleWindow() { return module_.data(); }

bool TContest::DefaultsValid()
{
    TContesting* defaults = DefaultsDialog();
    if (defaults) {
        defaults->LoadDefaults();
        if (defaults->ValidateDefaults())
            return true;
    } else {
        TContestDefaults plain;
        plain.Load();
        if (plain.Validate().Ok)
            return true;
    }
    ShowError("You must configure the Contest Defaults before starting a contest");
    ShowDefaults(false);
    return false;
}

void TContest::ShowDefaults(bool modal)
{
    TContesting* defaults = DefaultsDialog();
    if (!defaults)
        return;
    if (modal) {
        defaults->exec();
    } else {
        defaults->show();
        defaults->raise();
    }
}

void TContest::StartContest()
{
    if (!DefaultsValid())
        return;
    TPickContest pick;
    pick.ShowDefaults = [this] { ShowDefaults(true); };
    std::vector<TUserContests::TLine> userLines;
    auto listUserContests = [&] {
        userLines = user_.Lines ? user_.Lines() : std::vector<TUserContests::TLine>();
        QStringList names;
        for (const TUserContests::TLine& line : userLines)
            names << line.Name;
        pick.SetUserContests(names);
    };
    // A contest saved in the builder is a line of the list at once.
    pick.ShowBuilder = [&] {
        if (!user_.OpenBuilder)
            return;
        user_.OpenBuilder(&pick);
        listUserContests();
    };
    if (!DefaultsValid())
        return;
    listUserContests();
    pick.Selection()->setCurrentIndex(0);
    if (pick.exec() != QDialog::Accepted)
        return;
    const int index = pick.SelectedIndex();
    const int fixed = int(TPickContest::ContestList().size());
    if (index >= fixed) {
        if (size_t(index - fixed) < userLines.size())
            StartUserContest(userLines[size_t(index - fixed)].File);
        return;
    }
    if (index == kCaliforniaQsoParty) {
        auto state = [] {
            TContestDefaults defaults;
            defaults.Load();
            return defaults.State;
        };
        if (state().size() != 2) {
            ShowError("You must set your state before starting CQP (Enter DX if not US/VE)");
            ShowDefaults(true);
            if (state().size() != 2)
                return;
        }
    }
    StartModule(index);
}

TContestForm* TContest::StartModule(int index)
{
    const QString name = TPickContest::ContestList().value(index);
    auto it = creators_.find(index);
    return StartWith(it != creators_.end()
                         ? it->second
                         : TContestForm::TRulesCreator([name](TContestForm& form) -> std::unique_ptr<IContestRules> {
                               return std::make_unique<TSerialContestRules>(form, name);
                           }));
}

TContestForm* TContest::StartUserContest(const QString& file)
{
    QString why;
    TContestForm::TRulesCreator creator = user_.Creator ? user_.Creator(file, &why) : TContestForm::TRulesCreator();
    if (!creator) {
        ShowError("Cannot read the contest definition " + file + (why.isEmpty() ? QString() : ": " + why));
        return nullptr;
    }
    return StartWith(std::move(creator));
}

TContestForm* TContest::StartWith(TContestForm::TRulesCreator creator)
{
    if (module_) {
        module_->close();
        FreeContest();
    }
    module_ = new TContestForm(config_, std::move(creator), links_);
    module_->StartModule();
    ContestActive = true;
    return module_.data();
}

void TContest::FreeContest()
{
    // Deferred: the window may be inside one of its own handlers.
    if (module_)
        module_->deleteLater();
    module_ = nullptr;
    ContestActive = false;
}

void TContest::ReceiveCallBandMode(int command, const TCallBandMode& call, int radio)
{
    if (!IsContestActive())
        return;
    module_->StartQsoFromSpot(command, call, radio);
    ShowContest();
}

void TContest::ShowContest()
{
    if (!IsContestActive())
        return;
    module_->show();
    module_->raise();
    module_->activateWindow();
}

void TContest::RestoreContest()
{
    if (!IsContestActive())
        return;
    if (module_->isMinimized())
        module_->showNormal();
    ShowContest();
}

void TContest::PrepareForExit()
{
    if (IsContestActive())
        module_->PrepareForExit();
}

void TContest::CloseContest()
{
    if (IsContestActive())
        module_->close();
}

void TContest::UpdateFromRadio(int radioNumber)
{
    if (IsContestActive())
        module_->UpdateFromRadio(radioNumber);
}

void TContest::ForwardSpot(const TCallBandMode& spot, const QString& line)
{
    if (IsContestActive())
        module_->Rules().ClassifySpot(spot, line);
}

void TContest::ForwardDigitalText(const QString& word)
{
    if (GetContestMode() == 3)
        module_->Rules().PutDigitalText(word);
}

std::uint8_t TContest::GetContestMode() { return IsContestActive() ? module_->GetCurrentMode() : 0; }

void TContest::ShowPowerSwr(const QString& power, const QString& swr)
{
    if (IsContestActive())
        module_->ShowPowerSwr(power, swr);
}

void TContest::ShowPowerBar(int maximum, int value)
{
    if (IsContestActive())
        module_->ShowPowerBar(maximum, value);
}

void TContest::ShowRotorHeading(const QString& heading)
{
    if (IsContestActive())
        module_->ShowRotorHeading(heading);
}

void TContest::ShowBeamHeading(const QString& heading)
{
    if (IsContestActive())
        module_->SetHeadingText(heading);
}

void RegisterContest(TWindowRegistry& windows, std::function<void(TContest&)> install)
{
    windows.SetCreator(TWindowId::Contest, [install] {
        auto contest = std::make_unique<TContest>();
        if (install)
            install(*contest);
        return contest;
    });
    windows.SetMadeLater(TWindowId::Contest);
}

}  // namespace vexta
