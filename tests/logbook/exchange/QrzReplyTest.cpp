// Replies of the QRZ online service as they come (indented, on one line, with entities and UTF-8) and as
// they should never be taken (broken, oversized, with a DTD), and the cache file they end up in.
#include "logbook/exchange/QrzCache.h"
#include "logbook/exchange/QrzReply.h"

#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vexta;

namespace {

const QByteArray kIndented = R"(<?xml version="1.0" encoding="utf-8" ?>
<QRZDatabase version="1.34" xmlns="http://xmldata.qrz.com">
  <Callsign>
    <call>DL1ABC</call>
    <fname>Jürgen</fname>
    <name>Müller &amp; Söhne</name>
    <addr1>Hauptstr. 1</addr1>
    <addr2>Berlin</addr2>
    <country>Germany</country>
    <grid>JO62qm</grid>
    <empty></empty>
  </Callsign>
  <Session>
    <Key>2331uf894c4bd29f3923f3bacf02c532d7bd9</Key>
    <Count>123</Count>
  </Session>
</QRZDatabase>
)";

}  // namespace

TEST(QrzReply, ReadsTheTextElementsOfIndentedAndOneLineReplies)
{
    QByteArray oneLine = kIndented;
    oneLine.replace('\n', "");
    for (const QByteArray& body : {kIndented, oneLine}) {
        TQrzReply r;
        ASSERT_TRUE(r.Parse(body)) << qPrintable(r.Problem());
        EXPECT_EQ(r.Value("CALL"), "DL1ABC");
        EXPECT_EQ(r.Value("FNAME"), QString::fromUtf8("Jürgen"));
        EXPECT_EQ(r.Value("NAME"), QString::fromUtf8("Müller & Söhne"));
        EXPECT_EQ(r.Key(), "2331uf894c4bd29f3923f3bacf02c532d7bd9");
        EXPECT_TRUE(r.Has("EMPTY"));
        EXPECT_EQ(r.Value("EMPTY"), "");
        EXPECT_FALSE(r.Has("CALLSIGN")) << "elements that hold elements are no fields";
        EXPECT_TRUE(r.Error().isEmpty());
    }
}

TEST(QrzReply, RefusesWhatIsNoReplyOrTooBig)
{
    const QByteArray hugeValue = "<QRZDatabase><Callsign><call>" + QByteArray(TQrzReply::kMaxValue + 1, 'A') +
                                 "</call></Callsign></QRZDatabase>";
    QByteArray manyTags = "<QRZDatabase>";
    for (int i = 0; i <= TQrzReply::kMaxTags; ++i)
        manyTags += "<t" + QByteArray::number(i) + ">x</t" + QByteArray::number(i) + ">";
    manyTags += "</QRZDatabase>";
    const QByteArray bomb = R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>
<r><call>&b;</call></r>)";
    const QByteArray cases[] = {
        "",
        "<html><body>Service unavailable",
        "<QRZDatabase><Session><Key>abc</Session></QRZDatabase>",
        hugeValue,
        manyTags,
        bomb,
        "<a>" + QByteArray(TQrzReply::kMaxBytes, ' ') + "</a>",
    };
    for (const QByteArray& body : cases) {
        TQrzReply r;
        EXPECT_FALSE(r.Parse(body)) << body.left(60).constData();
        EXPECT_FALSE(r.Problem().isEmpty());
        EXPECT_EQ(r.TagCount(), 0);
    }
}

TEST(QrzReply, TellsTheServiceErrorsApart)
{
    struct Case {
        const char* error;
        bool expired, refused, notFound;
    };
    const Case cases[] = {
        {"Session Timeout", true, false, false},
        {"Invalid session key", true, false, false},
        {"Username/password incorrect", false, true, false},
        {"Not found: XX1XX", false, false, true},
    };
    for (const Case& c : cases) {
        TQrzReply r;
        ASSERT_TRUE(r.Parse(QByteArray("<QRZDatabase><Session><Error>") + c.error + "</Error></Session></QRZDatabase>"));
        EXPECT_EQ(r.SessionExpired(), c.expired) << c.error;
        EXPECT_EQ(r.LoginRefused(), c.refused) << c.error;
        EXPECT_EQ(r.NotFound(), c.notFound) << c.error;
    }
}

TEST(QrzCache, KeepsValuesWithSeparatorsAndDiscardsAFileThatDoesNotRead)
{
    const QString file = ProgramDir() + "/QrzCache.lst";
    TQrzCache cache;
    QStringList values(TQrzCache::kValues);
    values[TQrzCache::vCall] = "W1AW";
    values[TQrzCache::vFName] = "Hiram|Percy";
    values[TQrzCache::vAddr1] = "225 Main St\\Rear";
    values[TQrzCache::vAddr2] = "Newington\nCT";
    cache.Insert("W1AW", values);
    cache.Insert("K1ABC", QStringList{"K1ABC", "John"});
    ASSERT_TRUE(cache.Save(file));

    TQrzCache read;
    ASSERT_TRUE(read.Load(file)) << qPrintable(read.Problem());
    EXPECT_EQ(read.Count(), 2);
    EXPECT_EQ(read.Values("W1AW"), values);
    EXPECT_EQ(read.Values("K1ABC").value(TQrzCache::vFName), "John");

    for (const QByteArray& broken : {QByteArray("QrzCache 1\nW1AW|only|three\n"), QByteArray("W1AW|x\n"),
                                     QByteArray("QrzCache 1\nW1AW|a\\")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(broken);
        f.close();
        TQrzCache bad;
        EXPECT_FALSE(bad.Load(file)) << broken.constData();
        EXPECT_EQ(bad.Count(), 0);
        EXPECT_TRUE(bad.Problem().contains("discarded"));
    }
    TQrzCache none;
    EXPECT_TRUE(none.Load(file + ".none")) << "no file is an empty cache";
}
