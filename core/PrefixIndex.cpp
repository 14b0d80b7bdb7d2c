#include "core/PrefixIndex.h"

#include <algorithm>
#include <array>

namespace vexta {

void TPrefixIndex::TPackedTable::Clear()
{
    slots_.clear();
    bits_.clear();
    count_ = 0;
}

namespace {

// The filter bit of a key: other bits of the product than the slot index takes.
inline size_t PrefixFilterBit(std::uint64_t key, size_t bitCount)
{
    return size_t((key * 0xC2B2AE3D27D4EB4Full) >> 40) & (bitCount - 1);
}

}  // namespace

size_t TPrefixIndex::TPackedTable::SlotOf(std::uint64_t key) const
{
    const size_t mask = slots_.size() - 1;
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[i].key != 0 && slots_[i].key != key)
        i = (i + 1) & mask;
    return i;
}

void TPrefixIndex::TPackedTable::Allocate(size_t capacity)
{
    std::vector<TSlot> old = std::move(slots_);
    slots_.assign(capacity, TSlot{});
    bits_.assign(slots_.size() / 16, 0);  // four bits a slot, five and a third a key at most
    count_ = 0;
    for (const TSlot& slot : old)
        if (slot.key != 0)
            Insert(slot.key, slot.position);
}

void TPrefixIndex::TPackedTable::Reserve(size_t keys)
{
    size_t capacity = 64;
    while (4 * keys > 3 * capacity)
        capacity *= 2;
    if (capacity > slots_.size())
        Allocate(capacity);
}

void TPrefixIndex::TPackedTable::Insert(std::uint64_t key, int position)
{
    if (4 * (count_ + 1) > 3 * slots_.size())
        Allocate(std::max<size_t>(64, 2 * slots_.size()));
    TSlot& slot = slots_[SlotOf(key)];
    if (slot.key == key)
        return;
    slot.key = key;
    slot.position = position;
    ++count_;
    const size_t bit = PrefixFilterBit(key, bits_.size() * 64);
    bits_[bit / 64] |= std::uint64_t(1) << (bit % 64);
}

int TPrefixIndex::TPackedTable::Find(std::uint64_t key) const
{
    if (slots_.empty())
        return -1;
    const size_t bit = PrefixFilterBit(key, bits_.size() * 64);
    if (!(bits_[bit / 64] & (std::uint64_t(1) << (bit % 64))))
        return -1;
    const TSlot& slot = slots_[SlotOf(key)];
    return slot.key == 0 ? -1 : slot.position;
}

void TPrefixIndex::Clear()
{
    records_.clear();
    entries_.clear();
    listsMade_ = false;
    prefixList_.clear();
    prefixCountries_.clear();
    prefixDxccNumbers_.clear();
    countryNames_.clear();
    mainPrefixes_.clear();
    packed_.Clear();
    keyLengths_ = 0;
    firstByLongPrefix_.clear();
    packedCalls_.Clear();
    firstByLongCall_.clear();
    firstByDxcc_.clear();
}

void TPrefixIndex::Reserve(size_t wholeCalls, size_t prefixes)
{
    packedCalls_.Reserve(wholeCalls);
    packed_.Reserve(prefixes);
    entries_.reserve(wholeCalls + prefixes);
}

std::uint64_t TPrefixIndex::Pack(std::string_view upperKey)
{
    std::uint64_t key = std::uint64_t(upperKey.size()) << 56;
    for (size_t i = 0; i < upperKey.size(); ++i)
        key |= std::uint64_t(static_cast<unsigned char>(upperKey[i])) << (8 * i);
    return key;
}

namespace {

// The six-bit code of each character a packed call may hold (letters 1-26, digits 27-36, the stroke
// 37); 0 for any other byte.
constexpr std::array<std::uint8_t, 256> CallCodes()
{
    std::array<std::uint8_t, 256> codes{};
    for (int c = 'A'; c <= 'Z'; ++c)
        codes[size_t(c)] = std::uint8_t(c - 'A' + 1);
    for (int c = '0'; c <= '9'; ++c)
        codes[size_t(c)] = std::uint8_t(c - '0' + 27);
    codes['/'] = 37;
    return codes;
}
constexpr std::array<std::uint8_t, 256> kCallCodes = CallCodes();

}  // namespace

std::uint64_t TPrefixIndex::PackCall(std::string_view upperCall)
{
    if (upperCall.empty() || upperCall.size() > 10)
        return 0;
    std::uint64_t key = std::uint64_t(upperCall.size()) << 60;
    for (size_t i = 0; i < upperCall.size(); ++i) {
        const std::uint64_t code = kCallCodes[static_cast<unsigned char>(upperCall[i])];
        if (code == 0)
            return 0;
        key |= code << (6 * i);
    }
    return key;
}

