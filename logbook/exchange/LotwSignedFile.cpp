#include "logbook/exchange/LotwSignedFile.h"

#include "logbook/exchange/AdifCodes.h"
#include "logbook/exchange/AdifReader.h"
#include "platform/UserFile.h"

#include <QFile>

#include <zlib.h>

namespace vexta {

namespace {

constexpr qsizetype kMaxUnpacked = 256 * 1024 * 1024;

// "2024-05-01" as tqsl writes it, or ADIF's "20240501".
bool ReadDate(QString text, QDate& date)
{
    text.remove(QLatin1Char('-'));
    return AdifDateToDate(text, date);
}

// "12:00:00Z" as tqsl writes it, or ADIF's "1200" / "120000"; kept to the minute.
bool ReadTime(QString text, QTime& time)
{
    text.remove(QLatin1Char(':'));
    text.remove(QLatin1Char('Z'), Qt::CaseInsensitive);
    if (!AdifTimeToTime(text.left(text.size() >= 6 ? 6 : 4), time))
        return false;
    time = QTime(time.hour(), time.minute());
    return true;
}

}  // namespace

bool TLotwSignedFile::Gunzip(const QByteArray& packed, QByteArray& unpacked, qsizetype maxSize)
{
    unpacked.clear();
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        unpacked.append(chunk, qsizetype(sizeof chunk - z.avail_out));
        if (unpacked.size() > maxSize || (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0))
            break;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

bool TLotwSignedFile::Read(const QString& fileName)
{
    contacts_.clear();
    TUserFile file(fileName);
    if (!file.Open(MaxFileBytes)) {
        problem_ = file.Problem();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (const QString failed = file.ReadProblem(); !failed.isEmpty()) {
        problem_ = failed;
        return false;
    }
    return ReadBytes(bytes);
}

bool TLotwSignedFile::ReadBytes(const QByteArray& bytes)
{
    contacts_.clear();
    problem_.clear();
    QByteArray text = bytes;
    if (bytes.startsWith("\x1f\x8b") && !Gunzip(bytes, text, kMaxUnpacked)) {
        problem_ = QStringLiteral("The signed file does not unpack");
        return false;
    }
    for (const TAdifRecord& record : TAdifReader::ReadAll(text)) {
        if (record.Value(QStringLiteral("REC_TYPE")).trimmed().compare(QLatin1String("tCONTACT"), Qt::CaseInsensitive))
            continue;
        TSignedContact c;
        c.Call = record.Value(QStringLiteral("CALL")).trimmed();
        c.BandCode = AdifBandToCode(record.Value(QStringLiteral("BAND")).trimmed());
        c.Mode = record.Value(QStringLiteral("MODE")).trimmed();
        c.Submode = record.Value(QStringLiteral("SUBMODE")).trimmed();
        if (c.Call.isEmpty() || !ReadDate(record.Value(QStringLiteral("QSO_DATE")).trimmed(), c.Date) ||
            !ReadTime(record.Value(QStringLiteral("QSO_TIME")).trimmed(), c.Time))
            continue;
        contacts_.push_back(std::move(c));
    }
    return true;
}

}  // namespace vexta
