// The logbook's "LoTW" menu: 1501 "&Configuration", 1502 "Create &file for LoTW" (export and sign),
// 1503 "&Upload to LoTW" (mail a signed file), 1504 "&Download from LoTW" (fetch the report into the
// Lotw folder) and 1505 "Update LoTW &Qsls Rcvd" (merge a report), on the current log page.
#pragma once

#include <QDate>
#include <QObject>

#include <functional>

namespace vexta {

class TLogbook2;
class TLotwExport;
class TLotwReportFetch;
class TLotwStatus;
class TLotwUpload;

class TLotwCommands : public QObject {
    Q_OBJECT
public:
    explicit TLotwCommands(TLogbook2& logbook);
    ~TLotwCommands() override;

    void Configure();
    void CreateLotwFile();
    void UploadLotwFile();
    void DownloadReport();
    void MergeLotwReport();

    TLotwExport& Export() { return *export_; }
    TLotwUpload& Upload() { return *upload_; }
    TLotwReportFetch& Fetch() { return *fetch_; }
    // The registry's "Uploading LoTW File" window, or one of our own when the slot has none.
    TLotwStatus& Status();

    std::function<QDate()> Today;

private:
    TLogbook2& logbook_;
    TLotwExport* export_;
    TLotwUpload* upload_;
    TLotwReportFetch* fetch_;
    TLotwStatus* ownStatus_ = nullptr;
};

// Installs the five commands in the window; they live as long as the window keeps them.
TLotwCommands& InstallLotwCommands(TLogbook2& logbook);

}  // namespace vexta
