// A Cabrillo log checker of the tests' own, written from the published Cabrillo specification (version
// 3.0, which also accepts the 2.0 header tags ARRL-SECTION, QTH and the one-line CATEGORY), not from
// the program's writer: header tags and their values, the category words, and the QSO lines checked
// field by field against a contest's QSO template, with the template's columns.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace vexta::test {

enum class TCabrilloFieldKind {
    Frequency,  // kHz on HF, or a band designation from 50 MHz up
    Mode,       // CW, PH, FM, RY, DG
    Date,       // yyyy-mm-dd
    Time,       // hhmm, UTC
    Call,
    Report,     // RS or RST
    CqZone,     // 1 .. 40
    StateOrDx,  // a two-letter state or province, or DX
    Text,
};

// One field of a QSO template: what it holds and where the template starts it (1-based; 0 = free).
struct TCabrilloField {
    QString Name;
    TCabrilloFieldKind Kind = TCabrilloFieldKind::Text;
    int Column = 0;
    // > 0: right-aligned within that many columns from Column (the Sweepstakes serials).
    int Width = 0;
};
using TCabrilloTemplate = std::vector<TCabrilloField>;

// The CQ World Wide QSO template (CW and SSB: RST and CQ zone each way; RTTY adds the state or
// province, "DX" for others).
TCabrilloTemplate CqWwTemplate(bool rtty = false);

struct TCabrilloCheck {
    QStringList Errors;                // "line n: what is wrong"
    QString Version;                   // of START-OF-LOG
    QMap<QString, QStringList> Tags;   // header tag -> its values, in order
    std::vector<QStringList> Qsos;     // the fields of each QSO line
    bool Ok() const { return Errors.isEmpty(); }
};

// Checks a whole log. Values that run past their template column are accepted when the next value
// follows after one blank.
TCabrilloCheck CheckCabrillo(const QStringList& lines, const TCabrilloTemplate& qsoTemplate);
// The same for a file on disk (read as ASCII; an unreadable file is an error).
TCabrilloCheck CheckCabrilloFile(const QString& fileName, const TCabrilloTemplate& qsoTemplate);

}  // namespace vexta::test
