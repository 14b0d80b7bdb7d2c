// The whole-file check of a table (PRAGMA quick_check) run in a thread of its own, on a read-only
// connection of its own, while the opener goes on reading the file through its connection: a changed
// log is checked in the time it takes to read its view and its call index, not before them.
#pragma once

#include <QString>

#include <memory>
#include <thread>

namespace vexta {

class TTableCheck {
public:
    // Starts checking the file at path. Until Wait returned, nothing may write to the file.
    explicit TTableCheck(const QString& path);
    ~TTableCheck();  // waits for the thread
    TTableCheck(const TTableCheck&) = delete;
    TTableCheck& operator=(const TTableCheck&) = delete;

    // Waits for the end of the check. True when it ran: problem is then empty for a file intact, else
    // what was found. False when it could not run on a connection of its own (problem says why): the
    // opener then checks on its own connection.
    bool Wait(QString& problem);

    // A check started ahead of the open of its file (at start-up, the logs the logbook opens while the
    // control panel is still being made), for a file the open will check: the open takes it instead of
    // starting one of its own. Nothing may write to the file until that open took it.
    static void StartAhead(const QString& path);
    // The check started ahead for path, or nullptr.
    static std::unique_ptr<TTableCheck> TakeAhead(const QString& path);

private:
    std::thread thread_;
    bool ran_ = false;
    QString problem_;
};

}  // namespace vexta
