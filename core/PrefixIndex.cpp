#include "core/PrefixIndex.h"

#include <algorithm>

namespace vexta {

void TPrefixIndex::Clear()
{
    prefixList_.clear();
    prefixCountries_.clear();
    prefixDxccNumbers_.clear();
    countryNames_.clear();
    mainPrefixes_.clear();
    packed_.clear();
    packedCount_ = 0;
    keyLengths_ = 0;
    firstByLongPrefix_.clear();
    firstByDxcc_.clear();
}

std::uint64_t TPrefixIndex::Pack(std::string_view upperKey)
{
    std::uint64_t key = std::uint64_t(upperKey.size()) << 56;
    for (size_t i = 0; i < upperKey.size(); ++i)
        key |= std::uint64_t(static_cast<unsigned char>(upperKey[i])) << (8 * i);
    return key;
}

std::vector<TPrefixIndex::TSlot>::const_iterator TPrefixIndex::FindSlot(std::uint64_t key) const
{
    const size_t mask = packed_.size() - 1;
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (packed_[i].key != 0 && packed_[i].key != key)
        i = (i + 1) & mask;
    return packed_.begin() + std::ptrdiff_t(i);
}

void TPrefixIndex::InsertPacked(std::uint64_t key, int position)
{
    if (2 * (packedCount_ + 1) > packed_.size()) {
        std::vector<TSlot> old = std::move(packed_);
        packed_.assign(std::max<size_t>(64, 2 * old.size()), TSlot{});
        packedCount_ = 0;
        for (const TSlot& slot : old)
            if (slot.key != 0)
                InsertPacked(slot.key, slot.position);
    }
    const auto it = FindSlot(key);
    if (it->key == key)
        return;  // the first entry of a prefix wins
    auto& slot = packed_[size_t(it - packed_.cbegin())];
    slot.key = key;
    slot.position = position;
    ++packedCount_;
}

void TPrefixIndex::AddRecord(const QString& country, const QString& mainPrefix, int dxccNumber,
                             const QString& prefixList)
{
    const QString dxccText = QString::number(dxccNumber);
    for (QStringView line : QStringView(prefixList).split(u'\n')) {
        line = line.trimmed();  // a memo edited elsewhere may carry CR or blanks
        if (line.isEmpty())
            continue;
        const int position = int(prefixList_.size());
        prefixList_.append(line.toString());
        prefixCountries_.append(country);
        prefixDxccNumbers_.append(dxccText);
        const std::string upper = line.toString().toUpper().toStdString();
        if (upper.size() < 64)
            keyLengths_ |= std::uint64_t(1) << upper.size();
        if (upper.size() <= kPackedBytes)
            InsertPacked(Pack(upper), position);
        else
            firstByLongPrefix_.try_emplace(upper, position);
        firstByDxcc_.try_emplace(dxccNumber, position);
    }
    countryNames_.append(country);
    mainPrefixes_.append(mainPrefix);
}

int TPrefixIndex::FindPrefix(QStringView key) const
{
    return FindUpperPrefix(key.toString().toUpper().toStdString());
}

int TPrefixIndex::FindUpperPrefix(std::string_view upperKey) const
{
    if (upperKey.size() < 64 && !(keyLengths_ & (std::uint64_t(1) << upperKey.size())))
        return -1;
    if (upperKey.size() <= kPackedBytes) {
        if (packed_.empty())
            return -1;
        const auto it = FindSlot(Pack(upperKey));
        return it->key == 0 ? -1 : it->position;
    }
    const auto it = firstByLongPrefix_.find(upperKey);
    return it == firstByLongPrefix_.end() ? -1 : it->second;
}

int TPrefixIndex::FindDxccNumber(int dxccNumber) const
{
    const auto it = firstByDxcc_.find(dxccNumber);
    return it == firstByDxcc_.end() ? -1 : it->second;
}

}  // namespace vexta
