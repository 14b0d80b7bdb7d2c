#include "logbook/exchange/AdifReader.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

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

}  // namespace

TEST(AdifReader, TokenisesFieldsByTagAndLength)
{
    struct Case {
        const char* text;
        const char* field;
        const char* value;  // nullptr: absent
        int records;
    };
    const Case cases[] = {
        {"<CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},
        {"<call:8>n0call/p<eor>", "CALL", "n0call/p", 1},            // tag case ignored, value kept
        {"<Call:4:S>W1AW<Eor>", "CALL", "W1AW", 1},                 // type indicator skipped
        {"<NOTES:11><call:3>XYZ<CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},  // tag-like text in a value
        {"<NOTES:11><call:3>XYZ<CALL:4>W1AW<EOR>", "NOTES", "<call:3>XYZ", 1},
        {"<CALL:>W1AW<EOR>", "CALL", nullptr, 1},                   // no length digits: absent
        {"<CALL:0><EOR>", "CALL", nullptr, 1},                      // length 0 counts as absent
        {"<CALL:0><CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},
        {"<CALL:4>W1AW<CALL:4>K1AB<EOR>", "CALL", "W1AW", 1},       // the first one wins
        {"<CALL:10>W1AW<EOR>", "CALL", "W1AW<EOR>", 0},            // a long length takes what is there
        {"a < b <CALL:4>W1AW<EOR>", "CALL", "W1AW", 1},             // a lone "<" is text
        {"<CALL:4>W1AW", nullptr, nullptr, 0},                      // no <EOR>: no record
        {"<CALL:004>W1AWxx<EOR>", "CALL", "W1AW", 1},               // leading zeros
        {"<PROGRAMID:3>ABC<EOH><CALL:4>W1AW<EOR>", "PROGRAMID", nullptr, 1},  // header fields stay out
    };
    for (const Case& c : cases) {
        const auto records = TAdifReader::ReadAll(c.text);
        ASSERT_EQ(records.size(), c.records) << c.text;
        if (!c.records || !c.field)
            continue;
        QString value;
        const bool found = records[0].Get(c.field, value);
        EXPECT_EQ(found, c.value != nullptr) << c.text;
        if (c.value) {
            EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.text;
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

    const auto perLine = ReadFixture("field_per_line.adi");
    ASSERT_EQ(perLine.size(), 2);
    EXPECT_EQ(perLine[0].Value("ADDRESS"), "John Smith\r\n12 Main Street\r\nBoston MA");
    EXPECT_EQ(perLine[0].Value("NOTES"), "Worked <b>twice</b>");
    EXPECT_FALSE(perLine[1].Has("QSLRDATE"));
    EXPECT_EQ(perLine[1].Value("PREF"), "VE3");

    const auto oneLine = ReadFixture("several_per_line.adi");
    ASSERT_EQ(oneLine.size(), 3);
    EXPECT_EQ(oneLine[0].Value("CALL"), "W1AW");
    EXPECT_EQ(oneLine[1].Value("COMMENT"), "see <EOR>!");
    EXPECT_EQ(oneLine[2].Value("CALL"), "ZL2AB");
    EXPECT_TRUE(oneLine[1].Text.startsWith("<CALL:5>JA1XX"));
    EXPECT_TRUE(oneLine[1].Text.endsWith("<EOR>"));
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
