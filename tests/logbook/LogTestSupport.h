// Doubles of the windows around a log frame, and a frame over a real log file in the test's program
// folder.
#pragma once

#include "logbook/LogInterface.h"
#include "logbook/QsoData.h"
#include "platform/ProgramDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace vexta::test {

struct TRecordingCommands : ICommandSink {
    // Every code passed to ExecuteAction, in order, so tests can check both what the frame sent
    // and in which sequence.
    std::vector<int> codes;
    void ExecuteAction(int code) override { codes.push_back(code); }
};

struct TFakeLists : ILogbookLists {
    // Lists are numbered 1 to 3 and read from indexes 0 to 2. Every list starts with nothing
    // selected (-1).
    std::array<QStringList, 3> items;
    std::array<int, 3> selected{-1, -1, -1};
    QStringList OptionItems(int list) const override { return items[size_t(list - 1)]; }
    int SelectedOptionIndex(int list) const override { return selected[size_t(list - 1)]; }
};

struct TFakeTrackers : ITrackerLink {
    // Counts calls only, so tests can compare how often the frame updated or resynced the
    // trackers.
    int updates = 0, resyncs = 0;
    void UpdateTrackerStatus(TLogInterface&) override { ++updates; }
    void ResyncTrackers(TLogInterface&, const std::vector<TTrackerEntry>&) override { ++resyncs; }
};

struct TFakeCountryDisplay : ICountryDisplay {
    QStringList shown;  // "country|call"
    void ShowCountryByName(const QString& country, const QString& call) override { shown << country + "|" + call; }
};

struct TFakeSearchResults : ISearchResults {
    // ShowTable keeps the title call and the table's row count at the moment of the show; rows
    // stays -1 until the first show.
    int detached = 0;
    int shown = 0;
    QString title;
    int rows = -1;
    void DetachTable() override { ++detached; }
    void ShowTable(const QString& call, TTable& table) override
    {
        ++shown;
        title = call;
        rows = table.RecordCount();
    }
};

struct TFakeAddressLookup : IAddressLookup {
    std::map<QString, Address> book;
    bool LookupAddress(const QString& call, Address& address) override
    {
        // A call missing from the map returns false and leaves the address as it was.
        const auto it = book.find(call);
        if (it == book.end())
            return false;
        address = it->second;
        return true;
    }
};

// Progress that records what it was asked and cancels after a number of steps (-1 never).
struct TFakeProgress : IProgressFactory {
    // One Run per Start, kept on the factory so it outlives the progress object that wrote it.
    struct Run {
        QString message;
        int total = 0;
        bool canCancel = false;
        int steps = 0;
        bool closed = false;
    };
    std::vector<Run> runs;
    int cancelAfter = -1;

    std::unique_ptr<IProgress> Create() override
    {
        struct P : IProgress {
            TFakeProgress& owner;
            // Index of this object's own Run in owner.runs, set by Start.
            size_t run = 0;
            explicit P(TFakeProgress& o) : owner(o) {}
            void Start(const QString& m, int t, bool c) override
            {
                owner.runs.push_back({m, t, c, 0, false});
                run = owner.runs.size() - 1;
            }
            void StepIt() override { ++owner.runs[run].steps; }
            bool Cancelled() const override
            {
                // Reports cancelled once this run has stepped cancelAfter times. With cancelAfter
                // 2, the second StepIt makes Cancelled true.
                return owner.cancelAfter >= 0 && owner.runs[run].steps >= owner.cancelAfter;
            }
            void Close() override
            {
                // A Close before any Run is recorded does nothing.
                if (!owner.runs.empty())
                    owner.runs[run].closed = true;
            }
        };
        return std::make_unique<P>(*this);
    }
};

// A frame wired to every double.
struct TFrameFixture {
    // The doubles are declared before frame, so they are built before it and destroyed after it.
    // The frame's pointers to them therefore stay valid for its whole life.
    TRecordingCommands commands;
    TFakeLists lists;
    TFakeTrackers trackers;
    TFakeCountryDisplay countries;
    TFakeSearchResults results;
    TFakeAddressLookup addresses;
    TFakeProgress progress;
    std::unique_ptr<TLogInterface> frame;

    TFrameFixture()
    {
        // Every service points at a member double, and all are set before the frame is built,
        // since the frame takes them at construction.
        TLogServices s;
        s.Commands = &commands;
        s.Lists = &lists;
        s.Trackers = &trackers;
        s.CountryDisplay = &countries;
        s.SearchResults = &results;
        s.AddressLookup = &addresses;
        s.Progress = &progress;
        frame = std::make_unique<TLogInterface>(s);
        frame->SetupFrame(1);
    }
    TLogInterface& operator*() { return *frame; }
    TLogInterface* operator->() { return frame.get(); }
};

inline TQsoData Qso(const QString& call, const QDate& date = QDate(2024, 5, 1), const QTime& time = QTime(12, 0))
{
    TQsoData q;
    q.Call = call;
    q.Date = date;
    q.Time = time;
    q.Band = 8;  // 20 m
    q.Mode = 1;  // CW
    return q;
}

// Appends through the record writer and keeps the index, as the logbook's AddQsoRecord does.
inline void AddQso(TLogInterface& frame, const TQsoData& q)
{
    // ASSERT needs a void function, and a failure returns from this helper only. The calling test
    // goes on unless it checks for a fatal failure itself.
    ASSERT_TRUE(frame.AppendQso(q, true)) << frame.LastError().toStdString();
    frame.AddToCallIndex();
}

inline QStringList IndexFileLines(TLogInterface& frame)
{
    QFile f(frame.CallIndexFileName());
    // An index file that cannot be opened gives the single line "<missing>", which a test compares
    // like any other content.
    if (!f.open(QIODevice::ReadOnly))
        return {"<missing>"};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // A final newline leaves an empty last piece after the split; dropping it keeps only the
    // file's own lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

inline QStringList CallsInTable(TTable& table)
{
    QStringList calls;
    // Walks records 1 to RecordCount, so only rows passing the table's filter are listed.
    for (int k = 1; k <= table.RecordCount(); ++k)
        table.WithRecord(k, [&] { calls << table.FieldByName("Call").AsString(); });
    return calls;
}

}  // namespace vexta::test
