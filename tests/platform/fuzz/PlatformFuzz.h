// The bodies of the platform's fuzz targets: the settings file (TIniFile reading a file of any bytes,
// then writing to it) and the XML-RPC reader (responses and calls). They check the readers' own
// promises and abort on a broken one. Header only, so that the normal test run (PlatformFuzzReplayTest)
// replays the seeds and every saved crash input through the same code that the fuzz targets
// (tools/fuzz.sh) call from LLVMFuzzerTestOneInput.
#pragma once

#include "platform/IniFile.h"
#include "platform/XmlRpc.h"
#include "tests/support/FuzzSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vexta::test {

inline QByteArray ReadWholeFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes as a settings file: every section and key reads, each key is found where its section lists
// it, and a write of a new section leaves every other line as its bytes were and reads back.
inline void FuzzSettingsFile(const std::uint8_t* data, std::size_t size)
{
    // In a folder of its own: a write looks through the file's folder for temporaries left behind.
    const QString file = QDir(FuzzFolder(QStringLiteral("settings"))).filePath(QStringLiteral("Vexta.ini"));
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(file);
        FuzzCheck(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(before) == before.size(),
                          "the fuzz input is written");
    }
    TIniFile ini(file);
    const QStringList sections = ini.ReadSections();
    QList<QStringList> values;
    for (const QString& section : sections) {
        FuzzCheck(ini.SectionExists(section), "a listed section exists");
        const QStringList keys = ini.ReadSection(section);
        for (const QString& key : keys) {
            FuzzCheck(ini.ValueExists(section, key), "a listed key exists");
            const QString text = ini.ReadString(section, key, QStringLiteral("\n"));
            FuzzCheck(!text.contains(u'\n'), "a value is one line");
            ini.ReadInteger(section, key, 0);
            ini.ReadFloat(section, key, 0);
            ini.ReadBool(section, key, false);
        }
        values << ini.ReadSectionValues(section);
    }
    const QString added = QStringLiteral("Fuzz Written Section");
    const bool fresh = !ini.SectionExists(added);
    FuzzCheck(ini.WriteString(added, QStringLiteral("Key"), QStringLiteral("a value")), "a write succeeds");
    FuzzCheck(ini.WriteInteger(added, QStringLiteral("Number"), -2147483647 - 1), "a number is written");
    TIniFile again(file);
    FuzzCheck(again.ReadString(added, QStringLiteral("Key"), {}) == QLatin1String("a value"),
                      "a written value reads back");
    FuzzCheck(again.ReadInteger(added, QStringLiteral("Number"), 0) == -2147483647 - 1,
                      "a written number reads back");
    if (fresh) {
        const QByteArray after = ReadWholeFile(file);
        const QByteArray kept = before.isEmpty() || before.endsWith('\n') ? before : before + '\n';
        FuzzCheck(after.startsWith(kept), "a write keeps the bytes of every other line");
        for (qsizetype i = 0; i < sections.size(); ++i)
            FuzzCheck(again.ReadSectionValues(sections[i]) == values[i], "other sections read as before");
    }
}

// The bytes as an XML-RPC response and as a call: a refused response says why; what reads is written
// and read again to the same text.
inline void FuzzXmlRpc(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const TXmlRpcResult result = DecodeXmlRpcResponse(body);
    if (!result.Ok) {
        FuzzCheck(!result.Error.isEmpty(), "a refused response says why");
    } else {
        const QByteArray once = EncodeXmlRpcResponse(result.Value);
        const TXmlRpcResult reread = DecodeXmlRpcResponse(once);
        FuzzCheck(reread.Ok, "a written response reads");
        FuzzCheck(EncodeXmlRpcResponse(reread.Value) == once, "a response's round trip keeps its text");
    }
    QString method;
    QVariantList params;
    if (DecodeXmlRpcCall(body, method, params)) {
        const QByteArray once = EncodeXmlRpcCall(method, params);
        QString method2;
        QVariantList params2;
        FuzzCheck(DecodeXmlRpcCall(once, method2, params2), "a written call reads");
        FuzzCheck(method2 == method, "a call's round trip keeps its method");
        FuzzCheck(EncodeXmlRpcCall(method2, params2) == once, "a call's round trip keeps its text");
    }
}

}  // namespace vexta::test
