/*
 * Converts one field of the current table record between the stored form (null, integer, float or
 * text) and the typed views that callers read and write: strings, integers, Booleans, floats,
 * QDate, QTime, QDateTime and QVariant. Every read takes the record's value from the table by the
 * field's index and turns it according to the field's data type. Every write turns its input into
 * one stored form and passes it to the private Store helpers, or throws ETableError through
 * ConversionError. The typed setters often hand their work to one another, such as SetAsFloat to
 * SetAsInteger or SetAsDateTime to SetAsDate. The text handlers, when set, replace the default
 * conversions of Text, DisplayText and SetText.
 */
#include "platform/TableField.h"

#include "platform/Table.h"
#include "platform/TableValues.h"

#include <cmath>
#include <limits>

namespace vexta {

namespace {

// One day in milliseconds; time and date-time values are stored as milliseconds, and the float
// view treats them as days plus a fraction of a day.
constexpr double kMsPerDay = 86400000.0;

bool ParseBool(const QString& text, bool& value)
{
    // Trimmed and lower-cased, so " YES " and "True" both parse; anything else returns false and
    // leaves value unchanged.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("yes") || t == QLatin1String("1")) {
        value = true;
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("no") || t == QLatin1String("0")) {
        value = false;
        return true;
    }
    return false;
}

}  // namespace

TField::TField(TTable& table, int index, const TFieldDef& def) : table_(table), index_(index), def_(def) {}

bool TField::IsNull() const
{
    // Reads whichever value the table presents as active for this index, so the result follows the
    // table's current row.
    return table_.ActiveValue(index_).IsNull();
}

void TField::Clear()
{
    StoreNull();
}

void TField::ConversionError(const QString& text) const
{
    // Declared noreturn, so every caller that checks a parse result can go straight on to the
    // store after this call.
    throw ETableError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                          .arg(text, FieldTypeName(def_.DataType), def_.Name));
}

inline void TField::StoreNull()
{
    // Each store writes into the slot that the table hands out for this index and then calls
    // Stored; all four store helpers keep this order.
    table_.SlotToStore(index_).Clear();
    table_.Stored();
}

inline void TField::StoreInteger(qint64 value)
{
    table_.SlotToStore(index_).SetInteger(value);
    table_.Stored();
}

inline void TField::StoreFloat(double value)
{
    table_.SlotToStore(index_).SetFloat(value);
    table_.Stored();
}

inline void TField::StoreText(const QString& text)
{
    table_.SlotToStore(index_).SetText(text);
    table_.Stored();
}

QVariant TField::Value() const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return QVariant();
    switch (def_.DataType) {
    case ftString:
    case ftMemo: return v.ToString();
    // Booleans are stored as integers, so any nonzero value reads as true.
    case ftBoolean: return v.ToInt64() != 0;
    case ftSmallint:
    case ftInteger: return int(v.ToInt64());
    case ftFloat: return v.ToDouble();
    // Dates are stored as a day number and times as milliseconds; TTableValues converts both to Qt
    // types.
    case ftDate: return TTableValues::DaysToDate(v.ToInt64());
    case ftTime: return TTableValues::MsToTime(v.ToInt64());
    case ftDateTime: return TTableValues::MsToDateTime(v.ToInt64());
    }
    return QVariant();
}

void TField::SetValue(const QVariant& value)
{
    // An invalid QVariant and a null QVariant both clear the field, rather than reaching the type
    // switch.
    if (!value.isValid() || value.isNull()) {
        Clear();
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QDate: SetAsDate(value.toDate()); return;
    case QMetaType::QTime: SetAsTime(value.toTime()); return;
    case QMetaType::QDateTime: SetAsDateTime(value.toDateTime()); return;
    case QMetaType::Bool: SetAsBoolean(value.toBool()); return;
    case QMetaType::Double:
    case QMetaType::Float: SetAsFloat(value.toDouble()); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        // All integer variants are widened to 64 bits first, so that an unsigned or long value can
        // be range-checked before it is narrowed to int; for example, 3000000000 into an integer
        // field throws, while into a float field it is stored as 3e9.
        const qint64 i = value.toLongLong();
        if (def_.DataType == ftFloat)
            SetAsFloat(double(i));
        else if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            ConversionError(QString::number(i));
        else
            SetAsInteger(int(i));
        return;
    }
    // Strings and any other type go through the text parser of the field's own type.
    default: SetAsString(value.toString()); return;
    }
}

