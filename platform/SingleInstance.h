// One running copy per user and program folder: two folders (two operating positions of a contest
// network, a test beside the station's copy) run side by side.
//
// The first copy holds an flock on "<name>.lock" in the program folder itself, so that a second copy
// of another login or runtime folder is kept out too, and listens on a local endpoint in the per-user
// runtime folder named after a hash of the folder's canonical path. A second copy for the same folder
// fails to lock, connects, asks the first copy to show itself and ends. The kernel drops the lock of a
// copy that crashed, so its lock file and socket file are simply taken over.
#pragma once

#include "platform/LocalTransportServer.h"

#include <QObject>
#include <QString>

namespace vexta {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: the program folder this copy works in; empty = ProgramDir().
    explicit TSingleInstance(const QString& name = "Vexta", const QString& folder = QString(),
                             QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when this is the first copy: the lock is held and the channel listens until destruction.
    bool Acquire();
    // For a second copy: asks the running copy to show itself; false when it could not be reached.
    bool SignalRunningCopy();
    QString LockPath() const;
    // The name of the local endpoint (for TLocalTransport) that this copy listens on.
    const QString& EndpointName() const { return endpoint_; }
    const QString& Folder() const { return folder_; }

signals:
    // The running copy was asked to show itself (at any time, whatever the program is doing).
    void ShowRequested();

private:
    QString name_;
    QString folder_;
    QString endpoint_;
    int lockFd_ = -1;
    TLocalTransportServer server_;
};

}  // namespace vexta
