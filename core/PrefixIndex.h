// The in-memory prefix index of the country table.
//
// Five parallel lists, rebuilt as a whole from the table's records: one entry per prefix line with its
// country and DXCC number, and one per record with its name and main prefix. A prefix search takes the
// first entry whose text equals the key without regard to case; a hash from the upper-cased prefix to
// its first position gives that answer in one probe. Prefixes of up to seven bytes (all real ones) are
// packed into one integer and kept in an open-addressing table: the lookup of every spot and every
// imported QSO probes it once per key length, and only for the lengths some prefix has.
#pragma once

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
    // One record, in table order: every non-empty line of prefixList becomes an entry.
    void AddRecord(const QString& country, const QString& mainPrefix, int dxccNumber, const QString& prefixList);

    // Position of the first entry equal to key (case-insensitive), or -1.
    int FindPrefix(QStringView key) const;
    // The same for a key already upper-cased into ASCII/UTF-8 bytes (the lookup's inner loop).
    int FindUpperPrefix(std::string_view upperKey) const;
    // Position of the first entry whose DXCC number is dxccNumber, or -1.
    int FindDxccNumber(int dxccNumber) const;

    const QStringList& PrefixList() const { return prefixList_; }
    const QStringList& PrefixCountries() const { return prefixCountries_; }
    const QStringList& PrefixDxccNumbers() const { return prefixDxccNumbers_; }
    const QStringList& CountryNames() const { return countryNames_; }
    const QStringList& MainPrefixes() const { return mainPrefixes_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    QStringList prefixList_;
    QStringList prefixCountries_;
    QStringList prefixDxccNumbers_;
    QStringList countryNames_;
    QStringList mainPrefixes_;
    struct TSlot {
        std::uint64_t key = 0;  // 0: empty (a packed key is never 0: it holds its length)
        int position = -1;
    };
    static constexpr size_t kPackedBytes = 7;
    static std::uint64_t Pack(std::string_view upperKey);
    void InsertPacked(std::uint64_t key, int position);
    std::vector<TSlot>::const_iterator FindSlot(std::uint64_t key) const;

    std::vector<TSlot> packed_;       // power-of-two size, at most half full
    size_t packedCount_ = 0;
    std::uint64_t keyLengths_ = 0;    // bit n set: some prefix has n bytes (n < 64)
    std::unordered_map<std::string, int, Hash, std::equal_to<>> firstByLongPrefix_;
    std::unordered_map<int, int> firstByDxcc_;
};

}  // namespace vexta
