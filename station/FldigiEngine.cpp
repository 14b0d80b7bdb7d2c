#include "station/FldigiEngine.h"

#include "platform/IniFile.h"
#include "platform/LoopbackListen.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace vexta {

namespace {

// What fldigi will send of a text: the characters it transmits and reports back, line ends aside.
int SendableCount(const QString& text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20; }));
}

int SendableCount(const QByteArray& bytes)
{
    return int(std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; }));
}

}  // namespace

TFldigiEngine::TConfig TFldigiEngine::TConfig::Load()
{
    TIniFile ini(SettingsFileName());
    TConfig c;
    c.Host = ini.ReadString("DigitalEngine", "Host", c.Host).trimmed();
    c.Port = std::clamp(ini.ReadInteger("DigitalEngine", "Port", c.Port), 1, 65535);
    c.Program = ini.ReadString("DigitalEngine", "Program", c.Program).trimmed();
    c.AudioIO = std::clamp(ini.ReadInteger("DigitalEngine", "AudioIO", c.AudioIO), -1, 3);
    return c;
}

QString TFldigiEngine::SettingsFolder()
{
    return ProgramDir() + "/fldigi";
}

QString TFldigiEngine::MacroFile()
{
    return SettingsFolder() + "/macros/macros.mdf";
}

TFldigiEngine::TFldigiEngine(QObject* parent) : IDigitalEngine(parent)
{
    SetConfig(TConfig::Load());
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &TFldigiEngine::Poll);
    startWait_.setInterval(kStartWaitMs);
    connect(&startWait_, &QTimer::timeout, this, &TFldigiEngine::WaitForStart);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            starting_ = false;
            startWait_.stop();
            ours_ = false;
            SetError("Cannot start " + config_.Program + ": " + process_.errorString());
        }
    });
    connect(&process_, &QProcess::finished, this, [this] {
        if (ours_) {
            ours_ = false;
            running_ = false;
        }
    });
}

TFldigiEngine::~TFldigiEngine()
{
    // A program we started does not outlive us.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(1000);
    }
}

void TFldigiEngine::SetConfig(const TConfig& config)
{
    config_ = config;
    client_.SetServer(config_.Host, quint16(config_.Port));
}

bool TFldigiEngine::IsLocal() const
{
    if (config_.Host.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(config_.Host);
    return address.isLoopback();
}

bool TFldigiEngine::Available(QString* why) const
{
    if (running_ || !IsLocal() || !QStandardPaths::findExecutable(config_.Program).isEmpty())
        return true;
    if (why)
        *why = config_.Program + " was not found. Install the fldigi package, or start fldigi with its XML-RPC "
                                 "interface on " +
               config_.Host + ":" + QString::number(config_.Port) + ".";
    return false;
}

void TFldigiEngine::SetError(const QString& text, const QString& cause)
{
    const QString key = cause.isEmpty() ? text : cause;
    if (key == errorCause_)
        return;
    errorCause_ = key;
    error_ = text;
    emit Error(text);
}

void TFldigiEngine::Call(const QString& method, const QVariantList& params, TXmlRpcClient::TReply reply)
{
    client_.Call(method, params, [this, method, reply = std::move(reply)](const TXmlRpcResult& result) {
        if (!result.Ok)
            SetError("fldigi (" + method + "): " + result.Error, "call:" + result.Error);
        else if (errorCause_.startsWith("call:") && running_)
            SetError(QString());
        if (reply)
            reply(result);
    });
}

bool TFldigiEngine::PrepareSettingsFolder(QString* error)
{
    const QString folder = SettingsFolder();
    if (!QDir().mkpath(folder + "/macros")) {
        *error = "Cannot make the folder " + folder;
        return false;
    }
    const QString settings = folder + "/fldigi_def.xml";
    // Seeded once: what the operator then sets in fldigi is fldigi's to keep.
    if (!QFileInfo::exists(settings)) {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLDIGI_DEFS>\n<CONFIRMEXIT>0</CONFIRMEXIT>\n";
        if (config_.AudioIO >= 0)
            xml += "<AUDIOIO>" + QByteArray::number(config_.AudioIO) + "</AUDIOIO>\n";
        xml += "</FLDIGI_DEFS>\n";
        if (!WriteFileSafely(settings, xml, error))
            return false;
    }
    if (!ownCall_.isEmpty() && !WriteOwnCall(settings, ownCall_, error))
        return false;
    startedCall_ = ownCall_;
    macrosReady_ = WriteMacroFile();
    return true;
}

bool TFldigiEngine::WriteOwnCall(const QString& settingsFile, const QString& call, QString* error)
{
    QFile file(settingsFile);
    // fldigi's settings file is some 100 KB; one far larger is not ours to rewrite.
    constexpr qint64 kMaxSettings = 4 * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSettings) {
        *error = "Cannot read " + settingsFile;
        return false;
    }
    QString xml = QString::fromUtf8(file.read(kMaxSettings));
    file.close();
    QString escaped = call;
    escaped.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    const QString element = "<MYCALL>" + escaped + "</MYCALL>";
    static const QRegularExpression existing("<MYCALL>[^<]*</MYCALL>");
    if (xml.contains(existing)) {
        xml.replace(existing, element);
    } else {
        const qsizetype end = xml.lastIndexOf("</FLDIGI_DEFS>");
        if (end < 0) {
            *error = settingsFile + " is no fldigi settings file";
            return false;
        }
        xml.insert(end, element + "\n");
    }
    return WriteFileSafely(settingsFile, xml.toUtf8(), error);
}

