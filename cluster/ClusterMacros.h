// The cluster window's ten macros: "ClusterMacro_" + n + ".txt" in the program folder holds the button
// label on its first line and the lines to send after it.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vexta {

struct TClusterMacro {
    QString Label;
    QStringList Lines;
};

class TClusterMacros {
public:
    static constexpr int kCount = 10;
    static constexpr int kLabelLength = 8;

    TClusterMacros();
    static QString FileName(int n);  // the bare name "ClusterMacro_<n>.txt"

    // Every macro whose file exists takes its lines; a file with lines gives its first as the label.
    void Load();
    const TClusterMacro& Macro(int n) const { return macros_[size_t(n - 1)]; }  // 1..10

    // Writes macro n's file: the label, then each line. False with "Unable to write to " + file name.
    static bool Save(int n, const QString& label, const QStringList& lines, QString* error);

private:
    std::array<TClusterMacro, kCount> macros_;
};

// The sample spot lines of "Packet.cap" that the window replays as if received: one line, a block of up
// to 25, or in "Demo Mode" one line every two seconds. Replay wraps to the first line after the last.
class TClusterReplay {
public:
    static constexpr int kBlock = 25;

    void Load();  // "Packet.cap" in the program folder, when it exists
    void SetLines(const QStringList& lines);
    const QStringList& Lines() const { return lines_; }

    // The next line to replay; empty when there are none.
    QString NextLine();
    QStringList NextBlock();
    void Restart() { index_ = 0; }

    bool Demo() const { return demo_; }
    void SetDemo(bool on) { demo_ = on; }
    // The once-a-second turn of the window timer: true when a demo line is due.
    bool DemoTurn();

private:
    QStringList lines_;
    int index_ = 0;
    int countdown_ = 0;
    bool demo_ = false;
};

}  // namespace vexta
