// The multiplier and zone bookkeeping of the running contest: which names count (the valid list), which
// were worked on which band slot and in which mode group, which are still needed, which zones were
// worked; and the per-log multiplier table "Mult_" + log name that the "Zones Worked" window shows.
//
// Slots are the 18 contest band columns (ContestBandIndex; 17 collects every other band). Mode groups:
// 1 CW, 2 SSB, 3 digital (RTTY and every other digital mode), 4 all modes (booked in the group-1 lists). Whether a QSO's multiplier is new
// is decided here; what the multiplier is, the rule module decides.
//
// The three group rules differ on purpose and are kept as the contest modules expect them:
//   IsNewMult:         slot 17 for MultRule 1 or a single-band contest; group 4 for ContestMode != 0 or
//                      MultRule 1; rules 1 and 2 look at the worked-all list, 3 and 4 at the group's list.
//   MarkMult:          slot 17 the same; group 4 for MultRule 2 or ContestMode != 0.
//   UpdateNeededLists: slot 17 the same; group 4 for ContestMode != 0 or MultRule 1.
// Zone texts are taken as whole numbers, so "07" and "7" are one zone, booked and shown as "7".
#pragma once

#include "platform/Table.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <memory>
#include <optional>

namespace vexta {

struct TContestConfig;

class TMults {
public:
    static constexpr int SlotCount = 18;
    static constexpr int MarkCount = 18;  // any mode, CW, SSB for 160, 80, 40, 20, 15, 10 m
    enum TMarkAction { maBook = 1, maRelease = 2 };

    explicit TMults(const TContestConfig& config);
    ~TMults();
    TMults(const TMults&) = delete;
    TMults& operator=(const TMults&) = delete;

    // --- Valid multipliers (sorted, no duplicates) ---------------------------------------------------
    bool IsValidMult(const QString& name) const { return validSet_.contains(name); }
    void AddValidMult(const QString& name);
    // Many at once (a list file of some hundred thousand names): sorted once, not moved at every name.
    void AddValidMults(const QStringList& names);
    void RemoveValidMult(const QString& name);
    void ClearValidMults();
    const QStringList& ValidMults() const { return valid_; }
    // Forgets all worked state, then the valid list := the list.
    void SetValidMults(const QStringList& list);
    // Forgets all worked state and loads the valid list from a file of the program folder (one name a
    // line), without regard to the case of the file name. "File " + name + " not found" or
    // "Error reading " + name is shown, and the valid list stays as it was.
    bool LoadValidMults(const QString& fileName);
    // Forgets every worked multiplier and zone; every needed list := the valid list.
    void ResetNeededLists();
    // Empties every worked, zone and needed list.
    void ClearWorked();

    // --- Multipliers ---------------------------------------------------------------------------------
    bool IsNewMult(const QString& name, int band, int mode) const;
    void MarkMult(const QString& name, int band, int mode, int action);
    void UpdateNeededLists(const QString& name, int band, int mode, int action);
    // Names in the slot's worked-by-mode list of group 1, 2 or 3; any other group: the worked-all list.
    int CountMults(int slot, int group) const;
    // The slot's needed list of group 1, 2 or 3, else the needed-all list; nullptr for a slot above 17.
    const QStringList* GetNeededList(int slot, int group) const;
    // Every digital mode (the mode box's "DIG", 11, among them) as RTTY: the digital group 3.
    static int DigitalAsRtty(int mode);
    // "EM" -> "EMA", "WM" -> "WMA", "MD" -> "MDC", "NLD" -> "NL"; any other text unchanged.
    static QString NormalizeSection(const QString& section);

    // --- Zones ---------------------------------------------------------------------------------------
    bool IsNewZone(const QString& zone, int band, int mode) const;
    void MarkZone(const QString& zone, int band, int mode, int action);
    int CountZones(int slot) const;
    // The zone number of a text: a whole number 1..ZoneCount (and at most 255); nothing otherwise.
    std::optional<int> ZoneNumber(const QString& zone) const;

    // --- The multiplier table ------------------------------------------------------------------------
    // "Mult_" + the log's file name in the log's folder; a file name beginning with "MULT_" (any case)
    // is the table's own name.
    static QString MultTableName(const QString& logFileName);
    // Creates the table of a log with one unmarked row per zone 1..ZoneCount, or per valid multiplier.
    bool CreateMultTable(const QString& logFileName);
    // Opens the log's table (asking to create a missing one) and clears its marks, so that loading the
    // log can mark them again. Forgets all worked state first.
    bool LoadMultTable(const QString& logFileName);
    void CloseMultTable();
    bool IsTableOpen() const { return table_->Active(); }
    TTable& Table() { return *table_; }
    // Moves the table to the row of that entry; false when closed or there is none.
    bool FindMultRow(const QString& entry);
    // Sets (1) or clears (2) the band's any-mode mark of the entry's row; under MultRule 3 and 4 also the
    // CW or SSB mark for mode 1 or 2. A missing row or another action changes nothing.
    void UpdateMultRow(const QString& entry, int band, int mode, int action);
    // The marks of a row as the table holds them ([0..5] any mode, [6..11] CW, [12..17] SSB).
    std::bitset<MarkCount> RowMarks(const QString& entry) const;
    // Stops (false) or resumes (true, every level) the grid's updates.
    void SetTableControlsEnabled(bool enabled);

    // The 19 fields of the table.
    static const std::vector<TFieldDef>& MultTableFields();

private:
    struct TSlot {
        QSet<QString> workedAll;
        std::array<QSet<QString>, 3> workedByMode;  // groups 1, 2, 3
        QStringList zones;
        QStringList neededAll;
        std::array<QStringList, 3> neededByMode;
    };

    int BookingSlot(int band) const;
    static int ModeListIndex(int group);  // 0, 1, 2 for groups 1 (and 4), 2, 3; -1 otherwise
    static int MarkColumn(int band);      // 0..5 for 160..10 m, -1 otherwise
    void Write(TTable& table, const std::bitset<MarkCount>& marks);
    void ForgetWorked();
    bool FillTable(TTable& table);

    const TContestConfig& config_;
    QStringList valid_;
    QSet<QString> validSet_;
    std::array<TSlot, SlotCount> slots_;
    std::unique_ptr<TTable> table_;
    QHash<QString, std::bitset<MarkCount>> marks_;  // the table's marks by entry, mirrored for the tests
};

}  // namespace vexta
