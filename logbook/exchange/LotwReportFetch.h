// Fetches the user's LoTW report ("/lotwuser/lotwreport.adi" of the LoTW site, confirmed QSOs) over HTTPS
// into the Lotw folder. The account goes only in the request to the site (encoded, HTTPS or loopback):
// never into a browser, a process argument, a trace or the screen. The reply is read in small pieces as
// it arrives (the network side holds no more than one piece) and written to a temporary file that
// replaces the old report only once it is complete and reads as a report; a reply larger than any real
// report, one that stalls, or one still running at the deadline is refused, its temporary file removed.
#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QTimer;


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
    // No byte for this long ends the fetch; so does the deadline, counted from the start.
    void SetTimeout(int ms) { timeoutMs_ = ms; }
    void SetDeadline(int ms) { deadlineMs_ = ms; }
    // The largest reply taken (a report of some million QSOs stays well below the default).
    void SetMaxBytes(qint64 bytes) { maxBytes_ = bytes; }
    static constexpr qint64 kDefaultMaxBytes = qint64(1) << 30;

signals:
    void Progress(qint64 received, qint64 total);
    // ok: fileName holds the new report; otherwise message says why and the old file is untouched.
    void Finished(bool ok, const QString& message);

private:
    void Received();
    void Append(const QByteArray& bytes);
    void Done();
    void Stop(bool timedOut);

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<TSafeFile> file_;
    QString fileName_;
    QByteArray head_;  // the first bytes, to tell a report from an error page
    QTimer* idle_;
    QTimer* deadline_;
    qint64 received_ = 0;
    bool timedOut_ = false;
    bool tooLarge_ = false;
    int timeoutMs_ = 120000;
    int deadlineMs_ = 30 * 60 * 1000;
    qint64 maxBytes_ = kDefaultMaxBytes;
};

}  // namespace vexta
