/*
 * Checks the LogEQF reader's column-based field parsers and single-line decoding, then a
 * whole-file import into a fresh log. Test lines are built by a helper that lays text into a
 * 275-character blank line at 1-based columns. The import test queues its message answers in the
 * order the import asks its questions. It then checks the counts, the error file written beside
 * the source and the stored records field by field.
 */
#include "logbook/LogInterface.h"
#include "logbook/exchange/LogEqfImport.h"
#include "logbook/exchange/LogEqfReader.h"
#include "platform/MessageService.h"

#include "tests/logbook/exchange/ExchangeTestSupport.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vexta;
using vexta::test::CancellingProgress;
using vexta::test::FakeCountries;

namespace {

// A LogEQF line of 275 characters with the given texts at their columns.
QString Line(std::initializer_list<std::pair<int, const char*>> fields)
{
    // Starts from all blanks so every column not named stays a space; a shorter line is rejected,
    // as the 270-character case below shows.
    QString line(275, ' ');
    for (const auto& [col, text] : fields) {
        const QString t = QString::fromLatin1(text);
        // Columns are 1-based: {21, "w1aw"} overwrites indices 20..23. Fields are laid in list
        // order, so a later entry would overwrite an overlapping earlier one.
        line.replace(col - 1, t.size(), t);
    }
    return line;
}

}  // namespace

TEST(LogEqfReader, ReadsFieldsByColumn)
{
    // Column arguments are 1-based: column 3 of "ab123c" is '1', and the digits run until 'c'.
    EXPECT_EQ(TLogEqfReader::ReadDigitsAt("ab123c", 3), "123");
    // A number may carry a sign and a decimal point; the trailing space ends it.
    EXPECT_EQ(TLogEqfReader::ReadNumberAt("x-14.02 ", 2), "-14.02");
    EXPECT_EQ(TLogEqfReader::ReadAlnumAt("USB/2", 1), "USB");
    // A column past the end of the text yields an empty string rather than failing.
    EXPECT_EQ(TLogEqfReader::ReadAlnumAt("USB", 9), "");
    EXPECT_EQ(TLogEqfReader::TrimTrailingSpaces("a b  "), "a b");
    EXPECT_EQ(TLogEqfReader::TrimTrailingSpaces("   "), "");

    // Frequencies are MHz text; one outside every band ("11") and an empty one both give band code
    // 0.
    const std::pair<const char*, int> bands[] = {{"1.830", 3}, {"14.0255", 8}, {"28.5", 12}, {"50.1", 13},
                                                 {"432.2", 16}, {"10368", 22}, {"11", 0}, {"", 0}};
    for (const auto& [freq, band] : bands)
        EXPECT_EQ(TLogEqfReader::MHzToBandCode(freq), band) << freq;
    // Modes map to shared codes: USB, LSB and A3J give 2, CW and A1A give 1, and an unmapped mode
    // such as FM gives 0.
    const std::pair<const char*, int> modes[] = {{"USB", 2}, {"LSB", 2}, {"CW", 1}, {"RTTY", 3},
                                                 {"BPSK31", 35}, {"A3J", 2}, {"A1A", 1}, {"FM", 0}};
    for (const auto& [mode, code] : modes)
        EXPECT_EQ(TLogEqfReader::ModeTextToEqfCode(mode), code) << mode;
    // The second argument is a mode code as above. A dash in place of a digit is filled in, so
    // "59-" gives "599" even under code 2; an empty report gets the default for its code, and a
    // full one passes unchanged.
    EXPECT_EQ(TLogEqfReader::Report("5-", 2), "59");
    EXPECT_EQ(TLogEqfReader::Report("59-", 2), "599");
    EXPECT_EQ(TLogEqfReader::Report("", 1), "599");
    EXPECT_EQ(TLogEqfReader::Report("5", 2), "59");
    EXPECT_EQ(TLogEqfReader::Report("579", 1), "579");

    struct Case {
        QString line;
        std::function<void(const TQsoData&)> check;
    };
    // Each case pairs a built line with the fields it must yield; each lambda checks only the
    // fields that case is about.
    const Case cases[] = {
        {Line({{1, "20050307140259"}, {21, "w1aw"}, {83, "ct"}, {126, "fn31 "}, {187, "14.0255"}, {196, "USB"},
               {200, "1KW"}}),
         [](auto& q) {
             EXPECT_EQ(q.Call, "W1AW");
             EXPECT_EQ(q.State, "CT");
             EXPECT_EQ(q.Grid, "FN31");
             // Band 8 is what MHzToBandCode gives for the same "14.0255" text in the table above.
             EXPECT_EQ(q.Band, 8);
             // Frequency is held in kHz with the fraction dropped: 14.0255 MHz gives 14025.
             EXPECT_EQ(q.Freq, 14025);
             // The "KW" suffix scales by a thousand: "1KW" becomes 1000.
             EXPECT_EQ(q.Power, 1000);
             // The line carries no sent report, so the phone default "59" is filled in.
             EXPECT_EQ(q.Sent, "59");
         }},
        {Line({{1, "20050307140259"}, {21, "K1ABC"}, {83, "XX"}, {126, "fn31pr"}, {200, "100 "}, {196, "CW"}}),
         [](auto& q) {
             // "XX" is not accepted as a state, so the field stays empty instead of holding the
             // raw text.
             EXPECT_EQ(q.State, "");
             EXPECT_EQ(q.Grid, "FN31PR");
             EXPECT_EQ(q.Power, 100);
             EXPECT_EQ(q.Rcvd, "599");
         }},
        {Line({{1, "20050307140259"}, {21, "K1ABC"}, {126, "FN3 "}, {120, "9U-123"}, {132, "5a"}}),
         [](auto& q) {
             // A grid must be a full locator: "FN3" is dropped, while "FN31" and "FN31PR" above
             // are kept, uppercased.
             EXPECT_EQ(q.Grid, "");
             EXPECT_EQ(q.IOTA, "");
             EXPECT_EQ(q.CQ_Zone, "");  // column 132 holds no digit 0..4
         }},
    };
    for (const Case& c : cases) {
        TQsoData q;
        QString country;
        // Each line must decode as leRead before its checks run; the test stops at the first that
        // does not.
        ASSERT_EQ(TLogEqfReader::ReadLine(c.line, q, country), TLogEqfReader::leRead);
        c.check(q);
    }
    TQsoData q;
    QString country;
    // A line shorter than 275 characters is skipped, not reported as a bad date.
    EXPECT_EQ(TLogEqfReader::ReadLine(QString(270, 'x'), q, country), TLogEqfReader::leSkipped);
    // The date is read as YYYYMMDDhhmmss from column 1; month 13 here and hour 25 on the next line
    // each fail it.
    EXPECT_EQ(TLogEqfReader::ReadLine(Line({{1, "20051301000000"}}), q, country), TLogEqfReader::leBadDate);
    EXPECT_EQ(TLogEqfReader::ReadLine(Line({{1, "20050101250000"}}), q, country), TLogEqfReader::leBadDate);
}

