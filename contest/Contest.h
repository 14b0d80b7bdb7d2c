// The contest facade (slot Contest): the one object the rest of the program talks to about contests. It
// starts a contest from "Select Contest", holds the open contest window through a guarded pointer, tells
// whether a contest is active, and forwards commands, radio, rotor, wattmeter, spot and digital-terminal
// traffic to it, dropping everything while no contest is active.
#pragma once

#include "contest/ContestConfig.h"
#include "contest/ContestForm.h"
#include "core/ContestLinks.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

namespace vexta {

// The contests the user defined in the contest builder: their "Select Contest" lines (after the fixed
// ones) with their definition files, the module of a definition, and the builder itself.
struct TUserContests {
    struct TLine {
        QString Name, File;
    };
    std::function<std::vector<TLine>()> Lines;
    // Empty, with why, when the definition cannot be read.
    std::function<TContestForm::TRulesCreator(const QString& file, QString* why)> Creator;
    std::function<void(QWidget* parent)> OpenBuilder;
};

class TContest : public QObject, public IBusWindow, public IContestFacade, public IContestLink {
    Q_OBJECT
public:
    explicit TContest(TContestLinks links = {}, QObject* parent = nullptr);
    ~TContest() override;

    // The module of a Select Contest line; a line without one gets the plain serial-number module.
    void SetModuleCreator(int index, TContestForm::TRulesCreator creator);
    // Creates the module of a line and sets the contest active (what OK of Select Contest does).
    TContestForm* StartModule(int index);
    void SetUserContests(TUserContests user) { user_ = std::move(user); }
    // Starts the user-defined contest of a definition file (what OK on its line does); nullptr when the
    // definition makes no module.
    TContestForm* StartUserContest(const QString& file);
    TContestForm* Module() const { return module_.data(); }
    TContestConfig& Config() { return config_; }

    // --- IBusWindow -----------------------------------------------------------------------------------
    bool ExecuteAction(TCommandAction& action) override;

    // --- IContestFacade -------------------------------------------------------------------------------
    bool IsWindowAlive() override;
    bool IsContestActive() override;
    QWidget* ModuleWindow() override;
    void ReceiveCallBandMode(int origin, const TCallBandMode& call, int radio) override;
    void ShowContest() override;
    void RestoreContest() override;
    void StartContest() override;
    void FreeContest() override;
    void PrepareForExit() override;
    void CloseContest() override;

    // --- IContestLink ---------------------------------------------------------------------------------
    void UpdateFromRadio(int radioNumber) override;
    void ForwardSpot(const TCallBandMode& spot, const QString& line) override;
    void ForwardDigitalText(const QString& word) override;
    std::uint8_t GetContestMode() override;
    void ShowPowerSwr(const QString& power, const QString& swr) override;
    void ShowPowerBar(int maximum, int value) override;
    void ShowRotorHeading(const QString& heading) override;
    void ShowBeamHeading(const QString& heading) override;

private:
    bool DefaultsValid();
    TContestForm* StartWith(TContestForm::TRulesCreator creator);
    void ShowDefaults(bool modal);

    TContestConfig config_;
    TContestLinks links_;
    QPointer<TContestForm> module_;
    std::map<int, TContestForm::TRulesCreator> creators_;
    TUserContests user_;
};

// Plugs the facade into the window registry (slot Contest); install puts the rule modules in.
void RegisterContest(TWindowRegistry& windows, std::function<void(TContest&)> install = {});

}  // namespace vexta
