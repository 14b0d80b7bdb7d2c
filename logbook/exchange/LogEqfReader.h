// Reads the fixed-column text log of LogEQF: one QSO per line, fields by column (1-based).
#pragma once

#include "logbook/QsoData.h"

#include <QString>

namespace vexta {

struct TImportCountry;

class TLogEqfReader {
public:
    enum TResult {
        leSkipped,  // 270 characters or fewer: a header or blank line, no QSO
        leBadDate,  // the date or time columns do not form a valid date and time
        leRead,
    };

    // Fills a cleared qso from a line, all but the country; countryName gets the line's country text.
    static TResult ReadLine(const QString& line, TQsoData& qso, QString& countryName);
    // Takes the country that the line's country text was resolved to (and its ITU zone).
    static void ApplyCountry(const TImportCountry& country, TQsoData& qso);

    // Column readers: the characters from pos (1-based) on while they are of the kind; "" past the end.
    static QString ReadDigitsAt(const QString& text, int pos);  // 0..9
    static QString ReadNumberAt(const QString& text, int pos);  // 0..9, "-" and "."
    static QString ReadAlnumAt(const QString& text, int pos);   // letters and digits
    static QString TrimTrailingSpaces(const QString& text);

    // BandCode of the whole MHz of a frequency text (0 when none fits); ModeCode of a mode text.
    static int MHzToBandCode(const QString& freqText);
    static int ModeTextToEqfCode(const QString& mode);
    // A report as the log keeps it: "5-" 59, "59-" 599, an empty one 599 on CW and RTTY, else 59.
    static QString Report(const QString& text, int modeCode);
};

}  // namespace vexta
