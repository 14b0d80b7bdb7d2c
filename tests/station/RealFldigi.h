// A real fldigi for the tests: an X server of its own (Xvfb on a display number it picks itself) and
// fldigi on it with a settings folder of its own, seeded so that it skips its first-run wizard and its
// exit question and works without a sound card, its XML-RPC port on 127.0.0.1 and a free port.
//
// TFldigiRelay stands between the program and that fldigi: every request and every answer passes byte
// for byte, except that text given to Inject is put into fldigi's next rx.get_data answer (in fldigi's
// own reply, in place of its payload). fldigi has no call that makes it receive text, and without a
// sound card it hears nothing.
#pragma once

#include "platform/XmlRpc.h"
#include "tests/support/Xvfb.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVariant>

namespace vexta::test {

// An environment variable of this process set for a test's programs, and put back afterwards.
class TEnvironmentValue {
public:
    TEnvironmentValue(const char* name, const QString& value) : name_(name), old_(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~TEnvironmentValue() { qputenv(name_, old_); }

private:
    const char* name_;
    QByteArray old_;
};

// A sound server of its own for the programs a test starts (PULSE_SERVER names it): its microphone is
// a FIFO the test writes 16-bit samples at 8000 Hz into, its loudspeaker a sink that swallows everything.
class TPulseAudio {
public:
    ~TPulseAudio() { Stop(); }
    // False with the reason when pulseaudio is missing or does not start.
    bool Start(QString* why);
    void Stop();
    QString Server() const { return "unix:" + dir_.path() + "/native"; }
    QString SourceFifo() const { return dir_.path() + "/rx.fifo"; }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

class TRealFldigi {
public:
    static constexpr int kStartWaitMs = 60000;  // fldigi answers 2-3 s after its start; CI machines are slow

    ~TRealFldigi() { Stop(); }
    // The settings fldigi finds in a new folder: no first-run wizard, no exit question, no sound card.
    static void SeedSettings(const QString& folder);
    // A TCP port nothing listens on now.
    static quint16 FreePort();
    // The addresses this machine listens on at a TCP port, as the kernel lists them ("127.0.0.1",
    // "0.0.0.0", "::1", "::"): what `ss -ltn` shows.
    static QStringList ListeningAddresses(quint16 port);
    // Every TCP port the fldigi given this XML-RPC port listens on, as "address port", sorted.
    static QStringList ListenersOfFldigiOn(quint16 port);
    // Starts the display and fldigi; true once fldigi answers on its port.
    bool Start(QString* why);
    void Stop();
    quint16 Port() const { return port_; }
    const TXvfb& Display() const { return xvfb_; }
    bool Running() const { return process_.state() == QProcess::Running; }

    // One call, waited for; the error (a fault or no answer) in *error.
    static TXmlRpcResult CallOn(quint16 port, const QString& method, const QVariantList& params = {});
    TXmlRpcResult Call(const QString& method, const QVariantList& params = {}) { return CallOn(port_, method, params); }
    // Everything fldigi's receive pane holds (its own transmitted text shows there too).
    static QString ReceivePaneOn(quint16 port);
    QString ReceivePane() { return ReceivePaneOn(port_); }

private:
    TXvfb xvfb_;
    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
};

class TFldigiRelay : public QObject {
public:
    explicit TFldigiRelay(quint16 fldigiPort);
    quint16 Port() const { return server_.serverPort(); }
    // Bytes fldigi's next rx.get_data answer carries as received text.
    void Inject(const QByteArray& text) { inject_ += text; }
    bool Injected() const { return inject_.isEmpty(); }
    // The methods asked through the relay, in order.
    const QStringList& Methods() const { return methods_; }

private:
    void Serve(QTcpSocket* client);
    quint16 fldigiPort_;
    QTcpServer server_;
    QByteArray inject_;
    QStringList methods_;
};

}  // namespace vexta::test
