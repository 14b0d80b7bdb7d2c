// The bodies of the contest fuzz targets: the ".CBU" line reader and the network QSO parser. They check
// the readers' own promises and abort on a broken one. Header only, so that the normal test run
// (ContestFuzzReplayTest) replays the seeds and every saved crash input through the same code that the
// fuzz targets (tools/fuzz.sh) call from LLVMFuzzerTestOneInput.
#pragma once

#include "contest/ContestBackupFormat.h"
#include "contest/ContestQsoText.h"
#include "tests/support/FuzzSupport.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vexta::test {

// One line of a backup, read both ways; what reads is written and read again to the same record
// (after the first pass has put band and mode texts into the form the log stores).
inline void FuzzBackupLine(const std::uint8_t* data, std::size_t size)
{
    const QString line =
        TContestBackupFormat::DecodeLine(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QString name;
    bool escaped = false;
    TContestBackupFormat::ParseNameLine(line, name, escaped);
    FuzzCheck(name.size() <= line.size(), "the log name lies within its line");
    for (bool esc : {false, true}) {
        TContestData record;
        QString why;
        const auto parsed = TContestBackupFormat::ParseRecord(line, esc, record, why);
        if (parsed == TContestBackupFormat::prBad) {
            FuzzCheck(!why.isEmpty(), "a refused line says why");
            continue;
        }
        FuzzCheck(record.Date.isValid() && record.Time.isValid(), "a line that reads has its date and time");
        FuzzCheck(record.Time.msec() == 0, "times to the second");
        FuzzCheck(record.Call.size() <= line.size() && record.Notes.size() <= line.size(), "values within the line");
        TContestData once, twice;
        FuzzCheck(TContestBackupFormat::ParseRecord(TContestBackupFormat::FormatRecord(record), true, once, why) ==
                      TContestBackupFormat::prGood,
                  "a written line reads");
        FuzzCheck(TContestBackupFormat::ParseRecord(TContestBackupFormat::FormatRecord(once), true, twice, why) ==
                      TContestBackupFormat::prGood,
                  "a line written twice reads");
        FuzzCheck(twice == once, "the round trip keeps the record");
        FuzzCheck(!TContestBackupFormat::FormatRecord(once).contains(u'\n'), "an escaped line is one line");
    }
}

// One network line: what parses is written and parsed again to the same record.
inline void FuzzNetworkQso(const std::uint8_t* data, std::size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TContestData record;
    record.Notes = QStringLiteral("before");
    if (!ParseNetworkQso(record, line)) {
        FuzzCheck(record.Notes == QLatin1String("before") && record.Call.isEmpty(), "a refused line changes nothing");
        return;
    }
    FuzzCheck(line.contains(u'<'), "a QSO text starts at a <");
    FuzzCheck(record.Date.isValid() && record.Time.isValid(), "a parsed QSO has its date and time");
    FuzzCheck(record.Qso >= -32768 && record.Qso <= 32767 && record.Points >= -32768 && record.Points <= 32767 &&
                  record.Number >= -32768 && record.Number <= 32767,
              "16-bit numbers fit their fields");
    const QString text = ContestQsoText(record);
    FuzzCheck(text.startsWith(u'<') && text.endsWith(u'>'), "the text is framed");
    TContestData once, twice;
    FuzzCheck(ParseNetworkQso(once, text), "a written text parses");
    FuzzCheck(ParseNetworkQso(twice, ContestQsoText(once)), "a text written twice parses");
    FuzzCheck(twice == once, "the round trip keeps the record");
    FuzzCheck(ContestQsoText(twice) == ContestQsoText(once), "the text is stable");
}

}  // namespace vexta::test
