// The ARRL and North American modules in the real contest window offscreen: exchanges typed key by key
// into the entry lines, where the modules' key handlers work, and a Sweepstakes log of 500 generated
// QSOs whose score is checked against one counted here from the published rules.
#include "../ContestWindowSupport.h"
#include "contest/ContestDefaults.h"
#include "contest/rules/ContestModules.h"
#include "core/CommandCodes.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QTableWidget>

#include <map>
#include <set>

namespace vexta::test {
namespace {

class ArrlWindow : public TModuleWindowFixture {
protected:
    // The own station in Connecticut (or that call's country), the module's window and a new log.
    void Open(const QString& menuText, const QString& logName, const QString& ownCall = "K1ABC")
    {
        OpenModule(ModuleCreator(menuText), logName, ownCall);
    }
    TEntryFrame& Line() { return *form->ActiveEntry(); }
    // Keys one by one into whichever box has the focus, as the operator types them.
    void Type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus);
            if (c == ' ')
                QTest::keyClick(focus, Qt::Key_Space);
            else
                QTest::keyClick(focus, c.toLatin1());
        }
    }
    TContestData Row(int recNo)
    {
        TContestData d;
        form->LogFrame().ReadContestRecord(recNo, d);
        return d;
    }
};

TEST_F(ArrlWindow, ArrlDxPowerKeyAndScore)
{
    Open("Arrl International DX", "ArrlDx_CW_2024_C8.db");
    EXPECT_EQ(Line().ExchangeLabel(1)->text(), "Power");
    EXPECT_FALSE(form->Action(cmd::contest::MultiplierMap)->isEnabled()) << "no zone or multiplier map";
    EXPECT_FALSE(form->Action(cmd::contest::AutoParseExchange)->isEnabled()) << "nothing to parse";
    Line().BandBox()->setCurrentIndex(Line().BandBox()->findText("20"));
    Line().CallBox()->setFocus();
    Type("DL1XYZ ");
    Line().ExchangeBox(1)->setFocus();
    Type("k");
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "1000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 1) << messages.LastText().toStdString();
    EXPECT_EQ(Row(1).Field1, "1000");
    EXPECT_EQ(Row(1).Points, 3);
    EXPECT_EQ(Row(1).Multiplier1, "Fed. Rep. of Germany");
    // A W/VE contact: no question, no points; its "k" stays a letter.
    Line().CallBox()->setFocus();
    Type("VE3XYZ ");
    Line().ExchangeBox(1)->setFocus();
    Type("k");
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "K");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 2) << messages.LastText().toStdString();
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 3");
}

// A station worked again comes with its exchange filled in; what the operator types into a filled box
// replaces the value, whether the box was reached from the call or by Space.
TEST_F(ArrlWindow, TypingIntoAPrefilledBoxReplacesItsValue)
{
    Open("Arrl International DX", "ArrlDx_CW_2024_C8.db");
    Line().BandBox()->setCurrentIndex(Line().BandBox()->findText("20"));
    TypeQso(Line(), "DL1XYZ", {"100"});
    Line().BandBox()->setCurrentIndex(Line().BandBox()->findText("40"));
    const QTime start = QTime::currentTime();
    while (start.second() == QTime::currentTime().second())
        QTest::qWait(20);
    Line().CallBox()->setFocus();
    Type("DL1XYZ ");
    // From the reports, if shown, on to the power box with Space.
    for (int i = 0; i < 3 && QApplication::focusWidget() != Line().ExchangeBox(1); ++i)
        Type(" ");
    ASSERT_EQ(QApplication::focusWidget(), Line().ExchangeBox(1));
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "100");
    Type("100");
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "100");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 2) << messages.LastText().toStdString();
    EXPECT_EQ(Row(1).Field1 + " " + Row(2).Field1, "100 100");
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
}

