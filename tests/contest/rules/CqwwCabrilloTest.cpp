// A CQ World Wide CW log of 2,000 generated QSOs typed with keys into the real contest window offscreen,
// scored by the published rules over the tests' own reading of cty.csv (the DXCC and WAE lists' countries,
// whole calls first), and written through the real category dialogs and the soapbox as a Cabrillo file that the
// tests' own checker reads back, QSO by QSO.
#include "../ContestWindowSupport.h"
#include "CabrilloDialogDriver.h"
#include "CqWwScore.h"
#include "contest/CabrilloWriter.h"
#include "contest/ContestDefaults.h"
#include "contest/rules/ContestModules.h"
#include "tests/support/CabrilloChecker.h"
#include "tests/support/CtyReference.h"

#include "core/CommandCodes.h"

#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QSet>

#include <map>
#include <set>

namespace vexta::test {
namespace {

// Call stems of many countries on every continent; DL and DK are the own country (0 points).
const char* const kStems[] = {
    "G4", "F5", "I2", "EA3", "OH2", "SM5", "LA9", "OK1", "SP9", "HA5", "YU1", "UA3", "UR5", "JA1", "BY1", "VK2",
    "ZL1", "ZS6", "PY2", "LU1", "CE3", "K1", "W6", "N4", "VE3", "XE1", "4X1", "A61", "VU2", "HS0", "9M2", "YB1",
    "DU1", "KH6", "KL7", "CT1", "EI7", "GM3", "ON4", "PA3", "OE1", "HB9", "OZ1", "ES5", "YL2", "LY2", "YO3", "LZ1",
    "SV1", "9A1", "S51", "E73", "Z31", "TA1", "EU1", "UN7", "JT1", "HL1", "BV2", "VR2", "DL1", "DK5", "5B4", "SU1",
    "CN8", "EA8", "CT3", "TF3", "VP9", "KP4", "HI8", "YV5", "HK3", "OA4", "CX2", "TI2", "IT9", "IG9", "JW5",
};
// Whole calls of cty.csv, some of entities that have no prefix of their own, some of the WAE list's
// countries (some under a prefix of another country: IY9 is Sicily, JW5 Svalbard), some with a stroke.
const char* const kWholeCalls[] = {
    "4U1UN", "4U1ITU", "3Y0J",   "GM3ZET", "JW0BEA",    "IO9Y",    "4U1VIC", "GB2ELH/LH",
    "TA2ZF/1", "KG4AC", "VP8ORK", "IY9A",  "JW5RIA", "2M0ZET", "TA1BX/LH", "4U1A",
};
const char* const kBands[] = {"160", "80", "40", "20", "15", "10"};

struct TGenerated {
    QString Call, Band, Zone;
    bool Dupe = false;
};

QString Suffix(int n)
{
    QString s;
    for (int i = 0; i < 3; ++i) {
        s.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    return s;
}

class CqwwCabrillo : public TContestStationFixture {
protected:
    TContestConfig config;
    std::unique_ptr<TContestForm> form;
    TCtyReference cty;

    void SetUp() override
    {
        TContestStationFixture::SetUp();
        ASSERT_TRUE(cty.Read());
        TContestDefaults defaults = GermanStationDefaults();
        defaults.Club = "Test Contest Club";
        defaults.Name = "Anna Beispiel";
        defaults.Address = "Hauptstr. 1, Berlin";
        ASSERT_TRUE(defaults.Save());
        form = std::make_unique<TContestForm>(config, ModuleCreator("CQ Worldwide"), Links());
        form->StartModule();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")))
            << messages.LastText().toStdString();
    }
    void TearDown() override
    {
        form.reset();
        TContestStationFixture::TearDown();
    }
    TEntryFrame& Line() { return *form->ActiveEntry(); }

    // 2,000 QSOs over the six bands; every 40th repeats an earlier QSO on its band (a dupe), every 25th
    // works an earlier station again on another band.
    std::vector<TGenerated> Generate()
    {
        std::vector<TGenerated> qsos;
        std::vector<QString> stems;
        for (const char* stem : kStems) {
            const int entity = cty.Resolve(QString(stem) + "XYZ");
            if (entity >= 0 && cty.At(entity).CqZone >= 1 && cty.At(entity).CqZone <= 40)
                stems.push_back(stem);
        }
        EXPECT_GE(stems.size(), 70u) << "cty.csv knows the stems";
        unsigned seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) & 0x7FFF);
        };
        for (int i = 0; i < 2000; ++i) {
            TGenerated q;
            // Repeats reach a few seconds back: the log's key is date, time to the second and call.
            if (i % 50 == 7) {
                q.Call = kWholeCalls[size_t(i / 50) % std::size(kWholeCalls)];
                q.Band = kBands[next() % 6];
                q.Zone = QString::number(cty.At(Entity(q.Call)).CqZone);
            } else if (i % 40 == 39 && i >= 300) {
                q = qsos[size_t(i - 200 - next() % 100)];
            } else if (i % 25 == 24 && i >= 300) {
                q = qsos[size_t(i - 150 - next() % 100)];
                q.Band = kBands[(std::find(std::begin(kBands), std::end(kBands), q.Band) - std::begin(kBands) + 1 +
                                 next() % 5) % 6];
            } else {
                const QString stem = stems[size_t(next()) % stems.size()];
                q.Call = stem + Suffix(i);
                q.Band = kBands[next() % 6];
                q.Zone = QString::number(cty.At(Entity(q.Call)).CqZone);
            }
            qsos.push_back(q);
        }
        // Dupes by the contest's rule: a call worked before on the band.
        std::set<std::pair<QString, QString>> worked;
        for (TGenerated& q : qsos)
            q.Dupe = !worked.insert({q.Call, q.Band}).second;
        return qsos;
    }

