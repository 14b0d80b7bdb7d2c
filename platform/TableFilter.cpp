/*
 * Turns a filter expression such as [Name] = 'Sm*' and not Age > 30 into an SQL condition plus a
 * list of values to bind. Parser is a recursive-descent reader that keeps one look-ahead token in
 * tok_, which Advance refills. OrExpr, AndExpr and NotExpr handle precedence, and Comparison and
 * Term turn each field, operator and value into SQL according to the field's data type. Every
 * literal goes into the shared params_ vector and is replaced by a ? placeholder, in the same
 * order the placeholders appear in the text. Any error throws ETableError with the 1-based
 * position of the current token.
 */
#include "platform/TableFilter.h"

#include "platform/TableValues.h"

namespace vexta {

namespace {

// Name covers bare words and bracketed field names alike; Op holds an operator already normalised
// to =, <>, <, <=, > or >=.
enum class Tok { End, Name, String, Number, Op, LParen, RParen };

struct Token {
    Tok kind = Tok::End;
    QString text;
    // Zero-based offset of the token's first character; Error reports it plus one.
    int pos = 0;
};

class Parser {
public:
    // All four arguments are kept as references, so the caller's strings, layout and parameter
    // vector must outlive the parser.
    Parser(const QString& text, const std::vector<TFieldDef>& layout, const QString& dateFormat,
           std::vector<QVariant>& params)
        : text_(text), layout_(layout), dateFormat_(dateFormat), params_(params)
    {
        // Loads the first token, so every parsing method can begin by inspecting tok_.
        Advance();
    }

    QString Parse()
    {
        QString sql = OrExpr();
        // Input left over after a complete OR expression is rejected rather than ignored, e.g. the
        // stray ')' in "a = 1)".
        if (tok_.kind != Tok::End)
            Error(QStringLiteral("unexpected \"%1\"").arg(tok_.text));
        return sql;
    }

private:
    [[noreturn]] void Error(const QString& what) const
    {
        throw ETableError(QStringLiteral("Invalid filter \"%1\": %2 at position %3").arg(text_, what).arg(tok_.pos + 1));
    }

