#include "logbook/exchange/LotwExport.h"

#include "core/Bands.h"
#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifExport.h"
#include "logbook/exchange/AdifWriter.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LotwConfig.h"
#include "logbook/exchange/LotwModes.h"
#include "logbook/exchange/LotwSignedFile.h"
#include "logbook/exchange/LotwSigner.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"
#include "platform/TableTransaction.h"

#include <QFile>
#include <QFileInfo>
#include <QMultiHash>

#include <unordered_set>

namespace vexta {

TLotwExport::TLotwExport(QObject* parent) : QObject(parent), signer_(new TLotwSigner(this))
{
    connect(signer_, &TLotwSigner::Finished, this, &TLotwExport::SigningFinished);
}

TLotwExport::~TLotwExport() = default;

bool TLotwExport::Busy() const
{
    return signer_->Busy() || !adiFile_.isEmpty();
}

bool TLotwExport::ValidFileName(const QString& name)
{
    const QString n = name.trimmed();
    return !n.isEmpty() && !n.contains(QLatin1Char('/')) && !n.contains(QLatin1Char('\\')) &&
           !n.contains(QLatin1String("..")) && !n.contains(QChar(0));
}

QString TLotwExport::ExportFileName(const QString& name)
{
    return LotwFolder() + QLatin1Char('/') + name.trimmed() + QStringLiteral(".adi");
}

QString TLotwExport::SignedFileName(const QString& adiFile)
{
    QString base = adiFile;
    if (base.endsWith(QLatin1String(".adi"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral(".tq8");
}

bool TLotwExport::CreateLotwFile(TLogInterface& frame, const TLotwConfig& config,
                                 const std::array<QString, 5>& userFieldNames)
{
    if (!frame.CheckLogReady())
        return false;
    if (Busy()) {
        ShowError(QStringLiteral("tqsl is still signing the last LoTW file"));
        return false;
    }
    QString name;
    if (!InputQuery(QStringLiteral("LoTW Filename"), QStringLiteral("Filename (No extensions)"), name) ||
        name.trimmed().isEmpty())
        return false;
    if (!ValidFileName(name)) {
        ShowError("\"" + name + "\" cannot be a file name: it may not hold \"/\", \"\\\" or \"..\"");
        return false;
    }
    const QString program = TLotwSigner::FindTqsl(config.Path);
    if (program.isEmpty()) {
        ShowError(QStringLiteral("The signing program tqsl was not found: install trustedqsl, or name tqsl or "
                                 "its folder in the LoTW settings"));
        return false;
    }
    if (config.StationLocation.trimmed().isEmpty()) {
        ShowError(QStringLiteral("No station location specified: enter tqsl's station location in the LoTW "
                                 "settings"));
        return false;
    }
    const QString file = ExportFileName(name);
    if (QFile::exists(file) &&
        ShowMessageBox(file + " already exists. OK to overwrite it?", mtWarning, mbYesNo) != mrYes)
        return false;

    const bool unsentOnly = ShowMessageBox(QStringLiteral("Limit LoTW file to qsos not marked as \"LoTW Sent\"?"),
                                           mtConfirmation, mbYesNo) == mrYes;
    if (SelectDateRange && !SelectDateRange())
        return false;
    TAdifExport exporter(frame, userFieldNames);
    TAdifFileOutput out(file);
    std::vector<std::int64_t> rows;
    const int count = exporter.ExportAdif(
        file, unsentOnly, [&out](const QByteArray& line) { return out.Line(line); }, &rows);
    auto writeError = [&] {
        ShowError("Error writing ADIF file " + file + ": " + out.ErrorString());
        return false;
    };
    if (out.Failed())
        return writeError();
    if (count < 0) {
        ShowMessage(QStringLiteral("Export ADIF cancelled. ADIF file not created"));
        return false;
    }
    if (count == 0) {
        ShowMessage(QStringLiteral("No qsos added to ADIF file"));
        return false;
    }
    if (!out.Commit())
        return writeError();
    if (ShowFile)
        ShowFile(QStringLiteral("LoTW ADIF Viewer"), file);

    const QString signedFile = SignedFileName(file);
    QFile::remove(signedFile);  // only what this run writes may count as signed
    // The run's state is in place before tqsl starts: a start failure reports through SigningFinished.
    frame_ = &frame;
    tableName_ = frame.GetTableName();
    adiFile_ = file;
    signedFile_ = signedFile;
    rows_ = std::move(rows);
    QString why;
    if (!signer_->Start(program, config.StationLocation.trimmed(), file, signedFile, &why)) {
        adiFile_.clear();
        rows_.clear();
        ShowError(why);
        return false;
    }
    return true;
}

int TLotwExport::MarkSent(TLogInterface& frame, const std::vector<std::int64_t>& rows,
                          const std::vector<TSignedContact>* onlyThese, const QDate& today, QString& why)
{
    TTable& log = frame.Log();
    const std::unordered_set<std::int64_t> exported(rows.begin(), rows.end());
    // The signed QSOs by call, date and minute: a log QSO is looked for among the few sharing its key.
    QMultiHash<QString, const TSignedContact*> signedByKey;
    auto key = [](const QString& call, const QDate& date, const QTime& time) {
        return call.toUpper() + QLatin1Char('|') + date.toString(Qt::ISODate) + QLatin1Char('|') +
               QString::number(time.hour() * 60 + time.minute());
    };
    if (onlyThese) {
        for (const TSignedContact& c : *onlyThese)
            signedByKey.insert(key(c.Call, c.Date, c.Time), &c);
    }
    int marked = 0;
    try {
        THandlersOff handlersOff(frame);
        const bool filtered = log.Filtered();
        if (filtered)
            log.SetFiltered(false);
        TTableTransaction walk(log);
        TField& call = log.FieldByName("Call");
        TField& date = log.FieldByName("Date");
        TField& time = log.FieldByName("Time");
        TField& band = log.FieldByName("Band");
        TField& mode = log.FieldByName("Mode");
        for (log.First(); !log.Eof(); log.Next()) {
            if (!exported.count(log.CurrentRowId()))
                continue;
            if (onlyThese) {
                const int code = BandNumberToCode(band.AsInteger());
                const QString logMode = mode.AsString();
                const auto candidates = signedByKey.values(key(call.AsString(), date.AsDate(), time.AsTime()));
                const bool signedIt = std::any_of(candidates.begin(), candidates.end(), [&](const TSignedContact* c) {
                    return c->BandCode == code &&
                           (IsLotwModeGroup(c->Mode) || LotwModeMatches(logMode, c->Mode, c->Submode));
                });
                if (!signedIt)
                    continue;
            }
            log.Edit();
            log.FieldByName("LotwSentDate").SetAsDate(today);
            log.FieldByName("LotwSent").SetAsBoolean(true);
            log.Post();
            ++marked;
        }
        walk.Commit();
        if (filtered)
            log.SetFiltered(true);
        log.Refresh();
    } catch (const ETableError& e) {
        if (log.State() == dsEdit)
            log.Cancel();
        why = e.Message();
        return -1;
    }
    return marked;
}

void TLotwExport::SigningFinished(int exitCode, bool crashed, const QString& said)
{
    const QString adiFile = std::exchange(adiFile_, QString());
    const std::vector<std::int64_t> rows = std::exchange(rows_, {});
    QString report = said.isEmpty() ? QStringLiteral("tqsl: ") + TLotwSigner::ExitText(exitCode)
                                    : QStringLiteral("tqsl: ") + said;
    int marked = 0;
    const bool signedSome = !crashed && (exitCode == TLotwSigner::kSuccess || exitCode == TLotwSigner::kSomeDuplicates);
    if (!signedSome) {
        report += crashed ? QStringLiteral("\ntqsl did not finish: no QSO was marked as sent to LoTW")
                          : "\n" + TLotwSigner::ExitText(exitCode) + ": no QSO was marked as sent to LoTW";
    } else if (!frame_ || frame_->GetTableName() != tableName_ || !frame_->Log().Active()) {
        report += "\nThe log " + tableName_ + " was closed while tqsl was signing: no QSO was marked as sent";
    } else {
        TLotwSignedFile signedFile;
        const bool partly = exitCode == TLotwSigner::kSomeDuplicates;
        if (partly && !signedFile.Read(signedFile_)) {
            report += "\n" + signedFile.Problem() + ": no QSO was marked as sent to LoTW";
        } else {
            QString why;
            marked = MarkSent(*frame_, rows, partly ? &signedFile.Contacts() : nullptr,
                              Today ? Today() : QDate::currentDate(), why);
            if (marked < 0) {
                report += "\nThe QSOs could not be marked as sent to LoTW: " + why;
                marked = 0;
            } else {
                report += "\n" + QString::number(marked) + " Qsos marked as sent to LoTW (" +
                          QFileInfo(signedFile_).fileName() + ")";
            }
        }
    }
    emit Done(marked, report);
}

}  // namespace vexta
