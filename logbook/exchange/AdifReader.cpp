#include "logbook/exchange/AdifReader.h"

#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace vexta {

namespace {

constexpr qint64 kChunk = 256 * 1024;
// A "<" whose ">" is further away than this is text, not a tag.
constexpr qsizetype kMaxTag = 1024;

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether a tag's inside is the end tag name (three letters, any case, blanks around them allowed).
bool IsTag(QByteArrayView inner, const char* name)
{
    // Most tags are fields ("CALL:5"): longer than three and without blanks at their ends.
    if (inner.size() < 3 || (inner.size() > 3 && !IsBlank(inner.front()) && !IsBlank(inner.back())))
        return false;
    qsizetype b = 0;
    qsizetype e = inner.size();
    while (b < e && IsBlank(inner[b]))
        ++b;
    while (e > b && IsBlank(inner[e - 1]))
        --e;
    if (e - b != 3)
        return false;
    // Or-ing 0x20 folds a letter's case and maps nothing else onto a letter.
    for (int i = 0; i < 3; ++i)
        if ((inner[b + i] | 0x20) != (name[i] | 0x20))
            return false;
    return true;
}

// Field names are printable ASCII without the characters that ADIF reserves; looked up by byte, as
// every byte of every field name is tested.
constexpr std::array<bool, 256> kAdifNameChars = [] {
    std::array<bool, 256> table{};
    for (int c = '!'; c < 127; ++c)
        table[size_t(c)] = c != ',' && c != ':' && c != '<' && c != '>' && c != '{' && c != '}';
    return table;
}();

bool IsNameChar(char c)
{
    return kAdifNameChars[static_cast<unsigned char>(c)];
}

bool IsAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A field tag's inside, "NAME:LENGTH[:TYPE]": anything else is text (or one of the end tags).
struct TFieldTag {
    QByteArrayView Name;
    QByteArrayView Type;
    qint64 Length = 0;
};

// Blanks cut from both ends, as QByteArrayView::trimmed does, without leaving the inline code.
QByteArrayView TrimBlanks(QByteArrayView text)
{
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && IsBlank(*b))
        ++b;
    while (e > b && IsBlank(e[-1]))
        --e;
    return QByteArrayView(b, e - b);
}

bool ParseFieldTag(QByteArrayView inner, TFieldTag& tag)
{
    const char* data = inner.data();
    const qsizetype size = inner.size();
    const void* hit = size > 0 ? std::memchr(data, ':', size_t(size)) : nullptr;
    if (!hit)
        return false;
    const qsizetype colon = static_cast<const char*>(hit) - data;
    if (colon <= 0)
        return false;
    tag.Name = TrimBlanks(QByteArrayView(data, colon));
    if (tag.Name.isEmpty())
        return false;
    for (char c : tag.Name)
        if (!IsNameChar(c))
            return false;
    qsizetype i = colon + 1;
    const qsizetype digits = i;
    tag.Length = 0;
    while (i < size && data[i] >= '0' && data[i] <= '9') {
        if (tag.Length < (qint64(1) << 40))
            tag.Length = tag.Length * 10 + (data[i] - '0');
        ++i;
    }
    if (i == digits)
        return false;
    const QByteArrayView rest = TrimBlanks(QByteArrayView(data + i, size - i));
    tag.Type = {};
    if (rest.isEmpty())
        return true;
    if (rest.front() != ':')
        return false;
    tag.Type = TrimBlanks(rest.sliced(1));
    for (char c : tag.Type)
        if (!IsAlnum(c))
            return false;
    return true;
}

