/*
 * Parses a reply body into a flat map from upper-cased leaf element names to trimmed text. A stack
 * of open elements tells leaves from containers, and limits on size, depth, value length and field
 * count are applied. The three predicates then classify the reply by substrings of its ERROR
 * value.
 */
#include "logbook/exchange/QrzReply.h"

#include <QXmlStreamReader>

#include <vector>

namespace vexta {

bool TQrzReply::Parse(const QByteArray& body)
{
    values_.clear();
    problem_.clear();
    valid_ = false;
    // A refused reply keeps none of what was read before the fault.
    auto refuse = [this](const QString& why) {
        values_.clear();
        problem_ = why;
        return false;
    };
    // The size is checked before any parsing, so an oversized body costs no XML work.
    if (body.size() > kMaxBytes)
        return refuse(QStringLiteral("The reply is too large (%1 bytes)").arg(body.size()));
    QXmlStreamReader xml(body);
    xml.setNamespaceProcessing(false);
    struct TOpen {
        QString Name;
        QString Text;
        bool HasChildren = false;
    };
    // open is the stack of elements not yet closed, and its depth is kept at 32 or fewer.
    std::vector<TOpen> open;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entity declarations could make a small reply expand without bound; the service sends none.
            return refuse(QStringLiteral("The reply holds a document type declaration"));
        case QXmlStreamReader::StartElement:
            sawRoot = true;
            // An element that has a child is a container whose own text is not kept; in
            // <Session><Key>abc</Key></Session> only KEY=abc is stored.
            if (!open.empty())
                open.back().HasChildren = true;
            if (open.size() >= 32)
                return refuse(QStringLiteral("The reply is nested too deeply"));
            open.push_back({xml.name().toString().toUpper(), {}, false});
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            // Text outside any element is ignored, and text that arrives in several pieces is
            // joined before the length check.
            if (!open.empty()) {
                open.back().Text += xml.text();
                if (open.back().Text.size() > kMaxValue)
                    return refuse("The reply's " + open.back().Name + " is too long");
            }
            break;
        case QXmlStreamReader::EndElement:
            if (!open.empty()) {
                TOpen done = std::move(open.back());
                open.pop_back();
                // A name already seen keeps its first value, so a later duplicate neither replaces
                // it nor counts toward kMaxTags.
                if (!done.HasChildren && !done.Name.isEmpty() && !values_.contains(done.Name)) {
                    if (values_.size() >= kMaxTags)
                        return refuse(QStringLiteral("The reply holds too many fields"));
                    values_.insert(done.Name, done.Text.trimmed());
                }
            }
            break;
        default: break;
        }
    }
    // A reader error, such as an unclosed element or a cut-off body, refuses the reply after the
    // loop; sawRoot rejects a body with no element at all.
    if (xml.hasError())
        return refuse("The reply is not valid XML: " + xml.errorString());
    if (!sawRoot)
        return refuse(QStringLiteral("The reply is empty"));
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
    // A reply that still carries a key is never a refusal, even if its error text names the
    // password or user name.
    return !Has(QStringLiteral("KEY")) &&
           (e.contains(QLatin1String("password"), Qt::CaseInsensitive) ||
            e.contains(QLatin1String("username"), Qt::CaseInsensitive) ||
            e.contains(QLatin1String("user name"), Qt::CaseInsensitive));
}

bool TQrzReply::NotFound() const
{
    // Only the start of the text is matched, ignoring case.
    return Error().startsWith(QLatin1String("Not found"), Qt::CaseInsensitive);
}

}  // namespace vexta
