#include "logbook/exchange/AdifExport.h"

#include "core/Bands.h"
#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifWriter.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/ExchangeProgress.h"
#include "platform/MessageService.h"
#include "platform/TableTransaction.h"

#include <QFileInfo>
#include <QSaveFile>

#include <unordered_set>

namespace vexta {

TAdifExport::TAdifExport(TLogInterface& frame, std::array<QString, 5> userFieldNames)
    : frame_(frame), userFieldNames_(std::move(userFieldNames))
{
}

QString TAdifExport::DefaultFileName(const QString& tableName)
{
    return AdifFolder() + '/' + BareFileName(tableName) + ".adi";
}

TAdifLogRow TAdifExport::ReadRow(TTable& log)
{
    TAdifLogRow r;
    auto text = [&](const char* name) { return log.FieldByName(name).AsString(); };
    r.Date = log.FieldByName("Date").AsDate();
    r.Time = log.FieldByName("Time").AsTime();
    r.Call = text("Call");
    r.Band = BandNumberToCode(log.FieldByName("Band").AsInteger());
    r.Mode = text("Mode");
    if (!log.FieldByName("Power").IsNull())
        r.Power = log.FieldByName("Power").AsInteger();
    r.Sent = text("Sent");
    r.Rcvd = text("Rcvd");
    r.QSent = log.FieldByName("QSent").AsBoolean();
    r.QRcvd = log.FieldByName("QRcvd").AsBoolean();
    r.Qth = text("Qth");
    r.Name = text("Name");
    r.Route = text("Route");
    r.Grid = text("Grid");
    r.CQ_Zone = log.FieldByName("CQ_Zone").AsInteger();
    r.ITU_Zone = log.FieldByName("ITU_Zone").AsInteger();
    r.State = text("State");
    r.County = text("County");
    r.IOTA = text("IOTA");
    r.WPX = text("WPX");
    r.Operator = text("Operator");
    r.Freq = log.FieldByName("Freq").AsInteger();
    r.DxccNumber = log.FieldByName("DxccNumber").AsInteger();
    for (int i = 0; i < 5; ++i)
        r.User[size_t(i)] = text(("User" + QString::number(i + 1)).toLatin1().constData());
    r.QslSentDate = log.FieldByName("QslSentDate").AsDate();
    r.QslRcvdDate = log.FieldByName("QslRcvdDate").AsDate();
    r.SatName = text("SatName");
    r.SatMode = text("SatMode");
    r.PropMode = text("PropMode");
    return r;
}

int TAdifExport::ExportAdif(const QString& fileName, bool unsentOnly, QByteArrayList& lines,
                            std::vector<std::int64_t>* rowsToMark)
{
    TTable& log = frame_.Log();
    TExchangeProgress progress(frame_.Services().Progress);
    int count = 0;
    try {
        THandlersOff handlersOff(frame_);
        progress.Start("Creating ADIF file: " + QFileInfo(fileName).fileName(), log.RecordCount(), true);
        const TAdifWriter writer(userFieldNames_);
        lines.append(TAdifWriter::Header());
        for (log.First(); !log.Eof(); log.Next()) {
            if (!(unsentOnly && log.FieldByName("LotwSent").AsBoolean())) {
                lines.append(writer.QsoLine(ReadRow(log)));
                if (rowsToMark)
                    rowsToMark->push_back(log.CurrentRowId());
                ++count;
            }
            if (progress.Cancelled()) {
                count = -1;
                break;
            }
            progress.StepIt();
        }
    } catch (const ETableError&) {
        count = -1;
    }
    progress.Close();
    frame_.ClearFilter();
    return count;
}

bool TAdifExport::MarkLotwSent(const std::vector<std::int64_t>& rows, QString& why)
{
    TTable& log = frame_.Log();
    const std::unordered_set<std::int64_t> marked(rows.begin(), rows.end());
    const QDate today = Today ? Today() : QDate::currentDate();
    try {
        THandlersOff handlersOff(frame_);
        TTableTransaction walk(log);
        for (log.First(); !log.Eof(); log.Next()) {
            if (!marked.count(log.CurrentRowId()))
                continue;
            log.Edit();
            log.FieldByName("LotwSentDate").SetAsDate(today);
            log.FieldByName("LotwSent").SetAsBoolean(true);
            log.Post();
        }
        walk.Commit();
        log.Refresh();
    } catch (const ETableError& e) {
        if (log.State() == dsEdit)
            log.Cancel();
        why = e.Message();
        return false;
    }
    return true;
}

int TAdifExport::ExportAdifFile(const QString& fileName, bool lotwMode)
{
    if (!frame_.CheckLogReady() || fileName.isEmpty())
        return 0;
    bool unsentOnly = false;
    if (lotwMode)
        unsentOnly = ShowMessageBox(QStringLiteral("Limit LoTW file to qsos not marked as \"LoTW Sent\"?"),
                                    mtConfirmation, mbYesNo) == mrYes;
    if (SelectDateRange && !SelectDateRange())
        return 0;

    QByteArrayList lines;
    std::vector<std::int64_t> rows;
    const int result = ExportAdif(fileName, unsentOnly, lines, lotwMode ? &rows : nullptr);
    if (result < 0) {
        ShowMessage(QStringLiteral("Export ADIF cancelled. ADIF file not created"));
        return result;
    }
    if (result == 0) {
        ShowMessage(QStringLiteral("No records found. ADIF file not created"));
        return 0;
    }

    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    for (const QByteArray& line : std::as_const(lines)) {
        if (!written)
            break;
        written = file.write(line + TAdifWriter::LineEnd()) == line.size() + 2;
    }
    if (!written || !file.commit()) {
        ShowError("Error writing ADIF file " + fileName + ": " + file.errorString());
        return -1;
    }
    if (lotwMode) {
        // Only a file on disk makes the QSOs sent.
        QString why;
        if (!MarkLotwSent(rows, why))
            ShowError("The QSOs could not be marked as sent to LoTW: " + why);
        ShowMessage(QString::number(result) + " Qsos exported.");
    } else if (ShowMessageBox(QString::number(result) + " Qsos exported. View ADIF file now?", mtConfirmation,
                              mbYesNo) == mrYes &&
               ShowFile) {
        ShowFile(QStringLiteral("ADIF Viewer"), fileName);
    }
    return result;
}

}  // namespace vexta
