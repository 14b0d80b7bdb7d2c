/*
 * Tests how TAdifQsoReader turns records parsed by TAdifReader into TQsoData. Fixture files are
 * streamed record by record, while inline cases append fields to kHead and parse the result with
 * One. Each reader gets a FakeCountries lookup and a list of five user-field tags, whose positions
 * become the indices of q.User. A rejected record is expected to give an error that starts with a
 * reason ending in ": " and ends with "<EOR>". An optional fourth argument collects each shortened
 * field as its name and kept length. ReadLotwRecord is a static path that fills TLotwData without
 * any country lookup.
 */
#include "logbook/exchange/AdifQsoReader.h"
#include "logbook/exchange/ImportCountry.h"

#include "tests/logbook/exchange/ExchangeTestSupport.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>

using vexta::TAdifQsoReader;
using vexta::TAdifReader;
using vexta::TAdifRecord;
using vexta::TImportCountry;
using vexta::TQsoData;
using vexta::test::FakeCountries;

namespace {

// Parses the whole text and hands back its first record; a wrong count only reports, and value(0)
// yields a default record when nothing was read.
TAdifRecord One(const QByteArray& text)
{
    const auto records = TAdifReader::ReadAll(text);
    EXPECT_EQ(records.size(), 1) << text.constData();
    return records.value(0);
}

// Call, date and time that every inline case needs; the lower-case call also checks that calls are
// upper-cased, and with no PFX it gives the WPX "K1".
const QByteArray kHead = "<CALL:5>k1abc<QSO_DATE:8>20230101<TIME_ON:4>1200";

}  // namespace

