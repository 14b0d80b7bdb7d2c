#include "logbook/exchange/AdifImport.h"

#include "logbook/LogFields.h"
#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifQsoReader.h"
#include "logbook/exchange/AdifReader.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/ExchangeProgress.h"
#include "platform/MessageService.h"
#include "platform/TableTransaction.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace vexta {

namespace {

// Lines of a file, counted as a stream through one buffer; -1 on a read error.
qint64 CountLines(QFile& file)
{
    qint64 lines = 0;
    char last = '\n';
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        lines += std::count(block.constData(), block.constData() + n, '\n');
        last = block[qsizetype(n - 1)];
    }
    if (file.error() != QFileDevice::NoError)
        return -1;
    return lines + (last != '\n' ? 1 : 0);
}

// Line breaks in a record's text.
int CountLineBreaks(const QByteArray& text)
{
    int n = 0;
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!p)
            break;
        ++n;
        ++p;
    }
    return n;
}

}  // namespace

TAdifImport::TAdifImport(TLogInterface& frame, IImportCountryService* country,
                         std::array<QString, 5> userFieldNames)
    : frame_(frame), country_(country), userFieldNames_(std::move(userFieldNames))
{
}

QString TAdifImport::ImportLogName(const QString& path)
{
    return "ADIF_" + BareFileName(path);
}

QString TAdifImport::ErrorFileName()
{
    return AdifFolder() + "/ADIF_Import.ERR";
}

TAdifImportResult TAdifImport::ImportFile(const QString& path)
{
    TAdifImportResult result;
    if (!Analyze(path, result))
        return result;
    return Import(path, result);
}

bool TAdifImport::Analyze(const QString& path, TAdifImportResult& result)
{
    result = TAdifImportResult();
    const QString name = QFileInfo(path).fileName();
    TUserFile file(path);
    if (!file.Open(ExchangeFileBytes)) {
        ShowError("Error reading ADIF file: " + file.Problem());
        result.Failed = true;
        return false;
    }
    const qint64 lines = CountLines(file);
    if (lines < 0) {
        ShowError("Error reading ADIF file: " + path);
        result.Failed = true;
        return false;
    }
    if (lines == 0) {
        ShowError(QStringLiteral("No Qsos found in ADIF file"));
        return false;
    }
    if (ShowMessageBox(QString::number(lines) + " lines read from ADIF file", mtInformation, mbOKCancel) != mrOk) {
        result.Cancelled = true;
        return false;
    }

    TExchangeProgress progress(frame_.Services().Progress);
    progress.Start("Analyzing ADIF data: " + name, int(std::min<qint64>(lines, INT_MAX)), true);
    file.seek(0);
    TAdifReader reader(file);
    reader.SetKeepFields(false);
    TAdifRecord record;
    while (reader.Next(record)) {
        ++result.Records;
        progress.StepIt(CountLineBreaks(record.Text));
        if (progress.Cancelled()) {
            result.Cancelled = true;
            return false;
        }
    }
    progress.Close();
    if (reader.Failed()) {
        ShowError("Error reading ADIF file: " + path);
        result.Failed = true;
        return false;
    }
    if (result.Records == 0) {
        ShowError(QStringLiteral("No Qsos found in ADIF file"));
        return false;
    }
    return true;
}

TAdifImportResult TAdifImport::Import(const QString& path, TAdifImportResult analysed)
{
    TAdifImportResult result;
    result.Records = analysed.Records;
    const QString name = QFileInfo(path).fileName();
    TUserFile file(path);
    if (!file.Open(ExchangeFileBytes)) {
        ShowError("Error reading ADIF file: " + file.Problem());
        result.Failed = true;
        return result;
    }
    TExchangeProgress progress(frame_.Services().Progress);

    // Pass 2: import.
    QFile errors(ErrorFileName());
    if (!errors.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        progress.Close();
        ShowError("Cannot create " + errors.fileName() + ": " + errors.errorString());
        result.Failed = true;
        return result;
    }
    auto writeError = [&](const QString& line) {
        errors.write(line.toUtf8() + '\n');
        ++result.Errors;
    };

    progress.Start("Importing ADIF file: " + name, result.Records, true);
    TTable& log = frame_.Log();
    frame_.SetControlsEnabled(false);
    bool cancelled = false;
    QString failure;
    // Into an empty log (a new import log) the index is the calls as they are stored: no second read.
    const bool keepCalls = log.TotalRecordCount() == 0;
    QStringList calls;
    if (keepCalls)
        calls.reserve(result.Records);
    try {
        THandlersOff handlersOff(frame_);
        TTableTransaction walk(log);
        // An empty log's indexes are built once at the commit, from what the import wrote, rather than
        // kept up at every record.
        if (keepCalls)
            log.DeferIndexes(true);
        const TAdifQsoReader qsoReader(country_, userFieldNames_);
        TAdifReader reader(file);
        TAdifRecord record;
        TQsoData qso;
        while (reader.Next(record)) {
            ClearQsoData(qso);
            progress.StepIt();
            QString errorText;
            QStringList cut;
            if (!qsoReader.ReadAdifRecord(record, errorText, qso, &cut))
                writeError(errorText);
            else if (frame_.AppendQso(qso, false)) {
                ++result.Imported;
                cut << frame_.CutFields();
                if (!cut.isEmpty())
                    writeError(TLogInterface::CutFieldsLine(cut, record.OneLineText()));  // imported, with what fits
                if (keepCalls)
                    calls.append(log.Fields(LogField::Call).AsString());  // the posted record, as stored
            }
            else
                writeError("Write error: " + record.OneLineText());
            if (progress.Cancelled()) {
                if (ShowMessageBox(QStringLiteral("Cancelling now will leave your log with incomplete qso data. "
                                                  "Cancel anyway?"),
                                   mtConfirmation, mbYesNo) == mrYes) {
                    cancelled = true;
                    break;
                }
                progress.Resume();
            }
        }
        if (reader.Failed())
            failure = "Error reading ADIF file: " + path;
        walk.Commit();  // what was appended stays, also after a cancel or a read error
        log.Refresh();
    } catch (const ETableError& e) {
        failure = e.Message();
    }
    progress.Close();
    frame_.SetControlsEnabled(true);
    errors.close();
    if (errors.error() != QFileDevice::NoError && failure.isEmpty())
        failure = "Error writing " + errors.fileName() + ": " + errors.errorString();

    result.Cancelled = cancelled;
    if (!failure.isEmpty()) {
        result.Failed = true;
        ShowError(failure);
    }
    if (cancelled)
        return result;
    if (keepCalls)
        frame_.BuildCallIndex(std::move(calls));
    else
        frame_.BuildCallIndex();
    if (result.Errors > 0 &&
        ShowMessageBox(QString::number(result.Errors) + " errors occurred during ADIF importing\r" +
                           "Show these errors now?",
                       mtConfirmation, mbYesNo) == mrYes &&
        ShowFile)
        ShowFile(QStringLiteral("ADIF Import Errors"), errors.fileName());
    return result;
}

}  // namespace vexta