// "/QRP", "/QRPP" and "/LH" say how a station operates, not where: the call counts for its country. A
// call that also reads as a grid square is a call in the entry line.
TEST_F(ArrlWindow, OperatingSuffixesAndGridLikeCallsKeepTheirCountry)
{
    Open("Arrl International DX", "ArrlDx_CW_2024_C8.db");
    Line().BandBox()->setCurrentIndex(Line().BandBox()->findText("20"));
    const struct {
        const char *call, *country;
        int points;
    } cases[] = {
        {"DL1ABC/QRP", "Fed. Rep. of Germany", 3},
        {"G4XYZ/QRPP", "England", 3},
        {"K3LR/QRP", "", 0},  // a W/VE contact
        {"HG19XX", "Hungary", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Line().CallBox()->setFocus();
        QTest::keyClicks(Line().CallBox(), c.call);
        EXPECT_EQ(Line().CountryBox()->text().toStdString(),
                  std::string(c.points > 0 ? c.country : "United States"));
        TypeQso(Line(), "", {"100"});
    }
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 4) << messages.LastText().toStdString();
    for (int recNo = 1; recNo <= 4; ++recNo) {
        const TContestData d = Row(recNo);
        for (const auto& c : cases)
            if (d.Call == c.call) {
                EXPECT_EQ(d.Points, c.points) << c.call;
                EXPECT_EQ(d.Multiplier1.toStdString(), c.country) << c.call;
            }
    }
}

TEST_F(ArrlWindow, SweepstakesAutoParseOnBothEntryLines)
{
    Open("Sweepstakes", "SS_CW_2024_C8.db");
    ASSERT_TRUE(form->Action(cmd::contest::AutoParseExchange)->isEnabled());
    form->Action(cmd::contest::AutoParseExchange)->setChecked(true);
    EXPECT_FALSE(Line().SentBox()->isVisible()) << "no reports";
    for (int radio : {1, 2}) {
        SCOPED_TRACE(radio);
        form->SelectEntryLine(radio);
        TEntryFrame& line = *form->EntryLine(radio);
        ASSERT_EQ(&Line(), &line);
        line.ExchangeBox(1)->setFocus();
        Type("123a72scv");
        EXPECT_EQ((QStringList{line.ExchangeBox(1)->text(), line.ExchangeBox(2)->text(),
                               line.ExchangeBox(3)->text(), line.ExchangeBox(4)->text()}),
                  (QStringList{"123", "A", "72", "SCV"}));
        EXPECT_EQ(QApplication::focusWidget(), line.ExchangeBox(4));
        for (int n = 1; n <= 4; ++n)
            line.ExchangeBox(n)->clear();
    }
    // Without Auto Parse the boxes only filter.
    form->SelectEntryLine(1);
    form->Action(cmd::contest::AutoParseExchange)->setChecked(false);
    Line().ExchangeBox(1)->setFocus();
    Type("12a3");
    EXPECT_EQ(Line().ExchangeBox(1)->text(), "123");
    EXPECT_TRUE(Line().ExchangeBox(2)->text().isEmpty());
}

// Canada's sections since its realignment of 2023 count; the ones it gave up and a one-digit check are
// questioned (the check is the last two digits of a year).
TEST_F(ArrlWindow, SweepstakesTakesTheSectionsOfTodayAndQuestionsAOneDigitCheck)
{
    Open("Sweepstakes", "SS_CW_2024_C8.db");
    Line().BandBox()->setCurrentIndex(Line().BandBox()->findText("20"));
    for (const auto& [call, section] : {std::pair{"VE1AAA", "NB"}, {"VE1BBB", "NS"}, {"VY2CCC", "PE"},
                                        {"VA3DDD", "GH"}, {"VE8EEE", "TER"}, {"W6FFF", "SCV"}})
        TypeQso(Line(), call, {"12", "A", "72", section});
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 6);
    // 6 QSOs of 2 points, 6 sections.
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 72");

    struct Case {
        const char *call, *check, *section, *question;
    } const cases[] = {
        {"VE1GGG", "72", "MAR", "Invalid section. Correct it now?"},
        {"VE3HHH", "72", "GTA", "Invalid section. Correct it now?"},
        {"W1JJJ", "7", "CT", "Invalid check. Correct it now?"},
        {"W1KKK", "123", "CT", "Invalid check. Correct it now?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        messages.Clear();
        messages.Answer(mrYes);  // correct it: nothing is logged
        TypeQso(Line(), c.call, {"13", "A", c.check, c.section});
        EXPECT_EQ(messages.LastText(), c.question);
        EXPECT_EQ(form->LogFrame().GetRecordCount(), 6);
        for (int n = 1; n <= 4; ++n)
            Line().ExchangeBox(n)->clear();
        Line().CallBox()->clear();
    }
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: 72");
}

