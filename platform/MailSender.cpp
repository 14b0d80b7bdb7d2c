#include "platform/MailSender.h"

#include "platform/CurlLibrary.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QUuid>

#include <cstring>

namespace vexta {

namespace {

// An address as SMTP's MAIL FROM / RCPT TO want it: "<user@host>".
QByteArray Angle(const QString& address)
{
    QString a = address.trimmed();
    const qsizetype lt = a.indexOf('<');
    const qsizetype gt = a.lastIndexOf('>');
    if (lt >= 0 && gt > lt)
        a = a.mid(lt + 1, gt - lt - 1).trimmed();
    return "<" + a.toUtf8() + ">";
}

// Header values never carry a line break (no header injection from a subject or an address).
QByteArray HeaderValue(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    const QByteArray utf8 = clean.toUtf8();
    bool ascii = true;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
    }
    return ascii ? utf8 : "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

QByteArray CrLfText(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size() + utf8.size() / 40);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            out += "\r\n";
            continue;
        }
        out += c;
    }
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    // SMTP's end-of-data mark: a line holding only "." must not occur in the body (curl dot-stuffs,
    // but a leading "." stays readable either way).
    return out;
}

QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

struct TPayload {
    QByteArray Bytes;
    qsizetype Pos = 0;
};

size_t ReadPayload(char* buffer, size_t size, size_t count, void* user)
{
    auto* p = static_cast<TPayload*>(user);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(p->Bytes.size() - p->Pos);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, p->Bytes.constData() + p->Pos, n);
    p->Pos += static_cast<qsizetype>(n);
    return n;
}

}  // namespace

QByteArray TMailSender::Compose(const TMailMessage& message)
{
    QByteArray out;
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(), "ddd, dd MMM yyyy HH:mm:ss") + " +0000";
    out += "Date: " + date.toLatin1() + "\r\n";
    out += "From: " + HeaderValue(message.From) + "\r\n";
    out += "To: " + HeaderValue(message.To.join(", ")) + "\r\n";
    out += "Subject: " + HeaderValue(message.Subject) + "\r\n";
    QString host = message.From.section('@', 1).remove('>').trimmed();
    if (host.isEmpty())
        host = "localhost";
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + HeaderValue(host) + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    if (message.Attachments.empty()) {
        out += "Content-Type: text/plain; charset=UTF-8\r\n";
        out += "Content-Transfer-Encoding: 8bit\r\n\r\n";
        out += CrLfText(message.Body);
        return out;
    }
    const QByteArray boundary = "=_vexta_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    out += CrLfText(message.Body);
    for (const TMailAttachment& a : message.Attachments) {
        QString name = a.FileName;
        name.remove('"').remove('\r').remove('\n');
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + HeaderValue(a.MimeType) + "; name=\"" + HeaderValue(name) + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + HeaderValue(name) + "\"\r\n\r\n";
        out += Base64Lines(a.Data);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

TMailServer MailServerForHost(const QString& hostText)
{
    TMailServer server;
    QString host = hostText.trimmed();
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    // A bare IPv6 address has colons of its own; only "[address]:port" or "name:port" carry a port.
    const bool bracketed = host.startsWith(QLatin1Char('['));
    if (colon > 0 && (bracketed ? host.at(colon - 1) == QLatin1Char(']') : host.count(QLatin1Char(':')) == 1)) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            server.Port = port;
            host.truncate(colon);
        }
    }
    server.Host = host;
    return server;
}

TMailResult TMailSender::SendNow(const TMailServer& server, const TMailMessage& message)
{
    TMailResult result;
    if (server.Host.trimmed().isEmpty()) {
        result.Error = "No mail server is set";
        return result;
    }
    if (message.To.isEmpty()) {
        result.Error = "The mail has no recipient";
        return result;
    }
    QString loadError;
    const TCurlLibrary* lib = CurlLibrary(&loadError);
    if (!lib) {
        result.Error = "The mail library could not be loaded: " + loadError;
        return result;
    }
    CURL* curl = lib->EasyInit();
    if (!curl) {
        result.Error = "The mail library could not start";
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = "smtp://" + server.Host.trimmed().toUtf8() + ":" + QByteArray::number(server.Port);
    const QByteArray from = Angle(message.From);
    const QByteArray user = server.Username.toUtf8();
    const QByteArray password = server.Password.toUtf8();
    TPayload payload{Compose(message), 0};
    curl_slist* recipients = nullptr;
    for (const QString& to : message.To)
        recipients = lib->SlistAppend(recipients, Angle(to).constData());

    lib->EasySetopt(curl, CURLOPT_URL, url.constData());
    lib->EasySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib->EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->EasySetopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    lib->EasySetopt(curl, CURLOPT_TIMEOUT, static_cast<long>(server.TimeoutSeconds));
    lib->EasySetopt(curl, CURLOPT_MAIL_FROM, from.constData());
    lib->EasySetopt(curl, CURLOPT_MAIL_RCPT, recipients);
    lib->EasySetopt(curl, CURLOPT_READFUNCTION, ReadPayload);
    lib->EasySetopt(curl, CURLOPT_READDATA, &payload);
    lib->EasySetopt(curl, CURLOPT_UPLOAD, 1L);
    if (server.Authenticate) {
        // A password goes only over TLS: without STARTTLS the send fails instead of logging in in clear.
        lib->EasySetopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        lib->EasySetopt(curl, CURLOPT_USERNAME, user.constData());
        lib->EasySetopt(curl, CURLOPT_PASSWORD, password.constData());
    } else {
        lib->EasySetopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    }
    const CURLcode code = lib->EasyPerform(curl);
    if (code == CURLE_OK) {
        result.Ok = true;
    } else {
        QString why = QString::fromUtf8(errorBuffer[0] ? errorBuffer : lib->EasyStrerror(code));
        if (code == CURLE_USE_SSL_FAILED)
            why = "the server offers no encrypted connection, so the password was not sent (" + why + ")";
        result.Error = "Mail to " + server.Host + " failed: " + why;
    }
    lib->SlistFreeAll(recipients);
    lib->EasyCleanup(curl);
    return result;
}

struct TMailSender::TWorker {
    QThread* Thread = nullptr;
};

TMailSender::TMailSender(QObject* parent) : QObject(parent), worker_(new TWorker) {}

TMailSender::~TMailSender()
{
    if (worker_->Thread) {
        worker_->Thread->wait();
        delete worker_->Thread;
    }
    delete worker_;
}

bool TMailSender::Busy() const { return worker_->Thread && !worker_->Thread->isFinished(); }

bool TMailSender::Send(const TMailServer& server, const TMailMessage& message)
{
    if (Busy())
        return false;
    if (worker_->Thread) {
        worker_->Thread->wait();
        delete worker_->Thread;
        worker_->Thread = nullptr;
    }
    QPointer<TMailSender> self(this);
    worker_->Thread = QThread::create([self, server, message, receiver = this] {
        const TMailResult result = SendNow(server, message);
        QMetaObject::invokeMethod(receiver, [self, result] {
            if (self)
                emit self->Finished(result.Ok, result.Error);
        }, Qt::QueuedConnection);
    });
    worker_->Thread->start();
    return true;
}

}  // namespace vexta
