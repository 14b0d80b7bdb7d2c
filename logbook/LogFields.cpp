#include "logbook/LogFields.h"

#include "core/Bands.h"
#include "core/TextUtils.h"

#include <cmath>
#include <string_view>

namespace vexta {

using K = TLogFieldKind;

namespace {

constexpr std::array<TLogFieldDef, LogFieldCount> kDefs{{
    {"Date", K::Date, 0},
    {"Time", K::Time, 0},
    {"Call", K::Text, 15},
    {"Band", K::SmallInt, 0},
    {"Mode", K::Text, 10},
    {"Power", K::SmallInt, 0},
    {"Sent", K::Text, 3},
    {"Rcvd", K::Text, 3},
    {"QSent", K::Boolean, 0},
    {"QRcvd", K::Boolean, 0},
    {"Qth", K::Text, 40},
    {"Name", K::Text, 20},
    {"Route", K::Text, 50},
    {"Grid", K::Text, 6},
    {"Country", K::Text, 40},
    {"Prefix", K::Text, 5},
    {"CQ_Zone", K::SmallInt, 0},
    {"ITU_Zone", K::SmallInt, 0},
    {"State", K::Text, 2},
    {"County", K::Text, 40},
    {"OptionButtons1", K::SmallInt, 0},
    {"OptionButtons2", K::SmallInt, 0},
    {"OptionButtons3", K::SmallInt, 0},
    {"OptionBox1", K::Boolean, 0},
    {"OptionBox2", K::Boolean, 0},
    {"OptionBox3", K::Boolean, 0},
    {"OptionBox4", K::Boolean, 0},
    {"OptionBox5", K::Boolean, 0},
    {"OptionBox6", K::Boolean, 0},
    {"OptionBox7", K::Boolean, 0},
    {"OptionBox8", K::Boolean, 0},
    {"OptionBox9", K::Boolean, 0},
    {"OptionBox10", K::Boolean, 0},
    {"OptionBox11", K::Boolean, 0},
    {"OptionBox12", K::Boolean, 0},
    {"OptionBox13", K::Boolean, 0},
    {"OptionBox14", K::Boolean, 0},
    {"OptionBox15", K::Boolean, 0},
    {"OptionBox16", K::Boolean, 0},
    {"Notes", K::Memo, 50},
    {"WPX", K::Text, 5},
    {"Freq", K::Integer, 0},
    {"IOTA", K::Text, 8},
    {"Operator", K::Text, 12},
    {"DxccNumber", K::Integer, 0},
    {"User1", K::Text, 20},
    {"User2", K::Text, 20},
    {"User3", K::Text, 20},
    {"User4", K::Text, 20},
    {"User5", K::Text, 20},
    {"LotwSent", K::Boolean, 0},
    {"LotwRcvd", K::Boolean, 0},
    {"QslSentDate", K::Date, 0},
    {"QslRcvdDate", K::Date, 0},
    {"LotwSentDate", K::Date, 0},
    {"LotwRcvdDate", K::Date, 0},
    {"SatName", K::Text, 10},
    {"SatMode", K::Text, 5},
    {"PropMode", K::Text, 5},
    {"NewBandMode", K::Boolean, 0},
    {"Initial", K::Boolean, 0},
}};

constexpr bool Named(int position, std::string_view name)
{
    return std::string_view(kDefs[size_t(position)].Name) == name;
}

static_assert(Named(LogField::Date, "Date") && Named(LogField::Call, "Call") && Named(LogField::Prefix, "Prefix") &&
              Named(LogField::ITU_Zone, "ITU_Zone") && Named(LogField::County, "County") &&
              Named(LogField::WPX, "WPX") && Named(LogField::Operator, "Operator") &&
              Named(LogField::LotwRcvdDate, "LotwRcvdDate") && Named(LogField::NewBandMode, "NewBandMode") &&
              Named(LogField::OptionButtons1, "OptionButtons1") && Named(LogField::OptionBox1, "OptionBox1") &&
              Named(LogField::Notes, "Notes") && Named(LogField::DxccNumber, "DxccNumber") &&
              Named(LogField::User1, "User1") && Named(LogField::LotwSent, "LotwSent") &&
              Named(LogField::QslSentDate, "QslSentDate") && Named(LogField::PropMode, "PropMode") &&
              Named(LogField::Initial, "Initial") && LogField::Initial == LogFieldCount - 1);

}  // namespace

const std::array<TLogFieldDef, LogFieldCount>& LogFieldDefs()
{
    return kDefs;
}

namespace LogFieldText {

QString BandText(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    return BandNumberToText(stored.toInt());
}

std::optional<int> BandFromText(const QString& text)
{
    if (IsInteger(text)) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok)
            return value;
        return std::nullopt;
    }
    if (text == QLatin1String("10GHz"))
        return 10000;
    if (text == QLatin1String("24GHz"))
        return 24000;
    if (text == QLatin1String("SAT"))
        return bnSat;
    if (const auto& name = UserBandHooks().UserBandName; name) {
        for (int i = 0; i < 5; ++i) {
            const QString user = name(bcUser1 + i);
            if (!user.isEmpty() && text == user)
                return bnUser1 + i;
        }
    }
    if (text == QLatin1String("SWL"))
        return bnSwl;
    return std::nullopt;
}

QString FreqText(const QVariant& stored)
{
    // No frequency (an empty field, or 0) shows as nothing, not as a lone ".0".
    const qint64 v = stored.isNull() ? 0 : stored.toLongLong();
    if (v == 0)
        return QString();
    if (v < 0)
        return QString::number(double(-v) / 10.0, 'f', 1);
    return QString::number(v) + ".0";
}

TFreqInput FreqFromText(const QString& text)
{
    TFreqInput in;
    if (!text.contains('.')) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok) {
            in.kind = TFreqInput::Refused;
            in.error = "'" + text + "' is not a valid integer value";
            return in;
        }
        in.value = value;
        return in;
    }
    double x = 0;
    if (!TryStrToFloat(text, x) || !std::isfinite(x) || std::fabs(x) * 10 > 2147483647.0) {
        in.kind = TFreqInput::Empty;
        return in;
    }
    in.value = -int(std::lround(x * 10));
    return in;
}

QString TimeText(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    return stored.toTime().toString(QStringLiteral("HHmm"));
}

std::optional<QTime> TimeFromText(const QString& text, QString* error)
{
    QString t = text;
    while (t.size() < 4)
        t.prepend('0');
    bool okH = false, okM = false;
    const int hour = t.left(2).toInt(&okH);
    const int minute = t.right(2).toInt(&okM);
    const bool digits = t.left(2).at(0).isDigit() && t.right(2).at(0).isDigit();
    if (!okH || !okM || !digits || !QTime::isValid(hour, minute, 0)) {
        if (error)
            *error = "'" + text + "' is not a valid time";
        return std::nullopt;
    }
    return QTime(hour, minute, 0);
}

QString DateText(const QVariant& stored, const QString& format)
{
    if (stored.isNull())
        return {};
    const QDate date = stored.toDate();
    if (!date.isValid())
        return {};
    return date.toString(format);
}

QString OptionText(const QVariant& stored, const QStringList& items)
{
    if (stored.isNull())
        return {};
    const int v = stored.toInt();
    if (v < 0 || v >= items.size() || v >= 256)
        return {};
    return items[v];
}

QString FlagText(const QVariant& stored)
{
    return stored.toBool() ? QStringLiteral("X") : QString();
}

}  // namespace LogFieldText

}  // namespace vexta
