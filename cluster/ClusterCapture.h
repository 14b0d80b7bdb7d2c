// A connection's capture file: every received line as one text line, flushed as it is written so that
// nothing is lost when the program ends or the machine stops. A line that cannot be written ends the
// capture; the caller says so once.
#pragma once

#include <QFile>
#include <QString>

namespace vexta {

class TClusterCapture {
public:
    // Creates the file empty (an existing one is overwritten); false with the reason when it cannot.
    bool Start(const QString& fileName, QString* error);
    // False, with the reason and the file closed, when the line could not be written.
    bool Write(const QString& line, QString* error);
    void Stop();

    bool Active() const { return file_.isOpen(); }
    // The file of the current or the last capture.
    const QString& FileName() const { return fileName_; }

private:
    QFile file_;
    QString fileName_;
};

}  // namespace vexta
