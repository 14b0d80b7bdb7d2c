#include "tests/station/HamlibReference.h"

#include "tests/station/StationTestSupport.h"

#include <QProcess>
#include <QStandardPaths>

namespace vexta::test {

THamlibRun RunHamlib(const QString& program, int model, const QStringList& commands,
                     std::function<QByteArray(QByteArray& pending)> device, int timeoutMs)
{
    THamlibRun run;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return run;
    TPtySimulator pty;
    pty.handler = std::move(device);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, QStringList{"-m", QString::number(model), "-r", pty.SlavePath()} + commands);
    run.Started = process.waitForStarted();
    if (!run.Started)
        return run;
    WaitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    run.Written = pty.Received();
    run.Output = QString::fromLocal8Bit(process.readAll());
    return run;
}

QList<QByteArray> FramesEndingWith(const QByteArray& bytes, char end)
{
    QList<QByteArray> frames;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == end) {
            frames << bytes.mid(start, i - start + 1);
            start = i + 1;
        }
    }
    return frames;
}

}  // namespace vexta::test
