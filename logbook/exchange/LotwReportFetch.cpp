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
}  // namespace

TLotwReportFetch::TLotwReportFetch(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {}

TLotwReportFetch::~TLotwReportFetch()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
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
    timedOut_ = false;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &TLotwReportFetch::Received);
    connect(reply_, &QNetworkReply::downloadProgress, this, &TLotwReportFetch::Progress);
    connect(reply_, &QNetworkReply::finished, this, &TLotwReportFetch::Done);
    QTimer::singleShot(timeoutMs_, reply_, [this, reply = reply_.data()] {
        if (reply->isRunning()) {
            timedOut_ = true;
            reply->abort();
        }
    });
    return true;
}

void TLotwReportFetch::Abort()
{
    if (reply_)
        reply_->abort();
}

void TLotwReportFetch::Received()
{
    Append(reply_->readAll());
}

void TLotwReportFetch::Append(const QByteArray& bytes)
{
    if (head_.size() < kHead)
        head_ += bytes.left(kHead - head_.size());
    file_->Write(bytes);
}

void TLotwReportFetch::Done()
{
    QNetworkReply* reply = reply_.data();
    reply_ = nullptr;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError)
        Append(reply->readAll());
    std::unique_ptr<TSafeFile> file = std::move(file_);
    QString message;
    if (timedOut_) {
        message = QStringLiteral("LoTW did not answer in time");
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
