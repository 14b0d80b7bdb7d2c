// The country lookups that the log imports need, as an interface the program's country service fills
// (and tests fake): a call, a DXCC number or a country name to a country with its zones.
#pragma once

#include <QString>

namespace vexta {

struct TImportCountry {
    QString Country;
    QString Prefix;
    QString CqZone;
    QString ItuZone;
    int DxccNumber = 0;
};

class IImportCountryService {
public:
    virtual ~IImportCountryService() = default;
    // True when the call (or prefix) resolves to a country.
    virtual bool LookupCall(const QString& call, TImportCountry& country) = 0;
    virtual bool LookupDxccNumber(int dxcc, TImportCountry& country) = 0;
    virtual bool LookupCountryName(const QString& name, TImportCountry& country) = 0;
};

}  // namespace vexta
