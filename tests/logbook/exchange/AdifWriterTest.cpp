/*
 * Tests TAdifWriter, which turns a TAdifLogRow into one ADIF line, and the date, time and band
 * conversions in AdifCodes. FullRow fills every field, so one expected line fixes the whole field
 * order, and a bare row shows which fields are written even when empty. Field lengths count UTF-8
 * bytes, and the round-trip test parses the writer's output with TAdifReader. The writer takes the
 * same five-tag user list as the reader and writes a user value only where its tag is given.
 */
#include "logbook/exchange/AdifCodes.h"
#include "logbook/exchange/AdifReader.h"
#include "logbook/exchange/AdifWriter.h"

#include <gtest/gtest.h>

using vexta::TAdifLogRow;
using vexta::TAdifReader;
using vexta::TAdifWriter;

namespace {

TAdifLogRow FullRow()
{
    TAdifLogRow r;
    // A fixed date and time let the expected line spell QSO_DATE and TIME_ON exactly; the seconds
    // are dropped, giving 1402.
    r.Date = QDate(2005, 3, 7);
    r.Time = QTime(14, 2, 33);
    r.Call = "K1ABC";
    r.Band = 8;
    r.Mode = "CW";
    r.Power = 100;
    r.Sent = "599";
    r.Rcvd = "579";
    r.QSent = true;
    r.Qth = "Boston";
    // Four characters but five UTF-8 bytes, hence <NAME:5>.
    r.Name = QString::fromUtf8("José");
    r.Route = "W3HNK";
    r.Grid = "FN42ab";
    r.CQ_Zone = 5;
    r.ITU_Zone = 8;
    r.State = "MA";
    r.County = "Middlesex";
    r.IOTA = "NA-046";
    r.WPX = "K1";
    r.Operator = "W1XX";
    // Written as "14.025": the value is in kHz and is printed in MHz with three decimals.
    r.Freq = 14025;
    r.DxccNumber = 291;
    // "skipped" sits at index 2, where the writer has no tag, so only MYTAG abc appears.
    r.User = {"abc", "", "skipped", "", ""};
    r.QslSentDate = QDate(2005, 4, 1);
    r.QslRcvdDate = QDate(2005, 5, 2);
    r.SatName = "AO-51";
    r.SatMode = "VU";
    r.PropMode = "SAT";
    return r;
}

}  // namespace

TEST(AdifWriter, WritesTheHeaderAndEveryFieldInOrderWithUtf8ByteLengths)
{
    EXPECT_EQ(TAdifWriter::Header(), "Vexta ADIF export file <adif_ver:4>2.00<eoh>");
    const TAdifWriter writer({"MYTAG", "", "", "", ""});
    EXPECT_EQ(writer.QsoLine(FullRow()),
              QByteArray("<CALL:5>K1ABC<QSO_DATE:8>20050307<TIME_ON:4>1402<BAND:3>20M<MODE:2>CW"
                         "<RST_SENT:3>599<RST_RCVD:3>579<DXCC:3>291<CQZ:1>5<ITUZ:1>8<NAME:5>Jos\xC3\xA9"
                         "<QTH:6>Boston<STATE:2>MA<CNTY:12>MA,Middlesex<IOTA:6>NA-046<GRIDSQUARE:6>FN42ab"
                         "<TX_PWR:3>100<QSL_VIA:5>W3HNK<PFX:2>K1<OPERATOR:4>W1XX<FREQ:6>14.025"
                         "<QSL_SENT:1>Y<QSL_RCVD:1>N<QSLRDATE:8>20050502<QSLSDATE:8>20050401"
                         "<SAT_NAME:5>AO-51<SAT_MODE:2>VU<PROP_MODE:3>SAT<MYTAG:3>abc<EOR>"));

    // Zero band, empty strings and unset dates write nothing, yet power 0 and both QSL flags are
    // still written.
    TAdifLogRow bare;
    bare.Date = QDate(2024, 1, 2);
    bare.Time = QTime(0, 5);
    bare.Call = "W1AW";
    bare.Power = 0;
    EXPECT_EQ(writer.QsoLine(bare),
              QByteArray("<CALL:4>W1AW<QSO_DATE:8>20240102<TIME_ON:4>0005<TX_PWR:1>0"
                         "<QSL_SENT:1>N<QSL_RCVD:1>N<EOR>"));
}

