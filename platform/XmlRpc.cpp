#include "platform/XmlRpc.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace vexta {

namespace {

constexpr int kMaxDepth = 32;
constexpr const char* kTooLong = "vextaTooLong";

void WriteValue(QXmlStreamWriter& w, const QVariant& v)
{
    w.writeStartElement("value");
    switch (v.typeId()) {
    case QMetaType::Bool: w.writeTextElement("boolean", v.toBool() ? "1" : "0"); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: w.writeTextElement("int", QString::number(v.toLongLong())); break;
    case QMetaType::Double:
    case QMetaType::Float: w.writeTextElement("double", QString::number(v.toDouble(), 'g', 17)); break;
    case QMetaType::QByteArray: w.writeTextElement("base64", QString::fromLatin1(v.toByteArray().toBase64())); break;
    case QMetaType::QVariantList: {
        w.writeStartElement("array");
        w.writeStartElement("data");
        for (const QVariant& item : v.toList())
            WriteValue(w, item);
        w.writeEndElement();
        w.writeEndElement();
        break;
    }
    case QMetaType::QVariantMap: {
        w.writeStartElement("struct");
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            w.writeStartElement("member");
            w.writeTextElement("name", it.key());
            WriteValue(w, it.value());
            w.writeEndElement();
        }
        w.writeEndElement();
        break;
    }
    default: w.writeTextElement("string", v.toString()); break;
    }
    w.writeEndElement();
}

QByteArray Document(const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    body(w);
    w.writeEndDocument();
    return out;
}

// Reads the content of a <value> whose start tag was just read; ends on its end tag.
bool ReadValue(QXmlStreamReader& r, QVariant& out, int depth)
{
    if (depth > kMaxDepth)
        return false;
    QString text;
    bool typed = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::Characters) {
            text += r.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (!typed)
                out = text;  // a value without a type is a string
            return true;
        } else if (token == QXmlStreamReader::StartElement) {
            typed = true;
            const QString type = r.name().toString();
            if (type == "array") {
                QVariantList list;
                while (r.readNextStartElement()) {  // <data>
                    while (r.readNextStartElement()) {
                        if (r.name() != QLatin1String("value"))
                            return false;
                        QVariant item;
                        if (!ReadValue(r, item, depth + 1))
                            return false;
                        list.append(item);
                    }
                }
                out = list;
            } else if (type == "struct") {
                QVariantMap map;
                while (r.readNextStartElement()) {  // <member>
                    QString name;
                    QVariant value;
                    while (r.readNextStartElement()) {
                        if (r.name() == QLatin1String("name"))
                            name = r.readElementText();
                        else if (r.name() == QLatin1String("value") && !ReadValue(r, value, depth + 1))
                            return false;
                        else if (r.name() != QLatin1String("value"))
                            r.skipCurrentElement();
                    }
                    map.insert(name, value);
                }
                out = map;
            } else {
                // A string keeps its spaces and line ends (received text is made of them); only the
                // other types' texts are trimmed.
                const QString raw = r.readElementText(QXmlStreamReader::SkipChildElements);
                const QString content = type == "string" ? raw : raw.trimmed();
                bool ok = true;
                if (type == "int" || type == "i4" || type == "i8")
                    out = content.toLongLong(&ok);
                else if (type == "boolean")
                    out = content == "1" || content.compare("true", Qt::CaseInsensitive) == 0;
                else if (type == "double")
                    out = content.toDouble(&ok);
                else if (type == "base64")
                    out = QByteArray::fromBase64(content.toLatin1());
                else if (type == "nil")
                    out = QVariant();
                else
                    out = content;
                if (!ok)
                    return false;
                if (out.typeId() == QMetaType::LongLong && out.toLongLong() >= INT_MIN && out.toLongLong() <= INT_MAX)
                    out = int(out.toLongLong());
            }
        }
    }
    return false;
}

// Reads the <param><value> list of a call or a response after its <params> start tag.
bool ReadParams(QXmlStreamReader& r, QVariantList& params)
{
    while (r.readNextStartElement()) {  // <param>
        while (r.readNextStartElement()) {
            if (r.name() != QLatin1String("value"))
                return false;
            QVariant v;
            if (!ReadValue(r, v, 0))
                return false;
            params.append(v);
        }
    }
    return !r.hasError();
}

}  // namespace

QByteArray EncodeXmlRpcCall(const QString& method, const QVariantList& params)
{
    return Document([&](QXmlStreamWriter& w) {
        w.writeStartElement("methodCall");
        w.writeTextElement("methodName", method);
        w.writeStartElement("params");
        for (const QVariant& p : params) {
            w.writeStartElement("param");
            WriteValue(w, p);
            w.writeEndElement();
        }
        w.writeEndElement();
        w.writeEndElement();
    });
}