    bool IsKeyword(const char* word) const
    {
        // Keywords are not reserved by the lexer: any Name token whose text matches, ignoring
        // case, counts as the keyword.
        return tok_.kind == Tok::Name && tok_.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    void Advance()
    {
        const int n = int(text_.size());
        while (i_ < n && text_[i_].isSpace())
            ++i_;
        tok_ = Token();
        tok_.pos = i_;
        if (i_ >= n)
            return;
        const QChar c = text_[i_];
        // Text literal: two quotes in a row stand for one quote, so 'O''Neil' yields O'Neil.
        if (c == QLatin1Char('\'')) {
            QString value;
            ++i_;
            for (;;) {
                if (i_ >= n)
                    Error(QStringLiteral("unterminated text"));
                if (text_[i_] == QLatin1Char('\'')) {
                    if (i_ + 1 < n && text_[i_ + 1] == QLatin1Char('\'')) {
                        value += QLatin1Char('\'');
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                value += text_[i_++];
            }
            tok_.kind = Tok::String;
            tok_.text = value;
        } else if (c == QLatin1Char('[')) {
            // A bracketed name may hold spaces or any character except ']', and the brackets are
            // dropped from the token text.
            const int close = text_.indexOf(QLatin1Char(']'), i_);
            if (close < 0)
                Error(QStringLiteral("unterminated field name"));
            tok_.kind = Tok::Name;
            tok_.text = text_.mid(i_ + 1, close - i_ - 1);
            i_ = close + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i_;
            while (i_ < n && (text_[i_].isLetterOrNumber() || text_[i_] == QLatin1Char('_')))
                ++i_;
            tok_.kind = Tok::Name;
            tok_.text = text_.mid(start, i_ - start);
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i_ + 1 < n && (text_[i_ + 1].isDigit() || text_[i_ + 1] == QLatin1Char('.')))) {
            const int start = i_++;
            while (i_ < n && (text_[i_].isDigit() || text_[i_] == QLatin1Char('.')))
                ++i_;
            tok_.kind = Tok::Number;
            tok_.text = text_.mid(start, i_ - start);
        } else if (c == QLatin1Char('(')) {
            tok_.kind = Tok::LParen;
            tok_.text = c;
            ++i_;
        } else if (c == QLatin1Char(')')) {
            tok_.kind = Tok::RParen;
            tok_.text = c;
            ++i_;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
            QString op = c;
            ++i_;
            // Pairs into <=, >=, ==, != or <>; any other character after the first one starts the
            // next token.
            if (i_ < n && (text_[i_] == QLatin1Char('=') || (c == QLatin1Char('<') && text_[i_] == QLatin1Char('>'))))
                op += text_[i_++];
            if (op == QLatin1String("!"))
                Error(QStringLiteral("unexpected \"!\""));
            // != and == become SQL's <> and =, so Term only has to test for those two spellings.
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            if (op == QLatin1String("=="))
                op = QStringLiteral("=");
            tok_.kind = Tok::Op;
            tok_.text = op;
        } else {
            Error(QStringLiteral("unexpected \"%1\"").arg(c));
        }
    }

    // Lowest precedence: a or b and c parses as (a OR (b AND c)). Each result is parenthesised so
    // the SQL keeps the same grouping.
    QString OrExpr()
    {
        QString sql = AndExpr();
        while (IsKeyword("or")) {
            Advance();
            sql = QStringLiteral("(%1 OR %2)").arg(sql, AndExpr());
        }
        return sql;
    }

    QString AndExpr()
    {
        QString sql = NotExpr();
        while (IsKeyword("and")) {
            Advance();
            sql = QStringLiteral("(%1 AND %2)").arg(sql, NotExpr());
        }
        return sql;
    }

    QString NotExpr()
    {
        if (IsKeyword("not")) {
            Advance();
            // coalesce turns a NULL inner result into false before negating, so NOT applied to an
            // unknown comparison yields true instead of NULL.
            return QStringLiteral("(NOT coalesce(%1, 0))").arg(NotExpr());
        }
        if (tok_.kind == Tok::LParen) {
            Advance();
            QString sql = OrExpr();
            if (tok_.kind != Tok::RParen)
                Error(QStringLiteral("missing \")\""));
            Advance();
            return sql;
        }
        return Comparison();
    }

    int FieldIndex(const QString& name) const
    {
        for (size_t i = 0; i < layout_.size(); ++i)
            if (layout_[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    // Appends the value and returns a placeholder. Bind must be called in the order the
    // placeholders appear in the final text, which holds because left operands are built before
    // right ones.
    QString Bind(const QVariant& value)
    {
        params_.push_back(value);
        return QStringLiteral("?");
    }

    // A comparison is always field, operator, value in that order. The value may be a text, a
    // number, or one of the bare words true, false and null.
    QString Comparison()
    {
        if (tok_.kind != Tok::Name)
            Error(QStringLiteral("a field name expected"));
        const int field = FieldIndex(tok_.text);
        if (field < 0)
            Error(QStringLiteral("no field \"%1\"").arg(tok_.text));
        Advance();
        if (tok_.kind != Tok::Op)
            Error(QStringLiteral("a comparison expected"));
        const QString op = tok_.text;
        Advance();
        if (tok_.kind != Tok::String && tok_.kind != Tok::Number && tok_.kind != Tok::Name)
            Error(QStringLiteral("a value expected"));
        const Token value = tok_;
        // tok_ still holds the value token here, so IsKeyword checks the value itself.
        if (value.kind == Tok::Name && !IsKeyword("true") && !IsKeyword("false") && !IsKeyword("null"))
            Error(QStringLiteral("a value expected"));
        Advance();
        return Term(field, op, value);
    }

    QString Term(int field, const QString& op, const Token& value)
    {
        const TFieldDef& def = layout_[size_t(field)];
        const QString col = TTableFilter::Column(def.Name);
        // null compares through IS NULL or IS NOT NULL. Any ordering against null, e.g. Age >
        // null, becomes the constant 0 and matches nothing.
        const bool isNull = value.kind == Tok::Name && value.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
        if (isNull) {
            if (op == QLatin1String("="))
                return QStringLiteral("(%1 IS NULL)").arg(col);
            if (op == QLatin1String("<>"))
                return QStringLiteral("(%1 IS NOT NULL)").arg(col);
            return QStringLiteral("0");
        }
        const bool isBoolWord = value.kind == Tok::Name;
        switch (def.DataType) {
        case ftString:
        case ftMemo: {
            if (isBoolWord)
                Error(QStringLiteral("a text expected for \"%1\"").arg(def.Name));
            QString text = value.text;
            // A trailing star with = or <> means a prefix match: 'Sm*' binds 2 and Sm and compares
            // the first two characters under VXNOCASE. A bare '*' keeps only the non-null test.
            if (text.endsWith(QLatin1Char('*')) && (op == QLatin1String("=") || op == QLatin1String("<>"))) {
                text.chop(1);
                QString match = QStringLiteral("(%1 IS NOT NULL)").arg(col);
                if (!text.isEmpty()) {
                    const QString length = Bind(qint64(text.size()));
                    const QString prefix = Bind(text);
                    match = QStringLiteral("(substr(%1, 1, %2) = %3 COLLATE VXNOCASE)").arg(col, length, prefix);
                }
                // For <> the match is negated through coalesce, so a NULL column counts as not
                // matching the prefix and is included.
                return op == QLatin1String("=") ? match : QStringLiteral("(NOT coalesce(%1, 0))").arg(match);
            }
            // An empty text treats NULL and '' alike for = and <>. Other operators with '' fall
            // through to an ordinary comparison.
            if (text.isEmpty()) {
                if (op == QLatin1String("="))
                    return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col);
                if (op == QLatin1String("<>"))
                    return QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(col);
            }
            // IS NULL is added because a plain <> against a NULL column yields NULL and would
            // leave out rows with no value.
            if (op == QLatin1String("<>"))
                return QStringLiteral("(%1 IS NULL OR %1 <> %2 COLLATE VXNOCASE)").arg(col, Bind(text));
            return QStringLiteral("(%1 %2 %3 COLLATE VXNOCASE)").arg(col, op, Bind(text));
        }
        case ftBoolean: {
            // Accepts the value as a quoted text, a number or a bare word; 'yes', 1 and true all
            // bind 1. Anything unrecognised matches nothing.
            const QString t = value.text.trimmed().toLower();
            qint64 b;
            if (t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1") || t == QLatin1String("yes"))
                b = 1;
            else if (t == QLatin1String("false") || t == QLatin1String("f") || t == QLatin1String("0") || t == QLatin1String("no"))
                b = 0;
            else
                return QStringLiteral("0");
            // A never-set flag reads as false, as the edit controls show it.
            return QStringLiteral("(coalesce(%1, 0) %2 %3)").arg(col, op, Bind(b));
        }
        case ftSmallint:
        case ftInteger:
        case ftFloat: {
            // true or false against a numeric field matches nothing instead of raising an error.
            if (isBoolWord)
                return QStringLiteral("0");
            std::int64_t i = 0;
            double d = 0;
            QVariant bound;
            // The integer parse is tried first, so 42 binds as qint64 and 4.5 as a double.
            if (TTableValues::ParseInteger(value.text, i))
                bound = qint64(i);
            else if (TTableValues::ParseFloat(value.text, d))
                bound = d;
            else
                return QStringLiteral("0");  // a text that is no number matches no number
            return QStringLiteral("(%1 %2 %3)").arg(col, op, Bind(bound));
        }
        // Dates, times and date-times bind as integer counts of days or milliseconds from
        // TTableValues, so columns compare numerically. Unlike numbers, a value that does not
        // parse is an error.
        case ftDate: {
            QDate date;
            if (isBoolWord || !TTableValues::ParseDate(value.text, dateFormat_, date))
                Error(QStringLiteral("\"%1\" is not a valid date").arg(value.text));
            return QStringLiteral("(%1 %2 %3)").arg(col, op, Bind(qint64(TTableValues::DateToDays(date))));
        }
        case ftTime: {
            QTime time;
            if (isBoolWord || !TTableValues::ParseTime(value.text, time))
                Error(QStringLiteral("\"%1\" is not a valid time").arg(value.text));
            return QStringLiteral("(%1 %2 %3)").arg(col, op, Bind(qint64(TTableValues::TimeToMs(time))));
        }
        case ftDateTime: {
            QDateTime dt;
            if (isBoolWord || !TTableValues::ParseDateTime(value.text, dateFormat_, dt))
                Error(QStringLiteral("\"%1\" is not a valid date and time").arg(value.text));
            return QStringLiteral("(%1 %2 %3)").arg(col, op, Bind(qint64(TTableValues::DateTimeToMs(dt))));
        }
        }
        // Reached only for a DataType outside the cases above; such a field matches nothing.
        return QStringLiteral("0");
    }

    const QString& text_;
    const std::vector<TFieldDef>& layout_;
    const QString& dateFormat_;
    std::vector<QVariant>& params_;
    // Index of the next unread character in text_.
    int i_ = 0;
    Token tok_;
};

}  // namespace

TTableFilter::TTableFilter(const QString& expression, const std::vector<TFieldDef>& layout, const QString& dateFormat)
{
    // A blank or whitespace-only expression yields the always-true condition 1 with no parameters
    // and leaves empty_ true.
    if (expression.trimmed().isEmpty()) {
        sql_ = QStringLiteral("1");
        return;
    }
    // The parser fills params_ as it binds values; if Parse throws, the constructor throws too.
    Parser parser(expression, layout, dateFormat, params_);
    sql_ = parser.Parse();
    empty_ = false;
}

}  // namespace vexta