    // The call, Space, the zone typed over what the lookup filled in, Enter.
    void Type(const TGenerated& q)
    {
        QComboBox* band = Line().BandBox();
        if (band->currentText() != q.Band)
            band->setCurrentIndex(band->findText(q.Band));
        Line().CallBox()->setFocus();
        QTest::keyClicks(Line().CallBox(), q.Call);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QLineEdit* zone = Line().ExchangeBox(1);
        zone->setFocus();
        zone->selectAll();  // over a prefilled zone (Ctrl+A is the window's band map)
        QTest::keyClicks(zone, q.Zone);
        QTest::keyClick(zone, Qt::Key_Return);
    }

    // The entity of a generated call by the reading of cty.csv.
    int Entity(const QString& call) const
    {
        const int entity = TCqWwScore(cty, "DL1ABC").Entity(call);
        EXPECT_GE(entity, 0) << call.toStdString();
        return std::max(entity, 0);
    }

    // The score of the generated QSOs by the contest's rules.
    long long ExpectedScore(const std::vector<TGenerated>& qsos, int& written) const
    {
        TCqWwScore score(cty, "DL1ABC");
        written = 0;
        for (const TGenerated& q : qsos)
            if (score.Add(q.Band, q.Call, q.Zone.toInt()))
                ++written;
        return score.Claimed();
    }
};

