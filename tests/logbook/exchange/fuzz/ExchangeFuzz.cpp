#include "tests/logbook/exchange/fuzz/ExchangeFuzz.h"

#include "logbook/QsoData.h"
#include "logbook/exchange/AdifQsoReader.h"
#include "logbook/exchange/AdifReader.h"
#include "logbook/exchange/LogBackupFormat.h"
#include "logbook/exchange/QrzReply.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

namespace vexta::test {

namespace {

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Two well-formed records, on one line and on several, and what they import as.
constexpr char kGoodRecords[] =
    "<CALL:4>W1AW<QSO_DATE:8>20240102<TIME_ON:4>1234<BAND:3>20M<MODE:2>CW<NAME:3>Ann<EOR>\r\n"
    "<call:5>DL1AB\r\n<qso_date:8>20231231\r\n<time_on:6>235959<freq:6>7.0305<mode:3>SSB"
    "<comment:10>a <b> c\r\nd<eor>\r\n";

void CheckGoodRecords(const QList<TAdifRecord>& records)
{
    Check(records.size() >= 2, "the records after a broken one are read");
    const TAdifQsoReader reader(nullptr, {});
    TQsoData a, b;
    ClearQsoData(a);
    ClearQsoData(b);
    QString why;
    const TAdifRecord& first = records[records.size() - 2];
    const TAdifRecord& second = records.back();
    Check(first.Error.isEmpty() && second.Error.isEmpty(), "the records after a broken one are well-formed");
    Check(reader.ReadAdifRecord(first, why, a) && reader.ReadAdifRecord(second, why, b),
          "the records after a broken one import");
    Check(a.Call == QLatin1String("W1AW") && a.Date == QDate(2024, 1, 2) && a.Time == QTime(12, 34) &&
              a.Band == 8 && a.Mode == 1 && a.Name == QLatin1String("Ann"),
          "the first record after a broken one keeps its values");
    Check(b.Call == QLatin1String("DL1AB") && b.Date == QDate(2023, 12, 31) && b.Time == QTime(23, 59, 59) &&
              b.Band == 6 && b.Freq == 7031 && b.Mode == 2 &&
              b.Notes == QStringList({QStringLiteral("a <b> c"), QStringLiteral("d")}),
          "the second record after a broken one keeps its values");
}

}  // namespace

void FuzzAdifReader(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TAdifReader reader(buffer);
    TAdifRecord record;
    qint64 last = 0;
    qsizetype text = 0;
    while (reader.Next(record)) {
        Check(reader.Position() >= last && reader.Position() <= qint64(size), "position within the data");
        last = reader.Position();
        text += record.Text.size();
        Check(text <= qsizetype(size), "record texts within the data");
        for (const TAdifField& f : record.Fields) {
            Check(f.Offset >= 0 && f.Size >= 0 && f.Offset + f.Size <= record.Text.size(), "value inside its record");
            Check(!f.Name.isEmpty(), "named field");
        }
        Check(record.Text.size() <= TAdifReader::MaxRecordBytes, "a record is held in bounded memory");
        if (record.Error.isEmpty() || record.Error.startsWith(QLatin1String("INVALID FIELD"))) {
            Check(record.Text.endsWith('>'), "record ends with its <EOR>");
            // The one-line form keeps every field and value length (read past a header, as the
            // record itself was unless it stood first).
            const auto again = TAdifReader::ReadAll("<EOH>" + record.OneLineBytes());
            Check(again.size() == 1 && again[0].Fields.size() == record.Fields.size() &&
                      again[0].Error == record.Error,
                  "one line is the same record");
        } else {
            Check(record.Error == QLatin1String("INCOMPLETE RECORD: ") ||
                      record.Error == QLatin1String("RECORD TOO LONG: "),
                  "a broken record says why");
        }
        (void)record.Value(QStringLiteral("CALL"));
    }
    // The pass that only counts records finds the same records.
    QBuffer again(&bytes);
    again.open(QIODevice::ReadOnly);
    TAdifReader counter(again);
    counter.SetKeepFields(false);
    qsizetype counted = 0;
    while (counter.Next(record)) {
        Check(record.Fields.isEmpty(), "a counting pass keeps no fields");
        counted += record.Text.size();
    }
    Check(counted == text, "both passes find the same records");

    // Whatever the data is, the well-formed records after its <EOR> are imported with their values.
    CheckGoodRecords(TAdifReader::ReadAll(bytes + "<EOR>\r\n" + kGoodRecords));
}

void FuzzBackupParser(const std::uint8_t* data, std::size_t size)
{
    const QString line = TAdifReader::DecodeValue(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    int count = 0;
    bool escaped = false;
    TLogBackupFormat::ParseCountLine(line, count, escaped);
    Check(count >= 0, "record count not negative");
    for (bool esc : {false, true}) {
        TBackupRecord record;
        QString why;
        if (!TLogBackupFormat::ParseRecord(line, esc, record, why))
            continue;
        Check(int(record.Values.size()) == TLogBackupFormat::ColumnCount, "every column read");
        // What was read is written back and read again unchanged.
        TBackupRecord again;
        Check(TLogBackupFormat::ParseRecord(TLogBackupFormat::FormatRecord(record), true, again, why), "round trip reads");
        Check(again.Notes == record.Notes, "notes round trip");
        for (int i = 0; i < TLogBackupFormat::ColumnCount; ++i) {
            const QVariant& a = record.Values[size_t(i)];
            const QVariant& b = again.Values[size_t(i)];
            switch (TLogBackupFormat::Columns()[size_t(i)].Kind) {
            case TLogBackupFormat::bkFlagX:
            case TLogBackupFormat::bkTrueFalse: Check(a.toBool() == b.toBool(), "flag round trip"); break;
            case TLogBackupFormat::bkText: Check(a.toString() == b.toString(), "text round trip"); break;
            default: Check(a == b, "value round trip"); break;
            }
        }
    }
}

void FuzzQrzReply(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TQrzReply reply;
    const bool valid = reply.Parse(bytes);
    Check(valid == reply.Valid(), "the result is the reply's state");
    Check(valid || (reply.TagCount() == 0 && !reply.Problem().isEmpty()), "a refused reply keeps nothing and says why");
    Check(reply.TagCount() <= TQrzReply::kMaxTags, "tags bounded");
    for (const char* tag : {"CALL", "FNAME", "NAME", "ADDR1", "ADDR2", "STATE", "ZIP", "KEY", "ERROR"})
        Check(reply.Value(QLatin1String(tag)).size() <= TQrzReply::kMaxValue, "values bounded");
    // Reading is repeatable: the same bytes give the same reply.
    TQrzReply again;
    Check(again.Parse(bytes) == valid && again.TagCount() == reply.TagCount() && again.Key() == reply.Key(),
          "the same reply twice");
    (void)reply.SessionExpired();
    (void)reply.LoginRefused();
    (void)reply.NotFound();
}

}  // namespace vexta::test
