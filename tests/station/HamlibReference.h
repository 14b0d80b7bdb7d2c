// hamlib's command-line programs (rigctl, rotctl) as a second reference for the bytes a radio or a rotor
// controller takes: the program is run against a pseudo-terminal whose far side answers as the device
// does, and every byte it wrote comes back. The tests compare them with what our links write.
#pragma once

#include "tests/station/PtySimulator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vexta::test {

struct THamlibRun {
    bool Started = false;   // false when the program is not installed
    QByteArray Written;     // everything the program sent to the device
    QString Output;         // what it printed (its answers to get commands)
};

// Runs program (rigctl or rotctl) with "-m model -r <pty>" and the commands; device answers what the
// program sends (it sees everything not yet answered and may consume it).
THamlibRun RunHamlib(const QString& program, int model, const QStringList& commands,
                     std::function<QByteArray(QByteArray& pending)> device, int timeoutMs = 10000);

// The frames of a byte stream that end with the given byte (CI-V's FD, a CR), in order.
QList<QByteArray> FramesEndingWith(const QByteArray& bytes, char end);

}  // namespace vexta::test
