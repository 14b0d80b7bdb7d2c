// The view's row ids: every change a table makes to its view (appends, inserts in key order, deletes,
// a filter's scattered ids, ids past four bytes) reads back as a plain list of the same ids would.
#include "platform/TableRowIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace vexta;

namespace {

using TForm = TTableRowIds::TForm;

// Every position, a look-up of every id held and of ids not held, as the list has them.
void ExpectSame(const TTableRowIds& ids, const std::vector<std::int64_t>& list, const char* step)
{
    ASSERT_EQ(ids.size(), list.size()) << step;
    ASSERT_EQ(ids.empty(), list.empty()) << step;
    for (size_t i = 0; i < list.size(); ++i) {
        ASSERT_EQ(ids[i], list[i]) << step << ", position " << i;
    }
    for (size_t i = list.size(); i-- > 0;) {  // backwards too: the run of the last read is no help
        ASSERT_EQ(ids[i], list[i]) << step << ", position " << i;
    }
    const bool ascending = std::is_sorted(list.begin(), list.end());
    for (size_t i = 0; i < list.size(); i += 1 + list.size() / 64) {
        EXPECT_EQ(ids.Find(list[i]), std::ptrdiff_t(i)) << step;
        if (ascending) {
            EXPECT_EQ(ids.FindAscending(list[i]), std::ptrdiff_t(i)) << step;
        }
    }
    for (std::int64_t absent : {std::int64_t(0), std::int64_t(-7), std::numeric_limits<std::int64_t>::max()}) {
        if (std::find(list.begin(), list.end(), absent) != list.end())
            continue;
        EXPECT_EQ(ids.Find(absent), -1) << step;
        if (ascending) {
            EXPECT_EQ(ids.FindAscending(absent), -1) << step;
        }
    }
}

TEST(TableRowIds, ADenseLogIsOneRunWhateverItsSize)
{
    TTableRowIds ids;
    ids.AssignRange(1, 1000000);
    EXPECT_EQ(ids.Form(), TForm::Runs);
    EXPECT_EQ(ids.size(), 1000000u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[999999], 1000000);
    EXPECT_EQ(ids.back(), 1000000);
    EXPECT_EQ(ids.FindAscending(654321), 654320);
    EXPECT_EQ(ids.Find(1000001), -1);
    // A new record at the end, a deleted one in the middle: still runs.
    ids.push_back(1000001);
    ids.erase(500000);
    EXPECT_EQ(ids.Form(), TForm::Runs);
    EXPECT_EQ(ids[500000], 500002);
    EXPECT_EQ(ids.Find(500001), -1);
    ids.clear();
    EXPECT_TRUE(ids.empty());
    ids.AssignRange(5, 0);
    EXPECT_TRUE(ids.empty());
}

// Ids read one by one: runs while they pay, a list of four bytes (or eight) when they do not.
TEST(TableRowIds, ScatteredIdsBecomeAListAndLargeOnesWidenIt)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> ids;
        TForm form;
    };
    std::vector<std::int64_t> dense, scattered, large, negative, runsOfFour;
    for (std::int64_t i = 1; i <= 5000; ++i) {
        dense.push_back(i);
        scattered.push_back(i * 3);
        large.push_back(i * 3 + (i > 2500 ? (std::int64_t(1) << 40) : 0));
        negative.push_back(i * 3 - 2500 * 3);
        runsOfFour.push_back(i + i / 4 * 10);
    }
    const Case cases[] = {
        {"dense", dense, TForm::Runs},
        {"every third id (a filter)", scattered, TForm::Narrow},
        {"ids past four bytes", large, TForm::Wide},
        {"ids below zero", negative, TForm::Wide},
        {"runs of four", runsOfFour, TForm::Runs},
        {"empty", {}, TForm::Runs},
        {"a few single ids", {9, 4, 7, 1}, TForm::Runs},
    };
    for (const Case& c : cases) {
        TTableRowIds ids;
        for (std::int64_t id : c.ids)
            ids.push_back(id);
        ids.Squeeze();
        EXPECT_EQ(ids.Form(), c.form) << c.name;
        ExpectSame(ids, c.ids, c.name);
    }
}

