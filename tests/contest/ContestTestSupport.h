// Doubles of what surrounds the contest engine (the contest window, a rule module, the progress dialog)
// and a contest log over a real file in the test's program folder.
#pragma once

#include "contest/CabrilloWriter.h"
#include "contest/ContestConfig.h"
#include "contest/ContestData.h"
#include "contest/ContestLogFrame.h"
#include "contest/ContestRules.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "logbook/LogServices.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vexta::test {

// A progress dialog that records its steps and reports Cancel after a number of them.
struct TScriptedProgress : IProgressFactory {
    struct TJob : IProgress {
        TScriptedProgress& owner;
        explicit TJob(TScriptedProgress& o) : owner(o) {}
        void Start(const QString& message, int total, bool canCancel) override
        {
            owner.messages << message;
            owner.totals.push_back(total);
            owner.cancellable.push_back(canCancel);
        }
        void StepIt() override { ++owner.steps; }
        bool Cancelled() const override { return owner.cancelAfter >= 0 && owner.steps >= owner.cancelAfter; }
        void Close() override { ++owner.closed; }
    };
    std::unique_ptr<IProgress> Create() override { return std::make_unique<TJob>(*this); }

    QStringList messages;
    std::vector<int> totals;
    std::vector<bool> cancellable;
    int steps = 0;
    int closed = 0;
    int cancelAfter = -1;  // never
};

// The contest window: records what the engine asks of it.
struct TContestWindowDouble : IContestWindow {
    std::vector<QString> calls;
    std::uint8_t GetCurrentBand() override { return 0; }
    std::uint8_t GetCurrentMode() override { return 0; }
    void UpdateMultStatus(const QString& call, const QString& mult) override { calls.push_back("status " + call + " " + mult); }
    bool LookupPreviousExchange(const QString&, TContestData&) override { return false; }
    void GetMasterField(int, QString&) override {}
    void ClearEntry() override { calls.push_back("clear"); }
    void ApplyContestConfig() override { calls.push_back("apply"); }
    void ApplyEntryLayout() override {}
    bool OpenContestLog(const QString&) override { return false; }
    void PostCommand(int code) override { calls.push_back("post " + QString::number(code)); }
    // The writer's tables and members as a module leaves them; WriteCabrilloLog only counts.
    TCabrilloWriter cabrillo;
    int cabrilloWrites = 0;
    void AddCabrilloField(int code, int column) override { cabrillo.AddCabrilloField(code, column); }
    void AddCabrilloText(const QString& text, int column) override { cabrillo.AddCabrilloText(text, column); }
    void WriteCabrilloLog() override { ++cabrilloWrites; }
    TCabrilloWriter& Cabrillo() override { return cabrillo; }
    void InitContestBase() override { calls.push_back("init"); }
    void ArrangePanelsBase() override {}
    void ShowMultiplierStatusBase() override {}
    void ClassifySpotBase(const TCallBandMode&, const QString&) override {}
    void LogAfterScroll() override { calls.push_back("scroll"); }
    void ShowBandMap() override { calls.push_back("band map"); }
    void ShowContestSpots() override { calls.push_back("spots"); }
    void ShowPartials() override { calls.push_back("partials"); }
};

// A contest QSO with what the tests vary; the rest as a module would leave it.
inline TContestData Qso(const QString& call, int band, int mode, const QTime& time, int points = 1,
                        const QString& mult1 = {}, const QDate& date = QDate(2024, 11, 2))
{
    TContestData d;
    d.Date = date;
    d.Time = time;
    d.Call = call;
    d.Band = std::uint8_t(band);
    d.Mode = std::uint8_t(mode);
    d.Sent = "599";
    d.Rcvd = "599";
    d.Points = points;
    d.Multiplier1 = mult1;
    d.Sync = "1-" + call + time.toString("HHmmss");
    return d;
}

// A contest log over a real file "Test_C8.db" of the program folder, with its multipliers.
class TContestLogFixture : public ::testing::Test {
protected:
    TContestConfig config;
    TMults mults{config};
    TContestLogFrame frame{config, mults};
    TScriptedProgress progress;

    void SetUp() override
    {
        config.DupeRule = 4;
        config.MultRule = 3;
        RebuildContestLists(config);
        frame.SetProgress(&progress);
    }
    QString LogPath(const QString& name = "Test_C8.db") const { return QDir(ProgramDir()).filePath(name); }
    void Create(const QString& name = "Test_C8.db")
    {
        ASSERT_TRUE(frame.CreateContestLog(LogPath(name), config.ZoneMapTitle)) << frame.LastError().toStdString();
    }
    void Add(const TContestData& d)
    {
        ASSERT_TRUE(frame.WriteContestRecord(0, TContestLogFrame::waInsert, d)) << frame.LastError().toStdString();
    }
    QStringList List(int kind) const { return frame.GetIndexLists()[size_t(kind)]; }
};

}  // namespace vexta::test
