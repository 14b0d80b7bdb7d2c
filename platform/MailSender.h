// Outgoing mail through libcurl's SMTP: DX alert pages, LoTW uploads.
//
// STARTTLS is used whenever the server offers it. A login (user name and password) happens only over
// TLS: a server that offers no TLS gets no password, and the send fails with a reason saying so. Each
// address of To is its own recipient; the message carries our own From, To, Subject, Date and
// Message-ID headers, and attachments go as base64 MIME parts.
//
// Send() works on a thread of its own and reports through Finished on the caller's thread, so a slow or
// dead server never blocks a window. SendNow() is the same work on the calling thread.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace vexta {

struct TMailServer {
    QString Host;
    int Port = 25;
    QString Username, Password;  // used only when Authenticate is set
    bool Authenticate = false;
    int TimeoutSeconds = 60;
};

// A server from a host setting: "mail.example.org", or with its port, "mail.example.org:587", "[::1]:2525".
TMailServer MailServerForHost(const QString& hostText);

struct TMailAttachment {
    QString FileName;  // the name the receiver sees
    QByteArray Data;
    QString MimeType = QStringLiteral("application/octet-stream");
};

struct TMailMessage {
    QString From;
    QStringList To;
    QString Subject;
    QString Body;  // plain text; line ends become CR LF
    std::vector<TMailAttachment> Attachments;
};

struct TMailResult {
    bool Ok = false;
    QString Error;  // why it failed, without any password
};

class TMailSender : public QObject {
    Q_OBJECT
public:
    explicit TMailSender(QObject* parent = nullptr);
    ~TMailSender() override;  // waits for a send under way

    // Starts sending; false (and no Finished) while an earlier send is still under way.
    bool Send(const TMailServer& server, const TMailMessage& message);
    bool Busy() const;

    static TMailResult SendNow(const TMailServer& server, const TMailMessage& message);
    // The message as it goes on the wire (headers, body, MIME parts), CR LF line ends.
    static QByteArray Compose(const TMailMessage& message);

signals:
    void Finished(bool ok, const QString& error);

private:
    struct TWorker;
    TWorker* worker_ = nullptr;
};

}  // namespace vexta
