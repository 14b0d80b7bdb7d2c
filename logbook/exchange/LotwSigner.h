// Signs an ADIF file for LoTW with the signing program tqsl (Debian's trustedqsl), started with an argument
// list and never through a shell: tqsl -d -x -a compliant -l <station location> -o <file>.tq8 <file>.adi.
// No passphrase is ever passed; tqsl asks for one itself when the key has one. The run is asynchronous:
// Finished reports tqsl's exit code and what it said: its last lines (the reason, then its final status).
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vexta {

class TLotwSigner : public QObject {
    Q_OBJECT
public:
    // tqsl's exit codes that leave a signed file behind.
    static constexpr int kSuccess = 0, kAllDuplicates = 8, kSomeDuplicates = 9;

    explicit TLotwSigner(QObject* parent = nullptr);
    ~TLotwSigner() override;

    // The program: pathSetting naming tqsl itself, or a folder holding it, else tqsl on PATH. Empty when
    // there is none.
    static QString FindTqsl(const QString& pathSetting);
    static QStringList Arguments(const QString& stationLocation, const QString& adiFile, const QString& signedFile);
    // What an exit code means.
    static QString ExitText(int code);
    // The lines tqsl printed that explain its result, at most the last six, without its version banner.
    static QString StatusText(const QByteArray& output);

    // False, with why, when tqsl cannot be found or a run is under way.
    bool Start(const QString& program, const QString& stationLocation, const QString& adiFile,
               const QString& signedFile, QString* why);
    bool Busy() const { return process_.state() != QProcess::NotRunning; }

signals:
    // crashed: tqsl did not end by itself (exitCode is then meaningless).
    void Finished(int exitCode, bool crashed, const QString& said);

private:
    void Collect();

    QProcess process_;
    QByteArray output_;
};

}  // namespace vexta
