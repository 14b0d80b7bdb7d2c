// One field of an open table: the typed value of the current record and its text conversions.
#pragma once

#include "platform/StoredValue.h"
#include "platform/TableTypes.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>

namespace vexta {

class TTable;

class TField {
public:
    // Text shown for the field; displayText is true for grids and labels, false for an edit control.
    // The text starts empty, as the old engine passed it: a handler that sets nothing shows nothing.
    using TGetTextEvent = std::function<void(TField& sender, QString& text, bool displayText)>;
    // Text typed or chosen for the field; the handler stores what it makes of it (or throws to refuse).
    using TSetTextEvent = std::function<void(TField& sender, const QString& text)>;

    TField(TTable& table, int index, const TFieldDef& def);

    const QString& FieldName() const { return def_.Name; }
    TFieldType DataType() const { return def_.DataType; }
    int Size() const { return def_.Size; }
    int Index() const { return index_; }  // 0-based position in the table's layout
    TTable& DataSet() const { return table_; }

    // Typed access to the current record (or, inside a grid's or filter's look at another row, that row).
    // Reading a null field gives 0, false, an empty text or a null date. Writing needs the table in edit
    // or insert state; a value the field cannot hold throws ETableError (a conversion error).
    bool IsNull() const;
    void Clear();  // sets the field null
    QVariant Value() const;  // null QVariant for a null field; dates as QDate, times as QTime
    void SetValue(const QVariant& value);

    QString AsString() const;  // raw conversion: numbers C-locale, Booleans "True"/"False", dates ISO
    void SetAsString(const QString& text);
    int AsInteger() const;
    void SetAsInteger(int value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    double AsFloat() const;  // date and time fields: the day number of 1899-12-30 and its day fraction
    void SetAsFloat(double value);
    QDate AsDate() const;
    void SetAsDate(const QDate& value);  // a null date stores null
    QTime AsTime() const;
    void SetAsTime(const QTime& value);
    QDateTime AsDateTime() const;  // UTC; a date field gives midnight, a time field the day 1899-12-30
    void SetAsDateTime(const QDateTime& value);

    // The text conversions: through the attached handlers when there are any, else the default form
    // (dates in the display format, Booleans "True"/"False", numbers C-locale).
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString& text);

    void SetOnGetText(TGetTextEvent handler) { onGetText_ = std::move(handler); }
    void SetOnSetText(TSetTextEvent handler) { onSetText_ = std::move(handler); }
    bool HasGetText() const { return bool(onGetText_); }
    bool HasSetText() const { return bool(onSetText_); }

    // Qt date/time pattern for DisplayText of date, time and date-time fields ("hhmm", "dd-MMM-yyyy");
    // empty restores the table's short date format (dates) or "HH:mm:ss" (times).
    void SetDisplayFormat(const QString& pattern) { displayFormat_ = pattern; }
    const QString& DisplayFormat() const { return displayFormat_; }

private:
    friend class TTable;
    QString DefaultText(bool displayText) const;
    // The typed stores into the record being edited.
    void StoreNull();
    void StoreInteger(qint64 value);
    void StoreFloat(double value);
    void StoreText(const QString& text);
    [[noreturn]] void ConversionError(const QString& text) const;

    TTable& table_;
    int index_;
    TFieldDef def_;
    TGetTextEvent onGetText_;
    TSetTextEvent onSetText_;
    QString displayFormat_;
};

}  // namespace vexta
