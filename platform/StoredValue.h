// One value of a record as a table's file holds it: null, a 64-bit integer, a double or a text.
//
// A table's record buffers hold these rather than QVariants: a bulk walk stores, binds and clears some
// sixty values a record, and each of those steps is a few instructions here where a QVariant calls into
// Qt for it. The conversions between the kinds are QVariant's own.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

namespace vexta {

class TStoredValue {
public:
    enum TKind : std::uint8_t { Null, Integer, Float, Text };

    TStoredValue() = default;
    explicit TStoredValue(qint64 value) : kind_(Integer), integer_(value) {}
    explicit TStoredValue(double value) : kind_(Float), float_(value) {}
    explicit TStoredValue(QString value) : kind_(Text), text_(std::move(value)) {}

    TKind Kind() const { return kind_; }
    bool IsNull() const { return kind_ == Null; }
    // Null again. A text's room is kept for the text that replaces it (a record buffer is emptied for
    // every record of a walk).
    void Clear() { kind_ = Null; }
    void SetInteger(qint64 value)
    {
        kind_ = Integer;
        integer_ = value;
    }
    void SetFloat(double value)
    {
        kind_ = Float;
        float_ = value;
    }
    void SetText(const QString& value)
    {
        kind_ = Text;
        text_ = value;
    }
    void SetText(QString&& value)
    {
        kind_ = Text;
        text_ = std::move(value);
    }

    // The value as the kind it is: only for that kind.
    qint64 IntegerValue() const { return integer_; }
    double FloatValue() const { return float_; }
    const QString& TextValue() const { return text_; }

    // The value as another kind, converted as QVariant converts it; null gives 0 and an empty text.
    qint64 ToInt64() const { return kind_ == Integer ? integer_ : kind_ == Null ? 0 : ToVariant().toLongLong(); }
    double ToDouble() const { return kind_ == Float ? float_ : kind_ == Null ? 0.0 : ToVariant().toDouble(); }
    QString ToString() const;

    QVariant ToVariant() const;

    // The same kind and the same value, a float to the bit: what a file would hold alike.
    bool Same(const TStoredValue& other) const
    {
        if (kind_ != other.kind_)
            return false;
        return kind_ == Null || (kind_ == Integer ? integer_ == other.integer_ : SameValue(other));
    }

private:
    bool SameValue(const TStoredValue& other) const;  // of a float or a text

    TKind kind_ = Null;
    union {
        qint64 integer_ = 0;
        double float_;
    };
    QString text_;  // Text only (or the room a text left)
};

}  // namespace vexta
