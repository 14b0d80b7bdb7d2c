#include "contest/ContestLogFields.h"

#include "core/Modes.h"

#include <QFileInfo>

namespace vexta {

const std::vector<TFieldDef>& ContestLogFields()
{
    static const std::vector<TFieldDef> fields = {
        {"Date", ftDate, 0},         {"Time", ftTime, 0},          {"Call", ftString, 12},
        {"Qso", ftSmallint, 0},      {"Band", ftString, 5},        {"Mode", ftString, 4},
        {"Sent", ftString, 5},       {"Rcvd", ftString, 3},        {"Prefix", ftString, 5},
        {"Country", ftString, 40},   {"DxccNumber", ftInteger, 0}, {"NewZone", ftBoolean, 0},
        {"NewMult", ftBoolean, 0},   {"Points", ftSmallint, 0},    {"Radio", ftInteger, 0},
        {"Frequency", ftString, 20}, {"Operator", ftString, 12},   {"Sync", ftString, 20},
        {"Field1", ftString, 20},    {"Field2", ftString, 20},     {"Field3", ftString, 20},
        {"Field4", ftString, 20},    {"Multiplier1", ftString, 40}, {"Multiplier2", ftString, 40},
        {"Notes", ftString, 80},     {"Number", ftSmallint, 0},    {"Zone", ftSmallint, 0},
        {"UserInfo", ftString, 20},
    };
    return fields;
}

const std::vector<TIndexDef>& ContestLogIndexes()
{
    static const std::vector<TIndexDef> indexes = {{QString(), "Date;Time;Call", true}};
    return indexes;
}

const std::vector<TFieldDef>& OldContestLogFields()
{
    static const std::vector<TFieldDef> fields = {
        {"Date", ftDate, 0},        {"Time", ftTime, 0},        {"Call", ftString, 12},
        {"Qso", ftSmallint, 0},     {"Nr", ftSmallint, 0},      {"Pr", ftString, 1},
        {"Ck", ftSmallint, 0},      {"Rcvd", ftString, 3},      {"Sent", ftString, 5},
        {"Sec", ftString, 3},       {"Zone", ftSmallint, 0},    {"State", ftString, 2},
        {"Grid", ftString, 4},      {"Band", ftString, 4},      {"Mode", ftString, 3},
        {"Age", ftString, 2},       {"Prefix", ftString, 5},    {"Country", ftString, 40},
        {"NewZone", ftBoolean, 0},  {"NewMult", ftBoolean, 0},  {"Class", ftString, 3},
        {"Power", ftString, 4},     {"Points", ftSmallint, 0},  {"WPX", ftString, 5},
        {"Freq", ftInteger, 0},     {"Radio", ftInteger, 0},    {"Operator", ftString, 12},
        {"DxccNumber", ftInteger, 0}, {"Aux1", ftString, 20},   {"Aux2", ftString, 20},
        {"Aux3", ftString, 20},
    };
    return fields;
}

QString ConvertedLogName(const QString& oldFileName)
{
    const QFileInfo info(oldFileName);
    const QString base = info.completeBaseName() + QStringLiteral("_C8.db");
    const QString folder = info.path();
    return oldFileName.contains(u'/') ? folder + u'/' + base : base;
}

QString IndexModeText(const QString& modeText)
{
    if (modeText == u"RTT" || modeText == u"RTY" || modeText == u"DIG")
        return QStringLiteral("RTTY");
    return modeText;
}

namespace {
constexpr int kDigitalEntry = 11;
}  // namespace

QString ContestModeText(int modeCode)
{
    return modeCode == kDigitalEntry ? QStringLiteral("DIG") : ModeCodeToText(modeCode);
}

int ContestModeCode(const QString& modeText)
{
    return modeText == u"DIG" ? kDigitalEntry : ModeTextToCode(modeText);
}

}  // namespace vexta
