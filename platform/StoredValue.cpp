#include "platform/StoredValue.h"

#include <cstring>

namespace vexta {

QString TStoredValue::ToString() const
{
    switch (kind_) {
    case Null: return QString();
    case Integer: return QString::number(integer_);
    case Float: return ToVariant().toString();
    case Text: return text_;
    }
    return QString();
}

QVariant TStoredValue::ToVariant() const
{
    switch (kind_) {
    case Null: return QVariant();
    case Integer: return QVariant(integer_);
    case Float: return QVariant(float_);
    case Text: return QVariant(text_);
    }
    return QVariant();
}

bool TStoredValue::SameValue(const TStoredValue& other) const
{
    if (kind_ == Float)
        return std::memcmp(&float_, &other.float_, sizeof float_) == 0;
    return text_ == other.text_;
}

}  // namespace vexta