TEST(AdifWriter, WritesOnlyWhatAdifDefines)
{
    struct Case {
        int band;
        int freq;
        const char* state;
        const char* county;
        const char* iota;
        const char* expected;  // the fields between TIME_ON and QSL_SENT
    };
    const Case cases[] = {
        {17, 902100, "", "", "", "<BAND:4>33CM<FREQ:7>902.100"},
        {18, 1296000, "", "", "", "<BAND:4>23CM<FREQ:8>1296.000"},
        {29, 145950, "", "", "", "<FREQ:7>145.950"},        // satellite: no BAND
        {30, 0, "", "", "", ""},                            // a user band
        {36, 0, "", "", "", ""},                            // SWL
        {8, -140255, "", "", "", "<BAND:3>20M<FREQ:6>14.026"},  // tenths of kHz to whole kHz
        {8, -140254, "", "", "", "<BAND:3>20M<FREQ:6>14.025"},
        {12, 28000, "MA", "", "", "<BAND:3>10M<STATE:2>MA<FREQ:6>28.000"},  // no county, no CNTY
        {12, 0, "", "", "EU005", "<BAND:3>10M"},           // IOTA without a dash
        {12, 0, "", "", "EU-005", "<BAND:3>10M<IOTA:6>EU-005"},
    };
    // Has no user tags; the rows also have no call, so each line starts at QSO_DATE.
    const TAdifWriter writer;
    for (const Case& c : cases) {
        TAdifLogRow r;
        r.Date = QDate(2024, 1, 2);
        r.Time = QTime(12, 0);
        r.Band = c.band;
        r.Freq = c.freq;
        r.State = c.state;
        r.County = c.county;
        r.IOTA = c.iota;
        EXPECT_EQ(writer.QsoLine(r), "<QSO_DATE:8>20240102<TIME_ON:4>1200" + QByteArray(c.expected) +
                                         "<QSL_SENT:1>N<QSL_RCVD:1>N<EOR>")
            << c.band << " " << c.freq;
    }
}

TEST(AdifWriter, LinesReadBackThroughTheReader)
{
    const TAdifWriter writer({"MYTAG", "", "", "", ""});
    TAdifLogRow row = FullRow();
    // Declared lengths must let the reader take "<b>" as part of the value and count "ü" as two
    // bytes.
    row.Qth = QString::fromUtf8("Zürich <b>");  // non-ASCII and tag-like text in values
    const QByteArray file = TAdifWriter::Header() + TAdifWriter::LineEnd() + writer.QsoLine(row) +
                            TAdifWriter::LineEnd() + writer.QsoLine(row) + TAdifWriter::LineEnd();
    const auto records = TAdifReader::ReadAll(file);
    ASSERT_EQ(records.size(), 2);
    for (const auto& rec : records) {
        EXPECT_EQ(rec.Value("QTH"), row.Qth);
        EXPECT_EQ(rec.Value("NAME"), row.Name);
        EXPECT_EQ(rec.Value("CNTY"), "MA,Middlesex");
        EXPECT_EQ(rec.Value("MYTAG"), "abc");
        // The band goes out as text and must map back to the row's code.
        EXPECT_EQ(vexta::AdifBandToCode(rec.Value("BAND")), row.Band);
    }
}

TEST(AdifCodes, ConvertsDatesTimesAndBands)
{
    QDate d;
    EXPECT_TRUE(vexta::AdifDateToDate("20240229", d));
    EXPECT_EQ(d, QDate(2024, 2, 29));
    // Only the first eight characters are read, so trailing text is accepted.
    EXPECT_TRUE(vexta::AdifDateToDate("20240301xyz", d));
    for (const char* bad : {"20230229", "2024011", "2024-1-01", "", "20241301"})
        EXPECT_FALSE(vexta::AdifDateToDate(bad, d)) << bad;

    QTime t;
    EXPECT_TRUE(vexta::AdifTimeToTime("2359", t));
    EXPECT_EQ(t, QTime(23, 59));
    EXPECT_TRUE(vexta::AdifTimeToTime("235959", t));
    EXPECT_EQ(t, QTime(23, 59, 59));
    // TIME_ON must have four or six digits with hour and minute in range: 2400 and 1260 fail.
    for (const char* bad : {"2400", "12345", "1260", "12:3", "", "1234567"})
        EXPECT_FALSE(vexta::AdifTimeToTime(bad, t)) << bad;

    const std::pair<const char*, int> bands[] = {
        {"160m", 3}, {"20M", 8}, {"6m", 13}, {"1.25m", 15}, {"70cm", 16}, {"35CM", 17}, {"33cm", 17},
        {"1.25CM", 23}, {"2.5mm", 26}, {"SAT", 29}, {"2190m", 0}, {"", 0}, {"XYZ", 0}};
    // Both "35CM" and "33cm" map to 17, but 17 is written back as "33CM".
    for (const auto& [name, code] : bands)
        EXPECT_EQ(vexta::AdifBandToCode(name), code) << name;
    // The 0x80 bit is ignored, so 8|0x80 is written like 8.
    EXPECT_EQ(vexta::BandCodeToAdifBand(8 | 0x80), "20M");
    EXPECT_EQ(vexta::BandCodeToAdifBand(17), "33CM");
    // "SAT" reads as 29, yet 29 writes no band name, matching the satellite row that has FREQ but
    // no BAND.
    EXPECT_EQ(vexta::BandCodeToAdifBand(29), "");
    EXPECT_EQ(vexta::BandCodeToAdifBand(36), "");
}
