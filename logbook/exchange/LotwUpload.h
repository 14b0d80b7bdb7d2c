// "Upload to LoTW": a signed file mailed to the LoTW upload mailbox through the mail settings (STARTTLS
// when offered, a login only over TLS). One upload at a time; its steps are reported as status messages.
#pragma once

#include <QObject>
#include <QString>

namespace vexta {

class TMailSender;
struct TEmailData;
struct TMailMessage;

class TLotwUpload : public QObject {
    Q_OBJECT
public:
    explicit TLotwUpload(QObject* parent = nullptr);
    ~TLotwUpload() override;

    // What is missing before anything can be sent: "No mail server specified", "No sender address
    // specified", "No LoTW address specified"; empty when complete.
    static QString MissingSetting(const TEmailData& mail, const QString& uploadAddress);
    // The mail: From the user, To the upload mailbox only, the file attached.
    static TMailMessage BuildMessage(const QString& from, const QString& uploadAddress, const QString& fileName,
                                const QByteArray& contents);

    // Starts mailing the file; false, with why, when one is under way, a setting is missing or the file
    // does not read.
    bool Start(const TEmailData& mail, const QString& uploadAddress, const QString& fileName, QString* why);
    bool Busy() const;

signals:
    void Status(const QString& text);
    void Finished(bool ok, const QString& text);

private:
    TMailSender* sender_;
};

}  // namespace vexta
