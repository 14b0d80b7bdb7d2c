#include "logbook/exchange/LotwReportFetch.h"

#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LotwConfig.h"
#include "logbook/exchange/ServiceUrl.h"
#include "platform/SafeFile.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace vexta {

namespace {
constexpr qsizetype kHead = 64 * 1024;
// What the network side may hold for us before it stops reading from the socket.
constexpr qint64 kReplyPiece = 256 * 1024;
}  // namespace

TLotwReportFetch::TLotwReportFetch(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), idle_(new QTimer(this)), deadline_(new QTimer(this))
{
    idle_->setSingleShot(true);
    deadline_->setSingleShot(true);
    connect(idle_, &QTimer::timeout, this, [this] { Stop(stIdle); });
    connect(deadline_, &QTimer::timeout, this, [this] { Stop(stDeadline); });
}

TLotwReportFetch::~TLotwReportFetch()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

QString TLotwReportFetch::DurationText(int ms)
{
    if (ms >= 120000 && ms % 60000 == 0)
        return QString::number(ms / 60000) + " minutes";
    if (ms >= 1000)
        return QString::number(ms / 1000) + (ms / 1000 == 1 ? " second" : " seconds");
    return QString::number(ms) + " ms";
}

QString TLotwReportFetch::DefaultFileName()
{
    return LotwFolder() + QStringLiteral("/lotwreport.adi");
}

bool TLotwReportFetch::Start(const TLotwConfig& config, const QString& fileName, QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (Busy())
        return refuse(QStringLiteral("The LoTW report is still being fetched"));
    if (config.UserName.trimmed().isEmpty() || config.Password.isEmpty())
        return refuse(QStringLiteral("No LoTW user name or password specified"));
    QUrl url = ServiceUrl(config.Site.isEmpty() ? TLotwConfig::DefaultSite() : config.Site, ReportPath());
    if (!url.isValid())
        return refuse("\"" + config.Site + "\" is not a web address of the LoTW site");
    if (!MayCarryPassword(url))
        return refuse(QStringLiteral("The LoTW site must be reached over HTTPS"));
    url.setQuery(EncodedQuery({{QStringLiteral("login"), config.UserName.trimmed()},
                               {QStringLiteral("password"), config.Password},
                               {QStringLiteral("qso_query"), QStringLiteral("1")}},
                              QLatin1Char('&')),
                 QUrl::StrictMode);
    file_ = std::make_unique<TSafeFile>(fileName);
    if (!file_->Open())
        return refuse(file_->ErrorString());
    fileName_ = fileName;
    head_.clear();
    received_ = 0;
    idleFrom_ = 0;
    stopped_ = stNone;
    tooLarge_ = false;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    reply_ = network_->get(request);
    reply_->setReadBufferSize(kReplyPiece);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes_) {
            tooLarge_ = true;
            reply_->abort();
        }
    });
    connect(reply_, &QNetworkReply::readyRead, this, &TLotwReportFetch::Received);
    connect(reply_, &QNetworkReply::downloadProgress, this, &TLotwReportFetch::Progress);
    connect(reply_, &QNetworkReply::finished, this, &TLotwReportFetch::Done);
    idle_->start(timeoutMs_);
    deadline_->start(deadlineMs_);
    return true;
}

void TLotwReportFetch::Stop(TStop why)
{
    if (reply_ && reply_->isRunning()) {
        stopped_ = why;
        reply_->abort();
    }
}

void TLotwReportFetch::Abort()
{
    Stop(stCancelled);
}

void TLotwReportFetch::Received()
{
    // At most one piece waits (the read buffer's size): reading it all keeps the window's loop free.
    if (reply_ && reply_->isRunning())
        Append(reply_->readAll());
}

void TLotwReportFetch::Append(const QByteArray& bytes)
{
    if (tooLarge_ || bytes.isEmpty())
        return;
    received_ += bytes.size();
    if (received_ > maxBytes_) {
        tooLarge_ = true;
        if (reply_)
            reply_->abort();
        return;
    }
    // The idle time begins again only once a worthwhile piece came: a byte now and then is no answer.
    if (received_ - idleFrom_ >= IdleBytes) {
        idleFrom_ = received_;
        idle_->start(timeoutMs_);
    }
    if (head_.size() < kHead)
        head_ += bytes.left(kHead - head_.size());
    file_->Write(bytes);
}

void TLotwReportFetch::Done()
{
    QNetworkReply* reply = reply_.data();
    reply_ = nullptr;
    reply->deleteLater();
    idle_->stop();
    deadline_->stop();
    if (reply->error() == QNetworkReply::NoError)
        Append(reply->readAll());
    std::unique_ptr<TSafeFile> file = std::move(file_);
    QString message;
    if (tooLarge_) {
        message = QStringLiteral("The LoTW reply was refused: it is larger than %1 MB, more than any LoTW report")
                      .arg(maxBytes_ / (1024 * 1024));
    } else if (stopped_ == stIdle) {
        message = "The LoTW report fetch was given up: LoTW sent less than 1 KB in " + DurationText(timeoutMs_);
    } else if (stopped_ == stDeadline) {
        message = "LoTW did not answer in time: the report was not complete after " + DurationText(deadlineMs_);
    } else if (stopped_ == stCancelled) {
        message = QStringLiteral("The LoTW report fetch was cancelled");
    } else if (reply->error() != QNetworkReply::NoError) {
        message = "The LoTW report could not be fetched: " + ReplyErrorText(*reply);
    } else if (!head_.toLower().contains("<eoh>")) {
        // LoTW answers a refused login with a web page, not a report.
        message = QStringLiteral("LoTW sent no report: check the LoTW user name and password");
    } else if (!file->Commit()) {
        message = file->ErrorString();
    } else {
        emit Finished(true, fileName_);
        return;
    }
    file->Discard();
    emit Finished(false, message);
}

}  // namespace vexta
