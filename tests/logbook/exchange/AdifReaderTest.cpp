#include "logbook/exchange/AdifReader.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <sys/resource.h>

#include <cstring>

using vexta::TAdifReader;
using vexta::TAdifRecord;

namespace {

QList<TAdifRecord> ReadFixture(const QString& name)
{
    QFile f(vexta::test::TestHome::Fixture("logbook/exchange/fixtures/" + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    TAdifReader reader(f);
    QList<TAdifRecord> records;
    TAdifRecord r;
    while (reader.Next(r))
        records.append(r);
    EXPECT_FALSE(reader.Failed());
    return records;
}

// A device that yields a head and then size bytes of "y", made as they are read.
class TEndless : public QIODevice {
public:
    TEndless(QByteArray head, qint64 size) : head_(std::move(head)), size_(size) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        qint64 n = 0;
        for (; n < max && pos_ < head_.size(); ++n)
            data[n] = head_[pos_++];
        const qint64 fill = std::min(max - n, qint64(head_.size()) + size_ - pos_);
        std::memset(data + n, 'y', size_t(fill));
        pos_ += fill;
        return n + fill;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray head_;
    qint64 size_;
    qint64 pos_ = 0;
};

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(AdifReader, TokenisesFieldsByTagAndLength)
{
    struct Case {
        const char* text;
        const char* field;
        const char* value;  // nullptr: absent
        int records;
        const char* error = "";  // the first record's
    };
    const Case cases[] = {
        {"<CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},
        {"<call:8>n0call/p<eor>", "CALL", "n0call/p", 1},            // tag case ignored, value kept
        {"<Call:4:S>W1AW<Eor>", "CALL", "W1AW", 1},                 // type indicator skipped
        {"<NOTES:11><call:3>XYZ<CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},  // tag-like text in a value
        {"<NOTES:11><call:3>XYZ<CALL:4>W1AW<EOR>", "NOTES", "<call:3>XYZ", 1},
        {"<CALL:>W1AW<MODE:2>CW<EOR>", "CALL", nullptr, 1},         // no length digits: absent
        {"<CALL:>W1AW<EOR>", nullptr, nullptr, 0},                  // not a single field: no record
        {"<CALL:0><EOR>", "CALL", nullptr, 1},                      // length 0 counts as absent
        {"<CALL:0><CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},
        {"<CALL:4>W1AW<CALL:4>K1AB<EOR>", "CALL", "W1AW", 1},       // the first one wins
        {"a < b <CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},             // a lone "<" is text
        {"<CALL:004>W1AWxx<EOR>", "CALL", "W1AW", 1},               // leading zeros
        {"<PROGRAMID:3>ABC<EOH><CALL:4>W1AW<EOR>", "PROGRAMID", nullptr, 1},  // header fields stay out
        {"<EOR><EOR>!<eor>", nullptr, nullptr, 0},                  // no field, no record
        // A record ends at its <EOR> whatever a length claims; the field that runs past it breaks
        // that record only.
        {"<CALL:10>W1AW<EOR>", "CALL", nullptr, 1, "INVALID FIELD LENGTH: "},
        {"<MODE:2>CW<CALL:500>K6ABC<EOR><CALL:4>W1AW<EOR>", "MODE", "CW", 2, "INVALID FIELD LENGTH: "},
        {"<call:99999999999>K6ABC<eor><CALL:4>W1AW<EOR>", "CALL", nullptr, 2, "INVALID FIELD LENGTH: "},
        {"<PROGRAMID:500>X<EOH><CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},  // the header likewise
        // A last record without its <EOR> is a broken record; text without a field is none.
        {"<CALL:4>W1AW", "CALL", "W1AW", 1, "INCOMPLETE RECORD: "},
        {"<CALL:4>W1AW<EOR><CALL:3>K6A", "CALL", "W1AW", 2},
        {"<CALL:4>W1AW<EOR>\r\ntrailing text", "CALL", "W1AW", 1},
        {"\x89PNG\r\n\x1a\n<\x01\xff:9>\x00<>::<<", nullptr, nullptr, 0},  // binary, no field
    };
    for (const Case& c : cases) {
        const auto records = TAdifReader::ReadAll(c.text);
        ASSERT_EQ(records.size(), c.records) << c.text;
        if (!c.records)
            continue;
        EXPECT_EQ(records[0].Error, QString::fromLatin1(c.error)) << c.text;
        if (c.records > 1) {
            EXPECT_EQ(records[1].Value("CALL"), records[1].Error.isEmpty() ? "W1AW" : "K6A") << c.text;
        }
        if (!c.field)
            continue;
        QString value;
        const bool found = records[0].Get(c.field, value);
        EXPECT_EQ(found, c.value != nullptr) << c.text;
        if (c.value) {
            EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.text;
        }
    }
}

TEST(AdifReader, HostileInputIsReadInBoundedMemory)
{
    // A record far longer than any logger writes is reported with its head and skipped to its <EOR>,
    // and the reader never holds much more than that bound, also for a file without any <EOR>.
    const qsizetype huge = 3 * TAdifReader::MaxRecordBytes;
    QByteArray text = "<CALL:4>K1AA<EOR>\n<COMMENT:" + QByteArray::number(huge) + ">" + QByteArray(huge, 'x') +
                      "<EOR>\n<CALL:4>W1AW<EOR>\n<NOTES:5>" + QByteArray(huge, 'y');
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    TAdifReader reader(buffer);
    QList<TAdifRecord> records;
    TAdifRecord r;
    while (reader.Next(r)) {
        EXPECT_LE(r.Text.size(), TAdifReader::MaxRecordBytes);
        records.append(r);
    }
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].Value("CALL"), "K1AA");
    EXPECT_EQ(records[1].Error, "RECORD TOO LONG: ");
    EXPECT_EQ(records[1].Text.size(), TAdifReader::BrokenHeadBytes);
    EXPECT_TRUE(records[1].Text.startsWith("\n<COMMENT:"));
    EXPECT_EQ(records[2].Value("CALL"), "W1AW");
    EXPECT_TRUE(records[2].Error.isEmpty());
    EXPECT_EQ(records[3].Error, "RECORD TOO LONG: ");
    EXPECT_EQ(reader.Position(), text.size());

    // 200 MB of one field without an <EOR>, made as it is read: the process grows by the bound, not
    // by the file.
    TEndless endless("<CALL:4>W1AW<NOTES:999999999>", 200 * 1024 * 1024);
    endless.open(QIODevice::ReadOnly);
    const long before = PeakKb();
    TAdifReader stream(endless);
    ASSERT_TRUE(stream.Next(r));
    EXPECT_EQ(r.Error, "RECORD TOO LONG: ");
    EXPECT_FALSE(stream.Next(r));
    EXPECT_LT(PeakKb() - before, 64 * 1024);
}

TEST(AdifReader, AHeaderLongerThanAnyRecordIsNoRecordAndTheRecordsAfterItRead)
{
    // 50 MB of header (free text, then a header field as long), as some exporters write a whole
    // comment there: bounded on its own, and never counted as a record.
    const qsizetype huge = 50 * 1024 * 1024;
    const QByteArray record = "<CALL:4>W1AW<QSO_DATE:8>20240101<TIME_ON:4>1200<BAND:3>20M<MODE:2>CW<EOR>\n";
    for (const QByteArray& head : {QByteArray(huge, 'h'),
                                   "<PROGRAMID:" + QByteArray::number(huge) + ">" + QByteArray(huge, 'p')}) {
        QByteArray text = "Exported log\n" + head + "\n<EOH>\n" + record + record;
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        TAdifReader reader(buffer);
        QList<TAdifRecord> records;
        TAdifRecord r;
        while (reader.Next(r))
            records.append(r);
        ASSERT_EQ(records.size(), 2) << head.left(20).constData();
        for (const TAdifRecord& read : records) {
            EXPECT_TRUE(read.Error.isEmpty()) << read.Error.toStdString();
            EXPECT_EQ(read.Value("CALL"), "W1AW");
        }
    }
}

TEST(AdifReader, SplitsRecordsAtEveryEorInTheStylesLoggersWrite)
{
    const auto lower = ReadFixture("lower_one_per_line.adi");
    ASSERT_EQ(lower.size(), 3);
    EXPECT_EQ(lower[0].Value("call"), "n0call/p");
    EXPECT_EQ(lower[1].Value("SUBMODE"), "LSB");
    EXPECT_EQ(lower[2].Value("GRIDSQUARE"), "io91WM");
    EXPECT_FALSE(lower[0].Has("ADIF_VER"));

    // One reader over records whose fields stand in other orders, names and cases: each record has the
    // names it was written with.
    const auto mixed = TAdifReader::ReadAll("<CALL:4>K1AA<BAND:3>20M<EOR><call:4>W1AW<Mode:2>CW< eOr >"
                                            "<MODE:3>SSB<CALL:4>N0XX<EOR>");
    ASSERT_EQ(mixed.size(), 3);
    EXPECT_EQ(mixed[0].Value("BAND"), "20M");
    EXPECT_FALSE(mixed[0].Has("MODE"));
    EXPECT_EQ(mixed[1].Fields[0].Name, "CALL");
    EXPECT_EQ(mixed[1].Value("mode"), "CW");
    EXPECT_FALSE(mixed[1].Has("BAND"));
    EXPECT_EQ(mixed[2].Fields[0].Name, "MODE");
    EXPECT_EQ(mixed[2].Value("Call"), "N0XX");

    const auto perLine = ReadFixture("field_per_line.adi");
    ASSERT_EQ(perLine.size(), 2);
    EXPECT_EQ(perLine[0].Value("ADDRESS"), "John Smith\r\n12 Main Street\r\nBoston MA");
    EXPECT_EQ(perLine[0].Value("NOTES"), "Worked <b>twice</b>");
    EXPECT_FALSE(perLine[1].Has("QSLRDATE"));
    EXPECT_EQ(perLine[1].Value("PREF"), "VE3");

    const auto oneLine = ReadFixture("several_per_line.adi");
    ASSERT_EQ(oneLine.size(), 3);
    EXPECT_EQ(oneLine[0].Value("CALL"), "W1AW");
    // The comment's <EOR> ends its record (its length runs past it); the "!" after it is no record.
    EXPECT_EQ(oneLine[1].Error, "INVALID FIELD LENGTH: ");
    EXPECT_EQ(oneLine[1].Value("MODE"), "CW");
    EXPECT_TRUE(oneLine[1].Text.startsWith("<CALL:5>JA1XX"));
    EXPECT_TRUE(oneLine[1].Text.endsWith("see <EOR>"));
    EXPECT_EQ(oneLine[2].Value("CALL"), "ZL2AB");
}

TEST(AdifReader, ARecordReadOverTheRecordBeforeReadsAsItDoesAlone)
{
    // One record object read again and again, as the import reads: each record must come out as it does
    // read on its own, whatever fields, types and values the record before left in the object.
    const QByteArray pieces[] = {
        "<CALL:4:S>W1AW<NAME:5>Jos\xc3\xa9<MODE:2>CW<EOR>",
        "\r\n<CALL:4>K1AB<MODE:2>CW<EOR>",                         // fewer fields, no type
        "\r\n<CALL:4>K1AB<NAME:4>Jose<MODE:3>SSB<RST_SENT:3>599<EOR>",
        "\r\n<CALL:4>K1AB<NAME:4>Jos\xe9<MODE:3>SSB<RST_SENT:3>599<EOR>",  // Latin-1, same length
        "\r\n<CALL:4>K1AB<NAME:4>Jose<MODE:9>SSB<EOR>",           // broken after two fields
        "\r\n<ADIF_VER:5>3.1.0<EOH><CALL:4>W1AW<EOR>",            // a second header before it
        "\r\n<call:4>W1AW<EOR>",
        "\r\n<CALL:4>W1AW<NAME:4>Jose",                            // cut short
    };
    QByteArray text;
    for (const QByteArray& piece : pieces)
        text += piece;
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    TAdifReader reader(buffer);
    TAdifRecord r;
    for (const QByteArray& piece : pieces) {
        SCOPED_TRACE(piece.toStdString());
        ASSERT_TRUE(reader.Next(r));
        const auto alone = TAdifReader::ReadAll(piece);
        ASSERT_EQ(alone.size(), 1);
        const TAdifRecord& expected = alone[0];
        EXPECT_EQ(r.Text, expected.Text);
        EXPECT_EQ(r.Error, expected.Error);
        ASSERT_EQ(r.Fields.size(), expected.Fields.size());
        for (qsizetype k = 0; k < r.Fields.size(); ++k) {
            EXPECT_EQ(r.Fields[k].Name, expected.Fields[k].Name) << k;
            EXPECT_EQ(r.Fields[k].Value, expected.Fields[k].Value) << k;
            EXPECT_EQ(r.Fields[k].Type, expected.Fields[k].Type) << k;
            EXPECT_EQ(r.Fields[k].Offset, expected.Fields[k].Offset) << k;
            EXPECT_EQ(r.Fields[k].Size, expected.Fields[k].Size) << k;
        }
    }
    EXPECT_FALSE(reader.Next(r));
}

TEST(AdifReader, DecodesUtf8ElseLatin1WithByteLengths)
{
    const auto records = ReadFixture("utf8_names.adi");
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].Value("NAME"), QString::fromUtf8("José Müller"));
    EXPECT_EQ(records[0].Value("QTH"), QString::fromUtf8("Zürich"));
    EXPECT_EQ(records[1].Value("NAME"), QString::fromUtf8("Søren"));  // Latin-1 bytes
    EXPECT_EQ(records[2].Value("NAME"), QString::fromUtf8("Юрий"));
}

TEST(AdifReader, OneLineTextKeepsDeclaredLengths)
{
    const auto records = ReadFixture("field_per_line.adi");
    ASSERT_EQ(records.size(), 2);
    const QString line = records[0].OneLineText();
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_FALSE(line.contains('\r'));
    EXPECT_TRUE(line.startsWith("<CALL:5>K1ABC  <QSO_DATE:8>20220704"));
    // The line reads back to the same fields, line breaks in values turned into blanks.
    const auto again = TAdifReader::ReadAll(line.toUtf8());
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].Value("ADDRESS"), "John Smith  12 Main Street  Boston MA");
    EXPECT_EQ(again[0].Value("NOTES"), "Worked <b>twice</b>");
}

TEST(AdifReader, StreamsValuesAndRecordsAcrossBufferBoundaries)
{
    // Records and a long value that straddle the reader's read-ahead, and progress that ends at the size.
    QByteArray text = "<EOH>\n";
    const QByteArray notes(700 * 1024, 'x');
    for (int i = 0; i < 3000; ++i)
        text += "<CALL:5>K" + QByteArray::number(1000 + i) + "<MODE:2>CW<EOR>\n";
    text += "<NOTES:" + QByteArray::number(notes.size()) + ">" + notes + "<CALL:4>W1AW<EOR>";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    TAdifReader reader(buffer);
    TAdifRecord r;
    TAdifRecord lastRecord;
    int n = 0;
    qint64 last = 0;
    while (reader.Next(r)) {
        EXPECT_GE(reader.Position(), last);
        last = reader.Position();
        if (n < 3000) {
            ASSERT_EQ(r.Value("CALL"), "K" + QString::number(1000 + n)) << n;
        }
        lastRecord = r;
        ++n;
    }
    ASSERT_EQ(n, 3001);
    EXPECT_EQ(lastRecord.Value("NOTES").size(), notes.size());
    EXPECT_EQ(lastRecord.Value("CALL"), "W1AW");
    EXPECT_EQ(reader.Position(), text.size());
}
