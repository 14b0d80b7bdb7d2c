// The digital engine as Debian's fldigi, driven over its XML-RPC interface.
//
// "Start the engine unless it is running" is a probe of the XML-RPC port; when nothing answers on this
// machine, fldigi is started (QProcess, an argument list) on that port, and stopped at the end only if we
// started it. While a terminal is shown the engine is polled: transmit state, received and transmitted
// text (the count of characters still to send is what was queued less what fldigi reports sent), carrier,
// signal quality, and now and then the AFC, squelch and reverse switches and the RTTY baud and shift as
// fldigi shows them. Nothing waits for fldigi.
//
// An fldigi we start gets a settings folder of its own, "fldigi" in the program folder (--config-dir,
// --home-dir), seeded on first use with the settings that skip its first-run wizard and its exit question,
// and with a macro file of ours: fldigi's XML-RPC has no call for the RTTY shift and baud nor for a CW
// identification, but it runs macros, and its macro language has both (<MODEM:RTTY:shift:baud:bits>,
// <CWID>) and can load a macro file (<MACROS:file>). So a new shift or baud is written into that file,
// which is then loaded again and run. An fldigi the operator started keeps its own shift, baud and CW
// identification (and its call); the terminal shows fldigi's values, and a new shift or baud there moves
// nothing (the carrier stays where fldigi's own shift puts the mark).
//
// fldigi takes the higher tone as mark unless reversed: its RTTY modem is run reversed, so that the mark is
// the lower tone, the one the Mark box names (the terminal's REV shows and sets the opposite of fldigi's). fldigi's CW identification sends its own
// call, which only its settings file holds: an fldigi we start gets the terminal's call there ("MYCALL"),
// and is started again (between transmissions) when that call changes. fldigi's XML-RPC server listens on
// every interface whatever address it is given: an fldigi we start has platform/LoopbackListen preloaded.
//
// Settings [DigitalEngine]: Host (127.0.0.1), Port (7362, fldigi's default), Program (fldigi), AudioIO
// (fldigi's sound system for the settings folder it is first given: 0 OSS, 1 PortAudio, 2 PulseAudio,
// 3 none; unset leaves it to fldigi).
#pragma once

#include "platform/XmlRpc.h"
#include "station/DigitalEngine.h"

#include <QProcess>
#include <QTimer>

#include <functional>

namespace vexta {

class TFldigiEngine : public IDigitalEngine {
    Q_OBJECT
public:
    static constexpr int kPollMs = 200;
    static constexpr int kSwitchPolls = 5;     // the switches are read every fifth poll
    static constexpr int kStartWaitMs = 500;   // a started fldigi is probed this often ...
    static constexpr int kStartTries = 60;     // ... this many times
    static constexpr int kRttyChecks = 5;      // fldigi's shown RTTY settings are checked this often
    // The macros of our macro file, by fldigi's numbering from 0.
    enum TOwnMacro { kRttyMacro = 0, kReloadMacro = 1, kCwIdMacro = 2 };

    struct TConfig {
        QString Host = "127.0.0.1";
        int Port = 7362;
        QString Program = "fldigi";
        int AudioIO = -1;
        static TConfig Load();
    };
    // The settings folder an fldigi we start is given, and its macro file.
    static QString SettingsFolder();
    static QString MacroFile();

    explicit TFldigiEngine(QObject* parent = nullptr);
    ~TFldigiEngine() override;

    void SetConfig(const TConfig& config);
    const TConfig& Config() const { return config_; }

    void Start() override;
    void Stop() override;
    bool Available(QString* why) const override;
    bool Running() const override { return running_; }
    void SetPolling(bool on) override;

    void Transmit() override;
    void Receive() override;
    void EndAfterBuffer() override;
    void AbortTransmit() override;
    void QueueText(const QString& text) override;
    int TxBufferCount() const override { return std::max(0, queued_ - sent_); }

    void SetModem(const QString& name) override;
    void SetRtty(int markHz, int shiftHz, double baud) override;
    bool CanSetRttyShiftAndBaud() const override { return ours_ && macrosReady_; }
    bool SendCwId() override;
    void SetOwnCall(const QString& call) override;
    void SetCarrier(int hz) override;
    int Carrier() const override { return carrier_; }
    void SetTxLock(bool on) override;
    void SetAfc(bool on, int rangeHz) override;
    void SetSquelch(bool on, int level) override;
    void SetSquelchLevel(int level) override;
    void SetReverse(bool on) override;

    bool StartedByUs() const { return ours_; }
    // The call an fldigi we started identifies with.
    const QString& StartedCall() const { return startedCall_; }
    // Writes "MYCALL" into an fldigi settings file; false with the reason.
    static bool WriteOwnCall(const QString& settingsFile, const QString& call, QString* error);
    bool Transmitting() const { return transmitting_; }
    // One round of polling (the timer's, or a test's).
    void Poll();
    TXmlRpcClient& Client() { return client_; }

private:
    void Call(const QString& method, const QVariantList& params = {}, TXmlRpcClient::TReply reply = {});
    // An error of one cause is told once, however many calls it fails.
    void SetError(const QString& text, const QString& cause = {});
    bool PrepareSettingsFolder(QString* error);
    bool WriteMacroFile();
    void RunOwnMacro(TOwnMacro macro);
    void Answered();
    void CheckRttySettings(const QString& shown);
    void Probe(std::function<void(bool ok, const QString& error)> done);
    void WaitForStart();
    bool IsLocal() const;
    void OnTrxState(const QString& state);
    // Stops the fldigi we started and starts it again (its settings file changed).
    void Restart();

    TConfig config_;
    TXmlRpcClient client_;
    QProcess process_;
    bool ours_ = false;
    bool running_ = false;
    bool starting_ = false;
    QTimer poll_;
    QTimer startWait_;
    int startTries_ = 0;
    int polls_ = 0;
    bool pollPending_ = false;
    int queued_ = 0, sent_ = 0;
    bool transmitting_ = false;
    int carrier_ = 1500;
    int quality_ = 0, squelchLevel_ = 0;
    bool noAudio_ = false;
    int rttyShift_ = 170;
    double rttyBaud_ = 45.45;
    int shownShift_ = 0;  // the shift fldigi shows (its own, in an fldigi the operator started)
    bool carrierSet_ = false;
    QString ownCall_, startedCall_;
    bool restartPending_ = false;
    bool loopbackKept_ = false;
    bool rttyModem_ = false;
    bool reverse_ = false;  // the terminal's REV
    bool macrosReady_ = false;
    int rttyChecks_ = 0;
    QString rttyShown_;
    QString error_, errorCause_;
};

}  // namespace vexta
