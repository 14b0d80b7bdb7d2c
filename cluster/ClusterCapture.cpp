/*
 * Writes each received line to the open file in Latin-1 followed by a newline, and flushes after
 * every line. Start closes any earlier file first, and a failed write or flush closes the file, so
 * Active turns false.
 */
#include "cluster/ClusterCapture.h"

namespace vexta {

bool TClusterCapture::Start(const QString& fileName, QString* error)
{
    Stop();
    fileName_ = fileName;
    file_.setFileName(fileName);
    if (file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    if (error)
        *error = "Cannot create the capture file " + fileName + ": " + file_.errorString();
    return false;
}

bool TClusterCapture::Write(const QString& line, QString* error)
{
    if (!file_.isOpen())
        return false;
    const QByteArray bytes = line.toLatin1() + '\n';
    // The write only counts when every byte was written and the flush succeeded.
    if (file_.write(bytes) == bytes.size() && file_.flush())
        return true;
    if (error)
        *error = "Cannot write the capture file " + fileName_ + ": " + file_.errorString() +
                 ". Capturing has stopped.";
    file_.close();
    return false;
}

void TClusterCapture::Stop()
{
    if (file_.isOpen())
        file_.close();
}

}  // namespace vexta
