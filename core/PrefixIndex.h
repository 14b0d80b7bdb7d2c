// The in-memory prefix index of the country table.
//
// Five parallel lists, rebuilt as a whole from the table's records: one entry per prefix line with its
// country and DXCC number (these three are spelled out only when asked for), and one per record with its
// name and main prefix. A prefix search takes the
// first entry whose text equals the key without regard to case; a hash from the upper-cased prefix to
// its first position gives that answer in one probe. Prefixes of up to seven bytes (all real ones) are
// packed into one integer and kept in an open-addressing table: the lookup of every spot and every
// imported QSO probes it once per key length, and only for the lengths some prefix has.
//
// A line beginning with "=" names one whole call (cty.csv's exact calls: "=4U1UN", "=GB2ELH/LH"): it is
// an entry of the lists like any other, but a prefix search never matches it; FindWholeCall finds it.
// A record marked as counting on the WAE list only (its main prefix begins with "*") adds its lines,
// but is not a DXCC entity: the name and main-prefix lists and the DXCC-number search leave it out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexta {

class TPrefixIndex {
public:
    void Clear();
    // Room for about this many whole calls and prefixes (what the table's lists hold), made at once.
    void Reserve(size_t wholeCalls, size_t prefixes);
    // One record, in table order: every non-empty line of prefixList becomes an entry.
    void AddRecord(const QString& country, const QString& mainPrefix, int dxccNumber, const QString& prefixList,
                   bool waeOnly = false);

    // Entries so far (one per non-empty prefix line).
    int Count() const { return int(entries_.size()); }

    // Position of the first entry equal to key (case-insensitive), or -1.
    int FindPrefix(QStringView key) const;
    // The same for a key already upper-cased into ASCII/UTF-8 bytes.
    int FindUpperPrefix(std::string_view upperKey) const;
    // The longest left part of upperKey, of at most length bytes, that some entry equals: its position,
    // with length set to its size; -1 when none is. The lookup's inner loop: a caller that cannot use the
    // entry found asks again with length one less.
    int FindLongestPrefix(std::string_view upperKey, size_t& length) const;
    // Position of the first whole-call entry ("=" line) naming exactly this upper-cased call, or -1.
    int FindWholeCall(std::string_view upperCall) const;
    // Position of the first entry of a DXCC entity (not a WAE-only record) whose number is dxccNumber,
    // or -1.
    int FindDxccNumber(int dxccNumber) const;

    // A text upper-cased into the bytes the index is keyed by: ASCII into buffer (no allocation), anything
    // else through UTF-8 into fallback.
    static std::string_view UpperBytes(QStringView text, char (&buffer)[64], QByteArray& fallback);

    // The three lists of the entries are made when first asked for; the lookups never need them.
    const QStringList& PrefixList() const;
    const QStringList& PrefixCountries() const;
    const QStringList& PrefixDxccNumbers() const;
    // The country of an entry (PrefixCountries()[position] without making the lists).
    const QString& EntryCountry(int position) const { return records_[size_t(entries_[size_t(position)].record)].country; }
    const QStringList& CountryNames() const { return countryNames_; }
    const QStringList& MainPrefixes() const { return mainPrefixes_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using TLongKeys = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

    // An open-addressing table from a packed key (never 0) to the first position that had it.
    class TPackedTable {
    public:
        void Clear();
        void Reserve(size_t keys);
        void Insert(std::uint64_t key, int position);  // the first position of a key wins
        int Find(std::uint64_t key) const;             // -1 when absent
        bool Empty() const { return count_ == 0; }

    private:
        struct TSlot {
            std::uint64_t key = 0;  // 0: empty
            int position = -1;
        };
        size_t SlotOf(std::uint64_t key) const;
        void Allocate(size_t capacity);
        std::vector<TSlot> slots_;  // power-of-two size, at most three quarters full
        size_t count_ = 0;
        // A bit a key's hash picks, set for every key: most absent keys (the whole-call search misses
        // for nearly every call) are told from these few kilobytes without a probe of the slots.
        std::vector<std::uint64_t> bits_;
    };

    static constexpr size_t kPackedBytes = 7;
    static std::uint64_t Pack(std::string_view upperKey);
    // A call of at most ten letters, digits and strokes in six bits a character; 0 when it does not fit.
    static std::uint64_t PackCall(std::string_view upperCall);

    void MakeLists() const;

    // What each record gave, and where each entry's line stands in its record's prefix list.
    struct TRecordLines {
        QString country;
        QString dxccText;
        QString prefixList;
    };
    struct TEntryLine {
        int record;
        int from;
        int length;
    };
    std::vector<TRecordLines> records_;
    std::vector<TEntryLine> entries_;
    mutable bool listsMade_ = false;
    mutable QStringList prefixList_;
    mutable QStringList prefixCountries_;
    mutable QStringList prefixDxccNumbers_;
    QStringList countryNames_;
    QStringList mainPrefixes_;
    TPackedTable packed_;
    std::uint64_t keyLengths_ = 0;    // bit n set: some prefix has n bytes (n < 64)
    TLongKeys firstByLongPrefix_;
    TPackedTable packedCalls_;
    TLongKeys firstByLongCall_;
    std::unordered_map<int, int> firstByDxcc_;
};

}  // namespace vexta
