#include "logbook/exchange/AdifExport.h"

#include "core/Bands.h"
#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifWriter.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/ExchangeProgress.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"
#include "platform/TableTransaction.h"

#include <QFileInfo>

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

namespace {

// The fields an ADIF line reads, found once per export rather than by name for every record.
struct TRowFields {
    explicit TRowFields(TTable& log)
    {
        auto f = [&](const char* name) { return &log.FieldByName(QLatin1String(name)); };
        Date = f("Date"), Time = f("Time"), Call = f("Call"), Band = f("Band"), Mode = f("Mode");
        Power = f("Power"), Sent = f("Sent"), Rcvd = f("Rcvd"), QSent = f("QSent"), QRcvd = f("QRcvd");
        Qth = f("Qth"), Name = f("Name"), Route = f("Route"), Grid = f("Grid"), CQ = f("CQ_Zone");
        ITU = f("ITU_Zone"), State = f("State"), County = f("County"), IOTA = f("IOTA"), WPX = f("WPX");
        Operator = f("Operator"), Freq = f("Freq"), Dxcc = f("DxccNumber"), QslSent = f("QslSentDate");
        QslRcvd = f("QslRcvdDate"), SatName = f("SatName"), SatMode = f("SatMode"), PropMode = f("PropMode");
        LotwSent = f("LotwSent");
        for (int i = 0; i < 5; ++i)
            User[size_t(i)] = &log.FieldByName("User" + QString::number(i + 1));
    }

    // The names of the fields read: the export's walk reads only these columns.
    QStringList Names() const
    {
        QStringList names;
        for (const TField* f : {Date, Time, Call, Band, Mode, Power, Sent, Rcvd, QSent, QRcvd, Qth, Name, Route, Grid, CQ,
                                ITU, State, County, IOTA, WPX, Operator, Freq, Dxcc, QslSent, QslRcvd, SatName, SatMode,
                                PropMode, LotwSent})
            names << f->FieldName();
        for (const TField* f : User)
            names << f->FieldName();
        return names;
    }

    TAdifLogRow Read() const
    {
        TAdifLogRow r;
        r.Date = Date->AsDate();
        r.Time = Time->AsTime();
        r.Call = Call->AsString();
        r.Band = BandNumberToCode(Band->AsInteger());
        r.Mode = Mode->AsString();
        if (!Power->IsNull())
            r.Power = Power->AsInteger();
        r.Sent = Sent->AsString();
        r.Rcvd = Rcvd->AsString();
        r.QSent = QSent->AsBoolean();
        r.QRcvd = QRcvd->AsBoolean();
        r.Qth = Qth->AsString();
        r.Name = Name->AsString();
        r.Route = Route->AsString();
        r.Grid = Grid->AsString();
        r.CQ_Zone = CQ->AsInteger();
        r.ITU_Zone = ITU->AsInteger();
        r.State = State->AsString();
        r.County = County->AsString();
        r.IOTA = IOTA->AsString();
        r.WPX = WPX->AsString();
        r.Operator = Operator->AsString();
        r.Freq = Freq->AsInteger();
        r.DxccNumber = Dxcc->AsInteger();
        for (size_t i = 0; i < 5; ++i)
            r.User[i] = User[i]->AsString();
        r.QslSentDate = QslSent->AsDate();
        r.QslRcvdDate = QslRcvd->AsDate();
        r.SatName = SatName->AsString();
        r.SatMode = SatMode->AsString();
        r.PropMode = PropMode->AsString();
        return r;
    }

    TField *Date, *Time, *Call, *Band, *Mode, *Power, *Sent, *Rcvd, *QSent, *QRcvd, *Qth, *Name, *Route, *Grid;
    TField *CQ, *ITU, *State, *County, *IOTA, *WPX, *Operator, *Freq, *Dxcc, *QslSent, *QslRcvd, *SatName;
    TField *SatMode, *PropMode, *LotwSent;
    std::array<TField*, 5> User{};
};

}  // namespace

TAdifLogRow TAdifExport::ReadRow(TTable& log)
{
    return TRowFields(log).Read();
}

int TAdifExport::ExportAdif(const QString& fileName, bool unsentOnly, QByteArrayList& lines,
                            std::vector<std::int64_t>* rowsToMark)
{
    return ExportAdif(
        fileName, unsentOnly,
        [&lines](const QByteArray& line) {
            lines.append(line);
            return true;
        },
        rowsToMark);
}

int TAdifExport::ExportAdif(const QString& fileName, bool unsentOnly,
                            const std::function<bool(const QByteArray& line)>& write,
                            std::vector<std::int64_t>* rowsToMark)
{
    TTable& log = frame_.Log();
    TExchangeProgress progress(frame_.Services().Progress);
    int count = 0;
    try {
        THandlersOff handlersOff(frame_);
        progress.Start("Creating ADIF file: " + QFileInfo(fileName).fileName(), log.RecordCount(), true);
        // One read transaction for the walk: the file is locked once, not once per record.
        TTableTransaction walk(log);
        const TAdifWriter writer(userFieldNames_);
        const TRowFields fields(log);
        if (!write(TAdifWriter::Header()))
            count = -1;
        else
            log.ForEachRecord(fields.Names(), [&](int recNo) {
                if (!(unsentOnly && fields.LotwSent->AsBoolean())) {
                    if (!write(writer.QsoLine(fields.Read()))) {
                        count = -1;
                        return false;
                    }
                    if (rowsToMark)
                        rowsToMark->push_back(log.RowIdAt(recNo));
                    ++count;
                }
                if (progress.Cancelled()) {
                    count = -1;
                    return false;
                }
                progress.StepIt();
                return true;
            });
        walk.Commit();
    } catch (const ETableError&) {
        count = -1;
    }
    progress.Close();
    frame_.ClearFilter();
    return count;
}

TAdifFileOutput::TAdifFileOutput(const QString& fileName) : file_(std::make_unique<TSafeFile>(fileName)) {}

TAdifFileOutput::~TAdifFileOutput() = default;

bool TAdifFileOutput::Line(const QByteArray& line)
{
    if (failed_)
        return false;
    if (!file_->IsOpen()) {
        if (header_.isNull()) {
            header_ = line;  // held until a QSO comes
            return true;
        }
        if (!file_->Open() || !file_->Write(header_) || !file_->Write(TAdifWriter::LineEnd())) {
            failed_ = true;
            return false;
        }
    }
    failed_ = !file_->Write(line) || !file_->Write(TAdifWriter::LineEnd());
    return !failed_;
}

bool TAdifFileOutput::Commit()
{
    if (failed_ || !file_->IsOpen() || !file_->Commit()) {
        failed_ = true;
        return false;
    }
    return true;
}

QString TAdifFileOutput::ErrorString() const
{
    return file_->ErrorString();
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

    // Each line goes to the file as it is made: no export holds the whole file in memory.
    TAdifFileOutput file(fileName);
    std::vector<std::int64_t> rows;
    const int result = ExportAdif(
        fileName, unsentOnly, [&file](const QByteArray& line) { return file.Line(line); }, lotwMode ? &rows : nullptr);
    auto writeError = [&file] {
        ShowError("Error writing ADIF file. " + file.ErrorString() + ". ADIF file not created");
        return -1;
    };
    if (file.Failed())
        return writeError();
    if (result < 0) {
        ShowMessage(QStringLiteral("Export ADIF cancelled. ADIF file not created"));
        return result;
    }
    if (result == 0) {
        ShowMessage(QStringLiteral("No records found. ADIF file not created"));
        return 0;
    }
    if (!file.Commit())
        return writeError();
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
