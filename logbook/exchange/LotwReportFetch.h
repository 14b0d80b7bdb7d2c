// Fetches the user's LoTW report ("/lotwuser/lotwreport.adi" of the LoTW site, confirmed QSOs) over HTTPS
// into the Lotw folder. The account goes only in the request to the site (encoded, HTTPS or loopback):
// never into a browser, a process argument, a trace or the screen. The reply is read in small pieces as
// it arrives (the network side holds no more than one piece) and written to a temporary file that
// replaces the old report only once it is complete and reads as a report; a reply larger than any real
// report, one that stalls or only drips (less than IdleBytes in the idle time), one still running at
// the deadline, or one the user cancels is refused with the reason, its temporary file removed.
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
    // Ends the fetch under way as the user's Cancel does ("The LoTW report fetch was cancelled").
    void Abort();
    // Less than IdleBytes in this long ends the fetch (a reply that only drips is no reply); so does
    // the deadline, counted from the start.
    void SetTimeout(int ms) { timeoutMs_ = ms; }
    void SetDeadline(int ms) { deadlineMs_ = ms; }
    int Timeout() const { return timeoutMs_; }
    int Deadline() const { return deadlineMs_; }
    static constexpr qint64 IdleBytes = 1024;
    // "2 minutes", "30 seconds": a time for the user.
    static QString DurationText(int ms);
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
    enum TStop { stNone, stIdle, stDeadline, stCancelled };
    void Stop(TStop why);

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<TSafeFile> file_;
    QString fileName_;
    QByteArray head_;  // the first bytes, to tell a report from an error page
    QTimer* idle_;
    QTimer* deadline_;
    qint64 received_ = 0;
    qint64 idleFrom_ = 0;  // what had come when the idle time began again
    TStop stopped_ = stNone;
    bool tooLarge_ = false;
    int timeoutMs_ = 120000;
    int deadlineMs_ = 30 * 60 * 1000;
    qint64 maxBytes_ = kDefaultMaxBytes;
};

}  // namespace vexta