std::string_view TPrefixIndex::UpperBytes(QStringView text, char (&buffer)[64], QByteArray& fallback)
{
    if (text.size() <= qsizetype(sizeof buffer)) {
        const char16_t* chars = text.utf16();
        qsizetype i = 0;
        for (; i < text.size(); ++i) {
            const char16_t c = chars[i];
            if (c >= 0x80)
                break;
            buffer[i] = char(c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
        }
        if (i == text.size())
            return std::string_view(buffer, size_t(i));
    }
    fallback = text.toString().toUpper().toUtf8();
    return std::string_view(fallback.constData(), size_t(fallback.size()));
}

void TPrefixIndex::AddRecord(const QString& country, const QString& mainPrefix, int dxccNumber,
                             const QString& prefixList, bool waeOnly)
{
    const int record = int(records_.size());
    records_.push_back({country, QString::number(dxccNumber), prefixList});
    listsMade_ = false;
    char buffer[64];
    QByteArray wide;
    const QStringView text(prefixList);
    const char16_t* chars = text.utf16();
    bool numbered = waeOnly;  // a DXCC entity's number answers with its first line
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = start;
        while (end < text.size() && chars[end] != u'\n')
            ++end;
        QStringView line = text.sliced(start, end - start);
        start = end + 1;
        // A memo edited elsewhere may carry CR or blanks: lines that begin or end otherwise than in a
        // printable ASCII character are trimmed.
        if (!line.isEmpty() && (line.front().unicode() <= u' ' || line.front().unicode() >= 0x7F ||
                                line.back().unicode() <= u' ' || line.back().unicode() >= 0x7F))
            line = line.trimmed();
        if (line.isEmpty())
            continue;
        const int position = Count();
        entries_.push_back({record, int(line.data() - text.data()), int(line.size())});
        if (!numbered) {
            firstByDxcc_.try_emplace(dxccNumber, position);
            numbered = true;
        }
        if (line.startsWith(u'=')) {
            const std::string_view call = UpperBytes(line.mid(1).trimmed(), buffer, wide);
            if (call.empty())
                continue;
            if (const std::uint64_t packed = PackCall(call))
                packedCalls_.Insert(packed, position);
            else
                firstByLongCall_.try_emplace(std::string(call), position);
            continue;
        }
        const std::string_view upper = UpperBytes(line, buffer, wide);
        if (upper.size() < 64)
            keyLengths_ |= std::uint64_t(1) << upper.size();
        if (upper.size() <= kPackedBytes)
            packed_.Insert(Pack(upper), position);
        else
            firstByLongPrefix_.try_emplace(std::string(upper), position);
    }
    if (!waeOnly) {
        countryNames_.append(country);
        mainPrefixes_.append(mainPrefix);
    }
}

void TPrefixIndex::MakeLists() const
{
    if (listsMade_)
        return;
    prefixList_.clear();
    prefixCountries_.clear();
    prefixDxccNumbers_.clear();
    prefixList_.reserve(qsizetype(entries_.size()));
    prefixCountries_.reserve(qsizetype(entries_.size()));
    prefixDxccNumbers_.reserve(qsizetype(entries_.size()));
    for (const TEntryLine& entry : entries_) {
        const TRecordLines& record = records_[size_t(entry.record)];
        prefixList_.append(record.prefixList.mid(entry.from, entry.length));
        prefixCountries_.append(record.country);
        prefixDxccNumbers_.append(record.dxccText);
    }
    listsMade_ = true;
}

const QStringList& TPrefixIndex::PrefixList() const
{
    MakeLists();
    return prefixList_;
}

const QStringList& TPrefixIndex::PrefixCountries() const
{
    MakeLists();
    return prefixCountries_;
}

const QStringList& TPrefixIndex::PrefixDxccNumbers() const
{
    MakeLists();
    return prefixDxccNumbers_;
}

int TPrefixIndex::FindPrefix(QStringView key) const
{
    char buffer[64];
    QByteArray wide;
    return FindUpperPrefix(UpperBytes(key, buffer, wide));
}

int TPrefixIndex::FindUpperPrefix(std::string_view upperKey) const
{
    if (upperKey.size() < 64 && !(keyLengths_ & (std::uint64_t(1) << upperKey.size())))
        return -1;
    if (upperKey.size() <= kPackedBytes)
        return packed_.Find(Pack(upperKey));
    const auto it = firstByLongPrefix_.find(upperKey);
    return it == firstByLongPrefix_.end() ? -1 : it->second;
}

int TPrefixIndex::FindLongestPrefix(std::string_view upperKey, size_t& length) const
{
    length = std::min(length, upperKey.size());
    for (; length > kPackedBytes; --length) {
        if (length < 64 && !(keyLengths_ & (std::uint64_t(1) << length)))
            continue;
        if (const auto it = firstByLongPrefix_.find(upperKey.substr(0, length)); it != firstByLongPrefix_.end())
            return it->second;
    }
    // The packed key of every shorter left part is the longest one's with its tail bytes masked off.
    const std::uint64_t bytes = Pack(upperKey.substr(0, length)) & ((std::uint64_t(1) << 56) - 1);
    for (; length > 0; --length) {
        if (!(keyLengths_ & (std::uint64_t(1) << length)))
            continue;
        const std::uint64_t key = (std::uint64_t(length) << 56) | (bytes & ((std::uint64_t(1) << (8 * length)) - 1));
        const int position = packed_.Find(key);
        if (position >= 0)
            return position;
    }
    return -1;
}

int TPrefixIndex::FindWholeCall(std::string_view upperCall) const
{
    if (const std::uint64_t packed = PackCall(upperCall))
        return packedCalls_.Find(packed);
    if (firstByLongCall_.empty())
        return -1;
    const auto it = firstByLongCall_.find(upperCall);
    return it == firstByLongCall_.end() ? -1 : it->second;
}

int TPrefixIndex::FindDxccNumber(int dxccNumber) const
{
    const auto it = firstByDxcc_.find(dxccNumber);
    return it == firstByDxcc_.end() ? -1 : it->second;
}

}  // namespace vexta
