#include "cluster/ClusterSettings.h"

#include "platform/IniFile.h"
#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <arpa/inet.h>
#include <netdb.h>

namespace vexta {

namespace {

const QString kSettingsSection = QStringLiteral("Cluster");

QString Key(const char* name, int n)
{
    return QString::fromLatin1(name) + '_' + QString::number(n);
}

}  // namespace

TComSettings LoadComSettings(int n)
{
    const TIniFile ini(SettingsFileName());
    TComSettings s;
    s.ComPort = ini.ReadInteger(kSettingsSection, Key("ComPort", n), 0);
    s.BaudRate = ini.ReadInteger(kSettingsSection, Key("BaudRate", n), 1);
    s.DataBits = ini.ReadInteger(kSettingsSection, Key("DataBits", n), 1);
    s.StopBits = ini.ReadInteger(kSettingsSection, Key("StopBits", n), 0);
    s.Parity = ini.ReadInteger(kSettingsSection, Key("Parity", n), 0);
    s.Connect = ini.ReadString(kSettingsSection, Key("Connect", n), "");
    s.Telnet = ini.ReadString(kSettingsSection, Key("Telnet", n), "");
    s.TelnetPort = ini.ReadString(kSettingsSection, Key("TelnetPort", n), "23");
    s.Echo = ini.ReadBool(kSettingsSection, Key("Echo", n), true);
    s.Tickle = ini.ReadBool(kSettingsSection, Key("Tickle", n), true);
    s.TickleInt = ini.ReadInteger(kSettingsSection, Key("TickleInt", n), 10);
    s.Spotting = ini.ReadBool(kSettingsSection, Key("Spotting", n), false);
    s.Name = ini.ReadString(kSettingsSection, Key("Name", n), "Port " + QString::number(n));
    s.AutoLogin = ini.ReadBool(kSettingsSection, Key("AutoLogin", n), false);
    s.AutoConnect = ini.ReadBool(kSettingsSection, Key("AutoConnect", n), false);
    s.AutoReconnect = ini.ReadBool(kSettingsSection, Key("AutoReconnect", n), false);
    s.Rcvd1 = ini.ReadString(kSettingsSection, Key("Rcvd1", n), "call:");
    s.Rcvd2 = ini.ReadString(kSettingsSection, Key("Rcvd2", n), "assword:");
    s.Send1 = ini.ReadString(kSettingsSection, Key("Send1", n), "");
    // An older file's clear value reads as it is and is sealed at the next save.
    TPasswordVault::Unprotect(ini.ReadString(kSettingsSection, Key("Send2", n), ""), s.Send2);
    return s;
}

TTerminalColors LoadTerminalColors(int n)
{
    const TIniFile ini(SettingsFileName());
    return {ini.ReadInteger(kSettingsSection, Key("Background", n), clWindow),
            ini.ReadInteger(kSettingsSection, Key("Foreground", n), clWindowText)};
}

namespace {

void WriteColors(TIniFile& ini, int n, const TTerminalColors& colors)
{
    ini.WriteInteger(kSettingsSection, Key("Background", n), colors.Background);
    ini.WriteInteger(kSettingsSection, Key("Foreground", n), colors.Foreground);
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
    ini.WriteInteger(kSettingsSection, Key("ComPort", n), s.ComPort);
    ini.WriteInteger(kSettingsSection, Key("BaudRate", n), s.BaudRate);
    ini.WriteInteger(kSettingsSection, Key("DataBits", n), s.DataBits);
    ini.WriteInteger(kSettingsSection, Key("StopBits", n), s.StopBits);
    ini.WriteInteger(kSettingsSection, Key("Parity", n), s.Parity);
    ini.WriteString(kSettingsSection, Key("Connect", n), s.Connect);
    ini.WriteString(kSettingsSection, Key("Telnet", n), s.Telnet);
    ini.WriteString(kSettingsSection, Key("TelnetPort", n), s.TelnetPort);
    ini.WriteBool(kSettingsSection, Key("Echo", n), s.Echo);
    ini.WriteBool(kSettingsSection, Key("Tickle", n), s.Tickle);
    ini.WriteInteger(kSettingsSection, Key("TickleInt", n), s.TickleInt);
    ini.WriteBool(kSettingsSection, Key("Spotting", n), s.Spotting);
    ini.WriteString(kSettingsSection, Key("Name", n), s.Name);
    ini.WriteBool(kSettingsSection, Key("AutoLogin", n), s.AutoLogin);
    ini.WriteBool(kSettingsSection, Key("AutoConnect", n), s.AutoConnect);
    ini.WriteBool(kSettingsSection, Key("AutoReconnect", n), s.AutoReconnect);
    ini.WriteString(kSettingsSection, Key("Rcvd1", n), s.Rcvd1);
    ini.WriteString(kSettingsSection, Key("Rcvd2", n), s.Rcvd2);
    ini.WriteString(kSettingsSection, Key("Send1", n), s.Send1);
    ini.WriteString(kSettingsSection, Key("Send2", n), sealed);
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
