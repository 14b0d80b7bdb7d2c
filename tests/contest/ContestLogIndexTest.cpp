// The contest index's look for a sync and its highest QSO number, which it keeps ready between changes:
// after every kind of change they answer as a walk of every row does.
#include "contest/ContestLogIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vexta::test {
namespace {

TIndexRow Row(const QString& sync, int qso)
{
    TIndexRow r;
    r.Call = "DL" + QString::number(qso) + "ABC";
    r.Band = "20";
    r.Mode = "CW";
    r.Sync = sync;
    r.Points = "1";
    r.Qso = qso;
    r.RowId = qso + 1;
    return r;
}

// What a walk of every row finds.
int FirstRowOf(const TContestLogIndex& index, const QString& sync)
{
    for (int pos = 0; pos < index.Count(); ++pos)
        if (index.Entry(ikSyncs, pos) == sync)
            return pos;
    return -1;
}

// The highest number of the rows, voided ones with them; 0 for none.
int HighestOf(const std::vector<int>& qsos)
{
    return qsos.empty() ? 0 : std::max(0, *std::max_element(qsos.begin(), qsos.end()));
}

TEST(ContestLogIndex, TheSyncLookAndTheHighestNumberFollowEveryChange)
{
    TContestLogIndex index;
    std::vector<int> qsos;  // the rows' numbers, in the index's order
    std::mt19937 random(7);
    auto some = [&](int n) { return int(random() % unsigned(n)); };
    auto sync = [&] { return QString::number(1 + some(3)) + "-" + QString::number(some(40)); };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"append", [&] { const int q = some(60) - 5; index.Append(Row(sync(), q)); qsos.push_back(q); }},
        {"insert", [&] {
             const int at = some(index.Count() + 1), q = some(60);
             index.Insert(at, Row(sync(), q));
             qsos.insert(qsos.begin() + at, q);
         }},
        {"replace", [&] {
             if (index.Count() == 0)
                 return;
             const int at = some(index.Count()), q = some(60) - 5;
             index.Replace(at, Row(sync(), q));
             qsos[size_t(at)] = q;
         }},
        {"move", [&] {
             if (index.Count() == 0)
                 return;
             const int from = some(index.Count()), to = some(index.Count()), q = some(60);
             index.Move(from, to, Row(sync(), q));
             qsos.erase(qsos.begin() + from);
             qsos.insert(qsos.begin() + to, q);
         }},
        {"void", [&] {
             if (index.Count() > 0)
                 index.Void(some(index.Count()));  // keeps its sync and number
         }},
        {"clear", [&] {
             if (some(10) == 0) {
                 index.Clear();
                 qsos.clear();
             }
         }},
    };
    for (int step = 0; step < 3000; ++step) {
        const auto& [name, change] = changes[size_t(some(int(changes.size())))];
        change();
        ASSERT_EQ(index.HighestQso(), HighestOf(qsos)) << "after " << name << " at step " << step;
        for (const QString& wanted : {sync(), sync(), QString("9-9"), QString()})
            ASSERT_EQ(index.Find(ikSyncs, wanted), FirstRowOf(index, wanted))
                << wanted.toStdString() << " after " << name << " at step " << step;
    }
}

}  // namespace
}  // namespace vexta::test
