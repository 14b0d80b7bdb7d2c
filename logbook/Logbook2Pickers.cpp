/*
 * Runs the state and country pickers modally over the given parent and turns the choice into an
 * optional result: the state name, or the DXCC number found by looking the chosen country's name
 * up in CountryInfo.
 */
#include "logbook/Logbook2Pickers.h"

#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/PickCountry.h"
#include "core/PickState.h"

namespace vexta {

std::optional<QString> TLogbook2Pickers::PickStateName()
{
    TPickState picker(parent_);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString name = picker.GetStateName();
    // An empty name is treated like Cancel.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<int> TLogbook2Pickers::PickCountryDxcc()
{
    // Without the country service, the dialog is never shown.
    if (!CountryInfo)
        return std::nullopt;
    TPickCountry picker(*CountryInfo, parent_);
    if (picker.exec() != QDialog::Accepted || picker.GetCountryName().isEmpty())
        return std::nullopt;
    TCountryData data;
    if (!CountryInfo->LookupCountryName(picker.GetCountryName(), data))
        return std::nullopt;
    return data.DxccNumber;
}

}  // namespace vexta
