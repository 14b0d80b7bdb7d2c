#include "platform/JpegImage.h"
#include "platform/UserFile.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace vexta {

namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info)
{
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}  // warnings of a slightly broken file are not worth a word

// Larger pictures than any card design needs are refused before memory is taken for them.
constexpr JDIMENSION kMaxSide = 20000;

}  // namespace

bool DecodeJpeg(const QByteArray& data, QImage& image, QString* why)
{
    image = QImage();
    jpeg_decompress_struct info{};
    TJpegError error{};
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = OnJpegError;
    error.Manager.emit_message = OnJpegMessage;
    // No object with a destructor may live between setjmp and a longjmp back to it.
    QImage* target = &image;
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        *target = QImage();
        if (why)
            *why = QString::fromLatin1(error.Message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > kMaxSide || info.image_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        if (why)
            *why = QStringLiteral("The picture is too large");
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *target = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = target->scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

QImage LoadPicture(const QString& fileName, QString* why)
{
    // A picture for a QSL card or a station is a few MB.
    TUserFile file(fileName);
    if (!file.Open(qint64(64) << 20)) {
        if (why)
            *why = file.Problem();
        return {};
    }
    const QByteArray data = file.readAll();
    QImage image;
    if (data.startsWith("\xff\xd8\xff")) {
        QString reason;
        if (!DecodeJpeg(data, image, &reason) && why)
            *why = fileName + " is not a readable JPEG picture: " + reason;
        return image;
    }
    if (!image.loadFromData(data) && why)
        *why = fileName + " is not a picture this program can read";
    return image;
}

}  // namespace vexta
