// Which source the address lookup asks, in which order and for which form of the call, over a real own
// database and an online source that answers now or later.
#include "logbook/exchange/AddressSearch.h"
#include "logbook/exchange/FccDatabase.h"
#include "logbook/exchange/OnlineCallbook.h"

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

using namespace vexta;

namespace {

// Stands in for the online callbook. It records every call it is asked for and returns the result
// set by the test. It also keeps the answer callback, so a test can deliver a later reply through
// Answer.
struct FakeOnline : IOnlineCallbook {
    QStringList asked;
    // Defaults to orAsked, which the tests below treat as an answer still to come.
    TResult result = orAsked;
    TAnswer pending;
    TResult LookupCall(const QString& call, TAddressData& data, TAnswer answer) override
    {
        asked << call;
        // Fills data only when the result is orFound, so an immediate answer matches what is held.
        HeldAddress(call, data);
        pending = std::move(answer);
        return result;
    }
    // Like the client: what it answers at once it also holds.
    bool HeldAddress(const QString& call, TAddressData& data) override
    {
        if (result != orFound)
            return false;
        data.FirstName = "Online";
        data.Lines[0] = "Online " + call;
        data.LineCount = 1;
        return true;
    }
    void Login() override {}
    void Answer(bool found, const QString& name)
    {
        TAddressData d;
        d.FirstName = name;
        d.LineCount = 1;
        // The callback is moved out before it runs, so a new lookup started from inside it can
        // store a fresh pending answer without destroying the one being called.
        auto answer = std::move(pending);
        answer(found, d);
    }
};

struct AddressSearch : ::testing::Test {
    void SetUp() override
    {
        // Each test gets a freshly created own database loaded from a sample file, which holds the
        // K1ABC record the later tests find.
        ASSERT_TRUE(fcc.Create());
        ASSERT_TRUE(fcc.Load(test::TestHome::Fixture("logbook/exchange/samples/EN.dat")).Ok);
    }
    void Configure(int source, bool fccFirst = true)
    {
        search.SetConfig({source, QString(), fccFirst});
    }
    TFccDatabase fcc;
    FakeOnline online;
    // online is declared before search, so the factory hands out a pointer to an already
    // constructed member.
    TAddressSearch search{fcc, [this] { return &online; }};
};

}  // namespace

TEST(AddressSearchKey, PortableCallsAskForTheHomeCall)
{
    const std::pair<const char*, const char*> cases[] = {
        {"K1XX", "K1XX"},       {"K1XX/P", "K1XX"},      {"K1XX/M/", "K1XX"}, {"K1XX/P/QRP", "K1XX"},
        {"W1XX/7", "W1XX"},     {"DL/W1XX", "W1XX"},     {"W1XX/VP9", "W1XX"}, {"VP2E/W1XX", "W1XX"},
        {"K1XX/QRP", "K1XX"},   {"W1XX/MM", "W1XX"},
    };
    // Every case keeps the home call and drops the portable parts on either side, including digit
    // and multi-part suffixes and a trailing slash.
    for (const auto& [call, key] : cases)
        EXPECT_EQ(TAddressSearch::SearchKey(call), key) << call;
}

TEST_F(AddressSearch, TheOwnDatabaseFirstSparesTheConfiguredSource)
{
    Configure(TAddressSearch::srcQrzOnline);
    TAddressData d;
    // K1ABC is in the own database, so with the own database searched first the online source is
    // never asked.
    EXPECT_EQ(search.SearchAddressDatabases("K1ABC", d, false, nullptr, {}), TAddressSearch::kFound);
    EXPECT_EQ(d.Found, 1);
    EXPECT_TRUE(online.asked.isEmpty());

    online.result = IOnlineCallbook::orFound;
    // DL1XYZ is not in the own database, so the online source is asked once with the call as
    // given, and its immediate answer fills d.
    EXPECT_EQ(search.SearchAddressDatabases("DL1XYZ", d, false, nullptr, {}), TAddressSearch::kFound);
    EXPECT_EQ(online.asked, QStringList{"DL1XYZ"});
    EXPECT_EQ(d.FirstName, "Online");

    // With the own-database-first flag off, the online source is asked even for a call the own
    // database holds, which adds a second entry.
    Configure(TAddressSearch::srcQrzOnline, false);
    EXPECT_EQ(search.SearchAddressDatabases("K1ABC", d, false, nullptr, {}), TAddressSearch::kFound);
    EXPECT_EQ(online.asked.size(), 2) << "without the own database first the online source is asked";
}

