#include "station/WaveFile.h"

#include "platform/SafeFile.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace vexta {

namespace {

constexpr qint64 kMaxWaveFile = 64 << 20;

void PutU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void PutU16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }

bool Fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

}  // namespace

QByteArray WaveImage(const QByteArray& samples)
{
    QByteArray out;
    out.reserve(46 + samples.size());
    out.append("RIFF");
    PutU32(out, quint32(4 + 4 + 4 + samples.size() + 26));
    out.append("WAVE");
    out.append("fmt ");
    PutU32(out, 18);
    PutU16(out, 1);      // PCM
    PutU16(out, 1);      // mono
    PutU32(out, 11025);  // samples per second
    PutU32(out, 11025);  // bytes per second
    PutU16(out, 1);      // block align
    PutU16(out, 8);      // bits per sample
    PutU16(out, 0);      // extra size
    out.append("data");
    PutU32(out, quint32(samples.size()));
    out.append(samples);
    return out;
}

bool ReadWaveImage(const QByteArray& image, QByteArray& pcm, TPcmFormat& format, QString* error)
{
    if (image.size() < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return Fail(error, "not a wave file");
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= image.size()) {
        const QByteArray id = image.mid(at, 4);
        const qint64 size = U32(image.constData() + at + 4);
        const qsizetype body = at + 8;
        if (size > image.size() - body) {
            // A data chunk cut short (a recording that ended early) keeps what is there.
            if (id != "data")
                return Fail(error, "the wave file is cut short");
        }
        const qsizetype length = qsizetype(std::min<qint64>(size, image.size() - body));
        if (id == "fmt ") {
            if (length < 16)
                return Fail(error, "the wave file's format record is too short");
            const char* f = image.constData() + body;
            const int type = U16(f), channels = U16(f + 2), bits = U16(f + 14);
            format.SampleRate = int(U32(f + 4));
            format.Channels = channels;
            format.SampleBytes = bits / 8;
            const bool pcmType = (type == 1 && (bits == 8 || bits == 16)) || (type == 3 && bits == 32);
            if (!pcmType || !format.IsValid() || channels > 8)
                return Fail(error, "the wave file holds no PCM sound this program can play");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return Fail(error, "the wave file has no format record before its data");
            pcm = image.mid(body, length);
            pcm.chop(pcm.size() % format.BytesPerFrame());
            return true;
        }
        at = body + length + (length & 1);  // chunks are padded to an even size
    }
    return Fail(error, "the wave file has no data");
}

bool WriteVoiceFile(const QString& fileName, const QByteArray& samples, QString* error)
{
    return WriteFileSafely(fileName, WaveImage(samples), error);
}

bool ReadVoiceFile(const QString& fileName, QByteArray& pcm, TPcmFormat& format, QString* error)
{
    if (QFileInfo(fileName).isFile() && QFileInfo(fileName).size() > kMaxWaveFile)
        return Fail(error, fileName + " is too long for a voice message");
    TUserFile file(fileName);
    if (!file.Open(kMaxWaveFile))
        return Fail(error, file.Problem());
    const bool ok = ReadWaveImage(file.readAll(), pcm, format, error);
    if (!ok && error)
        *error = fileName + ": " + *error;
    return ok;
}

}  // namespace vexta