// The published rules since 2010: Mexican stations send their state, maritime mobile stations their ITU
// region; each counts as a multiplier.
TEST_F(ArrlWindow, Arrl10MexicanStatesAndMaritimeRegionsAreMultipliers)
{
    Open("Arrl 10", "Arrl10_All_2024_C8.db");
    Line().SelectModeText("CW");
    for (const auto& [call, exchange] : {std::pair{"XE1AAA", "JAL"}, {"XE2BBB", "SON"}, {"XE1CCC", "CMX"},
                                         {"XE1DDD", "JAL"}, {"W1ABC/MM", "2"}, {"K2XYZ/MM", "1"}, {"W6AAA", "CA"}})
        TypeQso(Line(), call, {exchange});
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    ASSERT_EQ(form->LogFrame().GetRecordCount(), 7);
    QStringList mults;
    for (int recNo = 1; recNo <= 7; ++recNo)
        mults << Row(recNo).Multiplier1;
    mults.sort();
    EXPECT_EQ(mults, (QStringList{"CA", "CMX", "ITU Region 1", "ITU Region 2", "JAL", "JAL", "SON"}));
    // 7 CW QSOs of 4 points; CA, three Mexican states and two regions.
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: " + QString::number(7 * 4 * 6));

    // There are three regions.
    messages.Answer(mrYes);
    TypeQso(Line(), "K3ZZZ/MM", {"4"});
    EXPECT_EQ(messages.LastText(), "Invalid ITU region. Correct it now?");
    EXPECT_EQ(form->LogFrame().GetRecordCount(), 7);
}

// The calls of a Sweepstakes weekend: US and Canadian stems, a few from countries whose prefix begins
// with "K" (which take part) and a few from Europe (which score nothing).
const char* const kSsStems[] = {"W1", "K2", "N3", "W4", "K5", "N6", "W7", "K8", "N9", "W0", "AA4", "KB6",
                                "VE3", "VE7", "VA2", "VO1", "KP4", "KH6", "KL7", "DL1", "G4"};
const char* const kSsBands[] = {"80", "40", "20", "15", "10"};
const char* const kSsPrecedences = "ABMQSU";

struct TSsQso {
    QString Call, Band, Nr, Prec, Check, Section;
    bool Dupe = false;
};