TEST_F(CqwwCabrillo, TwoThousandTypedQsosMakeACheckedCabrilloFile)
{
    const std::vector<TGenerated> qsos = Generate();
    // A call comes again at least a second later (the log's key), which the repeats' distance makes sure
    // of without waiting on a normal machine.
    std::map<QString, qint64> lastLogged;
    for (size_t i = 0; i < qsos.size(); ++i) {
        const TGenerated& q = qsos[i];
        if (auto it = lastLogged.find(q.Call); it != lastLogged.end())
            while (QDateTime::currentSecsSinceEpoch() <= it->second)
                QTest::qWait(20);
        Type(q);
        lastLogged[q.Call] = QDateTime::currentSecsSinceEpoch();
        ASSERT_EQ(form->LogFrame().GetRecordCount(), int(i) + 1)
            << "QSO " << i << " " << q.Call.toStdString() << ": " << messages.LastText().toStdString();
    }
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();

    int written = 0;
    const long long score = ExpectedScore(qsos, written);
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: " + QString::number(score));

    TSavingCabrilloViewer viewer(form->Cabrillo());
    const QString& fileName = viewer.fileName;
    TCabrilloDialogDriver dialogs;
    dialogs.captions = {"Single-Op", "All bands", "Low"};
    dialogs.soapbox = "2000 QSOs typed\nfrom the keyboard";
    for (const char* answer : {"DL1ABC", "Test Contest Club", "Anna Beispiel", "Hauptstr. 1, Berlin"})
        messages.Input(QString(answer));
    messages.Answer(mrNo);  // no dupes
    form->Action(cmd::contest::MakeCabrillo)->trigger();
    ASSERT_FALSE(fileName.isEmpty()) << messages.LastText().toStdString();
    EXPECT_EQ(fileName, Folders.CabrilloDir + "/CQWW_CW_2024_C8.log");
    EXPECT_TRUE(dialogs.captions.empty());
    EXPECT_TRUE(dialogs.offered.contains("Multi-Op Multi-Tx"));

    const TCabrilloCheck check = CheckCabrilloFile(fileName, CqWwTemplate());
    ASSERT_TRUE(check.Ok()) << check.Errors.mid(0, 20).join('\n').toStdString();
    EXPECT_EQ(check.Tags.value("CONTEST"), QStringList{"CQ-WW-CW"});
    EXPECT_EQ(check.Tags.value("CALLSIGN"), QStringList{"DL1ABC"});
    EXPECT_EQ(check.Tags.value("CATEGORY"), QStringList{"SINGLE-OP ALL LOW CW"});
    EXPECT_EQ(check.Tags.value("CLAIMED-SCORE"), QStringList{QString::number(score)});
    // The file's own QSO lines, scored by the rules, make its claim.
    TCqWwScore fileScore(cty, "DL1ABC");
    for (const QStringList& f : check.Qsos)
        EXPECT_TRUE(fileScore.Add(f[0], f[7], f[9].toInt())) << "a dupe in the file: " << f.join(' ').toStdString();
    EXPECT_EQ(fileScore.Claimed(), score);
    EXPECT_EQ(check.Tags.value("CLUB"), QStringList{"TEST CONTEST CLUB"});
    EXPECT_EQ(check.Tags.value("SOAPBOX"), QStringList({"2000 QSOs typed", "from the keyboard"}));

    // Every QSO but the dupes, in the log's order (time, then call), each with its band, call and zone.
    ASSERT_EQ(int(check.Qsos.size()), written);
    static const std::map<QString, QString> freq{{"160", "1800"}, {"80", "3500"},   {"40", "7000"},
                                                 {"20", "14000"}, {"15", "21000"}, {"10", "28000"}};
    std::multiset<QString> typed, inFile;
    for (const TGenerated& q : qsos)
        if (!q.Dupe)
            typed.insert(freq.at(q.Band) + " " + q.Call + " " + q.Zone);
    size_t line = 0;
    std::set<std::pair<QString, int>> seen;
    for (int record = 1; record <= form->LogFrame().GetRecordCount(); ++record) {
        TContestData d;
        ASSERT_TRUE(form->LogFrame().ReadContestRecord(record, d));
        if (!seen.insert({d.Call, d.Band}).second) {
            EXPECT_EQ(d.Points, 0);
            continue;  // a dupe
        }
        EXPECT_EQ(d.Multiplier1, cty.At(Entity(d.Call)).Name) << d.Call.toStdString();
        EXPECT_EQ(d.Points, TCqWwScore(cty, "DL1ABC").Points(d.Call)) << d.Call.toStdString();
        ASSERT_LT(line, check.Qsos.size());
        const QStringList& f = check.Qsos[line++];
        EXPECT_EQ(f.mid(1, 6), QStringList({"CW", d.Date.toString("yyyy-MM-dd"), d.Time.toString("HHmm"), "DL1ABC",
                                            "599", "14"}));
        EXPECT_EQ(f[7], d.Call);
        EXPECT_EQ(f[8], "599");
        inFile.insert(f[0] + " " + f[7] + " " + f[9]);
    }
    EXPECT_EQ(line, check.Qsos.size());
    EXPECT_TRUE(inFile == typed);
}

}  // namespace
}  // namespace vexta::test
