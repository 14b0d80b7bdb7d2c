// The digital engine as Debian's fldigi, driven over its XML-RPC interface.
//
// "Start the engine unless it is running" is a probe of the XML-RPC port; when nothing answers on this
// machine, fldigi is started (QProcess, an argument list) on that port, and stopped at the end only if we
// started it. While a terminal is shown the engine is polled: transmit state, received and transmitted
// text (the count of characters still to send is what was queued less what fldigi reports sent), carrier,
// signal quality, and now and then the AFC, squelch and reverse switches. Nothing waits for fldigi.
//
// Settings [DigitalEngine]: Host (127.0.0.1), Port (7362, fldigi's default), Program (fldigi).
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

    struct TConfig {
        QString Host = "127.0.0.1";
        int Port = 7362;
        QString Program = "fldigi";
        static TConfig Load();
    };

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
    void SetCarrier(int hz) override;
    int Carrier() const override { return carrier_; }
    void SetTxLock(bool on) override;
    void SetAfc(bool on, int rangeHz) override;
    void SetSquelch(bool on, int level) override;
    void SetReverse(bool on) override;

    bool StartedByUs() const { return ours_; }
    bool Transmitting() const { return transmitting_; }
    // One round of polling (the timer's, or a test's).
    void Poll();
    TXmlRpcClient& Client() { return client_; }

private:
    void Call(const QString& method, const QVariantList& params = {}, TXmlRpcClient::TReply reply = {});
    void SetError(const QString& text);
    void Probe(std::function<void(bool ok, const QString& error)> done);
    void WaitForStart();
    bool IsLocal() const;
    void OnTrxState(const QString& state);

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
    QString error_;
};

}  // namespace vexta
