/*
 * Decides whether a spot is paged and builds the page mail. ShouldPage tests its rules in order
 * and stops at the first that holds. The country rules apply only when a country table is given
 * and its lookup returns 1, so without a table only AllNeeded and the call list can page.
 */
#include "cluster/PagingRules.h"

#include "cluster/SpotStatus.h"
#include "core/CountryInfo.h"
#include "core/SubBand.h"

#include <QRegularExpression>

namespace vexta {

bool TPagingRules::ShouldPage(const QString& call, int status, const TCountryInfo* countries) const
{
    const bool needed = status == spot_status::Needed;
    if (needed && AllNeeded)
        return true;
    TCountryData country;
    const bool found = countries && countries->LookupCall(call, country) == 1;
    if (found && needed && NeededCountries.contains(country.Country, Qt::CaseInsensitive))
        return true;
    if (found && PageCountries.contains(country.Country, Qt::CaseInsensitive))
        return true;
    // The call list is matched exactly and case-sensitively.
    return PageCalls.contains(call);
}

QStringList SplitAddresses(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

TMailMessage PageMessage(const QString& from, const QString& recipients, const QString& line)
{
    TCallBandMode spot;
    if (!ParseSpotLine(line, spot))
        spot = TCallBandMode();
    TMailMessage message;
    message.From = from;
    // Runs of commas, semicolons and whitespace separate addresses and empty pieces are dropped,
    // so "a@x, b@y;" gives two recipients.
    message.To = SplitAddresses(recipients);
    message.Subject = QStringLiteral("DX Alert");
    message.Body = "Dx  " + spot.Call + "  " + spot.FreqText + "  " + spot.Comment;
    return message;
}

}  // namespace vexta
