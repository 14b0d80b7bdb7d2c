// One of the cluster window's five connections: a telnet link over TCP or a packet TNC on a serial port,
// with its settings record, line buffer, 250-line history, capture file, automatic login, keep-alive and
// automatic connect and reconnect. The window owns five of these and shows their terminals; every rule
// of the link lives here so that a test drives it against a node on loopback or a pseudo-terminal.
//
// A serial TNC counts as connected while its port is open. A successful connection (a socket's connect
// event or a serial port opened) resets the count of automatic attempts, so a link that keeps coming back
// keeps being reconnected; five failed attempts in a row end with "Auto-Reconnect failed", reported once
// from the event loop.
#pragma once

#include "cluster/ClusterCapture.h"
#include "cluster/ClusterLineBuffer.h"
#include "cluster/ClusterSettings.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

class QSerialPort;
class QTcpSocket;

namespace vexta {

class TClusterReports;

class TClusterConnection : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistoryLines = 250;
    static constexpr int kMaxAttempts = 5;

    TClusterConnection(int number, TClusterReports& reports, QObject* parent = nullptr);
    ~TClusterConnection() override;

    int Number() const { return number_; }
    const TComSettings& Settings() const { return settings_; }
    // Takes a new record; ApplyPortSettings puts it into effect.
    void SetSettings(const TComSettings& settings);
    // Telnet: remembers host and port (the link opens on Connect); a changed target closes the old link
    // first. Serial: closes the old port and opens the new one at once; a port that does not open stays
    // closed without a word. "Disable" leaves the port as it is.
    void ApplyPortSettings();

    void Connect();     // the Connect button
    void Disconnect();  // the Disconnect button
    // Sends text as one line (CR, LF and other control characters removed) when the link is open, and
    // echoes it to the terminal when Echo is set.
    void SendLine(const QString& text);
    // The Transmit Text edit: always echoed, sent when the link is open.
    void SendTyped(const QString& text);
    // A replayed line: shown in the terminal and handled as if received.
    void SimulateLine(const QString& line);
    // One visit of the window timer (each connection once a second): keep-alive and automatic attempts.
    void TimerVisit();
    // Program exit: the link and the capture file are closed; no traffic is handled afterwards.
    void Close();

    bool IsOpen() const;     // the socket is connected or the serial port is open
    bool Connected() const;  // as the timer sees it
    const QStringList& History() const { return history_; }
    const TClusterCapture& Capture() const { return capture_; }
    // Starts a capture file (a failure to write it will be reported once more); false with the reason.
    bool StartCapture(const QString& fileName, QString* error);
    void StopCapture() { capture_.Stop(); }
    const TClusterLineBuffer& Buffer() const { return buffer_; }

    int RetryCount() const { return retryCount_; }
    int RetryDelay() const { return retryDelay_; }
    bool ReconnectArmed() const { return reconnectArmed_; }
    bool AutoConnectPending() const { return autoConnectPending_; }
    int KeepAliveCount() const { return keepAliveCount_; }

    // The owner text of its serial port in the port registry.
    QString PortOwnerName() const { return "Cluster " + QString::number(number_); }

signals:
    void TerminalText(const QString& text);  // "\n" ends a line
    void SpotLine(const QString& line);      // a received line that begins with "DX "
    void LinkChanged();                      // connected, disconnected, port opened or closed
    void CaptureChanged();                   // the capture stopped by itself

private:
    void Reopen();
    void OpenSocket();
    void OpenSerial();
    void CloseSerial();
    void Write(const QByteArray& bytes);
    void OnReadyRead();
    void OnConnected();
    void OnDisconnected();
    void OnSocketError();
    void OnSerialError();
    void Received(const QByteArray& bytes);
    void LineReceived(const QString& line);
    void SessionStarted();
    QString Cause(const char* what) const { return QString::fromLatin1(what) + QString::number(number_); }

    int number_;
    TClusterReports& reports_;
    TComSettings settings_;
    QTcpSocket* socket_;
    QSerialPort* serial_ = nullptr;
    int serialCom_ = 0;  // the Com number the serial port was opened as
    QString host_;
    QString portText_;
    TClusterLineBuffer buffer_;
    QStringList history_;
    TClusterCapture capture_;
    bool connected_ = false;
    bool reconnectArmed_ = false;
    bool autoConnectPending_ = true;
    int retryDelay_ = 5;
    int retryCount_ = 0;
    int keepAliveCount_ = 0;
    bool closed_ = false;
};

}  // namespace vexta
