#include "cluster/ClusterSettings.h"

#include "platform/IniFile.h"
#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <arpa/inet.h>
#include <netdb.h>

namespace vexta {

namespace {

const QString kSection = QStringLiteral("Cluster");

QString Key(const char* name, int n)
{
    return QString::fromLatin1(name) + '_' + QString::number(n);
}

}  // namespace

TComSettings LoadComSettings(int n)
{
    const TIniFile ini(SettingsFileName());
    TComSettings s;
    s.ComPort = ini.ReadInteger(kSection, Key("ComPort", n), 0);
    s.BaudRate = ini.ReadInteger(kSection, Key("BaudRate", n), 1);
    s.DataBits = ini.ReadInteger(kSection, Key("DataBits", n), 1);
    s.StopBits = ini.ReadInteger(kSection, Key("StopBits", n), 0);
    s.Parity = ini.ReadInteger(kSection, Key("Parity", n), 0);
    s.Connect = ini.ReadString(kSection, Key("Connect", n), "");
    s.Telnet = ini.ReadString(kSection, Key("Telnet", n), "");
    s.TelnetPort = ini.ReadString(kSection, Key("TelnetPort", n), "23");
    s.Echo = ini.ReadBool(kSection, Key("Echo", n), true);
    s.Tickle = ini.ReadBool(kSection, Key("Tickle", n), true);
    s.TickleInt = ini.ReadInteger(kSection, Key("TickleInt", n), 10);
    s.Spotting = ini.ReadBool(kSection, Key("Spotting", n), false);
    s.Name = ini.ReadString(kSection, Key("Name", n), "Port " + QString::number(n));
    s.AutoLogin = ini.ReadBool(kSection, Key("AutoLogin", n), false);
    s.AutoConnect = ini.ReadBool(kSection, Key("AutoConnect", n), false);
    s.AutoReconnect = ini.ReadBool(kSection, Key("AutoReconnect", n), false);
    s.Rcvd1 = ini.ReadString(kSection, Key("Rcvd1", n), "call:");
    s.Rcvd2 = ini.ReadString(kSection, Key("Rcvd2", n), "assword:");
    s.Send1 = ini.ReadString(kSection, Key("Send1", n), "");
    // An older file's clear value reads as it is and is sealed at the next save.
    TPasswordVault::Unprotect(ini.ReadString(kSection, Key("Send2", n), ""), s.Send2);
    return s;
}

TTerminalColors LoadTerminalColors(int n)
{
    const TIniFile ini(SettingsFileName());
    return {ini.ReadInteger(kSection, Key("Background", n), clWindow),
            ini.ReadInteger(kSection, Key("Foreground", n), clWindowText)};
}

namespace {

void WriteColors(TIniFile& ini, int n, const TTerminalColors& colors)
{
    ini.WriteInteger(kSection, Key("Background", n), colors.Background);
    ini.WriteInteger(kSection, Key("Foreground", n), colors.Foreground);
}

bool Finish(TIniFile& ini, QString* error)
{
    if (ini.Commit())
        return true;
    if (error)
        *error = "Cannot write the settings file " + ini.FileName() + ": " + ini.LastError();
    return false;
}

}  // namespace

bool SaveComSettings(int n, const TComSettings& s, const TTerminalColors& colors, QString* error)
{
    QString sealed;
    if (!TPasswordVault::Protect(s.Send2, sealed)) {
        if (error)
            *error = "The cluster password could not be stored: the key file " + TPasswordVault::KeyFileName() +
                     " cannot be read or made";
        return false;
    }
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    WriteColors(ini, n, colors);
    ini.WriteInteger(kSection, Key("ComPort", n), s.ComPort);
    ini.WriteInteger(kSection, Key("BaudRate", n), s.BaudRate);
    ini.WriteInteger(kSection, Key("DataBits", n), s.DataBits);
    ini.WriteInteger(kSection, Key("StopBits", n), s.StopBits);
    ini.WriteInteger(kSection, Key("Parity", n), s.Parity);
    ini.WriteString(kSection, Key("Connect", n), s.Connect);
    ini.WriteString(kSection, Key("Telnet", n), s.Telnet);
    ini.WriteString(kSection, Key("TelnetPort", n), s.TelnetPort);
    ini.WriteBool(kSection, Key("Echo", n), s.Echo);
    ini.WriteBool(kSection, Key("Tickle", n), s.Tickle);
    ini.WriteInteger(kSection, Key("TickleInt", n), s.TickleInt);
    ini.WriteBool(kSection, Key("Spotting", n), s.Spotting);
    ini.WriteString(kSection, Key("Name", n), s.Name);
    ini.WriteBool(kSection, Key("AutoLogin", n), s.AutoLogin);
    ini.WriteBool(kSection, Key("AutoConnect", n), s.AutoConnect);
    ini.WriteBool(kSection, Key("AutoReconnect", n), s.AutoReconnect);
    ini.WriteString(kSection, Key("Rcvd1", n), s.Rcvd1);
    ini.WriteString(kSection, Key("Rcvd2", n), s.Rcvd2);
    ini.WriteString(kSection, Key("Send1", n), s.Send1);
    ini.WriteString(kSection, Key("Send2", n), sealed);
    return Finish(ini, error);
}

bool SaveTerminalColors(int n, const TTerminalColors& colors, QString* error)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    WriteColors(ini, n, colors);
    return Finish(ini, error);
}

bool ResolveTelnetPort(const QString& text, std::uint16_t& port, QString* error)
{
    const QString t = text.trimmed();
    bool isNumber = false;
    const int value = t.toInt(&isNumber);
    if (isNumber) {
        if (value >= 1 && value <= 65535) {
            port = std::uint16_t(value);
            return true;
        }
        if (error)
            *error = "Telnet port " + t + " is not a port number (1..65535)";
        return false;
    }
    if (!t.isEmpty()) {
        const QByteArray name = t.toLatin1();
        if (const servent* entry = getservbyname(name.constData(), "tcp")) {
            port = ntohs(std::uint16_t(entry->s_port));
            return true;
        }
    }
    if (error)
        *error = "Unknown telnet port \"" + t + "\": not a number and not a known service name";
    return false;
}

}  // namespace vexta
