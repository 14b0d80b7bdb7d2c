// Reads a whole ADIF file into a log: every good record is appended, every rejected one goes with its
// reason to the error file "ADIF_Import.ERR" in the Adif folder.
//
// The file is read as a stream, twice: once to count its records (with Cancel), once to import them.
// The count comes first, so a file without a single record makes no import log.
#pragma once

#include <QString>

#include <array>
#include <functional>

namespace vexta {

class IImportCountryService;
class TLogInterface;

struct TAdifImportResult {
    int Records = 0;   // records found in the file
    int Imported = 0;  // appended to the log
    int Errors = 0;    // lines written to the error file (a record imported with a text cut to its field too)
    bool Cancelled = false;
    bool Failed = false;  // the file could not be read, or the error file not written
};

class TAdifImport {
public:
    // country may be null; userFieldNames are the ADIF tags of user fields 1..5 ([Adif] Field1..5).
    TAdifImport(TLogInterface& frame, IImportCountryService* country, std::array<QString, 5> userFieldNames);

    // The first pass: the file's lines ("<n> lines read from ADIF file", OK or Cancel) and its records,
    // counted into result. False, having said why, when the file cannot be read or holds no record, and
    // when the user cancels.
    bool Analyze(const QString& path, TAdifImportResult& result);
    // The second pass of an analysed file, into the frame's open (new) log.
    TAdifImportResult Import(const QString& path, TAdifImportResult analysed);
    // Both passes, with their messages and questions.
    TAdifImportResult ImportFile(const QString& path);

    // The import log's name for a file: "ADIF_" + the file name without folder and extension.
    static QString ImportLogName(const QString& path);
    static QString ErrorFileName();

    // Shows a text file (the shared text viewer); the program's wiring fills it.
    std::function<void(const QString& title, const QString& fileName)> ShowFile;

private:
    TLogInterface& frame_;
    IImportCountryService* country_;
    std::array<QString, 5> userFieldNames_;
};

}  // namespace vexta