bool TFldigiEngine::WriteMacroFile()
{
    // The file names itself in its reload macro; a name fldigi's tag syntax cannot carry is not used.
    const QString file = MacroFile();
    if (file.contains('>') || file.contains('<') || file.contains('\n'))
        return false;
    QByteArray text = "//fldigi macro definition file extended\n"
                      "// Written by Vexta for the fldigi it starts: the RTTY terminal's shift and baud, the\n"
                      "// reload of this file, and the CW identification.\n";
    text += "/$ " + QByteArray::number(kRttyMacro) + " RTTY\n<MODEM:RTTY:" + QByteArray::number(rttyShift_) + ":" +
            QByteArray::number(rttyBaud_, 'g', 6) + ":5>\n";
    text += "/$ " + QByteArray::number(kReloadMacro) + " Reload\n<MACROS:" + file.toUtf8() + ">\n";
    text += "/$ " + QByteArray::number(kCwIdMacro) + " CW ID\n<CWID>\n";
    return WriteFileSafely(file, text);
}

void TFldigiEngine::RunOwnMacro(TOwnMacro macro)
{
    Call("main.run_macro", {int(macro)});
}

void TFldigiEngine::Answered()
{
    starting_ = false;
    running_ = true;
    if (ours_ && !loopbackKept_)
        SetError("fldigi listens on every interface: the module that keeps it to loopback is missing");
    else
        SetError(QString());
    emit Started();
}

void TFldigiEngine::Probe(std::function<void(bool, const QString&)> done)
{
    client_.Call("fldigi.name_version", {}, [done = std::move(done)](const TXmlRpcResult& r) { done(r.Ok, r.Error); });
}

void TFldigiEngine::Start()
{
    if (running_) {
        emit Started();
        return;
    }
    if (starting_)
        return;
    starting_ = true;
    Probe([this](bool ok, const QString& error) {
        if (ok) {
            Answered();
            return;
        }
        QString why;
        if (!IsLocal()) {
            starting_ = false;
            SetError("The digital engine at " + config_.Host + ":" + QString::number(config_.Port) +
                     " does not answer: " + error);
            return;
        }
        const QString program = QStandardPaths::findExecutable(config_.Program);
        if (program.isEmpty()) {
            starting_ = false;
            Available(&why);
            SetError(why);
            return;
        }
        QString folderError;
        if (!PrepareSettingsFolder(&folderError)) {
            starting_ = false;
            SetError("Cannot prepare fldigi's settings: " + folderError);
            return;
        }
        ours_ = true;
        const QString folder = QDir::toNativeSeparators(SettingsFolder());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        loopbackKept_ = KeepListenersOnLoopback(environment);
        process_.setProcessEnvironment(environment);
        process_.start(program, {"--config-dir", folder, "--home-dir", folder, "--xmlrpc-server-address",
                                 config_.Host, "--xmlrpc-server-port", QString::number(config_.Port)});
        startTries_ = 0;
        startWait_.start();
    });
}

