// Fetches the user's LoTW report ("/lotwuser/lotwreport.adi" of the LoTW site, confirmed QSOs) over HTTPS
// into the Lotw folder. The account goes only in the request to the site (encoded, HTTPS or loopback):
// never into a browser, a process argument, a trace or the screen. The file is written as it arrives and
// replaces the old report only once it is complete and reads as a report.
#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;


namespace vexta {

class TSafeFile;
struct TLotwConfig;

class TLotwReportFetch : public QObject {
    Q_OBJECT
public:
    explicit TLotwReportFetch(QObject* parent = nullptr);
    ~TLotwReportFetch() override;

    static QString ReportPath() { return QStringLiteral("/lotwuser/lotwreport.adi"); }
    static QString DefaultFileName();  // Lotw folder + "lotwreport.adi"

    // Starts the download; false, with why, for missing settings, an address that would carry the
    // password in clear, or a download under way.
    bool Start(const TLotwConfig& config, const QString& fileName, QString* why);
    bool Busy() const { return bool(reply_); }
    void Abort();
    void SetTimeout(int ms) { timeoutMs_ = ms; }

signals:
    void Progress(qint64 received, qint64 total);
    // ok: fileName holds the new report; otherwise message says why and the old file is untouched.
    void Finished(bool ok, const QString& message);

private:
    void Received();
    void Append(const QByteArray& bytes);
    void Done();

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<TSafeFile> file_;
    QString fileName_;
    QByteArray head_;  // the first bytes, to tell a report from an error page
    bool timedOut_ = false;
    int timeoutMs_ = 120000;
};

}  // namespace vexta
