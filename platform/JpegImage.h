// Pictures for windows and print-outs: JPEG files decoded by libjpeg(-turbo), every other format through
// Qt's image readers.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vexta {

// A JPEG image in memory; false (image null) with why for data that does not decode.
bool DecodeJpeg(const QByteArray& data, QImage& image, QString* why = nullptr);

// A picture file: JPEG (by its first bytes) through DecodeJpeg, else QImage. Null image and why on failure.
QImage LoadPicture(const QString& fileName, QString* why = nullptr);

}  // namespace vexta
