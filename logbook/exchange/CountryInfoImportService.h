// The imports' country lookups answered by the program's country service, and its country picker.
#pragma once

#include "logbook/exchange/ImportCountry.h"

#include <optional>

class QWidget;

namespace vexta {

class TCountryInfo;
struct TCountryData;

class TCountryInfoImportService : public IImportCountryService {
public:
    explicit TCountryInfoImportService(TCountryInfo& countryInfo);

    bool LookupCall(const QString& call, TImportCountry& country) override;
    bool LookupDxccNumber(int dxcc, TImportCountry& country) override;
    bool LookupCountryName(const QString& name, TImportCountry& country) override;

    // "Select Country": the picked country when the user chose one the table knows.
    std::optional<TImportCountry> PickCountry(QWidget* parent = nullptr);

    static TImportCountry FromCountryData(const TCountryData& data);

private:
    TCountryInfo& countryInfo_;
};

}  // namespace vexta