QString TField::AsString() const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return QString();
    switch (def_.DataType) {
    case ftString:
    case ftMemo: return v.ToString();
    case ftBoolean: return v.ToInt64() ? QStringLiteral("True") : QStringLiteral("False");
    case ftSmallint:
    case ftInteger: return QString::number(v.ToInt64());
    case ftFloat: return TTableValues::FormatFloat(v.ToDouble());
    case ftDate: return TTableValues::DaysToDate(v.ToInt64()).toString(QStringLiteral("yyyy-MM-dd"));
    case ftTime: return TTableValues::MsToTime(v.ToInt64()).toString(QStringLiteral("HH:mm:ss"));
    case ftDateTime:
        return TTableValues::MsToDateTime(v.ToInt64()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return QString();
}

void TField::SetAsString(const QString& text)
{
    switch (def_.DataType) {
    case ftString:
        // For text fields, an empty string is stored as null, so a field never holds an empty
        // non-null text through this path.
        if (text.isEmpty())
            StoreNull();
        else if (def_.Size > 0 && text.size() > def_.Size) {
            StoreText(text.left(def_.Size));
            table_.NoteCut(index_);
        } else {
            StoreText(text);
        }
        return;
    case ftMemo:
        if (text.isEmpty())
            StoreNull();
        else
            StoreText(text);
        return;
    default: break;
    }
    // For non-text fields, a string of only whitespace clears the field instead of failing to
    // parse.
    if (text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    switch (def_.DataType) {
    case ftBoolean: {
        bool b = false;
        if (!ParseBool(text, b))
            ConversionError(text);
        SetAsBoolean(b);
        return;
    }
    case ftSmallint:
    case ftInteger: {
        std::int64_t i = 0;
        // The parsed value is 64-bit; anything outside int range is rejected with the original
        // text in the message.
        if (!TTableValues::ParseInteger(text, i) || i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            ConversionError(text);
        SetAsInteger(int(i));
        return;
    }
    case ftFloat: {
        double d = 0;
        if (!TTableValues::ParseFloat(text, d))
            ConversionError(text);
        SetAsFloat(d);
        return;
    }
    case ftDate: {
        QDate d;
        // Dates are parsed against the table's short date format; times are parsed with no format
        // argument.
        if (!TTableValues::ParseDate(text, table_.ShortDateFormat(), d))
            ConversionError(text);
        SetAsDate(d);
        return;
    }
    case ftTime: {
        QTime t;
        if (!TTableValues::ParseTime(text, t))
            ConversionError(text);
        SetAsTime(t);
        return;
    }
    case ftDateTime: {
        QDateTime dt;
        if (!TTableValues::ParseDateTime(text, table_.ShortDateFormat(), dt))
            ConversionError(text);
        SetAsDateTime(dt);
        return;
    }
    default: return;
    }
}

int TField::AsInteger() const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return 0;
    switch (def_.DataType) {
    case ftString:
    case ftMemo: {
        std::int64_t i = 0;
        if (!TTableValues::ParseInteger(v.ToString(), i))
            ConversionError(v.ToString());
        return int(i);
    }
    // Rounds to the nearest integer, so 2.5 reads as 3 and -2.5 reads as -3.
    case ftFloat: return int(std::lround(v.ToDouble()));
    case ftTime:
    // Takes the whole-day part of the float view: a date-time of day 3 at 18:00 is 3.75 and reads
    // as 3.
    case ftDateTime: return int(std::floor(AsFloat()));
    default: return int(v.ToInt64());
    }
}

void TField::SetAsInteger(int value)
{
    switch (def_.DataType) {
    case ftString:
    case ftMemo: SetAsString(QString::number(value)); return;
    // Any nonzero integer is stored as 1.
    case ftBoolean: StoreInteger(qint64(value != 0)); return;
    case ftSmallint:
        // Smallint range is enforced here; SetAsFloat and SetValue also reach it through this
        // method.
        if (value < -32768 || value > 32767)
            throw ETableError(QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is -32768 to 32767")
                                  .arg(value).arg(def_.Name));
        StoreInteger(qint64(value));
        return;
    case ftInteger:
    case ftDate: StoreInteger(qint64(value)); return;
    case ftFloat: StoreFloat(double(value)); return;
    // The integer is read as a whole day count, whose time of day is midnight, so a time field
    // stores 0 ms.
    case ftTime: StoreInteger(qint64(0)); return;
    // Days are turned into milliseconds: 2 becomes 172800000.
    case ftDateTime: StoreInteger(qint64(value) * 86400000); return;
    }
}

bool TField::AsBoolean() const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return false;
    if (def_.DataType == ftString || def_.DataType == ftMemo) {
        bool b = false;
        if (!ParseBool(v.ToString(), b))
            ConversionError(v.ToString());
        return b;
    }
    if (def_.DataType == ftFloat)
        return v.ToDouble() != 0;
    return v.ToInt64() != 0;
}

void TField::SetAsBoolean(bool value)
{
    switch (def_.DataType) {
    case ftString:
    case ftMemo: SetAsString(value ? QStringLiteral("True") : QStringLiteral("False")); return;
    case ftBoolean:
    case ftSmallint:
    case ftInteger: StoreInteger(qint64(value)); return;
    case ftFloat: StoreFloat(value ? 1.0 : 0.0); return;
    // Date, time and date-time fields accept no Boolean and throw.
    default: ConversionError(value ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

double TField::AsFloat() const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return 0;
    switch (def_.DataType) {
    case ftString:
    case ftMemo: {
        double d = 0;
        if (!TTableValues::ParseFloat(v.ToString(), d))
            ConversionError(v.ToString());
        return d;
    }
    case ftFloat: return v.ToDouble();
    case ftTime:
    // Milliseconds become days plus a fraction: 43200000 ms reads as 0.5.
    case ftDateTime: return double(v.ToInt64()) / kMsPerDay;
    default: return double(v.ToInt64());
    }
}

void TField::SetAsFloat(double value)
{
    // NaN and infinity are rejected before any type conversion.
    if (!std::isfinite(value))
        ConversionError(QString::number(value));
    switch (def_.DataType) {
    case ftString:
    case ftMemo: SetAsString(TTableValues::FormatFloat(value)); return;
    case ftFloat: StoreFloat(value); return;
    case ftDate: StoreInteger(qint64(std::floor(value))); return;
    case ftTime: {
        // Only the fraction of the day counts for a time field: 1.75 gives 0.75, which is 64800000
        // ms (18:00).
        const double frac = value - std::floor(value);
        // A fraction that rounds up to a whole day, such as 0.9999999999, gives 86400000, and the
        // modulo turns it into 0 ms.
        StoreInteger(qint64(std::llround(frac * kMsPerDay)) % 86400000);
        return;
    }
    case ftDateTime: StoreInteger(qint64(std::llround(value * kMsPerDay))); return;
    default:
        // The range check comes before lround so the cast to int cannot overflow; SetAsInteger
        // then applies the smallint or Boolean rules.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            ConversionError(TTableValues::FormatFloat(value));
        SetAsInteger(int(std::lround(value)));
    }
}

QDate TField::AsDate() const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return QDate();
    switch (def_.DataType) {
    case ftDate: return TTableValues::DaysToDate(v.ToInt64());
    // A date-time gives only its date part; the time is dropped.
    case ftDateTime: return TTableValues::MsToDateTime(v.ToInt64()).date();
    case ftString:
    case ftMemo: {
        QDate d;
        if (!TTableValues::ParseDate(v.ToString(), table_.ShortDateFormat(), d))
            ConversionError(v.ToString());
        return d;
    }
    // For the numeric types, the value is taken as a day number through the float view, floored so
    // 3.75 gives day 3.
    default: return TTableValues::DaysToDate(std::int64_t(std::floor(AsFloat())));
    }
}

void TField::SetAsDate(const QDate& value)
{
    // A null or invalid date stores null instead of throwing.
    if (!value.isValid()) {
        Clear();
        return;
    }
    switch (def_.DataType) {
    case ftDate: StoreInteger(qint64(TTableValues::DateToDays(value))); return;
    // A date written to a date-time field is stored as midnight of that day.
    case ftDateTime: StoreInteger(qint64(TTableValues::DateToDays(value)) * 86400000); return;
    case ftString:
    case ftMemo: SetAsString(value.toString(QStringLiteral("yyyy-MM-dd"))); return;
    case ftFloat: StoreFloat(double(TTableValues::DateToDays(value))); return;
    // Integer, smallint and Boolean fields reject dates.
    default: ConversionError(value.toString(Qt::ISODate));
    }
}

QTime TField::AsTime() const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return QTime();
    switch (def_.DataType) {
    case ftTime: return TTableValues::MsToTime(v.ToInt64());
    case ftDateTime: return TTableValues::MsToDateTime(v.ToInt64()).time();
    case ftString:
    case ftMemo: {
        QTime t;
        if (!TTableValues::ParseTime(v.ToString(), t))
            ConversionError(v.ToString());
        return t;
    }
    // A date holds no time of day, so it reads as midnight.
    case ftDate: return QTime(0, 0);
    default: {
        const double f = AsFloat();
        // Keeps the fraction of the float view and turns it into milliseconds of the day.
        return TTableValues::MsToTime(std::llround((f - std::floor(f)) * kMsPerDay));
    }
    }
}

void TField::SetAsTime(const QTime& value)
{
    if (!value.isValid()) {
        Clear();
        return;
    }
    switch (def_.DataType) {
    case ftTime:
    // A date-time field gets only the milliseconds of the time, the same number a time field would
    // hold.
    case ftDateTime: StoreInteger(qint64(TTableValues::TimeToMs(value))); return;
    case ftString:
    case ftMemo: SetAsString(value.toString(QStringLiteral("HH:mm:ss"))); return;
    case ftFloat: StoreFloat(double(TTableValues::TimeToMs(value)) / kMsPerDay); return;
    default: ConversionError(value.toString(Qt::ISODate));
    }
}

QDateTime TField::AsDateTime() const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return QDateTime();
    switch (def_.DataType) {
    case ftDateTime:
    case ftTime: return TTableValues::MsToDateTime(v.ToInt64());
    // The date is paired with midnight in UTC.
    case ftDate: return QDateTime(TTableValues::DaysToDate(v.ToInt64()), QTime(0, 0), Qt::UTC);
    case ftString:
    case ftMemo: {
        QDateTime dt;
        if (!TTableValues::ParseDateTime(v.ToString(), table_.ShortDateFormat(), dt))
            ConversionError(v.ToString());
        return dt;
    }
    // The float view is turned back into milliseconds and rounded to the nearest one.
    default: return TTableValues::MsToDateTime(std::llround(AsFloat() * kMsPerDay));
    }
}

