// One cluster connection's settings record and its keys in [Cluster] (key = name + "_" + connection
// number), with the terminal colours kept beside it.
#pragma once

#include <QString>

#include <cstdint>

namespace vexta {

inline constexpr int kClusterConnections = 5;

// ComPort values.
inline constexpr int kComTelnet = 0;
inline constexpr int kComDisabled = 9;

struct TComSettings {
    int ComPort = kComTelnet;  // 0 telnet, 1..8 serial Com 1..8, 9 disabled
    int BaudRate = 1;          // 300..9600; anything else none chosen
    int DataBits = 1;          // 7 or 8
    int StopBits = 0;          // 1 or 2
    int Parity = 0;            // 0 none, 1 odd, 2 even
    QString Connect;           // the TNC's connect command
    QString Telnet;            // host
    QString TelnetPort = QStringLiteral("23");  // number or service name
    bool Echo = true;
    bool Tickle = true;
    int TickleInt = 10;  // minutes
    bool Spotting = false;
    QString Name;
    bool AutoLogin = false;
    bool AutoConnect = false;
    bool AutoReconnect = false;
    QString Rcvd1 = QStringLiteral("call:");
    QString Rcvd2 = QStringLiteral("assword:");
    QString Send1;
    QString Send2;  // the node password: sealed in the settings file, never shown

    bool IsSerial() const { return ComPort >= 1 && ComPort <= 8; }
    bool operator==(const TComSettings&) const = default;
};

// Terminal colours as the settings file keeps them (Windows colour integers).
struct TTerminalColors {
    int Background;
    int Foreground;
};

// Reads connection n (1..5) with the defaults of a missing key; a password that does not open reads
// empty.
TComSettings LoadComSettings(int n);
TTerminalColors LoadTerminalColors(int n);

// Writes both colours, then every key of the record. False, with the reason, when the password could not
// be sealed (nothing is written then) or the settings file could not be replaced.
bool SaveComSettings(int n, const TComSettings& settings, const TTerminalColors& colors, QString* error);
bool SaveTerminalColors(int n, const TTerminalColors& colors, QString* error);

// The TCP port of a telnet connection: a number 1..65535 or a service name of the system's services
// list. False, with the reason, for anything else.
bool ResolveTelnetPort(const QString& text, std::uint16_t& port, QString* error);

}  // namespace vexta
