#include "platform/TableCheck.h"

#include "platform/TableFile.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <map>

#include <sys/stat.h>

namespace vexta {

namespace {

// A check started ahead, and the file and its write-ahead log as they were then: its verdict holds for
// them only.
struct TCheckAhead {
    QByteArray file;
    std::unique_ptr<TTableCheck> check;
};

// The file's device, inode, size and modification time; empty for a file that is not there.
QByteArray FileAsItIs(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return TTableFile::IdentityText(st);
}

// The checks started ahead, by absolute path; one left untaken is waited for at the end of the process.
std::map<QString, TCheckAhead>& ChecksAhead()
{
    static std::map<QString, TCheckAhead> checks;
    return checks;
}

// The file's header says write-ahead mode (bytes 18 and 19 of an SQLite file are 2): only there does
// a reader beside the open keep no writer of the open waiting.
bool InWalModeOnDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header[18] == 2 && header[19] == 2;
}

}  // namespace

TTableCheck::TTableCheck(const QString& path)
{
    thread_ = std::thread([this, path] {
        try {
            ran_ = TTableFile::CheckAlone(path, problem_);
        } catch (const std::exception& e) {
            ran_ = false;  // the opener checks on its own connection
            problem_ = QString::fromLocal8Bit(e.what());
        }
    });
}

TTableCheck::~TTableCheck()
{
    if (thread_.joinable())
        thread_.join();
}

bool TTableCheck::Wait(QString& problem)
{
    if (thread_.joinable())
        thread_.join();
    problem = problem_;
    return ran_;
}

void TTableCheck::StartAhead(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    if (key.isEmpty() || !QFileInfo(key).isFile() || !TTableFile::NeedsCheck(key) || !InWalModeOnDisk(key))
        return;
    TCheckAhead& ahead = ChecksAhead()[key];
    ahead.check.reset();  // one of an earlier start ends first
    ahead.file = FileAsItIs(key) + '|' + FileAsItIs(key + "-wal");
    ahead.check = std::make_unique<TTableCheck>(key);
}

std::unique_ptr<TTableCheck> TTableCheck::TakeAhead(const QString& path)
{
    auto& checks = ChecksAhead();
    if (checks.empty())
        return nullptr;
    const QString key = QFileInfo(path).absoluteFilePath();
    const auto at = checks.find(key);
    if (at == checks.end())
        return nullptr;
    std::unique_ptr<TTableCheck> check = std::move(at->second.check);
    const bool same = at->second.file == FileAsItIs(key) + '|' + FileAsItIs(key + "-wal");
    checks.erase(at);
    if (!same)
        return nullptr;  // the file changed since: what that check says is not of this file
    return check;
}

}  // namespace vexta