// Random changes as a table makes them (append at the end, insert at a key's place, delete, an id past
// four bytes) against a plain list, from each starting form.
TEST(TableRowIds, ChangesReadBackAsAPlainListOfTheIds)
{
    struct Start {
        const char* name;
        int count;
        std::int64_t step;  // between neighbouring ids
    };
    const Start starts[] = {
        {"a dense log", 3000, 1},
        {"a filtered view", 3000, 5},
        {"one record", 1, 1},
        {"nothing", 0, 1},
    };
    for (const Start& start : starts) {
        std::mt19937 random(1234);
        TTableRowIds ids;
        std::vector<std::int64_t> list;
        for (int i = 0; i < start.count; ++i) {
            ids.push_back(1 + i * start.step);
            list.push_back(1 + i * start.step);
        }
        std::int64_t nextId = list.empty() ? 1 : list.back() + 1;
        for (int round = 0; round < 3000; ++round) {
            const unsigned what = random() % 9;
            if (round % 500 == 499) {
                const std::int64_t wide = (std::int64_t(1) << 33) + round;
                ids.push_back(wide);
                list.push_back(wide);
            } else if (what < 4 || list.empty()) {
                // A new record: mostly the next id at the end, now and then at a key's place.
                const size_t pos = what < 3 || list.empty() ? list.size() : random() % list.size();
                ids.insert(pos, nextId);
                list.insert(list.begin() + std::ptrdiff_t(pos), nextId);
                ++nextId;
            } else if (what < 8) {
                const size_t pos = random() % list.size();
                ids.erase(pos);
                list.erase(list.begin() + std::ptrdiff_t(pos));
            } else {
                // An edited record that moves: out of its place and in at another.
                const size_t from = random() % list.size();
                const std::int64_t id = list[from];
                ids.erase(from);
                list.erase(list.begin() + std::ptrdiff_t(from));
                const size_t to = list.empty() ? 0 : random() % (list.size() + 1);
                ids.insert(to, id);
                list.insert(list.begin() + std::ptrdiff_t(to), id);
            }
            if (round % 250 == 0)
                ExpectSame(ids, list, start.name);
        }
        ExpectSame(ids, list, start.name);
        EXPECT_EQ(ids.Form(), TForm::Wide) << start.name;
    }
}

// Runs that meet again after a change are one run: a log whose deleted record comes back in its place
// (a restore, an undo) is one run again.
TEST(TableRowIds, RunsThatMeetAgainJoin)
{
    TTableRowIds ids;
    ids.AssignRange(1, 100);
    ids.erase(49);           // 1..49, 51..100
    ids.insert(49, 50);      // the gap closed again
    ids.erase(0);            // 2..100
    ids.insert(0, 1);
    ids.erase(99);           // 1..99
    ids.push_back(100);
    std::vector<std::int64_t> list(100);
    for (int i = 0; i < 100; ++i)
        list[size_t(i)] = i + 1;
    ExpectSame(ids, list, "joined");
    EXPECT_EQ(ids.Form(), TForm::Runs);
    // Single ids put between the runs (a list then holds them better) and taken out again.
    for (int round = 0; round < 50; ++round) {
        ids.insert(size_t(round * 2 + 1), 1000 + round);
        list.insert(list.begin() + round * 2 + 1, 1000 + round);
    }
    ExpectSame(ids, list, "interleaved");
    for (int round = 49; round >= 0; --round) {
        ids.erase(size_t(round * 2 + 1));
        list.erase(list.begin() + round * 2 + 1);
    }
    ExpectSame(ids, list, "taken out again");
}

}  // namespace
