#include "logbook/LogConversion.h"

#include "core/Bands.h"
#include "logbook/LogFields.h"
#include "logbook/LogInterface.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/TableTransaction.h"

#include <QFileInfo>

namespace vexta {

QString TLogConversion::NewTableName(const QString& oldFileName, int oldFieldCount)
{
    QString name = QFileInfo(oldFileName).fileName();
    const QString prefix = oldFieldCount == Log63FieldCount ? QStringLiteral("LOG63_") : QStringLiteral("LOG80_");
    if (name.left(6).toUpper() == prefix)
        name = name.mid(6);
    return "Log10_" + name;
}

bool TLogConversion::Convert(TLogInterface& frame, const QString& oldFileName, int fieldCount)
{
    const QString newName = NewTableName(oldFileName, fieldCount);
    const QString newPath = ResolveInProgramDir(newName);
    if (QFileInfo(newPath).absoluteFilePath() == QFileInfo(ResolveInProgramDir(oldFileName)).absoluteFilePath()) {
        ShowError("Cannot convert " + oldFileName + " onto itself");
        return false;
    }
    // A log converted before, or any table of that name, is never replaced without asking.
    if (TTable::TableExists(newPath)) {
        const TModalResult answer = ShowMessageBox(newName + " already exists. Replace it with a new conversion of "
                                              + QFileInfo(oldFileName).fileName() + "?",
                                          mtConfirmation, mbYesNo);
        if (answer != mrYes)
            return false;
    }
    if (!frame.CreateLog(newName))
        return false;

    TTable& log = frame.Log();
    TTable source;
    auto progress = frame.MakeProgress();
    bool completed = false;
    bool cancelled = false;
    QString failure;
    {
        THandlersOff off(frame);
        try {
            source.SetTableName(oldFileName);
            source.Open();
            source.First();
            progress->Start(QStringLiteral("Updating log format"), source.RecordCount(), true);
            // Source fields by the current layout's names; a missing one fails the conversion.
            std::vector<TField*> from;
            std::vector<TField*> to;
            for (int i = 0; i < fieldCount; ++i) {
                from.push_back(&source.FieldByName(frame.FieldDefinitions()[size_t(i)].Name));
                to.push_back(&log.Fields(i));
            }
            TField& band = source.FieldByName("Band");
            TTableTransaction walk(log);
            while (!source.Eof()) {
                log.Append();
                for (size_t i = 0; i < from.size(); ++i)
                    to[i]->SetValue(from[i]->Value());
                if (fieldCount == Log63FieldCount) {
                    log.FieldByName("LotwSent").SetAsBoolean(false);
                    log.FieldByName("LotwRcvd").SetAsBoolean(false);
                    log.FieldByName("QslSentDate").Clear();
                    log.FieldByName("QslRcvdDate").Clear();
                    log.FieldByName("LotwSentDate").Clear();
                    log.FieldByName("LotwRcvdDate").Clear();
                    log.FieldByName("SatName").SetAsString(QString());
                    log.FieldByName("SatMode").SetAsString(QString());
                    log.FieldByName("PropMode").SetAsString(!band.IsNull() && band.AsInteger() == bnSat
                                                                ? QStringLiteral("SAT") : QString());
                    log.FieldByName("NewBandMode").SetAsBoolean(false);
                } else {
                    log.FieldByName("Initial").SetAsBoolean(false);
                }
                log.Post();
                progress->StepIt();
                if (progress->Cancelled()) {
                    cancelled = true;
                    break;
                }
                source.Next();
            }
            if (!cancelled) {
                walk.Commit();
                completed = true;
            }
        } catch (const ETableError& e) {
            failure = e.Message();
            if (log.State() == dsInsert)
                log.Cancel();
        }
        progress->Close();
        source.Close();
    }
    if (!completed) {
        // Nothing half-done is left behind or opened as the page's log.
        frame.CloseLog();
        try {
            TTable::DeleteTable(newPath);
        } catch (const ETableError&) {
        }
        QFile::remove(TCallIndex::IndexFileName(newPath));
        if (cancelled)
            ShowError("Conversion of " + oldFileName + " cancelled; the log was not converted");
        else
            ShowError("Error converting " + oldFileName + ": " + failure);
        return false;
    }
    log.FlushBuffers();
    log.Refresh();
    frame.BuildCallIndex();
    log.Last();
    return true;
}

bool TLogInterface::ConvertLog63(const QString& fileName)
{
    return TLogConversion::Convert(*this, fileName, Log63FieldCount);
}

bool TLogInterface::ConvertLog80(const QString& fileName)
{
    return TLogConversion::Convert(*this, fileName, Log80FieldCount);
}

}  // namespace vexta