QByteArray EncodeXmlRpcResponse(const QVariant& value)
{
    return Document([&](QXmlStreamWriter& w) {
        w.writeStartElement("methodResponse");
        w.writeStartElement("params");
        w.writeStartElement("param");
        WriteValue(w, value);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
    });
}

QByteArray EncodeXmlRpcFault(int code, const QString& text)
{
    return Document([&](QXmlStreamWriter& w) {
        w.writeStartElement("methodResponse");
        w.writeStartElement("fault");
        WriteValue(w, QVariantMap{{"faultCode", code}, {"faultString", text}});
        w.writeEndElement();
        w.writeEndElement();
    });
}

TXmlRpcResult DecodeXmlRpcResponse(const QByteArray& body)
{
    TXmlRpcResult result;
    QXmlStreamReader r(body);
    if (!r.readNextStartElement() || r.name() != QLatin1String("methodResponse")) {
        result.Error = "not an XML-RPC response";
        return result;
    }
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("params")) {
            QVariantList values;
            if (!ReadParams(r, values)) {
                result.Error = "malformed XML-RPC response";
                return result;
            }
            result.Ok = true;
            result.Value = values.isEmpty() ? QVariant() : values.first();
            return result;
        }
        if (r.name() == QLatin1String("fault")) {
            QVariant fault;
            if (r.readNextStartElement() && r.name() == QLatin1String("value") && ReadValue(r, fault, 0))
                result.Error = fault.toMap().value("faultString").toString();
            if (result.Error.isEmpty())
                result.Error = "XML-RPC fault";
            return result;
        }
        r.skipCurrentElement();
    }
    result.Error = "malformed XML-RPC response";
    return result;
}

bool DecodeXmlRpcCall(const QByteArray& body, QString& method, QVariantList& params)
{
    QXmlStreamReader r(body);
    if (!r.readNextStartElement() || r.name() != QLatin1String("methodCall"))
        return false;
    method.clear();
    params.clear();
    while (r.readNextStartElement()) {
        if (r.name() == QLatin1String("methodName"))
            method = r.readElementText().trimmed();
        else if (r.name() == QLatin1String("params")) {
            if (!ReadParams(r, params))
                return false;
        } else
            r.skipCurrentElement();
    }
    return !method.isEmpty() && !r.hasError();
}

TXmlRpcClient::TXmlRpcClient(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {}

TXmlRpcClient::~TXmlRpcClient()
{
    queue_.clear();
    if (inFlight_) {
        inFlight_->disconnect(this);
        inFlight_->abort();
    }
}

void TXmlRpcClient::SetServer(const QString& host, quint16 port)
{
    host_ = host;
    port_ = port;
}

void TXmlRpcClient::Call(const QString& method, const QVariantList& params, TReply reply)
{
    queue_.push_back({EncodeXmlRpcCall(method, params), std::move(reply)});
    if (!inFlight_)
        SendNext();
}

void TXmlRpcClient::SendNext()
{
    if (queue_.empty())
        return;
    TCall call = std::move(queue_.front());
    queue_.pop_front();
    QUrl url;
    url.setScheme("http");
    url.setHost(host_);
    url.setPort(port_);
    url.setPath("/RPC2");
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml");
    request.setTransferTimeout(kTimeoutMs);
    inFlightReply_ = std::move(call.reply);
    inFlightBody_.clear();
    inFlight_ = network_->post(request, call.body);
    QNetworkReply* reply = inFlight_;
    reply->setReadBufferSize(2 * kMaxResponse);
    // A response longer than any the engine sends is refused while it arrives, not once it is all in:
    // its declared length first, then what has come.
    auto refuse = [reply] {
        reply->setProperty(kTooLong, true);
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuse] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxResponse)
            refuse();
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, refuse] {
        // Read as it arrives, so the reply never holds more than a piece of it.
        if (reply != inFlight_ || reply->property(kTooLong).toBool())
            return;
        if (inFlightBody_.size() + reply->bytesAvailable() > kMaxResponse) {
            refuse();
            return;
        }
        inFlightBody_ += reply->readAll();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Finished(reply); });
}

void TXmlRpcClient::Finished(QNetworkReply* reply)
{
    TXmlRpcResult result;
    QByteArray body = std::move(inFlightBody_);
    inFlightBody_.clear();
    if (reply->property(kTooLong).toBool() || body.size() + reply->bytesAvailable() > kMaxResponse)
        result.Error = "XML-RPC response too long";
    else if (reply->error() != QNetworkReply::NoError)
        result.Error = reply->errorString();
    else
        result = DecodeXmlRpcResponse(body + reply->readAll());
    reply->deleteLater();
    inFlight_ = nullptr;
    TReply callback = std::move(inFlightReply_);
    inFlightReply_ = nullptr;
    // The callback may queue further calls; they go out after this one.
    if (callback)
        callback(result);
    if (!inFlight_)
        SendNext();
}

}  // namespace vexta
