// A contest window as a position of the contest network: what the slave's link and the master's
// servers ask of it. QSOs, recounts and voids go to the contest session, the rest to the window.
#pragma once

#include "contest/ContestNetwork.h"

namespace vexta {

class TContestForm;
class TContestSession;

class TContestNetworkHost : public INetworkPosition {
public:
    TContestNetworkHost(TContestForm& form, TContestSession& session) : form_(form), session_(session) {}
    void NetMonitor(const QString& text) override;
    TNetApply NetApplyQso(const QString& line) override;
    TNetApply NetRecountQso(const QString& line) override;
    TNetApply NetRemoveQso(const QString& sync) override;
    bool NetHasQso(const QString& sync) override;
    void NetRadio(int position, const QString& frequency, const QString& mode, bool cq) override;
    void NetTalk(int from, const QString& text) override;
    void NetSpot(const TCallBandMode& spot, const QString& line) override;
    void NetQsoNumber(int next) override;
    void NetClock(const QDateTime& masterUtc) override;
    void NetDownload(int total, int done, bool finished) override;
    int NetActiveBand() override;
    QString NetRadioLine() override;
    QString NetLogFileName() override;
    QStringList NetSnapshot() override;
    int NetLastQsoNumber(int band) override;
    void NetClusterSpot(const QString& text) override;
    std::uint64_t NetStoreMark() override;
    bool NetStoreDurable(std::uint64_t mark) override;

private:
    TContestForm& form_;
    TContestSession& session_;
};

}  // namespace vexta
