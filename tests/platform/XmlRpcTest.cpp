// XML-RPC value texts: every type survives a call and a response (strings with their spaces and line
// ends), faults carry their text, and broken documents are refused.
#include "platform/XmlRpc.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

TEST(XmlRpc, ValuesSurviveACallAndAResponse)
{
    const QVariantList values{QString("\nCQ TEST \n"), QString(" "), 42, -7, true, false, 1.5,
                              QByteArray("\x01\xFF" "AB", 4), QVariantList{1, QString("two")},
                              QVariantMap{{"a", 1}, {"b", QString("x y")}}};
    QString method;
    QVariantList params;
    ASSERT_TRUE(DecodeXmlRpcCall(EncodeXmlRpcCall("text.add_tx", values), method, params));
    EXPECT_EQ(method, "text.add_tx");
    ASSERT_EQ(params.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        EXPECT_EQ(params[i], values[i]) << i;
        const TXmlRpcResult r = DecodeXmlRpcResponse(EncodeXmlRpcResponse(values[i]));
        EXPECT_TRUE(r.Ok) << i;
        EXPECT_EQ(r.Value, values[i]) << i;
    }
    // Another server's layout: an untyped value is a string, and spaces around typed ones do not count.
    const TXmlRpcResult untyped = DecodeXmlRpcResponse(
        "<?xml version=\"1.0\"?><methodResponse><params><param><value> RX </value></param></params>"
        "</methodResponse>");
    EXPECT_EQ(untyped.Value, QString(" RX "));
    const TXmlRpcResult spaced = DecodeXmlRpcResponse(
        "<methodResponse><params><param>\n <value>\n  <int> 12 </int>\n </value>\n</param></params></methodResponse>");
    EXPECT_EQ(spaced.Value, 12);
}

TEST(XmlRpc, FaultsCarryTheirTextAndBrokenDocumentsAreRefused)
{
    const TXmlRpcResult fault = DecodeXmlRpcResponse(EncodeXmlRpcFault(-32601, "unknown method x"));
    EXPECT_FALSE(fault.Ok);
    EXPECT_EQ(fault.Error, "unknown method x");

    for (const char* broken : {"", "<methodResponse><params><param><value><int>x</int></value>",
                               "<methodResponse><params><param><value><int>x</int></value></param></params>"
                               "</methodResponse>",
                               "not xml at all"})
        EXPECT_FALSE(DecodeXmlRpcResponse(broken).Ok) << broken;
    QString method;
    QVariantList params;
    EXPECT_FALSE(DecodeXmlRpcCall("<methodResponse/>", method, params));
}

}  // namespace
}  // namespace vexta