void TFldigiEngine::WaitForStart()
{
    if (++startTries_ > kStartTries) {
        startWait_.stop();
        starting_ = false;
        SetError(config_.Program + " did not open its XML-RPC port " + config_.Host + ":" +
                 QString::number(config_.Port) + " (is it waiting in its first-run set-up, or is XML-RPC off?)");
        return;
    }
    if (client_.Pending() > 0)
        return;
    Probe([this](bool ok, const QString&) {
        if (!ok || !starting_)
            return;
        startWait_.stop();
        Answered();
    });
}

void TFldigiEngine::Stop()
{
    poll_.stop();
    startWait_.stop();
    starting_ = false;
    if (running_) {
        // Back to receive before we go; the calls are given a moment to get out.
        client_.DropQueued();
        if (transmitting_)
            Call("main.abort");
        Call("main.rx");
        // fldigi keeps the options the operator set in it (bit 0: options).
        if (ours_)
            Call("fldigi.terminate", {1});
        // A local loop that sleeps between replies (processEvents with a time limit would spin).
        QEventLoop loop;
        QTimer deadline, beat;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(&beat, &QTimer::timeout, &loop, [&] {
            if (client_.Pending() == 0)
                loop.quit();
        });
        deadline.start(1500);
        beat.start(10);
        if (client_.Pending() > 0)
            loop.exec();
    }
    running_ = false;
    transmitting_ = false;
    queued_ = sent_ = 0;
    if (ours_ && process_.state() != QProcess::NotRunning) {
        if (!process_.waitForFinished(3000)) {
            process_.terminate();
            if (!process_.waitForFinished(2000))
                process_.kill();
        }
    }
    ours_ = false;
}

void TFldigiEngine::SetOwnCall(const QString& call)
{
    if (call == ownCall_)
        return;
    ownCall_ = call;
    if (ours_ && running_ && !call.isEmpty() && call != startedCall_)
        restartPending_ = true;
}

void TFldigiEngine::Restart()
{
    restartPending_ = false;
    const bool polling = poll_.isActive();
    Stop();
    Start();
    if (polling)
        poll_.start();
}

void TFldigiEngine::SetPolling(bool on)
{
    if (on)
        poll_.start();
    else
        poll_.stop();
}

void TFldigiEngine::OnTrxState(const QString& state)
{
    const bool tx = state.startsWith("TX") || state.startsWith("TUNE");
    if (tx == transmitting_)
        return;
    transmitting_ = tx;
    if (!tx)
        queued_ = sent_ = 0;
    emit TransmitStateChanged(tx);
}