TEST(LogEqfImport, ImportsALogAskingOnceForEachUnknownCountryName)
{
    CancellingProgress progress;
    // The progress object fills the seventh slot of the interface's service list; every other slot
    // is null.
    TLogInterface frame({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &progress});
    ASSERT_TRUE(frame.CreateLog("Log10_Eqf.db"));
    FakeCountries countries;
    ScriptedMessages messages;
    TLogEqfImport import(frame, countries);
    int picks = 0;
    import.PickCountry = [&]() -> std::optional<TImportCountry> {
        ++picks;
        return std::nullopt;
    };
    // Answers are consumed in the order the import asks. Nippon is asked about once although two
    // records use it, so one yes serves both Japan records.
    messages.Answer(mrOk);   // lines read
    messages.Answer(mrYes);  // Nippon is Japan
    messages.Answer(mrOk);   // cannot find Atlantis
    messages.Answer(mrNo);   // do not show the errors
    const QString path = test::TestHome::Fixture("logbook/exchange/fixtures/home.log");
    const TLogEqfImportResult r = import.ImportFile(path);
    EXPECT_EQ(r.Lines, 8);
    EXPECT_EQ(r.Imported, 5);
    EXPECT_EQ(r.Errors, 2);
    EXPECT_EQ(picks, 1);
    const auto texts = messages.Texts();
    EXPECT_EQ(texts.front(), "8 lines read from LogEQF file");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Could not find Nippon (JA1XYZ). Is it Japan?"), 1);
    EXPECT_EQ(texts.back(), "Show importing errors now?");

    const QStringList errors = [&] {
        // The error file sits under the Adif folder, named after the source with an .ERR
        // extension, one line per error in file order.
        QFile f(TLogEqfImport::ErrorFileName(path));
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].startsWith("INVALID DATE: 20050230120000"));
    EXPECT_TRUE(errors[1].startsWith("UNKNOW COUNTRY: 20050310000000"));
    EXPECT_TRUE(TLogEqfImport::ErrorFileName(path).endsWith("/Adif/home.ERR"));
    EXPECT_EQ(TLogEqfImport::ImportLogName(path), "EQF_home");

    THandlersOff off(frame);
    TTable& log = frame.Log();
    log.First();
    EXPECT_EQ(log.FieldByName("Call").AsString(), "W1AW");
    EXPECT_EQ(log.FieldByName("Name").AsString(), "Hiram Percy Maxim");
    EXPECT_EQ(log.FieldByName("Country").AsString(), "United States");
    // The stored band reads back as 20 for this 14 MHz contact, not the reader's band code 8.
    EXPECT_EQ(log.FieldByName("Band").AsInteger(), 20);
    EXPECT_EQ(log.FieldByName("Freq").AsInteger(), 14250);
    EXPECT_EQ(log.FieldByName("Mode").AsString(), "SSB");
    EXPECT_EQ(log.FieldByName("Sent").AsString(), "59");
    EXPECT_EQ(log.FieldByName("Rcvd").AsString(), "599");
    EXPECT_EQ(log.FieldByName("Power").AsInteger(), 1000);
    EXPECT_EQ(log.FieldByName("CQ_Zone").AsInteger(), 5);
    EXPECT_EQ(log.FieldByName("ITU_Zone").AsInteger(), 8);
    EXPECT_EQ(log.FieldByName("IOTA").AsString(), "NA-001");
    EXPECT_EQ(log.FieldByName("County").AsString(), "Hartford");
    // Notes keep their trailing newline.
    EXPECT_EQ(log.FieldByName("Notes").AsString(), "first contact\n");
    EXPECT_TRUE(log.FieldByName("QSent").AsBoolean());
    log.Next();
    EXPECT_EQ(log.FieldByName("Call").AsString(), "DL1AB");
    EXPECT_EQ(log.FieldByName("Grid").AsString(), "JO62QM");
    EXPECT_TRUE(log.FieldByName("QRcvd").AsBoolean());
    log.Next();
    EXPECT_EQ(log.FieldByName("Country").AsString(), "Japan");
    log.Next();
    EXPECT_EQ(log.FieldByName("Country").AsString(), "Japan");
    EXPECT_EQ(log.FieldByName("Grid").AsString(), "");
    log.Next();
    EXPECT_EQ(log.FieldByName("Country").AsString(), "UNKNOWN");
    // The call index holds one entry per imported record.
    EXPECT_EQ(frame.CallIndex().Count(), 5);
}
