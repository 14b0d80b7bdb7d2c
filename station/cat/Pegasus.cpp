#include "station/cat/Pegasus.h"

#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"
#include "station/cat/CatProtocol.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace vexta {

QByteArray TPegasusRadio::TuneText(const QString& freqHz, int mode)
{
    // MHz with four decimals, from the whole number of Hz rounded to 100 Hz.
    const qint64 hundreds = (freqHz.toLongLong() + 50) / 100;
    const QString mhz = QString::number(hundreds / 10000) + '.' + QString::number(hundreds % 10000).rightJustified(4, '0');
    return (mhz + "\r\n" + ModeCodeToText(mode) + "\r\n").toLatin1();
}

void TPegasusRadio::Tune(const QString& freqHz, int mode)
{
    if (!IsInteger(freqHz))
        return;
    // File errors are not reported: the radio then simply does not follow, and falls silent.
    WriteFileSafely(folder_ + "/PEGASUS.IN", TuneText(freqHz, mode));
}

QString TPegasusRadio::ReplyFile() const
{
    const QStringList names = QDir(folder_).entryList({"Pegasus.out"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return names.isEmpty() ? QString() : folder_ + '/' + names.first();
}

void TPegasusRadio::Poll()
{
    const QString name = ReplyFile();
    // Two short lines: the frequency in MHz and the mode.
    QStringList lines;
    if (name.isEmpty() || !ReadUserLines(name, 64 * 1024, 256, lines, nullptr, true))
        return;
    const QString mhzText = lines.value(0).trimmed();
    const QString modeText = lines.value(1).trimmed();
    double mhz = 0;
    if (!TryStrToFloat(mhzText, mhz) || !std::isfinite(mhz) || mhz < 0 || mhz > 1e6 || !data_)
        return;
    data_->FreqKHz = QString::number(std::llround(mhz * 1000));
    data_->FreqHz = QString::number(std::llround(mhz * 1000000));
    data_->Mode = std::uint8_t(ModeTextToCode(modeText));
    const qint64 tenths = std::llround(mhz * 10000);
    data_->DisplayFreq = QString::number(tenths / 10) + '.' + QString::number(tenths % 10);
    data_->Band = std::uint8_t(KHzToBandCode(double(std::llround(mhz * 1000))));
    data_->BandName = BandNameOf(data_->Band);
    data_->Connected = true;
    Ready();
}

}  // namespace vexta