void TFldigiEngine::Poll()
{
    // One round at a time: a slow fldigi is never asked faster than it answers.
    if (!running_ || pollPending_)
        return;
    // A new own call reaches an fldigi we started through its settings, between transmissions.
    if (restartPending_ && !transmitting_ && queued_ == 0) {
        Restart();
        return;
    }
    pollPending_ = true;
    Call("main.get_trx_state", {}, [this](const TXmlRpcResult& r) {
        if (r.Ok)
            OnTrxState(r.Value.toString());
    });
    Call("rx.get_data", {}, [this](const TXmlRpcResult& r) {
        if (!r.Ok)
            return;
        const QByteArray bytes = r.Value.typeId() == QMetaType::QByteArray ? r.Value.toByteArray()
                                                                            : r.Value.toString().toLatin1();
        for (char b : bytes)
            emit CharacterReceived(QChar(static_cast<unsigned char>(b)));
    });
    Call("tx.get_data", {}, [this](const TXmlRpcResult& r) {
        if (r.Ok)
            sent_ += SendableCount(r.Value.typeId() == QMetaType::QByteArray ? r.Value.toByteArray()
                                                                             : r.Value.toString().toLatin1());
    });
    Call("modem.get_carrier", {}, [this](const TXmlRpcResult& r) {
        if (!r.Ok)
            return;
        const int hz = r.Value.toInt();
        if (hz != carrier_) {
            carrier_ = hz;
            emit CarrierMoved(hz);
        }
    });
    const bool switches = polls_++ % kSwitchPolls == 0;
    Call("modem.get_quality", {}, [this, switches](const TXmlRpcResult& r) {
        if (!r.Ok)
            return;
        quality_ = int(std::lround(r.Value.toDouble()));
        if (!switches)
            emit LevelsChanged(noAudio_ ? -1 : quality_, squelchLevel_);
    });
    if (switches) {
        auto state = std::make_shared<std::array<bool, 3>>();
        Call("main.get_afc", {}, [state](const TXmlRpcResult& r) { (*state)[0] = r.Value.toBool(); });
        Call("main.get_squelch", {}, [state](const TXmlRpcResult& r) { (*state)[1] = r.Value.toBool(); });
        Call("main.get_reverse", {}, [this, state](const TXmlRpcResult& r) {
            (*state)[2] = rttyModem_ ? !r.Value.toBool() : r.Value.toBool();
        });
        // The status fields: the RTTY modem's "baud /shift", and a signal-to-noise of "inf" when fldigi
        // hears no audio at all (its quality then reads 100).
        Call("main.get_status1", {}, [this](const TXmlRpcResult& r) {
            if (!r.Ok)
                return;
            const QString text = r.Value.toString().trimmed();
            if (!text.contains('/') || text.startsWith("s/n"))
                return;
            if (text != rttyShown_) {
                rttyShown_ = text;
                emit RttySettingsShown(text);
            }
            CheckRttySettings(text);
        });
        Call("main.get_status2", {}, [this](const TXmlRpcResult& r) {
            if (r.Ok)
                noAudio_ = r.Value.toString().contains("inf");
        });
        Call("main.get_squelch_level", {}, [this, state](const TXmlRpcResult& r) {
            if (r.Ok)
                squelchLevel_ = int(std::lround(r.Value.toDouble()));
            emit SwitchesChanged((*state)[0], (*state)[1], (*state)[2]);
            emit LevelsChanged(noAudio_ ? -1 : quality_, squelchLevel_);
            pollPending_ = false;
        });
    } else {
        Call("modem.get_name", {}, [this](const TXmlRpcResult&) { pollPending_ = false; });
    }
}

void TFldigiEngine::Transmit()
{
    Call("main.tx");
}

void TFldigiEngine::Receive()
{
    // fldigi goes back to receive where this mark stands in its transmit text: after what is queued.
    Call("text.add_tx", {QString("^r")});
}

void TFldigiEngine::EndAfterBuffer()
{
    Receive();
}

void TFldigiEngine::AbortTransmit()
{
    Call("main.abort");
    Call("text.clear_tx");
    queued_ = sent_ = 0;
}

void TFldigiEngine::QueueText(const QString& text)
{
    if (text.isEmpty())
        return;
    // fldigi's transmit text ends its lines with a line feed and sends it as the modem's line end.
    QString lines = text;
    lines.replace("\r\n", "\n");
    lines.replace('\r', '\n');
    queued_ += SendableCount(lines);
    Call("text.add_tx", {lines});
}

void TFldigiEngine::SetModem(const QString& name)
{
    rttyModem_ = name == "RTTY";
    // fldigi answers an unknown name with a text, not a fault.
    Call("modem.set_by_name", {name}, [this, name](const TXmlRpcResult& r) {
        if (r.Ok && r.Value.toString() == "No such modem")
            SetError("fldigi has no modem " + name, "modem:" + name);
        else if (r.Ok && errorCause_.startsWith("modem:"))
            SetError(QString());
    });
}