void TField::SetAsDateTime(const QDateTime& value)
{
    if (!value.isValid()) {
        Clear();
        return;
    }
    switch (def_.DataType) {
    case ftDateTime: StoreInteger(qint64(TTableValues::DateTimeToMs(value))); return;
    // Date and time fields each keep only their own part of the date-time.
    case ftDate: SetAsDate(value.date()); return;
    case ftTime: SetAsTime(value.time()); return;
    case ftString:
    case ftMemo: SetAsString(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); return;
    case ftFloat: StoreFloat(double(TTableValues::DateTimeToMs(value)) / kMsPerDay); return;
    default: ConversionError(value.toString(Qt::ISODate));
    }
}

QString TField::DefaultText(bool displayText) const
{
    const TStoredValue& v = table_.ActiveValue(index_);
    if (v.IsNull())
        return QString();
    // Only the display path uses the field's display format; the edit path passes an empty
    // pattern, so it always falls back to the table's short date format or "HH:mm:ss".
    const QString& format = displayText ? displayFormat_ : QString();
    switch (def_.DataType) {
    case ftDate:
        return TTableValues::DaysToDate(v.ToInt64()).toString(format.isEmpty() ? table_.ShortDateFormat() : format);
    case ftTime:
        return TTableValues::MsToTime(v.ToInt64()).toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format);
    case ftDateTime:
        return TTableValues::MsToDateTime(v.ToInt64())
            .toString(format.isEmpty() ? table_.ShortDateFormat() + QStringLiteral(" HH:mm:ss") : format);
    // Types other than dates and times use the raw conversion, so only date and time text depends
    // on the format.
    default: return AsString();
    }
}

QString TField::DisplayText() const
{
    if (!onGetText_)
        return DefaultText(true);
    QString text;
    // The handler takes a non-const field, so the const is cast away; the text it receives starts
    // empty.
    onGetText_(const_cast<TField&>(*this), text, true);
    return text;
}

QString TField::Text() const
{
    if (!onGetText_)
        return DefaultText(false);
    QString text;
    onGetText_(const_cast<TField&>(*this), text, false);
    return text;
}

void TField::SetText(const QString& text)
{
    // A set-text handler replaces SetAsString entirely; it must store the value itself.
    if (onSetText_)
        onSetText_(*this, text);
    else
        SetAsString(text);
}

}  // namespace vexta
