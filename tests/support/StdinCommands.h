// Commands a child process of a test or benchmark reads from its standard input: a line each, split at
// blanks, handed to the caller as they arrive; the end of the input ends the loop.
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <functional>

#include <unistd.h>

namespace vexta::test {

class TStdinCommands {
public:
    TStdinCommands(QEventLoop& loop, std::function<void(const QStringList&)> run) : run_(std::move(run))
    {
        QObject::connect(&input_, &QSocketNotifier::activated, [this, &loop] {
            char buffer[512];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) {
                loop.quit();
                return;
            }
            pending_.append(buffer, n);
            while (pending_.contains('\n')) {
                const qsizetype end = pending_.indexOf('\n');
                const QString text = QString::fromLatin1(pending_.left(end)).trimmed();
                pending_.remove(0, end + 1);
                run_(text.split(u' ', Qt::SkipEmptyParts));
            }
        });
    }

private:
    std::function<void(const QStringList&)> run_;
    QSocketNotifier input_{STDIN_FILENO, QSocketNotifier::Read};
    QByteArray pending_;
};

}  // namespace vexta::test