TEST(AdifQsoReader, ReadsEveryGoodRecordOfTheFixturesIntact)
{
    FakeCountries countries;
    const TAdifQsoReader reader(&countries, {"MYTAG", "", "", "", ""});
    QFile f(vexta::test::TestHome::Fixture("logbook/exchange/fixtures/lower_one_per_line.adi"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TAdifReader adif(f);
    std::vector<TQsoData> qsos;
    TAdifRecord r;
    // One record object is filled again on each Next call, while a fresh TQsoData and error string
    // are made for every record.
    while (adif.Next(r)) {
        TQsoData q;
        QString error;
        // ASSERT stops at the first rejected record, so all three fixture records must be
        // accepted.
        ASSERT_TRUE(reader.ReadAdifRecord(r, error, q)) << error.toStdString();
        qsos.push_back(q);
    }
    ASSERT_EQ(qsos.size(), 3u);
    EXPECT_EQ(qsos[0].Call, "N0CALL/P");  // calls are stored upper case
    EXPECT_EQ(qsos[0].Band, 8);
    EXPECT_EQ(qsos[0].Mode, 1);           // "cw": enumerations match without regard to case
    EXPECT_EQ(qsos[0].Sent, "599");
    EXPECT_EQ(qsos[0].Freq, 14025);
    EXPECT_EQ(qsos[0].Country, "United States");  // neither DXCC nor PREF: looked up from the call
    EXPECT_EQ(qsos[0].CQ_Zone, "");  // a US station without a state: its zone is not known
    EXPECT_EQ(qsos[1].Time, QTime(14, 15, 30));
    EXPECT_EQ(qsos[1].Mode, 2);           // SSB with LSB
    EXPECT_EQ(qsos[1].Power, 100);        // "100.0"
    EXPECT_TRUE(qsos[1].QSent);           // "y"
    EXPECT_FALSE(qsos[1].QRcvd);
    EXPECT_EQ(qsos[1].Country, "Fed. Rep. of Germany");
    EXPECT_EQ(qsos[2].Mode, 36);          // PSK with PSK63 is PSK63
    EXPECT_EQ(qsos[2].Grid, "IO91wm");
    EXPECT_EQ(qsos[2].Country, "England");
    EXPECT_EQ(qsos[2].DxccNumber, 223);
    EXPECT_EQ(qsos[2].ITU_Zone, "27");
}

TEST(AdifQsoReader, ListsEachBadRecordWithItsReason)
{
    FakeCountries countries;
    const TAdifQsoReader reader(&countries, {});
    QFile f(vexta::test::TestHome::Fixture("logbook/exchange/fixtures/mixed_errors.adi"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TAdifReader adif(f);
    QStringList outcome;
    TAdifRecord r;
    TQsoData last;
    while (adif.Next(r)) {
        TQsoData q;
        QString error;
        if (reader.ReadAdifRecord(r, error, q)) {
            outcome << "OK " + q.Call;
            last = q;
        } else {
            // Keeps the reason up to and including its colon and appends the call, e.g. "INVALID
            // DATE: ..." becomes "INVALID DATE: K2BAD"; with no ": " indexOf gives -1, so left(0)
            // keeps nothing.
            outcome << error.left(error.indexOf(": ") + 1) + " " + r.Value("CALL");
            // Each error must carry the record's text through to its closing tag.
            EXPECT_TRUE(error.endsWith("<EOR>")) << error.toStdString();
        }
    }
    EXPECT_EQ(outcome, QStringList({"INVALID CALL: K1", "OK W1GOO", "INVALID DATE: K2BAD",
                                    "INVALID TIME: K3BAD", "INVALID BAND: K4BAD", "INVALID MODE: K5BAD",
                                    "INVALID MODE: K6BAD", "INVALID POWER: K7BAD",
                                    "INVALID QSL SENT DATE: K8BAD", "INVALID QSL RCVD DATE: K9BAD",
                                    "OK W2GOO"}));
    // Empty QSLRDATE and DXCC are absent: the prefix decides, the record is kept.
    EXPECT_EQ(last.Country, "Fed. Rep. of Germany");
    EXPECT_EQ(last.Power, 100);
    // An empty QSLRDATE counts as absent, so the date stays invalid instead of rejecting the
    // record.
    EXPECT_FALSE(last.QslRcvdDate.isValid());
}

TEST(AdifQsoReader, NormalisesFieldsAsTheLogKeepsThem)
{
    struct Case {
        const char* fields;
        std::function<void(const TQsoData&)> check;
    };
    FakeCountries countries;
    // MYTAG sits at index 1, so the case with a lower-case mytag tag is expected to land in
    // User[1].
    const TAdifQsoReader reader(&countries, {"", "MYTAG", "", "", ""});
    const Case cases[] = {
        {"<BAND:3>XYZ<FREQ:6>14.025<MODE:2>CW", [](auto& q) { EXPECT_EQ(q.Band, 8); EXPECT_EQ(q.Freq, 14025); }},
        {"<FREQ:5>0.137<MODE:2>CW", [](auto& q) { EXPECT_EQ(q.Band, 36); EXPECT_EQ(q.Freq, 137); }},
        {"<FREQ:8>14,02500<BAND:3>20M<MODE:2>CW", [](auto& q) { EXPECT_EQ(q.Freq, 0); }},
        {"<BAND:3>20M<MODE:4>BPSK", [](auto& q) { EXPECT_EQ(q.Mode, 35); }},
        {"<BAND:3>20M<MODE:3>FSK", [](auto& q) { EXPECT_EQ(q.Mode, 3); }},
        {"<BAND:3>20M<MODE:4>MFSK", [](auto& q) { EXPECT_EQ(q.Mode, 27); }},
        {"<BAND:3>20M<MODE:4>RTTY<TX_PWR:3>0.5", [](auto& q) { EXPECT_EQ(q.Power, 1); }},
        {"<BAND:3>20M<MODE:4>RTTY<TX_PWR:4>100W", [](auto& q) { EXPECT_EQ(q.Power, 100); }},
        {"<BAND:3>20M<MODE:2>CW<DXCC:3>ABC<PREF:2>DL",
         [](auto& q) { EXPECT_EQ(q.Country, ""); EXPECT_EQ(q.DxccNumber, 0); }},
        {"<BAND:3>20M<MODE:2>CW<DXCC:3>291<STATE:2>ca",
         [](auto& q) { EXPECT_EQ(q.State, "CA"); EXPECT_EQ(q.CQ_Zone, "3"); EXPECT_EQ(q.ITU_Zone, "6"); }},
        {"<BAND:3>20M<MODE:2>CW<DXCC:3>291<STATE:2>XX", [](auto& q) { EXPECT_EQ(q.CQ_Zone, ""); }},
        {"<BAND:3>20M<MODE:2>CW<DXCC:3>291<STATE:2>DC", [](auto& q) { EXPECT_EQ(q.State, "MD"); }},
        {"<BAND:3>20M<MODE:2>CW<QSL_SENT:0><RST_SENT:3>5nn<RST_RCVD:4>5990",
         [](auto& q) { EXPECT_FALSE(q.QSent); EXPECT_EQ(q.Sent, "599"); EXPECT_EQ(q.Rcvd, "599"); }},
        {"<BAND:3>20M<MODE:2>CW<CNTY:12>MA,Middlesex", [](auto& q) { EXPECT_EQ(q.County, "Middlesex"); }},
        {"<BAND:3>20M<MODE:2>CW<CNTY:9>Middlesex", [](auto& q) { EXPECT_EQ(q.County, "Middlesex"); }},
        {"<BAND:3>20M<MODE:2>CW<GRIDSQUARE:6>fn31PR<NAME:4>hans<QTH:6>berlin",
         [](auto& q) { EXPECT_EQ(q.Grid, "FN31pr"); EXPECT_EQ(q.Name, "Hans"); EXPECT_EQ(q.Qth, "Berlin"); }},
        {"<BAND:3>20M<MODE:2>CW<mytag:3>abc<iota:6>eu-005", [](auto& q) {
             // The tag is matched without regard to case, and IOTA is upper-cased; WPX comes from
             // kHead's call because no PFX is given.
             EXPECT_EQ(q.User[1], "abc"); EXPECT_EQ(q.IOTA, "EU-005"); EXPECT_EQ(q.WPX, "K1"); }},
        {"<BAND:3>20M<MODE:2>CW<CONTEST_ID:5>CQ-WW<COMMENT:3>tnx<ADDRESS:10>1 St\r\nTown",
         [](auto& q) { EXPECT_EQ(q.Notes, QStringList({"CQ-WW", "tnx", "1 St", "Town"})); }},
        {"<BAND:4>70cm<MODE:2>FM<SAT_NAME:5>ao-51<PROP_MODE:3>sat",
         [](auto& q) { EXPECT_EQ(q.Band, 16); EXPECT_EQ(q.SatName, "AO-51"); EXPECT_EQ(q.PropMode, "SAT"); }},
    };
    for (const Case& c : cases) {
        TQsoData q;
        QString error;
        // Every case is a whole record: the shared head, the case's fields, then its end tag.
        const QByteArray text = kHead + c.fields + "<EOR>";
        // The record must be accepted before its check runs; on failure the text and the reason
        // are printed.
        ASSERT_TRUE(reader.ReadAdifRecord(One(text), error, q)) << text.constData() << error.toStdString();
        // From here on, any failed check inside c.check names the record text that produced it.
        SCOPED_TRACE(text.constData());
        c.check(q);
    }
}

TEST(AdifQsoReader, NamesEveryValueItShortensAndNoneThatFits)
{
    struct Case {
        const char* fields;
        const char* cut;  // the list the import's error line carries; empty: nothing shortened
        std::function<void(const TQsoData&)> check;
    };
    FakeCountries countries;
    const TAdifQsoReader reader(&countries, {"", "", "", "", ""});
    const Case cases[] = {
        {"<GRIDSQUARE:8>FN31pr45", "GRIDSQUARE 6", [](auto& q) { EXPECT_EQ(q.Grid, "FN31pr"); }},
        {"<GRIDSQUARE:6>FN31pr", "", [](auto& q) { EXPECT_EQ(q.Grid, "FN31pr"); }},
        {"<STATE:3>MAS", "STATE 2", [](auto& q) { EXPECT_EQ(q.State, "MA"); }},
        {"<RST_SENT:4>5990<RST_RCVD:5>59+10", "RST_SENT 3, RST_RCVD 3",
         [](auto& q) { EXPECT_EQ(q.Sent, "599"); EXPECT_EQ(q.Rcvd, "59+"); }},
        {"<RST_SENT:3>-10<RST_RCVD:3>5nn", "", [](auto& q) { EXPECT_EQ(q.Sent, "-10"); EXPECT_EQ(q.Rcvd, "599"); }},
        {"<IOTA:9>EU-005-XX", "IOTA 8", [](auto& q) { EXPECT_EQ(q.IOTA, "EU-005-X"); }},
        {"<PFX:6>VP2EAB", "PFX 5", [](auto& q) { EXPECT_EQ(q.WPX, "VP2EA"); }},
        {"<SAT_MODE:6>VU/LUL<PROP_MODE:6>SATXYZ", "SAT_MODE 5, PROP_MODE 5",
         [](auto& q) { EXPECT_EQ(q.SatMode, "VU/LU"); EXPECT_EQ(q.PropMode, "SATXY"); }},
        {"<NAME:21>Jose Maria Fernandezz", "NAME 20", [](auto& q) { EXPECT_EQ(q.Name.size(), 20); }},
    };
    for (const Case& c : cases) {
        TQsoData q;
        QString error;
        QStringList cut;
        // BAND and MODE keep each record valid, so only the field under test decides what is cut.
        const QByteArray text = kHead + "<BAND:3>20M<MODE:2>CW" + c.fields + "<EOR>";
        SCOPED_TRACE(text.constData());
        // Passing &cut asks the reader to list shortened fields; cases that fit must leave it
        // empty.
        ASSERT_TRUE(reader.ReadAdifRecord(One(text), error, q, &cut)) << error.toStdString();
        // Entries are joined as "NAME length", e.g. "RST_SENT 3, RST_RCVD 3" for a four- and a
        // five-character report cut to three.
        EXPECT_EQ(cut.join(", "), QString::fromLatin1(c.cut));
        c.check(q);
    }
}

TEST(AdifQsoReader, TakesEachTagsFirstValueAlsoForUserFieldsOfAnyCaseOrOfATagItReadsItself)
{
    FakeCountries countries;
    // User field 1 shares COMMENT with the notes; user field 2's tag is given in mixed case with blanks.
    const TAdifQsoReader reader(&countries, {"comment", " MyTag ", "", "", "EXTRA"});
    // Each tag appears more than once: 20M before 40M, an empty MODE before CW, an empty COMMENT
    // before "tnx" and "two", and x before y.
    const QByteArray text = kHead + "<BAND:3>20M<BAND:3>40M<MODE:0><MODE:2>CW<COMMENT:0><COMMENT:3>tnx"
                                    "<COMMENT:3>two<mytag:1>x<MYTAG:1>y<EOR>";
    TQsoData q;
    QString error;
    ASSERT_TRUE(reader.ReadAdifRecord(One(text), error, q)) << error.toStdString();
    EXPECT_EQ(q.Band, 8);  // the first BAND
    EXPECT_EQ(q.Mode, 1);  // an empty MODE counts as absent
    // The empty COMMENT is skipped as absent and only the first filled one, "tnx", reaches the
    // notes, so "two" is dropped.
    EXPECT_EQ(q.Notes, QStringList({"tnx"}));
    EXPECT_EQ(q.User[0], "tnx");
    EXPECT_EQ(q.User[1], "x");
    EXPECT_EQ(q.User[4], "");
}

TEST(AdifQsoReader, ReadsLotwReportRecords)
{
    vexta::TLotwData lotw;
    // TIME_ON 120159 is kept as "1201", hours and minutes only; this Band holds 20 for "20M",
    // where TQsoData holds 8 for the same text.
    ASSERT_TRUE(TAdifQsoReader::ReadLotwRecord(
        One("<CALL:5>K1ABC<BAND:3>20M<MODE:3>SSB<QSO_DATE:8>20230101<TIME_ON:6>120159<EOR>"), lotw));
    EXPECT_EQ(lotw.QsoDate, QDate(2023, 1, 1));
    EXPECT_EQ(lotw.Time, "1201");
    EXPECT_EQ(lotw.Band, 20);
    EXPECT_EQ(lotw.Mode, "SSB");
    // The same record without BAND is rejected.
    EXPECT_FALSE(TAdifQsoReader::ReadLotwRecord(
        One("<CALL:5>K1ABC<MODE:3>SSB<QSO_DATE:8>20230101<TIME_ON:4>1201<EOR>"), lotw));
}
