#include "logbook/exchange/LotwUpload.h"

#include "core/Settings.h"
#include "logbook/exchange/LotwSignedFile.h"
#include "platform/MailSender.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>

namespace vexta {

TLotwUpload::TLotwUpload(QObject* parent) : QObject(parent), sender_(new TMailSender(this))
{
    connect(sender_, &TMailSender::Finished, this, [this](bool ok, const QString& error) {
        if (ok) {
            emit Finished(true, QStringLiteral("Upload successful"));
            return;
        }
        // libcurl says "Couldn't connect", "Failed to connect" or "Couldn't resolve host" for a server
        // that cannot be reached.
        const bool unreachable = error.contains(QLatin1String("connect"), Qt::CaseInsensitive) ||
                                 error.contains(QLatin1String("resolve"), Qt::CaseInsensitive);
        emit Finished(false, (unreachable ? QStringLiteral("Unable to connect to mail server: ")
                                          : QStringLiteral("Upload failed: ")) +
                                 error);
    });
}

TLotwUpload::~TLotwUpload() = default;

bool TLotwUpload::Busy() const
{
    return sender_->Busy();
}

QString TLotwUpload::MissingSetting(const TEmailData& mail, const QString& uploadAddress)
{
    if (mail.Host.trimmed().isEmpty())
        return QStringLiteral("No mail server specified");
    if (mail.Address.trimmed().isEmpty())
        return QStringLiteral("No sender address specified");
    if (uploadAddress.trimmed().isEmpty())
        return QStringLiteral("No LoTW address specified");
    return {};
}

TMailMessage TLotwUpload::BuildMessage(const QString& from, const QString& uploadAddress, const QString& fileName,
                                  const QByteArray& contents)
{
    const QString name = QFileInfo(fileName).fileName();
    TMailMessage m;
    m.From = from.trimmed();
    m.To = QStringList{uploadAddress.trimmed()};
    m.Subject = QStringLiteral("LoTW file: ") + name;
    m.Body = QStringLiteral("LoTW file ") + name + QStringLiteral(" is attached");
    m.Attachments.push_back({name, contents, QStringLiteral("application/octet-stream")});
    return m;
}

bool TLotwUpload::Start(const TEmailData& mail, const QString& uploadAddress, const QString& fileName, QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (Busy())
        return refuse(QStringLiteral("An upload to LoTW is still under way"));
    if (const QString missing = MissingSetting(mail, uploadAddress); !missing.isEmpty())
        return refuse(missing);
    TUserFile file(fileName);
    if (!file.Open(TLotwSignedFile::MaxFileBytes))
        return refuse(file.Problem());
    const QByteArray signedBytes = file.readAll();
    if (const QString failed = file.ReadProblem(); !failed.isEmpty())
        return refuse(failed);
    TMailServer server = MailServerForHost(mail.Host);
    server.Username = mail.Username;
    server.Password = mail.Password;
    server.Authenticate = mail.Authenticate;
    server.TimeoutSeconds = 60;
    emit Status(QStringLiteral("Connecting to server"));
    if (!sender_->Send(server, BuildMessage(mail.Address, uploadAddress, fileName, signedBytes)))
        return refuse(QStringLiteral("An upload to LoTW is still under way"));
    emit Status(QStringLiteral("Sending file"));
    return true;
}

}  // namespace vexta