QString SsSuffix(int n)
{
    QString s;
    for (int i = 0; i < 3; ++i) {
        s.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    return s;
}

TEST_F(ArrlWindow, SweepstakesFiveHundredTypedQsosScoreByThePublishedRules)
{
    Open("Sweepstakes", "SS_SSB_2024_C8.db");
    form->Action(cmd::contest::AutoParseExchange)->setChecked(true);
    // The ARRL/RAC sections the program supplies, and the short forms operators send for four of them.
    QFile file(FindFileNoCase(ProgramDir(), "Section.lst"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList sections;
    for (const QString& line : QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#'))  // the list's note of its source
            sections << line.trimmed();
    ASSERT_GE(sections.size(), 80);
    const std::map<QString, QString> shortForms{{"EM", "EMA"}, {"WM", "WMA"}, {"MD", "MDC"}, {"NLD", "NL"}};

    unsigned seed = 4242;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0x7FFF);
    };
    std::vector<TSsQso> qsos;
    for (int i = 0; i < 500; ++i) {
        TSsQso q;
        if (i % 30 == 29 && i >= 150) {
            q = qsos[size_t(i - 100 - next() % 50)];  // worked again, on any band: a dupe
        } else {
            q.Call = QString(kSsStems[size_t(next()) % std::size(kSsStems)]) + SsSuffix(i);
            q.Nr = QString::number(1 + next() % 1500);
            q.Prec = QString(kSsPrecedences[next() % 6]);
            q.Check = QString::number(next() % 100).rightJustified(2, '0');
            q.Section = next() % 25 == 0 ? std::next(shortForms.begin(), next() % 4)->first
                                         : sections[next() % sections.size()];
        }
        q.Band = kSsBands[next() % 5];
        qsos.push_back(q);
    }

    // What the published rules count: 2 points for each station of the USA, Canada or a K-prefix
    // country, once in the contest; the sections worked, once each.
    std::set<QString> worked, sectionsWorked;
    long long points = 0;
    for (TSsQso& q : qsos) {
        q.Dupe = !worked.insert(q.Call).second;
        TCountryData country;
        ASSERT_EQ(CountryInfo->LookupCall(q.Call, country), 1) << q.Call.toStdString();
        const bool takesPart = country.IsUsaOrCanada || country.Prefix.startsWith('K');
        if (q.Dupe || !takesPart)
            continue;
        points += 2;
        const auto shortForm = shortForms.find(q.Section);
        sectionsWorked.insert(shortForm == shortForms.end() ? q.Section : shortForm->second);
    }
    ASSERT_GT(sectionsWorked.size(), 60u);

    std::map<QString, qint64> lastLogged;
    for (size_t i = 0; i < qsos.size(); ++i) {
        const TSsQso& q = qsos[i];
        SCOPED_TRACE(q.Call.toStdString());
        // The log's key is date, time to the second and call.
        if (auto it = lastLogged.find(q.Call); it != lastLogged.end())
            while (QDateTime::currentSecsSinceEpoch() <= it->second)
                QTest::qWait(20);
        QComboBox* band = Line().BandBox();
        if (band->currentText() != q.Band)
            band->setCurrentIndex(band->findText(q.Band));
        Line().CallBox()->setFocus();
        Type(q.Call + " ");
        ASSERT_EQ(QApplication::focusWidget(), Line().ExchangeBox(1));
        // A station worked before comes with its exchange filled in.
        for (int n = 1; n <= 4; ++n)
            Line().ExchangeBox(n)->clear();
        Type(q.Nr + q.Prec + q.Check + q.Section);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        lastLogged[q.Call] = QDateTime::currentSecsSinceEpoch();
        ASSERT_EQ(form->LogFrame().GetRecordCount(), int(i) + 1) << messages.LastText().toStdString();
    }
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
    const long long score = points * (long long)sectionsWorked.size();
    EXPECT_EQ(form->ScoreLabel()->text(), "Score: " + QString::number(score));
    EXPECT_EQ(form->ScoreGrid()->item(6, 1)->text(), QString::number(sectionsWorked.size()));
    EXPECT_EQ(form->ScoreGrid()->item(6, 2)->text(), QString::number(points));

    // The exchange as typed, each box its own field.
    std::set<QString> rows;
    for (int recNo = 1; recNo <= form->LogFrame().GetRecordCount(); ++recNo) {
        const TContestData d = Row(recNo);
        rows.insert(d.Call + " " + d.Field1 + " " + d.Field2 + " " + d.Field3 + " " + d.Field4);
    }
    for (const TSsQso& q : qsos) {
        const auto shortForm = shortForms.find(q.Section);
        TCountryData country;
        CountryInfo->LookupCall(q.Call, country);
        const bool normalised = country.IsUsaOrCanada || country.Prefix.startsWith('K');
        const QString section = normalised && shortForm != shortForms.end() ? shortForm->second : q.Section;
        EXPECT_TRUE(rows.count(q.Call + " " + q.Nr + " " + q.Prec + " " + q.Check + " " + section))
            << q.Call.toStdString();
    }
}

}  // namespace
}  // namespace vexta::test
