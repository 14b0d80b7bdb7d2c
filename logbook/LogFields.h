// The log table's layout and the display and edit conversions of its stored values.
//
// The field order is the table's physical order: imports, backups and the conversions of the older
// layouts rely on it. The conversions are plain functions here; the log frame attaches them to the
// fields of its table and detaches them for whole-log walks.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <array>
#include <optional>

namespace vexta {

enum class TLogFieldKind { Date, Time, Text, SmallInt, Integer, Boolean, Memo };

struct TLogFieldDef {
    const char* Name;
    TLogFieldKind Kind;
    int Size;  // text and memo fields only
};

constexpr int LogFieldCount = 61;  // "Log10_"
constexpr int Log80FieldCount = 60;
constexpr int Log63FieldCount = 50;
constexpr int HistoryCopyCount = 59;  // `Date` .. `PropMode`: what the lookups copy into the history

// The layout of a log table, in its physical order.
const std::array<TLogFieldDef, LogFieldCount>& LogFieldDefs();

// Positions of the fields in that layout (0-based), for the writers that fill a whole record: an open
// log's fields stand in this order, so they are reached without a look-up by name.
namespace LogField {
enum : int {
    Date, Time, Call, Band, Mode, Power, Sent, Rcvd, QSent, QRcvd, Qth, Name, Route, Grid, Country, Prefix,
    CQ_Zone, ITU_Zone, State, County, OptionButtons1, OptionBox1 = OptionButtons1 + 3, Notes = OptionBox1 + 16,
    WPX, Freq, IOTA, Operator, DxccNumber, User1, LotwSent = User1 + 5, LotwRcvd, QslSentDate, QslRcvdDate,
    LotwSentDate, LotwRcvdDate, SatName, SatMode, PropMode, NewBandMode, Initial
};
}  // namespace LogField

// The display and edit conversions. A stored value arrives as a QVariant (null for an empty field);
// a setter result without a value means the field keeps what it holds.
namespace LogFieldText {

// `Band`: the band number's text (user band names, "SWL", "XXX" beyond the known numbers); an empty
// field shows nothing.
QString BandText(const QVariant& stored);
// An integer text as it stands, then "10GHz", "24GHz", "SAT", the user band names and "SWL"; any other
// text: no value (the field stays as it is).
std::optional<int> BandFromText(const QString& text);

// `Freq`: negative values are tenths of kHz (-140255 shows "14025.5"), others whole kHz ("7025.0";
// an empty field shows ".0").
QString FreqText(const QVariant& stored);

struct TFreqInput {
    enum Kind { Value, Empty, Refused } kind = Value;
    int value = 0;
    QString error;  // for Refused
};
// Whole kHz without a point (a text that is no integer is refused); with a point minus the rounded
// tenths; a text with a point that is no number empties the field.
TFreqInput FreqFromText(const QString& text);

// `Time` shows "hhmm".
QString TimeText(const QVariant& stored);
// The text left-padded with "0" to four characters: the first two are the hour, the last two the
// minute ("5" 00:05, "123" 01:23, "12345" 12:45). Not a time: no value, and error says why.
std::optional<QTime> TimeFromText(const QString& text, QString* error = nullptr);

// The four QSL and LoTW dates: the date in format, nothing for an empty field.
QString DateText(const QVariant& stored, const QString& format);

// `OptionButtons1..3`: item v of the option list when 0 <= v < item count and v < 256, else nothing.
QString OptionText(const QVariant& stored, const QStringList& items);

// `QSent`, `QRcvd`, `LotwSent`, `LotwRcvd`: "X" when set.
QString FlagText(const QVariant& stored);

}  // namespace LogFieldText

}  // namespace vexta