TEST_F(AddressSearch, SourcesWithoutAnAnswerTellOnlyAnInteractiveLookup)
{
    struct Case {
        int source;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {TAddressSearch::srcNone, TAddressSearch::kNotFound, ""},
        {TAddressSearch::srcQrzCd, TAddressSearch::kNotFound, "QRZ: DL1XYZ not found"},
        {TAddressSearch::srcCallbookCd, TAddressSearch::kNotFound, "Callbook: DL1XYZ not found"},
        {TAddressSearch::srcHamCallCd, TAddressSearch::kNotFound, "Buckmaster: DL1XYZ not found"},
        {-1, TAddressSearch::kNoSource, "No Database type selected"},
        {TAddressSearch::srcFcc, TAddressSearch::kNotFound, "FCC: DL1XYZ not found"},
    };
    // Each source is asked twice: a lookup that is not interactive reports nothing, and an
    // interactive one adds one message. srcNone stays silent either way, and -1 means no source at
    // all and returns kNoSource instead of kNotFound.
    for (const Case& c : cases) {
        Configure(c.source);
        TAddressData d;
        QStringList told;
        EXPECT_EQ(search.SearchAddressDatabases("DL1XYZ", d, false, &told, {}), c.result) << c.source;
        EXPECT_TRUE(told.isEmpty()) << c.source;
        EXPECT_EQ(search.SearchAddressDatabases("DL1XYZ", d, true, &told, {}), c.result) << c.source;
        EXPECT_EQ(told.join('|'), c.message) << c.source;
        EXPECT_EQ(d.Found, 0);
    }
    // An online source without a connection reports that in place of "not found".
    online.result = IOnlineCallbook::orNoConnection;
    Configure(TAddressSearch::srcQrzOnline);
    QStringList told;
    TAddressData d;
    search.SearchAddressDatabases("DL1XYZ", d, true, &told, {});
    EXPECT_EQ(told, QStringList{"Connection to QRZ database not available"});
}

TEST(AddressSearchFresh, AFreshInstallSaysOnceWhatToSetUpAndTheFccDatabaseIsASourceOfItsOwn)
{
    // No online client exists either, since the factory returns null.
    TFccDatabase fcc;  // not made yet
    TAddressSearch search{fcc, [] { return nullptr; }};
    search.SetConfig({-1, QString(), true});
    TAddressData d;
    QStringList told;
    EXPECT_EQ(search.SearchAddressDatabases("K1ABC", d, true, &told, {}), TAddressSearch::kNoSource);
    // With no source set and the own database not made, the interactive lookup gives only the
    // setup hint.
    EXPECT_EQ(told, QStringList{TAddressSearch::NothingSetUpText()});
    EXPECT_TRUE(TAddressSearch::SourceNames().value(TAddressSearch::srcFcc).contains("FCC"));
    EXPECT_TRUE(TAddressSearch::SourceAvailable(TAddressSearch::srcFcc));

    search.SetConfig({TAddressSearch::srcFcc, QString(), true});
    told.clear();
    // The FCC database is both the configured source and the first one tried, yet its inactive
    // state is reported a single time.
    EXPECT_EQ(search.SearchAddressDatabases("K1ABC", d, true, &told, {}), TAddressSearch::kNotFound);
    EXPECT_EQ(told, QStringList{"FccData.db not active"});  // once, not again for "first"
    ASSERT_TRUE(fcc.Create());
    ASSERT_TRUE(fcc.Load(test::TestHome::Fixture("logbook/exchange/samples/EN.dat")).Ok);
    told.clear();
    // Once the database is made and loaded, the same call is found and nothing is reported.
    EXPECT_EQ(search.SearchAddressDatabases("K1ABC", d, true, &told, {}), TAddressSearch::kFound);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(AddressSearch, TheLoggingLookupRemembersItsLastSuccessAndCutsPortables)
{
    Configure(TAddressSearch::srcQrzOnline);
    TAddressData d;
    // K1ABC/P is cut to K1ABC before the search, so the own database's record supplies the street.
    EXPECT_TRUE(search.LookupAddress("K1ABC/P", d, {}));
    EXPECT_EQ(d.Street, "77 New St");
    fcc.Close();  // a second lookup of the same call touches no source
    TAddressData again;
    EXPECT_TRUE(search.LookupAddress("K1ABC/P", again, {}));
    EXPECT_EQ(again.Street, "77 New St");
    // The remembered success is keyed by the call as typed, so K1ABC/P matches again while K1ABC
    // does not.
    EXPECT_FALSE(search.LookupAddress("K1ABC", again, {})) << "another call form is looked up anew";
}

TEST_F(AddressSearch, AnOnlineAnswerComesLaterToTheOneWhoAsked)
{
    Configure(TAddressSearch::srcQrzOnline);
    std::vector<QString> later;
    TAddressData d;
    // While the online source has not answered, LookupAddress returns false, and the callback
    // receives the address once Answer delivers it.
    EXPECT_FALSE(search.LookupAddress("DL1XYZ", d, [&](const TAddressData& a) { later.push_back(a.FirstName); }));
    EXPECT_TRUE(later.empty());
    online.Answer(true, "Hans");
    EXPECT_EQ(later, std::vector<QString>{"Hans"});
    // Remembered once it came.
    online.asked.clear();
    EXPECT_TRUE(search.LookupAddress("DL1XYZ", d, {}));
    EXPECT_EQ(d.FirstName, "Hans");
    EXPECT_TRUE(online.asked.isEmpty());

    EXPECT_FALSE(search.LookupAddress("G4XYZ", d, [&](const TAddressData& a) { later.push_back(a.FirstName); }));
    // A not-found answer never reaches the callback, so later keeps its single entry.
    online.Answer(false, {});
    EXPECT_EQ(later.size(), 1u) << "nothing found reaches no one";
}
