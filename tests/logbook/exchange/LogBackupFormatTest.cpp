#include "logbook/exchange/LogBackupFormat.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>

using vexta::TBackupRecord;
using vexta::TLogBackupFormat;

namespace {

int Column(const char* field)
{
    const auto& cols = TLogBackupFormat::Columns();
    for (int i = 0; i < TLogBackupFormat::ColumnCount; ++i)
        if (QLatin1String(cols[size_t(i)].Field) == QLatin1String(field))
            return i;
    ADD_FAILURE() << field;
    return 0;
}

QVariant& At(TBackupRecord& r, const char* field)
{
    return r.Values[size_t(Column(field))];
}

TBackupRecord SampleRecord()
{
    TBackupRecord r;
    r.Values.assign(TLogBackupFormat::ColumnCount, QVariant());
    At(r, "Date") = QDate(2005, 3, 7);
    At(r, "Time") = QTime(14, 2, 59);
    At(r, "Call") = "K1ABC";
    At(r, "Band") = 20;
    At(r, "Mode") = "CW";
    At(r, "QSent") = true;
    At(r, "Qth") = "Star*Town \\ back";  // a "*" and a "\" inside values
    At(r, "Name") = QString::fromUtf8("Jürgen");
    At(r, "CQ_Zone") = 5;
    At(r, "OptionButtons1") = -1;
    At(r, "OptionBox16") = true;
    At(r, "Freq") = -140255;
    At(r, "DxccNumber") = 291;
    At(r, "User5") = "line\r\nbreak";
    At(r, "LotwSent") = true;
    At(r, "QslRcvdDate") = QDate(2006, 1, 31);
    At(r, "NewBandMode") = true;
    r.Notes = {"first", "", "a * star"};
    return r;
}

}  // namespace

TEST(LogBackupFormat, RecordsRoundTripWithEscapedValues)
{
    const TBackupRecord in = SampleRecord();
    const QString line = TLogBackupFormat::FormatRecord(in);
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_TRUE(line.startsWith("38418*0.585405092592593*K1ABC*20*CW**"));  // "." whatever the locale
    int count = 0;
    bool escaped = false;
    TLogBackupFormat::ParseCountLine(TLogBackupFormat::CountLine(7), count, escaped);
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(escaped);

    TBackupRecord out;
    QString why;
    ASSERT_TRUE(TLogBackupFormat::ParseRecord(line, escaped, out, why)) << why.toStdString();
    for (int i = 0; i < TLogBackupFormat::ColumnCount; ++i) {
        const auto& col = TLogBackupFormat::Columns()[size_t(i)];
        const QVariant& a = in.Values[size_t(i)];
        const QVariant& b = out.Values[size_t(i)];
        if (col.Kind == TLogBackupFormat::bkText)
            EXPECT_EQ(a.toString(), b.toString()) << col.Field;
        else if (col.Kind == TLogBackupFormat::bkFlagX || col.Kind == TLogBackupFormat::bkTrueFalse)
            EXPECT_EQ(a.toBool(), b.toBool()) << col.Field;
        else
            EXPECT_EQ(a, b) << col.Field;  // numbers, dates, times, and null stays null
    }
    EXPECT_EQ(out.Notes, in.Notes);

    TBackupRecord noNotes = SampleRecord();
    noNotes.Notes.clear();
    const QString bare = TLogBackupFormat::FormatRecord(noNotes);
    EXPECT_TRUE(bare.endsWith("*True**"));
    ASSERT_TRUE(TLogBackupFormat::ParseRecord(bare, true, out, why));
    EXPECT_TRUE(out.Notes.isEmpty());
}

TEST(LogBackupFormat, ReadsOldBackupsWithDecimalCommas)
{
    QFile f(vexta::test::TestHome::Fixture("logbook/exchange/fixtures/old_comma.LBU"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    int count = 0;
    bool escaped = true;
    TLogBackupFormat::ParseCountLine(lines[1], count, escaped);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(escaped);

    TBackupRecord r;
    QString why;
    ASSERT_TRUE(TLogBackupFormat::ParseRecord(lines[2], escaped, r, why)) << why.toStdString();
    EXPECT_EQ(At(r, "Date").toDate(), QDate(2005, 3, 7));
    EXPECT_EQ(At(r, "Time").toTime(), QTime(14, 2));
    EXPECT_TRUE(At(r, "Power").isNull());  // empty numbers restore as empty
    EXPECT_TRUE(At(r, "QSent").toBool());
    EXPECT_FALSE(At(r, "QRcvd").toBool());
    EXPECT_EQ(At(r, "User1").toString(), "C:\\logs\\");  // a "\" of an old backup is text
    EXPECT_EQ(At(r, "QslSentDate").toDate(), QDate(2005, 3, 9));
    EXPECT_TRUE(At(r, "QslRcvdDate").isNull());
    EXPECT_TRUE(At(r, "NewBandMode").toBool());
    EXPECT_EQ(r.Notes, QStringList({"first line", "second line"}));

    ASSERT_TRUE(TLogBackupFormat::ParseRecord(lines[3], escaped, r, why));
    EXPECT_EQ(At(r, "Time").toTime(), QTime(14, 24, 1));  // rounded, not truncated
    EXPECT_EQ(At(r, "Freq").toInt(), -70255);
    EXPECT_EQ(At(r, "OptionButtons1").toInt(), 2);
    EXPECT_TRUE(At(r, "OptionBox1").toBool());
    EXPECT_EQ(At(r, "LotwSentDate").toDate(), QDate(2005, 3, 20));
    EXPECT_TRUE(r.Notes.isEmpty());

    ASSERT_TRUE(TLogBackupFormat::ParseRecord(lines[4], escaped, r, why));
    EXPECT_EQ(At(r, "Time").toTime(), QTime(0, 0));
    EXPECT_EQ(At(r, "Band").toInt(), 10001);
    EXPECT_TRUE(At(r, "QslSentDate").isNull());  // day 0 is no date
    EXPECT_EQ(r.Notes, QStringList({"", "after a blank line"}));
}

TEST(LogBackupFormat, RefusesLinesWhoseNumbersDoNotRead)
{
    TBackupRecord r;
    QString why;
    const QString good = TLogBackupFormat::FormatRecord(SampleRecord());
    QString bad = good;
    bad.replace("*20*CW*", "*2O*CW*");
    EXPECT_FALSE(TLogBackupFormat::ParseRecord(bad, true, r, why));
    EXPECT_TRUE(why.contains("Band"));
    EXPECT_FALSE(TLogBackupFormat::ParseRecord("yesterday*0*K1ABC*", true, r, why));
    EXPECT_EQ(TLogBackupFormat::NotesLines("a\r\nb\r\n"), QStringList({"a", "b"}));
    EXPECT_EQ(TLogBackupFormat::NotesLines(""), QStringList());
}