void TFldigiEngine::SetRtty(int markHz, int shiftHz, double baud)
{
    // fldigi's carrier is the centre between mark and space (space = mark + shift). Shift and baud go
    // through our macro file when the fldigi is ours: the file is written, loaded again and its RTTY
    // macro run (which also chooses the RTTY modem); the carrier follows, since a modem change may move it.
    SetReverse(reverse_);
    const bool changed = shiftHz != rttyShift_ || std::abs(baud - rttyBaud_) > 0.001;
    rttyShift_ = shiftHz;
    rttyBaud_ = baud;
    if (ours_ && (changed || !macrosReady_))
        macrosReady_ = WriteMacroFile();
    if (CanSetRttyShiftAndBaud()) {
        if (changed)
            RunOwnMacro(kReloadMacro);
        RunOwnMacro(kRttyMacro);
        rttyChecks_ = kRttyChecks;
        carrier_ = markHz + shiftHz / 2;
        carrierSet_ = true;
        Call("modem.set_carrier", {carrier_});
        return;
    }
    // Not ours: fldigi keeps its shift and baud, so a change of either moves nothing, and the mark goes
    // where fldigi's own shift puts it.
    const int carrier = markHz + (shownShift_ > 0 ? shownShift_ : shiftHz) / 2;
    if (carrierSet_ && carrier == carrier_)
        return;
    carrier_ = carrier;
    carrierSet_ = true;
    Call("modem.set_carrier", {carrier_});
}

void TFldigiEngine::CheckRttySettings(const QString& shown)
{
    // fldigi loads a macro file on its own time: a macro run before the new file was in shows the old
    // values, and is run again.
    const QStringList parts = shown.split('/');
    if (parts.size() == 2 && parts[1].trimmed().toInt() > 0)
        shownShift_ = parts[1].trimmed().toInt();
    if (rttyChecks_ <= 0 || !CanSetRttyShiftAndBaud())
        return;
    const bool right = parts.size() == 2 && int(parts[0].trimmed().toDouble()) == int(rttyBaud_) &&
                       parts[1].trimmed().toInt() == rttyShift_;
    if (right) {
        rttyChecks_ = 0;
        return;
    }
    --rttyChecks_;
    RunOwnMacro(kRttyMacro);
    Call("modem.set_carrier", {carrier_});
}

bool TFldigiEngine::SendCwId()
{
    if (!CanSetRttyShiftAndBaud())
        return false;
    // fldigi puts the identification where its transmit text stands.
    RunOwnMacro(kCwIdMacro);
    return true;
}

void TFldigiEngine::SetCarrier(int hz)
{
    carrier_ = hz;
    carrierSet_ = true;
    Call("modem.set_carrier", {hz});
}

void TFldigiEngine::SetTxLock(bool on)
{
    Call("main.set_lock", {on});
}

void TFldigiEngine::SetAfc(bool on, int rangeHz)
{
    Call("main.set_afc", {on});
    if (on && rangeHz > 0)
        Call("modem.set_afc_search_range", {rangeHz});
}

void TFldigiEngine::SetSquelch(bool on, int level)
{
    Call("main.set_squelch", {on});
    SetSquelchLevel(level);
}

void TFldigiEngine::SetSquelchLevel(int level)
{
    Call("main.set_squelch_level", {double(std::clamp(level, 0, 100))});
}

void TFldigiEngine::SetReverse(bool on)
{
    // fldigi's RTTY takes the higher tone as mark unless reversed (on the upper sideband it keeps without
    // a radio of its own): our mark is the lower tone, so its RTTY runs reversed and our REV undoes that.
    reverse_ = on;
    Call("main.set_reverse", {rttyModem_ ? !on : on});
}

}  // namespace vexta
