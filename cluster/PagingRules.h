// Which spots are paged by mail, and the page itself: the rules of the "Paging Configuration" window
// without its screen.
#pragma once

#include "platform/MailSender.h"

#include <QString>
#include <QStringList>

namespace vexta {

class TCountryInfo;

struct TPagingRules {
    bool AllNeeded = false;       // "All Needed Spots (Red ones)"
    QStringList NeededCountries;  // paged when needed
    QStringList PageCountries;    // always paged
    QStringList PageCalls;        // always paged, exact calls

    // The first rule that holds: a needed spot with AllNeeded; a needed spot of a listed needed country;
    // a country always paged; a call always paged. Countries are compared without regard to case.
    bool ShouldPage(const QString& call, int status, const TCountryInfo* countries) const;
};

// The addresses of a recipient text: separated by commas, semicolons or blanks.
QStringList SplitAddresses(const QString& text);

// The "DX Alert" mail of a spot line: one body line "Dx  " + call + "  " + frequency + "  " + comment, the
// three parts parsed from the line (empty when it does not parse).
TMailMessage PageMessage(const QString& from, const QString& recipients, const QString& line);

}  // namespace vexta
