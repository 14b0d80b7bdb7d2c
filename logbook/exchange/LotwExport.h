// "Create file for LoTW": the QSOs of a date range exported as ADIF into the Lotw folder, signed by tqsl
// into a ".tq8" beside it, and marked sent to LoTW only once signing succeeded: every exported QSO when tqsl
// signed them all, only those in the signed file when it skipped duplicates, none otherwise.
#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vexta {

class TLogInterface;
class TLotwSigner;
struct TLotwConfig;
struct TSignedContact;

class TLotwExport : public QObject {
    Q_OBJECT
public:
    explicit TLotwExport(QObject* parent = nullptr);
    ~TLotwExport() override;

    // The dialogue on the frame's log. False when it ended before tqsl was started.
    bool CreateLotwFile(TLogInterface& frame, const TLotwConfig& config, const std::array<QString, 5>& userFieldNames);

    // A typed name (without extension) that may name a file in the Lotw folder.
    static bool ValidFileName(const QString& name);
    static QString ExportFileName(const QString& name);  // Lotw folder + name + ".adi"
    static QString SignedFileName(const QString& adiFile);  // the same with ".tq8"

    // Marks LotwSent and LotwSentDate on those records (row ids), in one transaction; with onlyThese only
    // on the records found among them. Returns the number marked, -1 on an error (why set).
    static int MarkSent(TLogInterface& frame, const std::vector<std::int64_t>& rows,
                        const std::vector<TSignedContact>* onlyThese, const QDate& today, QString& why);

    bool Busy() const;
    TLotwSigner& Signer() { return *signer_; }

    std::function<bool()> SelectDateRange;
    std::function<void(const QString& title, const QString& fileName)> ShowFile;  // modal
    std::function<QDate()> Today;

signals:
    // Signing ended (marked QSOs, what tqsl said); the log shows all QSOs again.
    void Done(int marked, const QString& report);

private:
    void SigningFinished(int exitCode, bool crashed, const QString& said);

    TLotwSigner* signer_;
    QPointer<TLogInterface> frame_;
    QString tableName_;
    QString adiFile_, signedFile_;
    std::vector<std::int64_t> rows_;
};

}  // namespace vexta