// The usual field tag, "<NAME:LENGTH>" or "<NAME:LENGTH:TYPE>", at data[lt], read in one pass; false
// for anything else (blanks, other characters, a tag cut by `to` or longer than a tag may be), which
// the full reading of a tag then takes. What it reads, the full reading reads alike; gt gets the ">".
bool ReadPlainFieldTag(const char* data, qsizetype lt, qsizetype to, TFieldTag& tag, qsizetype& gt)
{
    const qsizetype limit = std::min(to, lt + kMaxTag + 1);
    qsizetype p = lt + 1;
    while (p < limit && IsNameChar(data[p]))
        ++p;
    if (p == lt + 1 || p >= limit || data[p] != ':')
        return false;
    const qsizetype digits = p + 1;
    qsizetype q = digits;
    qint64 length = 0;
    while (q < limit && data[q] >= '0' && data[q] <= '9') {
        if (length < (qint64(1) << 40))
            length = length * 10 + (data[q] - '0');
        ++q;
    }
    if (q == digits || q >= limit)
        return false;
    QByteArrayView type;
    if (data[q] == ':') {
        qsizetype r = q + 1;
        while (r < limit && IsAlnum(data[r]))
            ++r;
        if (r >= limit || data[r] != '>')
            return false;
        type = QByteArrayView(data + q + 1, r - q - 1);
        q = r;
    } else if (data[q] != '>') {
        return false;
    }
    tag.Name = QByteArrayView(data + lt + 1, p - lt - 1);
    tag.Type = type;
    tag.Length = length;
    gt = q;
    return true;
}

// The first "<" of data[from, to), or -1.
qsizetype FindLt(const char* data, qsizetype from, qsizetype to)
{
    if (from >= to)
        return -1;
    const void* hit = std::memchr(data + from, '<', size_t(to - from));
    return hit ? static_cast<const char*>(hit) - data : -1;
}

// The ">" that closes the tag opened at lt: the first ">" of data(lt, to) before any further "<" and
// within kMaxTag bytes of lt; -1 when there is none. end gets where the search stopped.
qsizetype FindGt(const char* data, qsizetype lt, qsizetype to, qsizetype& end)
{
    const qsizetype limit = std::min(to, lt + kMaxTag + 1);
    qsizetype i = lt + 1;
    for (; i < limit; ++i) {
        const char c = data[i];
        if (c == '>') {
            end = i;
            return i;
        }
        if (c == '<')
            break;
    }
    end = i;
    return -1;
}

}  // namespace

