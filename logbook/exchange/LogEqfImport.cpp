#include "logbook/exchange/LogEqfImport.h"

#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifReader.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/ExchangeProgress.h"
#include "logbook/exchange/LogEqfReader.h"
#include "platform/MessageService.h"
#include "platform/TableTransaction.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>

namespace vexta {

TLogEqfImport::TLogEqfImport(TLogInterface& frame, IImportCountryService& country)
    : frame_(frame), country_(country)
{
}

QString TLogEqfImport::ImportLogName(const QString& path)
{
    return "EQF_" + BareFileName(path);
}

QString TLogEqfImport::ErrorFileName(const QString& path)
{
    return AdifFolder() + '/' + BareFileName(path) + ".ERR";
}

TLogEqfImport::TResolve TLogEqfImport::ResolveCountry(const QString& fileCountry, const QString& call,
                                                     TImportCountry& country)
{
    if (country_.LookupCountryName(fileCountry, country))
        return rsFound;
    const auto mapped = countryMap_.constFind(fileCountry.toUpper());
    if (mapped != countryMap_.constEnd() && country_.LookupCountryName(*mapped, country))
        return rsFound;

    TImportCountry found;
    if (country_.LookupCall(call, found)) {
        const TModalResult answer = ShowMessageBox("Could not find " + fileCountry + " (" + call + "). Is it " +
                                              found.Country + "?",
                                          mtError, mbYesNoCancel);
        if (answer == mrCancel)
            return rsCancelled;
        country = found;
        if (answer == mrNo && PickCountry) {
            if (const auto picked = PickCountry()) {
                TImportCountry located;
                if (country_.LookupCountryName(picked->Country, located))
                    country = located;
                else
                    country = *picked;
            } else {
                return rsFound;  // picker cancelled: the country of the call, not remembered
            }
        }
        countryMap_.insert(fileCountry.toUpper(), country.Country);
        return rsFound;
    }
    ShowError("Cannot find country for " + call + "\rIt may be " + fileCountry + ".\rPlease choose the correct country");
    if (PickCountry) {
        if (const auto picked = PickCountry()) {
            country = *picked;
            return rsFound;
        }
    }
    return rsUnresolved;
}

QString TLogEqfImport::ReadProblem(const QString& path)
{
    TUserFile file(path);
    return file.Open(MaxFileBytes) ? QString() : file.Problem();
}

TLogEqfImportResult TLogEqfImport::ImportFile(const QString& path)
{
    TLogEqfImportResult result;
    countryMap_.clear();
    TUserFile file(path);
    if (!file.Open(MaxFileBytes)) {
        ShowError("Error reading LogEQF file: " + file.Problem());
        result.Failed = true;
        return result;
    }
    QStringList lines;
    QList<int> tooLong;  // numbers of the lines over the bound, each an error line of its own
    QByteArray raw;
    bool overBound = false;
    while (file.ReadLine(raw, MaxLineBytes, &overBound)) {
        if (overBound)
            tooLong << file.LineNumber();
        else
            lines.append(TAdifReader::DecodeValue(raw));
    }
    if (const QString problem = file.ReadProblem(); !problem.isEmpty()) {
        ShowError("Error reading LogEQF file: " + problem);
        result.Failed = true;
        return result;
    }
    result.Lines = int(lines.size());
    if (lines.isEmpty()) {
        ShowError(QStringLiteral("No Qsos found in LogEQF file"));
        return result;
    }
    ShowMessage(QString::number(lines.size()) + " lines read from LogEQF file");

    QFile errors(ErrorFileName(path));
    if (!errors.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        ShowError("Cannot create " + errors.fileName() + ": " + errors.errorString());
        result.Failed = true;
        return result;
    }
    auto writeError = [&](const QString& line) {
        errors.write(line.toUtf8() + '\n');
        ++result.Errors;
    };
    for (const int lineNo : std::as_const(tooLong))
        writeError(QStringLiteral("LINE TOO LONG: line %1 is longer than %2 characters").arg(lineNo).arg(MaxLineBytes));

    TExchangeProgress progress(frame_.Services().Progress);
    progress.Start("Importing LogEQF file: " + path, int(lines.size()), true);
    frame_.SetControlsEnabled(false);
    bool stop = false;
    try {
        THandlersOff handlersOff(frame_);
        TTableTransaction walk(frame_.Log());
        TQsoData qso;
        for (const QString& line : std::as_const(lines)) {
            ClearQsoData(qso);
            QString fileCountry;
            const auto read = TLogEqfReader::ReadLine(line, qso, fileCountry);
            if (read == TLogEqfReader::leSkipped) {
                progress.StepIt();
                continue;
            }
            if (read == TLogEqfReader::leBadDate) {
                writeError("INVALID DATE: " + line);
                progress.StepIt();
                continue;
            }
            TImportCountry country;
            country.Country = QStringLiteral("UNKNOWN");
            country.Prefix = QStringLiteral("UNK");
            const TResolve resolved = ResolveCountry(fileCountry, qso.Call, country);
            if (resolved == rsCancelled) {
                result.Cancelled = stop = true;
                break;
            }
            TLogEqfReader::ApplyCountry(country, qso);
            if (qso.Country.isEmpty() || qso.Country == QLatin1String("UNKNOWN"))
                writeError("UNKNOW COUNTRY: " + line);
            progress.StepIt();
            if (progress.Cancelled()) {
                result.Cancelled = stop = true;
                break;
            }
            if (frame_.AppendQso(qso, false)) {
                ++result.Imported;
                if (const QStringList cut = frame_.CutFields(); !cut.isEmpty())
                    writeError(TLogInterface::CutFieldsLine(cut, line));  // imported, with what fits
            } else
                writeError("WRITE ERROR: " + frame_.LastError() + ": " + line);
        }
        walk.Commit();
        frame_.Log().Refresh();
    } catch (const ETableError& e) {
        ShowError("Error importing LogEQF file: " + e.Message());
        result.Failed = true;
    }
    progress.Close();
    frame_.SetControlsEnabled(true);
    errors.close();
    if (stop)
        return result;
    frame_.BuildCallIndex();
    if (result.Errors > 0 &&
        ShowMessageBox(QStringLiteral("Show importing errors now?"), mtConfirmation, mbYesNo) == mrYes && ShowFile)
        ShowFile(QStringLiteral("Log-EQF importing errors"), errors.fileName());
    return result;
}

}  // namespace vexta
