// A reply of the QRZ online callbook's XML service, read with an XML reader: indented or one-line XML,
// entities and UTF-8 all read alike. Every element that holds only text gives a tag (its name upper-cased)
// and a value (the text, trimmed); the first of a name wins. Bounded: a reply above kMaxBytes, a DTD, more
// than kMaxTags tags or a value above kMaxValue characters is refused as a whole.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace vexta {

class TQrzReply {
public:
    static constexpr qsizetype kMaxBytes = 64 * 1024;
    static constexpr int kMaxTags = 256;
    static constexpr qsizetype kMaxValue = 1024;

    // False, with Problem() saying why, for a body that is no well-formed reply within the bounds.
    bool Parse(const QByteArray& body);

    bool Valid() const { return valid_; }
    const QString& Problem() const { return problem_; }
    bool Has(const QString& tag) const { return values_.contains(tag); }
    QString Value(const QString& tag) const { return values_.value(tag); }
    int TagCount() const { return int(values_.size()); }

    QString Key() const { return Value(QStringLiteral("KEY")); }
    QString Error() const { return Value(QStringLiteral("ERROR")); }
    // The service's error texts, by what they mean for the client.
    bool SessionExpired() const;   // "Session Timeout", "Invalid session key"
    bool LoginRefused() const;     // a wrong user name or password
    bool NotFound() const;         // "Not found: <call>"

private:
    QHash<QString, QString> values_;
    QString problem_;
    bool valid_ = false;
};

}  // namespace vexta
