// One running copy per user.
//
// The first copy holds an flock on "<name>-<uid>.lock" in the per-user runtime folder and listens on the
// local endpoint of the same name. A second copy fails to lock, connects, asks the first copy to show
// itself and ends. The kernel drops the lock of a copy that crashed, so its lock file and socket file are
// simply taken over.
#pragma once

#include "platform/LocalTransportServer.h"

#include <QObject>
#include <QString>

namespace vexta {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& name = "Vexta", QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this is the first copy: the lock is held and the channel listens until destruction.
    bool Acquire();
    // For a second copy: asks the running copy to show itself; false when it could not be reached.
    bool SignalRunningCopy();
    QString LockPath() const;

signals:
    // The running copy was asked to show itself (at any time, whatever the program is doing).
    void ShowRequested();

private:
    QString name_;
    int lockFd_ = -1;
    TLocalTransportServer server_;
};

}  // namespace vexta
