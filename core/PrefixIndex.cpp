#include "core/PrefixIndex.h"

namespace vexta {

void TPrefixIndex::Clear()
{
    prefixList_.clear();
    prefixCountries_.clear();
    prefixDxccNumbers_.clear();
    countryNames_.clear();
    mainPrefixes_.clear();
    firstByPrefix_.clear();
    firstByDxcc_.clear();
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
        firstByPrefix_.try_emplace(line.toString().toUpper().toStdString(), position);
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
    const auto it = firstByPrefix_.find(upperKey);
    return it == firstByPrefix_.end() ? -1 : it->second;
}

int TPrefixIndex::FindDxccNumber(int dxccNumber) const
{
    const auto it = firstByDxcc_.find(dxccNumber);
    return it == firstByDxcc_.end() ? -1 : it->second;
}

}  // namespace vexta
