// Imports a LogEQF fixed-column log into a log. Each line's country is resolved by its name; a name
// the country table does not know is asked about once and remembered for the rest of the import.
// Problems go to an error file named after the imported file, in the Adif folder.
#pragma once

#include "logbook/exchange/ImportCountry.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace vexta {

class TLogInterface;

struct TLogEqfImportResult {
    int Lines = 0;
    int Imported = 0;
    int Errors = 0;
    bool Cancelled = false;
    bool Failed = false;
};

class TLogEqfImport {
public:
    TLogEqfImport(TLogInterface& frame, IImportCountryService& country);

    TLogEqfImportResult ImportFile(const QString& path);
    // Why a file cannot be imported (not a file, too large, unreadable); empty when it can be read.
    static QString ReadProblem(const QString& path);

    // A LogEQF file is read whole; its lines are fixed columns well inside the line bound.
    static constexpr qint64 MaxFileBytes = qint64(64) << 20;
    static constexpr qsizetype MaxLineBytes = 4096;

    static QString ImportLogName(const QString& path);  // "EQF_" + the file name without extension
    static QString ErrorFileName(const QString& path);  // the file's name with ".ERR", in the Adif folder

    // The country picker ("Select Country"); nothing when cancelled. Without it no country is picked.
    std::function<std::optional<TImportCountry>()> PickCountry;
    // Shows a text file (the shared text viewer).
    std::function<void(const QString& title, const QString& fileName)> ShowFile;

private:
    enum TResolve { rsFound, rsUnresolved, rsCancelled };
    TResolve ResolveCountry(const QString& fileCountry, const QString& call, TImportCountry& country);

    TLogInterface& frame_;
    IImportCountryService& country_;
    QHash<QString, QString> countryMap_;  // the file's name -> the program's name, for this import
};

}  // namespace vexta
