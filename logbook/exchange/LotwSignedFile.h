// What a signed LoTW file holds: the QSOs tqsl signed (its tCONTACT records). A ".tq8" is gzip-compressed,
// a ".tq7" plain; both read here, so the log can mark exactly the QSOs that were signed.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace vexta {

struct TSignedContact {
    QString Call;
    int BandCode = 0;  // `BandCode`
    QString Mode, Submode;
    QDate Date;
    QTime Time;  // to the minute
};

class TLotwSignedFile {
public:
    // A signed file (gzip, or the ADIF it packs) of some hundred thousand QSOs stays well below this.
    static constexpr qint64 MaxFileBytes = qint64(64) << 20;

    // Reads the file; false with Problem() set when it cannot be read or unpacked.
    bool Read(const QString& fileName);
    // The same from bytes as they lie in the file.
    bool ReadBytes(const QByteArray& bytes);

    const std::vector<TSignedContact>& Contacts() const { return contacts_; }
    const QString& Problem() const { return problem_; }

    // gzip data unpacked; false beyond maxSize or for broken data.
    static bool Gunzip(const QByteArray& packed, QByteArray& unpacked, qsizetype maxSize);

private:
    std::vector<TSignedContact> contacts_;
    QString problem_;
};

}  // namespace vexta
