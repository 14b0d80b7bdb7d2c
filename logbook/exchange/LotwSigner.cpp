#include "logbook/exchange/LotwSigner.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <QStandardPaths>

namespace vexta {

namespace {
constexpr qsizetype kKeptOutput = 8192;  // the end of tqsl's output is enough for its status line
}  // namespace

TLotwSigner::TLotwSigner(QObject* parent) : QObject(parent)
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
    connect(&process_, &QProcess::readyRead, this, &TLotwSigner::Collect);
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        Collect();
        emit Finished(code, status != QProcess::NormalExit, StatusText(output_));
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit Finished(-1, true, "tqsl could not be started: " + process_.errorString());
    });
}

TLotwSigner::~TLotwSigner()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

QString TLotwSigner::FindTqsl(const QString& pathSetting)
{
    const QString path = pathSetting.trimmed();
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const QFileInfo inside(info.filePath() + QStringLiteral("/tqsl"));
            return inside.isExecutable() ? inside.absoluteFilePath() : QString();
        }
        return info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(QStringLiteral("tqsl"));
}

QStringList TLotwSigner::Arguments(const QString& stationLocation, const QString& adiFile, const QString& signedFile)
{
    return {QStringLiteral("-d"), QStringLiteral("-x"), QStringLiteral("-a"), QStringLiteral("compliant"),
            QStringLiteral("-l"), stationLocation, QStringLiteral("-o"), signedFile, adiFile};
}

QString TLotwSigner::ExitText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Success");
    case 1: return QStringLiteral("Cancelled by the user");
    case 2: return QStringLiteral("Rejected by LoTW");
    case 3: return QStringLiteral("Unexpected response from the LoTW server");
    case 4: return QStringLiteral("tqsl error");
    case 5: return QStringLiteral("tqsl library error");
    case 6: return QStringLiteral("Unable to open the input file");
    case 7: return QStringLiteral("Unable to open the output file");
    case 8: return QStringLiteral("All QSOs were duplicates or out of the date range");
    case 9: return QStringLiteral("Some QSOs were duplicates or out of the date range");
    case 10: return QStringLiteral("Command syntax error");
    case 11: return QStringLiteral("LoTW could not be reached");
    default: return "Exit code " + QString::number(code);
    }
}

QString TLotwSigner::StatusText(const QByteArray& output)
{
    // tqsl says why before its final status ("The selected station location could not be found", then
    // "Final Status: Command Syntax Error(10)"): the reason is what the user needs, so it comes along.
    QStringList said;
    for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !text.startsWith(QLatin1String("TQSL Version")))
            said << text;
    }
    constexpr qsizetype kShownLines = 6;
    return said.mid(std::max<qsizetype>(0, said.size() - kShownLines)).join(QLatin1Char('\n'));
}

bool TLotwSigner::Start(const QString& program, const QString& stationLocation, const QString& adiFile,
                        const QString& signedFile, QString* why)
{
    if (Busy()) {
        if (why)
            *why = QStringLiteral("tqsl is still signing the previous file");
        return false;
    }
    if (program.isEmpty()) {
        if (why)
            *why = QStringLiteral("The signing program tqsl was not found (install trustedqsl, or name its folder "
                                  "in the LoTW settings)");
        return false;
    }
    output_.clear();
    process_.start(program, Arguments(stationLocation, adiFile, signedFile));
    return true;
}

void TLotwSigner::Collect()
{
    output_ += process_.readAll();
    if (output_.size() > kKeptOutput)
        output_ = output_.right(kKeptOutput);
}

}  // namespace vexta
