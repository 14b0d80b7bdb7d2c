#include "logbook/exchange/AdifReader.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

namespace vexta {

namespace {

constexpr qint64 kChunk = 256 * 1024;
// A "<" whose ">" is further away than this is text, not a tag.
constexpr qsizetype kMaxTag = 1024;

bool IsTag(QByteArrayView inner, const char* name)
{
    return inner.trimmed().compare(QByteArrayView(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool TAdifRecord::Get(const QString& name, QString& value) const
{
    for (const TAdifField& f : Fields) {
        if (f.Name.size() == name.size() && f.Name.compare(name, Qt::CaseInsensitive) == 0) {
            if (f.Value.isEmpty())
                continue;
            value = f.Value;
            return true;
        }
    }
    return false;
}

QString TAdifRecord::Value(const QString& name) const
{
    QString v;
    Get(name, v);
    return v;
}

bool TAdifRecord::Has(const QString& name) const
{
    QString v;
    return Get(name, v);
}

QByteArray TAdifRecord::OneLineBytes() const
{
    QByteArray out = Text;
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out.trimmed();
}

QString TAdifRecord::OneLineText() const
{
    return TAdifReader::DecodeValue(OneLineBytes());
}

TAdifReader::TAdifReader(QIODevice& device) : device_(device) {}

QString TAdifReader::DecodeValue(const QByteArray& bytes)
{
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

bool TAdifReader::Fill()
{
    if (eof_)
        return false;
    // Keep only the current record's text; everything before it is done with.
    if (start_ > 0) {
        buffer_.remove(0, start_);
        pos_ -= start_;
        start_ = 0;
    }
    // No bigger read-ahead than what is left of a file or buffer.
    const qint64 left = device_.isSequential() ? kChunk : device_.bytesAvailable();
    const qint64 chunk = std::clamp<qint64>(left, 1, kChunk);
    const qsizetype old = buffer_.size();
    buffer_.resize(old + chunk);
    const qint64 n = device_.read(buffer_.data() + old, chunk);
    buffer_.resize(old + std::max<qint64>(n, 0));
    if (n < 0)
        failed_ = true;
    if (n <= 0)
        eof_ = true;
    else
        read_ += n;
    return n > 0;
}

bool TAdifReader::Next(TAdifRecord& record)
{
    record.Fields.clear();
    record.Text.clear();
    pending_.clear();
    for (;;) {
        const qsizetype lt = buffer_.indexOf('<', pos_);
        if (lt < 0) {
            pos_ = buffer_.size();
            if (eof_) {
                // Text after the last <EOR> is no record.
                buffer_.clear();
                pos_ = start_ = 0;
                pending_.clear();
                return false;
            }
            Fill();
            continue;
        }
        pos_ = lt;
        // The tag's end: a ">" before any further "<".
        qsizetype gt = -1;
        qsizetype nextLt = -1;
        for (qsizetype i = lt + 1; i < buffer_.size() && i - lt <= kMaxTag; ++i) {
            if (buffer_[i] == '>') {
                gt = i;
                break;
            }
            if (buffer_[i] == '<') {
                nextLt = i;
                break;
            }
        }
        if (gt < 0) {
            if (nextLt < 0 && buffer_.size() - lt <= kMaxTag && !eof_) {
                Fill();
                continue;
            }
            pos_ = lt + 1;  // a lone "<" is text
            continue;
        }
        bool endOfRecord = false;
        if (ParseTag(lt, gt, record, endOfRecord) && endOfRecord)
            return true;
    }
}

// Handles the tag between buffer_[lt] and buffer_[gt] and moves pos_ past what it consumed. Returns false
// when the scan must resume at pos_: the "<" was plain text, or the buffer moved while data was read.
bool TAdifReader::ParseTag(qsizetype lt, qsizetype gt, TAdifRecord& record, bool& endOfRecord)
{
    const QByteArrayView inner(buffer_.constData() + lt + 1, gt - lt - 1);
    if (IsTag(inner, "EOR")) {
        record.Fields = std::move(pending_);
        pending_.clear();
        record.Text = buffer_.mid(start_, gt + 1 - start_);
        pos_ = start_ = gt + 1;
        endOfRecord = true;
        return true;
    }
    if (IsTag(inner, "EOH")) {
        pending_.clear();
        pos_ = start_ = gt + 1;
        return true;
    }
    const qsizetype colon = inner.indexOf(':');
    qsizetype i = colon + 1;
    qint64 length = 0;
    bool digits = false;
    while (colon > 0 && i < inner.size() && inner[i] >= '0' && inner[i] <= '9') {
        digits = true;
        if (length < (qint64(1) << 40))
            length = length * 10 + (inner[i] - '0');
        ++i;
    }
    const QByteArrayView name = colon > 0 ? inner.first(colon).trimmed() : QByteArrayView();
    if (!digits || name.isEmpty()) {
        pos_ = lt + 1;
        return false;
    }
    const qsizetype dataStart = gt + 1;
    if (!eof_ && buffer_.size() - dataStart < length) {
        Fill();  // moves the buffer: the tag is read again from pos_
        return false;
    }
    const qsizetype size = qsizetype(std::min<qint64>(length, buffer_.size() - dataStart));
    pos_ = dataStart + size;
    if (!keepFields_)
        return true;
    TAdifField field;
    field.Name = QString::fromLatin1(name).toUpper();
    const qsizetype typeColon = inner.indexOf(':', colon + 1);
    if (typeColon > 0)
        field.Type = inner.sliced(typeColon + 1).trimmed().toByteArray();
    field.Value = DecodeValue(QByteArray(buffer_.constData() + dataStart, size));
    field.Offset = dataStart - start_;
    field.Size = size;
    pending_.append(std::move(field));
    return true;
}

QList<TAdifRecord> TAdifReader::ReadAll(const QByteArray& text)
{
    QByteArray copy = text;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TAdifReader reader(buffer);
    QList<TAdifRecord> records;
    TAdifRecord record;
    while (reader.Next(record))
        records.append(record);
    return records;
}

}  // namespace vexta
