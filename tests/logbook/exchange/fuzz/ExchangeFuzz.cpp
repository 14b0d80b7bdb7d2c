#include "tests/logbook/exchange/fuzz/ExchangeFuzz.h"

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
        Check(record.Text.endsWith('>'), "record ends with its <EOR>");
        // The one-line form keeps every field and value length.
        const auto again = TAdifReader::ReadAll(record.OneLineBytes());
        Check(again.size() == 1 && again[0].Fields.size() == record.Fields.size(), "one line is the same record");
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
