#include "logbook/exchange/QrzReply.h"

#include <QXmlStreamReader>

#include <vector>

namespace vexta {

bool TQrzReply::Parse(const QByteArray& body)
{
    values_.clear();
    problem_.clear();
    valid_ = false;
    if (body.size() > kMaxBytes) {
        problem_ = QStringLiteral("The reply is too large (%1 bytes)").arg(body.size());
        return false;
    }
    QXmlStreamReader xml(body);
    xml.setNamespaceProcessing(false);
    struct TOpen {
        QString Name;
        QString Text;
        bool HasChildren = false;
    };
    std::vector<TOpen> open;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entity declarations could make a small reply expand without bound; the service sends none.
            problem_ = QStringLiteral("The reply holds a document type declaration");
            return false;
        case QXmlStreamReader::StartElement:
            sawRoot = true;
            if (!open.empty())
                open.back().HasChildren = true;
            if (open.size() >= 32) {
                problem_ = QStringLiteral("The reply is nested too deeply");
                return false;
            }
            open.push_back({xml.name().toString().toUpper(), {}, false});
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (!open.empty()) {
                open.back().Text += xml.text();
                if (open.back().Text.size() > kMaxValue) {
                    problem_ = "The reply's " + open.back().Name + " is too long";
                    return false;
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            if (!open.empty()) {
                TOpen done = std::move(open.back());
                open.pop_back();
                if (!done.HasChildren && !done.Name.isEmpty() && !values_.contains(done.Name)) {
                    if (values_.size() >= kMaxTags) {
                        problem_ = QStringLiteral("The reply holds too many fields");
                        values_.clear();
                        return false;
                    }
                    values_.insert(done.Name, done.Text.trimmed());
                }
            }
            break;
        default: break;
        }
    }
    if (xml.hasError() || !sawRoot) {
        problem_ = xml.hasError() ? "The reply is not valid XML: " + xml.errorString()
                                  : QStringLiteral("The reply is empty");
        values_.clear();
        return false;
    }
    valid_ = true;
    return true;
}

bool TQrzReply::SessionExpired() const
{
    const QString e = Error();
    return e.contains(QLatin1String("Session Timeout"), Qt::CaseInsensitive) ||
           e.contains(QLatin1String("Invalid session key"), Qt::CaseInsensitive);
}

bool TQrzReply::LoginRefused() const
{
    const QString e = Error();
    return !Has(QStringLiteral("KEY")) &&
           (e.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
            e.contains(QLatin1String("username"), Qt::CaseInsensitive) ||
            e.contains(QLatin1String("user name"), Qt::CaseInsensitive));
}

bool TQrzReply::NotFound() const
{
    return Error().startsWith(QLatin1String("Not found"), Qt::CaseInsensitive);
}

}  // namespace vexta
