/*
 * Runs one cluster link over a telnet socket or a serial port, chosen by settings_.ComPort. Bytes
 * read from the link go to buffer_; its reply is written back, its terminal text is emitted, and
 * each complete line passes to LineReceived. LineReceived adds the line to the history, writes it
 * to the capture file and emits it as a spot when it starts with "DX ". The window calls
 * TimerVisit once per round, which drives the keep-alive and the automatic connect attempts, with
 * delays counted in visits. Close sets closed_, after which applying settings, connecting, reading
 * and timer visits do nothing.
 */
#include "cluster/ClusterConnection.h"

#include "cluster/ClusterReports.h"
#include "core/TextUtils.h"
#include "station/PortRegistry.h"

#include <QSerialPort>
#include <QTcpSocket>

namespace vexta {

namespace {
// What one visit of the event loop takes from the link: the socket or port holds no more for us, so a
// node that pours data out can neither fill memory nor keep the window from its other work.
constexpr qint64 kClusterReadPiece = 16 * 1024;
}  // namespace

TClusterConnection::TClusterConnection(int number, TClusterReports& reports, QObject* parent)
    : QObject(parent), number_(number), reports_(reports), socket_(new QTcpSocket(this))
{
    settings_.Name = "Port " + QString::number(number);
    socket_->setReadBufferSize(kClusterReadPiece);
    connect(socket_, &QTcpSocket::readyRead, this, &TClusterConnection::OnReadyRead);
    connect(socket_, &QTcpSocket::connected, this, &TClusterConnection::OnConnected);
    connect(socket_, &QTcpSocket::disconnected, this, &TClusterConnection::OnDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &TClusterConnection::OnSocketError);
}

TClusterConnection::~TClusterConnection()
{
    Close();
}

void TClusterConnection::SetSettings(const TComSettings& settings)
{
    settings_ = settings;
    // The login values are handed to the line buffer on every settings change, so a new session
    // answers with the current ones.
    buffer_.SetLogin({settings_.AutoLogin, settings_.Rcvd1, settings_.Send1, settings_.Rcvd2, settings_.Send2});
}

void TClusterConnection::ApplyPortSettings()
{
    if (closed_)
        return;
    // For telnet nothing connects here; the socket is only dropped when the host or port changed,
    // and a new session waits for Connect or the timer. A serial port is opened at once.
    if (settings_.ComPort == kComTelnet) {
        CloseSerial();
        const bool sameTarget = host_ == settings_.Telnet && portText_ == settings_.TelnetPort;
        if (!sameTarget && socket_->state() != QAbstractSocket::UnconnectedState)
            socket_->abort();
        host_ = settings_.Telnet;
        portText_ = settings_.TelnetPort;
        buffer_.SetTelnet(true);
    } else if (settings_.IsSerial()) {
        if (socket_->state() != QAbstractSocket::UnconnectedState)
            socket_->abort();
        CloseSerial();
        buffer_.SetTelnet(false);
        OpenSerial();
    }
    emit LinkChanged();
}

bool TClusterConnection::IsOpen() const
{
    if (settings_.IsSerial())
        return serial_ && serial_->isOpen();
    return socket_->state() == QAbstractSocket::ConnectedState;
}

bool TClusterConnection::Connected() const
{
    // Telnet relies on connected_, which is set by OnConnected and cleared on disconnect or error;
    // a serial link counts as connected while the port is open.
    return settings_.IsSerial() ? IsOpen() : connected_;
}

// --- Opening and closing -------------------------------------------------------------------------------

void TClusterConnection::OpenSocket()
{
    std::uint16_t port = 0;
    QString error;
    // If the port text cannot be resolved, the reason is posted under the "port" cause and no
    // connection is attempted.
    if (!ResolveTelnetPort(portText_, port, &error)) {
        reports_.Post(Cause("port"), settings_.Name + ": " + error);
        return;
    }
    socket_->connectToHost(host_, port);
}

void TClusterConnection::OpenSerial()
{
    const int com = settings_.ComPort;
    const QString owner = PortRegistry().PortOwner(com);
    // A COM port claimed by a different owner is not opened, and the conflict is reported.
    if (!owner.isEmpty() && owner != PortOwnerName()) {
        reports_.Post(Cause("port"), "Com " + QString::number(com) + " in use by " + owner);
        return;
    }
    if (!serial_) {
        serial_ = new QSerialPort(this);
        serial_->setReadBufferSize(kClusterReadPiece);
        connect(serial_, &QSerialPort::readyRead, this, &TClusterConnection::OnReadyRead);
        connect(serial_, &QSerialPort::errorOccurred, this, &TClusterConnection::OnSerialError);
    }
    serial_->setPortName(PortRegistry().DevicePath(com));
    // Only the listed rates are used; any other value, 19200 for example, falls back to 9600.
    switch (settings_.BaudRate) {
    case 300: case 1200: case 2400: case 4800: case 9600: serial_->setBaudRate(settings_.BaudRate); break;
    default: serial_->setBaudRate(QSerialPort::Baud9600); break;
    }
    serial_->setDataBits(settings_.DataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    serial_->setStopBits(settings_.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // Parity 1 means odd, 2 means even, and anything else means none.
    serial_->setParity(settings_.Parity == 1   ? QSerialPort::OddParity
                       : settings_.Parity == 2 ? QSerialPort::EvenParity
                                               : QSerialPort::NoParity);
    serial_->setFlowControl(QSerialPort::NoFlowControl);
    // A port that does not open stays closed without a word; the automatic attempts try it again.
    if (serial_->portName().isEmpty() || !serial_->open(QIODevice::ReadWrite))
        return;
    // serialCom_ records the claim, so CloseSerial releases the registry entry only when this
    // connection took it.
    serialCom_ = com;
    PortRegistry().AssignPort(com, PortOwnerName());
    reconnectArmed_ = settings_.AutoReconnect;
    autoConnectPending_ = false;
    retryCount_ = 0;
    SessionStarted();
}

void TClusterConnection::CloseSerial()
{
    if (serial_ && serial_->isOpen())
        serial_->close();
    if (serialCom_ != 0) {
        PortRegistry().ReleasePort(PortOwnerName());
        serialCom_ = 0;
    }
}

void TClusterConnection::Reopen()
{
    if (settings_.IsSerial()) {
        CloseSerial();
        OpenSerial();
        emit LinkChanged();
    } else if (settings_.ComPort == kComTelnet) {
        socket_->abort();
        OpenSocket();
    }
}

void TClusterConnection::Close()
{
    if (closed_)
        return;
    closed_ = true;
    // The signals are cut before abort, so the disconnect and error that abort raises never reach
    // the handlers.
    socket_->disconnect(this);
    socket_->abort();
    if (serial_)
        serial_->disconnect(this);
    CloseSerial();
    capture_.Stop();
}

bool TClusterConnection::StartCapture(const QString& fileName, QString* error)
{
    // A failure report from an earlier capture is cleared before the new one starts.
    reports_.Clear(Cause("capture"));
    return capture_.Start(fileName, error);
}

void TClusterConnection::SessionStarted()
{
    buffer_.Reset();
    keepAliveCount_ = 0;
    reports_.Clear(Cause("reconnect"));
}

// --- Buttons and lines -----------------------------------------------------------------------------------

void TClusterConnection::Connect()
{
    if (closed_)
        return;
    emit TerminalText("Attempting Connection\n");
    retryCount_ = 0;
    reconnectArmed_ = settings_.AutoReconnect;
    // If this attempt fails, the first automatic attempt waits 5 timer visits.
    retryDelay_ = 5;
    reports_.Clear(Cause("reconnect"));
    reports_.Clear(Cause("port"));
    if (settings_.IsSerial()) {
        if (!IsOpen()) {
            CloseSerial();
            OpenSerial();
            emit LinkChanged();
        }
        // On a serial link the Connect text is sent, followed by CR, once the port is open.
        if (IsOpen())
            Write(StripControlChars(settings_.Connect).toLatin1() + '\r');
    } else if (settings_.ComPort == kComTelnet) {
        host_ = settings_.Telnet;
        portText_ = settings_.TelnetPort;
        socket_->abort();
        OpenSocket();
    }
}

void TClusterConnection::Disconnect()
{
    // Disarms the automatic attempts, so the timer does not reconnect a link the user took down.
    reconnectArmed_ = false;
    autoConnectPending_ = false;
    if (settings_.IsSerial()) {
        // Three Ctrl-C bring the TNC to its command mode, where "D" disconnects.
        if (IsOpen())
            Write(QByteArray("\x03\x03\x03" "D\r"));
    } else if (socket_->state() == QAbstractSocket::ConnectedState) {
        // A live session gets a graceful disconnect; a connect still in progress is aborted.
        socket_->disconnectFromHost();
    } else {
        socket_->abort();
    }
}

void TClusterConnection::Write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (settings_.IsSerial()) {
        if (serial_ && serial_->isOpen())
            serial_->write(bytes);
    } else if (socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write(bytes);
    }
}

void TClusterConnection::SendLine(const QString& text)
{
    const QString line = StripControlChars(text);
    // Serial lines end with CR and telnet lines with CRLF. The echo does not depend on the link
    // being open.
    if (IsOpen())
        Write(line.toLatin1() + (settings_.IsSerial() ? "\r" : "\r\n"));
    if (settings_.Echo)
        emit TerminalText(line + '\n');
}

void TClusterConnection::SendTyped(const QString& text)
{
    const QString line = StripControlChars(text);
    emit TerminalText(line + '\n');
    if (IsOpen())
        Write(line.toLatin1() + (settings_.IsSerial() ? "\r" : "\r\n"));
}

void TClusterConnection::SimulateLine(const QString& line)
{
    emit TerminalText(line + '\n');
    // An empty line is shown in the terminal but not processed.
    if (!line.isEmpty())
        LineReceived(line);
}

// --- The timer ---------------------------------------------------------------------------------------------

void TClusterConnection::TimerVisit()
{
    if (closed_)
        return;
    if (Connected()) {
        // While connected, the delay is held at 15, so after a drop the first attempt waits 15
        // visits.
        retryDelay_ = 15;
        if (settings_.Tickle) {
            // The keep-alive counts visits: with TickleInt 2 it counts 120 visits and sends a CR
            // on the next one. At one visit a second, that is about every TickleInt minutes.
            if (keepAliveCount_ < settings_.TickleInt * 60) {
                ++keepAliveCount_;
            } else {
                keepAliveCount_ = 0;
                if (IsOpen())
                    Write(QByteArray("\r"));
            }
        }
        return;
    }
    if (retryDelay_ > 0) {
        --retryDelay_;
        return;
    }
    // An attempt needs an automatic option switched on and either a reconnect armed or an auto
    // connect pending.
    if (!(settings_.AutoReconnect || settings_.AutoConnect) || !(reconnectArmed_ || autoConnectPending_))
        return;
    // After kMaxAttempts attempts, both triggers are disarmed and a single failure report is
    // posted.
    if (retryCount_ >= kMaxAttempts) {
        reconnectArmed_ = false;
        autoConnectPending_ = false;
        reports_.Post(Cause("reconnect"), QStringLiteral("Auto-Reconnect failed"));
        return;
    }
    ++retryCount_;
    if (autoConnectPending_)
        emit TerminalText("Attempting Auto Connect\n");
    if (reconnectArmed_)
        emit TerminalText("Attempting Auto Reconnect - Attempt #" + QString::number(retryCount_) + '\n');
    // Every attempt waits another 15 visits before the next one. An auto connect is tried only
    // once, while a reconnect keeps trying.
    retryDelay_ = 15;
    autoConnectPending_ = false;
    Reopen();
}

// --- Port events -------------------------------------------------------------------------------------------

void TClusterConnection::OnConnected()
{
    connected_ = true;
    // A successful connect re-arms reconnect when AutoReconnect is on and resets the attempt
    // count.
    reconnectArmed_ = settings_.AutoReconnect;
    autoConnectPending_ = false;
    retryCount_ = 0;
    SessionStarted();
    emit LinkChanged();
}

void TClusterConnection::OnDisconnected()
{
    connected_ = false;
    autoConnectPending_ = false;
    if (settings_.ComPort == kComTelnet)
        emit TerminalText("\nDisconnected\n");
    emit LinkChanged();
}

void TClusterConnection::OnSocketError()
{
    // A refused or failed connect leaves the link down; the timer's attempts go on as planned.
    if (socket_->state() != QAbstractSocket::ConnectedState && connected_) {
        connected_ = false;
        emit LinkChanged();
    }
}

void TClusterConnection::OnSerialError()
{
    // A device that went away (a USB adapter pulled) closes the port, which the timer then reopens.
    if (serial_ && serial_->error() == QSerialPort::ResourceError) {
        CloseSerial();
        emit LinkChanged();
    }
}

void TClusterConnection::OnReadyRead()
{
    if (closed_)
        return;
    if (settings_.IsSerial()) {
        if (serial_)
            Received(serial_->read(kClusterReadPiece));
    } else {
        // Each read takes at most kClusterReadPiece bytes.
        Received(socket_->read(kClusterReadPiece));
    }
}

void TClusterConnection::Received(const QByteArray& bytes)
{
    TClusterLineBuffer::TOutput out;
    buffer_.Feed(bytes, out);
    // The buffer's reply, such as the login answers, is written before the lines are handled.
    Write(out.Reply);
    if (!out.Terminal.isEmpty())
        emit TerminalText(out.Terminal);
    for (const QString& line : out.Lines)
        LineReceived(line);
}

void TClusterConnection::LineReceived(const QString& line)
{
    // The history keeps only the latest kHistoryLines lines, dropping the oldest first.
    history_.append(line);
    if (history_.size() > kHistoryLines)
        history_.removeFirst();
    if (capture_.Active()) {
        QString error;
        // A failed write has already closed the file. The report and CaptureChanged let the window
        // clear its capture status.
        if (!capture_.Write(line, &error)) {
            reports_.Post(Cause("capture"), error);
            emit CaptureChanged();
        }
    }
    // Only lines starting with "DX " reach the spot pipeline.
    if (line.startsWith(QLatin1String("DX ")))
        emit SpotLine(line);
}

}  // namespace vexta
