// A FIFO or a folder put where a reader expects a file the user named. A reader that opened the FIFO
// would wait there for a writer for good: a watch opens the FIFO's other end whenever a reader holds it
// open, which lets that reader go (it then reads an empty file) and tells the test (Opened()).
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexta::test {

class TNotAFile {
public:
    enum TKind { Fifo, Folder };

    TNotAFile(QString path, TKind kind) : path_(std::move(path)), kind_(kind)
    {
        const QByteArray name = QFile::encodeName(path_);
        made_ = kind == Fifo ? ::mkfifo(name.constData(), 0600) == 0 : QDir().mkpath(path_);
        if (made_ && kind == Fifo) {
            watch_ = std::thread([this, name] {
                while (!stop_) {
                    // Succeeds only while a reader has the FIFO open.
                    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        opened_ = true;
                        ::close(fd);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            });
        }
    }
    ~TNotAFile()
    {
        stop_ = true;
        if (watch_.joinable())
            watch_.join();
        if (kind_ == Fifo)
            QFile::remove(path_);
        else
            QDir(path_).removeRecursively();
    }
    TNotAFile(const TNotAFile&) = delete;
    TNotAFile& operator=(const TNotAFile&) = delete;

    bool Made() const { return made_; }
    bool Opened() const { return opened_; }
    const QString& Path() const { return path_; }
    static const char* Name(TKind kind) { return kind == Fifo ? "a FIFO" : "a folder"; }

private:
    QString path_;
    TKind kind_;
    bool made_ = false;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> opened_ {false};
    std::thread watch_;
};

// One reader of a file the user names: where it reads, and a run of it that answers what it said (a
// message shown, a problem handed back; empty when it says nothing).
struct TNotAFileReader {
    const char* reader;
    QString path;
    std::function<QString()> read;
    bool tells = true;  // false: the reader says nothing (it then reads as an empty or missing file)
};

// Every reader once with a FIFO and once with a folder in its file's place: none opens the FIFO, and
// every reader that tells says what stands at the path instead of a file.
inline void ExpectNoReaderTakesANonFile(const std::vector<TNotAFileReader>& readers)
{
    for (const TNotAFile::TKind kind : {TNotAFile::Fifo, TNotAFile::Folder}) {
        for (const TNotAFileReader& r : readers) {
            SCOPED_TRACE(std::string(r.reader) + " meeting " + TNotAFile::Name(kind));
            TNotAFile place(r.path, kind);
            ASSERT_TRUE(place.Made()) << r.path.toStdString();
            const QString said = r.read();
            EXPECT_FALSE(place.Opened()) << "the reader opened the FIFO";
            if (r.tells) {
                const QString stands = kind == TNotAFile::Fifo ? "a pipe (FIFO)" : "a folder";
                EXPECT_TRUE(said.contains(r.path + " is " + stands + ", not a file")) << said.toStdString();
            }
        }
    }
}

}  // namespace vexta::test
