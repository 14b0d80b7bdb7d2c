/*
 * Answers the imports' country questions by asking the shared TCountryInfo and turning each
 * TCountryData it fills into a TImportCountry through FromCountryData. Each lookup writes the
 * caller's country only when it succeeds and leaves it untouched otherwise.
 */
#include "logbook/exchange/CountryInfoImportService.h"

#include "core/CountryData.h"
#include "core/CountryInfo.h"
#include "core/PickCountry.h"

namespace vexta {

TCountryInfoImportService::TCountryInfoImportService(TCountryInfo& countryInfo) : countryInfo_(countryInfo) {}

TImportCountry TCountryInfoImportService::FromCountryData(const TCountryData& data)
{
    return {data.Country, data.Prefix, data.CqZone, data.ItuZone, data.DxccNumber};
}

bool TCountryInfoImportService::LookupCall(const QString& call, TImportCountry& country)
{
    TCountryData data;
    // Only a result of exactly 1 counts as found; any other value, including other positive ones,
    // reads as no country.
    if (countryInfo_.LookupCall(call, data) != 1)
        return false;
    country = FromCountryData(data);
    return true;
}

bool TCountryInfoImportService::LookupDxccNumber(int dxcc, TImportCountry& country)
{
    TCountryData data;
    if (!countryInfo_.LookupDxccNumber(dxcc, data))
        return false;
    country = FromCountryData(data);
    return true;
}

bool TCountryInfoImportService::LookupCountryName(const QString& name, TImportCountry& country)
{
    TCountryData data;
    // A blank or whitespace-only name is refused before the country service is asked.
    if (name.trimmed().isEmpty() || !countryInfo_.LookupCountryName(name, data))
        return false;
    country = FromCountryData(data);
    return true;
}

std::optional<TImportCountry> TCountryInfoImportService::PickCountry(QWidget* parent)
{
    TPickCountry picker(countryInfo_, parent);
    // A dialog closed without OK, or a name the table cannot locate, gives no country;
    // LocateCountry is asked before GetCountryData is read.
    if (picker.exec() != QDialog::Accepted || !countryInfo_.LocateCountry(picker.GetCountryName()))
        return std::nullopt;
    return FromCountryData(picker.GetCountryData());
}

}  // namespace vexta
