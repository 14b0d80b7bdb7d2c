#include "logbook/LogSearch.h"

#include "core/CommandCodes.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2Links.h"
#include "platform/MessageService.h"

#include <QDialog>

namespace vexta {

QString TLogSearch::Quoted(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

int TLogSearch::KindOfCommand(int code)
{
    switch (code) {
    case cmd::ClearSearch: return skClear;
    case cmd::SearchCall: return skCall;
    case cmd::SearchDate: return skDate;
    case cmd::SearchState: return skState;
    case cmd::SearchCountry: return skCountry;
    case cmd::SearchGrid: return skGrid;
    case cmd::SearchCounty: return skCounty;
    case cmd::SearchPartialCall: return skPartialCall;
    case cmd::SearchZone: return skZone;
    case cmd::SearchPrefecture: return skPrefecture;
    default: break;
    }
    if (code >= cmd::SearchUserField1 && code <= cmd::SearchUserField5)
        return skUser1 + (code - cmd::SearchUserField1);
    return -1;
}

QString TLogSearch::FieldFilter(int kind, const QString& text)
{
    switch (kind) {
    case skCall: return "Call = " + Quoted(text);
    case skState: return "State = " + Quoted(text);
    case skCountry: return "DxccNumber = " + Quoted(text);
    case skGrid: return "Grid = " + Quoted(text + "*");
    case skCounty:
    case skPrefecture: return "County = " + Quoted(text);
    case skZone: return "CQ_Zone = " + Quoted(text);
    default: break;
    }
    if (kind >= skUser1 && kind <= skUser5)
        return "User" + QString::number(kind - skUser1 + 1) + " = " + Quoted(text);
    return QString();
}

int TLogSearch::FilterPartialCall(TLogInterface& frame, const QString& text)
{
    frame.SetPartialCallText(text);
    frame.ClearFilter();
    TTable& log = frame.Log();
    log.SetFilter(QString());
    TLogInterface* f = &frame;
    log.SetOnFilterRecord([f](TTable& t) { return t.FieldByName("Call").AsString().contains(f->PartialCallText()); });
    log.SetFiltered(true);
    return log.RecordCount();
}

std::optional<QString> TLogSearch::AskText(const QString& caption)
{
    QString text;
    if (!InputQuery(caption + " Entry", caption + ":", text))
        return std::nullopt;
    text = UpCaseStr(text.trimmed());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

int TLogSearch::FastCallDialog(const QString& caption, bool partial)
{
    QString call;
    if (!InputQuery(caption, QStringLiteral("Callsign:"), call))
        return 0;
    call = UpCaseStr(call.trimmed());
    if (call.isEmpty())
        return 0;
    if (host_.SearchFrame().FastCallSearch(call, partial) == 0)
        ShowMessage(QStringLiteral("No matching calls found"));
    host_.SearchStatusChanged();
    return 0;
}

QString TLogSearch::BuildFilter(int kind, const QString& caption, bool& cancelled)
{
    cancelled = true;
    switch (kind) {
    case skDate: {
        const QString format = host_.SearchFrame().Log().ShortDateFormat();
        const auto answer = host_.AskDateRange(format);
        if (!answer || answer->Result == QDialog::Rejected)
            return QString();
        cancelled = false;
        if (answer->Result != QDialog::Accepted)
            return QString();  // "All Dates": no date condition
        if (answer->SingleDate)
            return "Date = " + Quoted(answer->Start);
        return "(Date >= " + Quoted(answer->Start) + ") AND (Date <= " + Quoted(answer->End) + ")";
    }
    case skState: {
        ILogSearchPickers* pickers = host_.SearchPickers();
        const auto name = pickers ? pickers->PickStateName() : std::nullopt;
        if (!name || name->isEmpty())
            return QString();
        cancelled = false;
        return FieldFilter(kind, StateNameToAbbrev(*name));
    }
    case skCountry: {
        ILogSearchPickers* pickers = host_.SearchPickers();
        const auto dxcc = pickers ? pickers->PickCountryDxcc() : std::nullopt;
        if (!dxcc)
            return QString();
        cancelled = false;
        return FieldFilter(kind, QString::number(*dxcc));
    }
    default: break;
    }
    static const struct {
        int kind;
        const char* caption;
    } inputs[] = {{skCall, "Callsign"}, {skGrid, "Grid"}, {skCounty, "County"},
                  {skZone, "Zone"}, {skPrefecture, "Prefecture"}};
    QString prompt = caption;
    for (const auto& in : inputs) {
        if (in.kind == kind)
            prompt = QString::fromLatin1(in.caption);
    }
    if (kind >= skUser1 && kind <= skUser5)
        prompt = host_.UserFieldLabel(kind - skUser1 + 1);
    const auto text = AskText(prompt);
    if (!text)
        return QString();
    cancelled = false;
    return FieldFilter(kind, *text);
}

int TLogSearch::SearchLog(int kind, const QString& caption, const QString& fieldName)
{
    Q_UNUSED(fieldName);
    TLogInterface& frame = host_.SearchFrame();
    if (!frame.CheckLogReady())
        return 0;
    TTable& log = frame.Log();

    if (kind == skClear) {
        ClearFilter();
        log.Last();
        host_.FocusGrid();
        return frame.GetRecordCount() > 0 ? frame.GetRecordCount() : 0;
    }
    if (kind == skCall && host_.SearchInResults())
        return FastCallDialog(QStringLiteral("Fast Call Search"), false);

    if (kind == skPartialCall) {
        if (host_.SearchInResults())
            return FastCallDialog(QStringLiteral("Partial Call Search"), true);
        const auto text = AskText(QStringLiteral("Partial Call"));
        if (!text)
            return 0;
        if (FilterPartialCall(frame, *text) < 1) {
            ShowMessage(QStringLiteral("No matching calls found"));
            ClearFilter();
            return 0;  // not the count of the whole log that the cleared filter shows
        }
        host_.SearchStatusChanged();
        return CommonEnd();
    }

    QString expression;
    if (kind == skExpression) {
        expression = caption;
    } else {
        bool cancelled = false;
        expression = BuildFilter(kind, caption, cancelled);
        if (cancelled)
            return 0;
    }
    if (expression.isEmpty()) {
        ClearFilter();  // "All Dates"
    } else {
        const int count = ApplyFilter(expression);
        if (!log.Filtered())
            return 0;  // the expression was refused (and said why)
        if (kind == skCall && count < 1) {
            ShowMessage(QStringLiteral("No matching calls found"));
            ClearFilter();
            return 0;
        }
    }
    return CommonEnd();
}

int TLogSearch::CommonEnd()
{
    TLogInterface& frame = host_.SearchFrame();
    const int count = frame.GetRecordCount();
    int result = count;
    if (count == 0) {
        ShowMessage(QStringLiteral("No Matching Qsos Found"));
        ClearFilter();
        frame.Log().Last();
        result = 0;
    } else if (count < 0) {
        result = 0;
    }
    host_.SearchStatusChanged();
    host_.FocusGrid();
    return result;
}

int TLogSearch::ApplyFilter(const QString& expression)
{
    TLogInterface& frame = host_.SearchFrame();
    if (!frame.Log().Active())
        return 0;
    const int count = frame.ApplyFilter(expression);
    host_.SearchStatusChanged();
    return count;
}

void TLogSearch::ClearFilter()
{
    TLogInterface& frame = host_.SearchFrame();
    if (frame.Log().Active())
        frame.ClearFilter();
    host_.SearchStatusChanged();
}

void TLogSearch::FastSearchCall(const QString& call)
{
    TLogInterface& frame = host_.SearchFrame();
    if (call.isEmpty() || !frame.Log().Active())
        return;
    if (frame.FastCallSearch(call, false) == 0)
        ShowMessage(QStringLiteral("No matching calls found"));
    host_.SearchStatusChanged();
}

void TLogSearch::SearchField(const QString& fieldName, const QString& value)
{
    TLogInterface& frame = host_.SearchFrame();
    if (!frame.Log().Active())
        return;
    if (fieldName.toUpper() == QLatin1String("CALL") && host_.SearchInResults()) {
        FastSearchCall(value);
    } else if (ApplyFilter(fieldName + " = " + Quoted(value)) < 1) {
        ShowMessage("No results for " + value);
        ClearFilter();
        host_.SendCommand(cmd::ShowLogbook);
    }
    host_.FocusGrid();
    frame.SetControlsEnabled(true);
}

}  // namespace vexta