bool TAdifRecord::Get(const QString& name, QString& value) const
{
    // Names are held in upper case (and are ASCII): an upper-case name is compared as it is.
    const bool upper = std::none_of(name.begin(), name.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
    const QString asked = upper ? name : name.toUpper();
    for (const TAdifField& f : Fields) {
        if (f.Name == asked && !f.Value.isEmpty()) {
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

TAdifReader::TAdifReader(QIODevice& device) : device_(&device) {}

TAdifReader::TAdifReader(QByteArray text) : buffer_(std::move(text)), read_(buffer_.size()), eof_(true) {}

QString TAdifReader::DecodeValue(QByteArrayView bytes)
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
    if (eof_ || !device_)
        return false;
    // Keep only the current record's text; everything before it is done with. It moves to the front of
    // the buffer in place, so the buffer's room is used again instead of being allocated anew.
    if (start_ > 0) {
        const qsizetype keep = buffer_.size() - start_;
        char* data = buffer_.data();
        std::memmove(data, data + start_, size_t(keep));
        buffer_.resize(keep);
        pos_ -= start_;
        start_ = 0;
    }
    // No bigger read-ahead than what is left of a file or buffer.
    const qint64 left = device_->isSequential() ? kChunk : device_->bytesAvailable();
    const qint64 chunk = std::clamp<qint64>(left, 1, kChunk);
    const qsizetype old = buffer_.size();
    buffer_.resize(old + chunk);
    const qint64 n = device_->read(buffer_.data() + old, chunk);
    buffer_.resize(old + std::max<qint64>(n, 0));
    if (n < 0)
        failed_ = true;
    if (n <= 0)
        eof_ = true;
    else
        read_ += n;
    return n > 0;
}

TAdifReader::TScan TAdifReader::FindEnd(qsizetype& lt, qsizetype& gt)
{
    // Read through a plain pointer: the buffer does not change here.
    const char* data = buffer_.constData();
    const qsizetype size = buffer_.size();
    for (;;) {
        lt = FindLt(data, pos_, size);
        if (lt < 0) {
            pos_ = size;
            return eof_ ? TScan::End : TScan::NeedMore;
        }
        // Only a tag whose name begins with an E (after blanks) can end the text: the field tags are
        // passed by their first letter. A tag holds no "<", so the search from the next byte finds
        // what the search from the tag's end would.
        if (lt + 1 < size && !IsBlank(data[lt + 1]) && (data[lt + 1] | 0x20) != 'e') {
            pos_ = lt + 1;
            continue;
        }
        // The tag's end: a ">" before any further "<".
        qsizetype i = 0;
        gt = FindGt(data, lt, size, i);
        if (gt < 0) {
            if (i == size && i - lt <= kMaxTag && !eof_) {
                pos_ = lt;  // the tag may go on in data not read yet
                return TScan::NeedMore;
            }
            pos_ = lt + 1;  // a lone "<" is text
            continue;
        }
        const QByteArrayView inner(data + lt + 1, gt - lt - 1);
        pos_ = gt + 1;
        if (IsTag(inner, "EOR"))
            return TScan::Eor;
        if (inHeader_ && IsTag(inner, "EOH"))
            return TScan::Eoh;
    }
}

namespace {

bool WrittenAlike(const QByteArray& kept, QByteArrayView written)
{
    return kept.size() == written.size() && std::memcmp(kept.constData(), written.data(), size_t(written.size())) == 0;
}

}  // namespace

void TAdifReader::NameField(qsizetype k, QByteArrayView written, QString& name)
{
    if (k < qsizetype(names_.size()) && WrittenAlike(names_[size_t(k)].Written, written)) {
        const QString& kept = names_[size_t(k)].Text;
        if (!name.isSharedWith(kept))
            name = kept;
        return;
    }
    name = QString::fromLatin1(written).toUpper();
    if (k < kKeptByPosition)
        Keep(names_, k, written, name);
}

void TAdifReader::ValueField(qsizetype k, QByteArrayView written, QString& value)
{
    if (k < qsizetype(values_.size()) && WrittenAlike(values_[size_t(k)].Written, written)) {
        const QString& kept = values_[size_t(k)].Text;
        if (!value.isSharedWith(kept))
            value = kept;
        return;
    }
    value = DecodeValue(written);
    if (k < kKeptByPosition && written.size() <= kKeptValueBytes)
        Keep(values_, k, written, value);
}

void TAdifReader::Keep(std::vector<TKept>& kept, qsizetype k, QByteArrayView written, const QString& text)
{
    if (k >= qsizetype(kept.size()))
        kept.resize(size_t(k) + 1);
    TKept& slot = kept[size_t(k)];
    // The bytes go into the room the slot has (a value that changes with every record, like a call,
    // costs no allocation).
    slot.Written.resize(written.size());
    if (!written.isEmpty())
        std::memcpy(slot.Written.data(), written.data(), size_t(written.size()));
    slot.Text = text;
}

bool TAdifReader::ReadFields(qsizetype begin, qsizetype stop, qsizetype end, TAdifRecord& record)
{
    // The record's fields are written over those of the record before, which it mostly has alike; the
    // list is cut to this record's fields at the end.
    qsizetype count = 0;
    qsizetype textStart = begin;
    bool anyField = false;
    qsizetype i = begin;
    const char* data = buffer_.constData();
    while (i < stop) {
        // The next tag mostly starts where the data of the field before ends.
        const qsizetype lt = data[i] == '<' ? i : FindLt(data, i, stop);
        if (lt < 0)
            break;
        TFieldTag tag;
        qsizetype gt = -1;
        if (!ReadPlainFieldTag(data, lt, stop, tag, gt)) {
            qsizetype searched = 0;
            gt = FindGt(data, lt, stop, searched);
            if (gt < 0) {
                i = lt + 1;
                continue;
            }
            const QByteArrayView inner(data + lt + 1, gt - lt - 1);
            if (IsTag(inner, "EOH")) {
                // A second header (two files joined): what stood before it belongs to no record.
                count = 0;
                anyField = false;
                textStart = i = gt + 1;
                continue;
            }
            if (!ParseFieldTag(inner, tag)) {
                i = lt + 1;
                continue;
            }
        }
        anyField = true;
        const qsizetype dataStart = gt + 1;
        if (tag.Length > stop - dataStart) {
            // The data would run past the record's end: the length is wrong, not the records after it.
            record.Error = QStringLiteral("INVALID FIELD LENGTH: ");
            break;
        }
        if (keepFields_) {
            if (count == record.Fields.size())
                record.Fields.emplace_back();
            TAdifField& field = record.Fields[count];
            NameField(count, tag.Name, field.Name);
            if (tag.Type.isEmpty())
                field.Type.clear();
            else
                field.Type = tag.Type.toByteArray();
            ValueField(count, QByteArrayView(data + dataStart, qsizetype(tag.Length)), field.Value);
            field.Offset = dataStart - textStart;
            field.Size = qsizetype(tag.Length);
            ++count;
        }
        i = dataStart + qsizetype(tag.Length);
    }
    record.Fields.resize(count);
    // Into the room the text of the record before left (unless a copy of that record still holds it).
    const qsizetype size = end - textStart;
    record.Text.resize(size);
    if (size > 0)
        std::memcpy(record.Text.data(), data + textStart, size_t(size));
    return anyField;
}

bool TAdifReader::Next(TAdifRecord& record)
{
    for (;;) {
        // The fields and text are written over in place by ReadFields (their room is used again), or
        // replaced as a whole.
        record.Error.clear();
        qsizetype lt = 0;
        qsizetype gt = 0;
        const TScan scan = FindEnd(lt, gt);
        if (scan == TScan::Eor || scan == TScan::Eoh) {
            inHeader_ = false;
            const qsizetype begin = start_;
            if (skipping_) {
                skipping_ = false;
                start_ = pos_;
                if (scan == TScan::Eoh)
                    continue;  // an over-long header
                record = std::move(tooLong_);
                tooLong_ = TAdifRecord();
                return true;
            }
            if (scan == TScan::Eoh) {
                start_ = pos_;
                continue;
            }
            if (pos_ - begin > MaxRecordBytes) {
                // Found in one read, but longer than any record is allowed to be.
                record.Fields.clear();
                record.Text = buffer_.mid(begin, BrokenHeadBytes);
                record.Error = QStringLiteral("RECORD TOO LONG: ");
                start_ = pos_;
                return true;
            }
            const bool isRecord = ReadFields(begin, lt, gt + 1, record);
            start_ = pos_;
            if (isRecord)
                return true;
            continue;  // text without a single field is no record
        }
        if (scan == TScan::End) {
            bool isRecord = true;
            if (skipping_) {
                record = std::move(tooLong_);
                tooLong_ = TAdifRecord();
                skipping_ = false;
            } else {
                isRecord = ReadFields(start_, buffer_.size(), buffer_.size(), record);
                record.Error = QStringLiteral("INCOMPLETE RECORD: ");
            }
            buffer_.clear();
            pos_ = start_ = 0;
            if (!isRecord)
                record = TAdifRecord();
            return isRecord;
        }
        // More data is needed. A record that has not ended within the bound is not held any longer:
        // its head is kept for the error line and the rest is dropped as it is read.
        if (!skipping_ && pos_ - start_ > MaxRecordBytes) {
            tooLong_.Text = buffer_.mid(start_, BrokenHeadBytes);
            tooLong_.Error = QStringLiteral("RECORD TOO LONG: ");
            skipping_ = true;
        }
        if (skipping_)
            start_ = pos_;
        Fill();
    }
}

QList<TAdifRecord> TAdifReader::ReadAll(const QByteArray& text)
{
    TAdifReader reader(text);
    QList<TAdifRecord> records;
    TAdifRecord record;
    while (reader.Next(record))
        records.append(record);
    return records;
}

}  // namespace vexta
