#include "core/Modes.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <string>

namespace vexta {

namespace {

struct TModeText {
    const char16_t* text;
    int code;
};

// First hit wins; "JT65" stands for any text containing it.
constexpr std::array<TModeText, 40> ReadOrder{{
    {u"CW", 1},      {u"SSB", 2},    {u"LSB", 2},    {u"USB", 2},    {u"RTY", 3},     {u"RTT", 3},
    {u"RTTY", 3},    {u"DIG", 3},    {u"TOR", 3},    {u"PSK", 10},   {u"PKT", 9},     {u"PAC", 3},
    {u"CLO", 3},     {u"AM", 7},     {u"SSTV", 12},  {u"FM", 8},     {u"ASCI", 17},   {u"ATV", 18},
    {u"FAX", 20},    {u"GTOR", 21},  {u"HELL", 22},  {u"HFSK", 23},  {u"JT44", 24},   {u"FSK441", 25},
    {u"JT65", 26},   {u"MFSK8", 27}, {u"MFSK16", 28}, {u"MTTY", 3},  {u"MT63", 30},   {u"PAC2", 32},
    {u"PAC3", 33},   {u"PCW", 34},   {u"PSK31", 35}, {u"PSK63", 36}, {u"PSK125", 37}, {u"Q15", 38},
    {u"THRB", 39},   {u"USER1", 41}, {u"USER2", 42}, {u"USER3", 43},
}};

constexpr int ContainsRuleCode = 26;

const char16_t* ModeText(int code)
{
    switch (code) {
    case 1: return u"CW";
    case 2: return u"SSB";
    case 3: return u"RTTY";
    case 5: return u"LSB";
    case 6: return u"USB";
    case 7: return u"AM";
    case 8: return u"FM";
    case 9: return u"PKT";
    case 10: return u"PSK31";
    case 12: return u"SSTV";
    case 17: return u"ASCI";
    case 18: return u"ATV";
    case 19: return u"CLO";
    case 20: return u"FAX";
    case 21: return u"GTOR";
    case 22: return u"HELL";
    case 23: return u"HFSK";
    case 24: return u"JT44";
    case 25: return u"FSK441";
    case 26: return u"JT65";
    case 27: return u"MFSK8";
    case 28: return u"MFSK16";
    case 29: return u"MTTY";
    case 30: return u"MT63";
    case 31: return u"PAC";
    case 32: return u"PAC2";
    case 33: return u"PAC3";
    case 34: return u"PCW";
    case 35: return u"PSK31";
    case 36: return u"PSK63";
    case 37: return u"PSK125";
    case 38: return u"Q15";
    case 39: return u"THRB";
    case 40: return u"TOR";
    case 41: return u"USER1";
    case 42: return u"USER2";
    case 43: return u"USER3";
    default: return nullptr;
    }
}

constexpr uint64_t Bits(std::initializer_list<int> codes)
{
    uint64_t set = 0;
    for (int c : codes)
        set |= uint64_t(1) << c;
    return set;
}

constexpr uint64_t PhoneSet = Bits({2, 5, 6, 7, 8, 12, 18});
constexpr uint64_t DigitalSet = Bits({3, 9, 10, 11, 17, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33,
                                      35, 36, 37, 40});

bool InSet(uint64_t set, int code)
{
    return code >= 0 && code < 64 && (set >> code) & 1;
}

}  // namespace

int ModeTextToCode(const QString& text)
{
    // Compared in place: a load reads the mode of every QSO through here.
    for (const TModeText& m : ReadOrder) {
        const QStringView t(m.text);  // no text made for each entry
        if (m.code == ContainsRuleCode ? text.contains(t) : text == t)
            return m.code;
    }
    return 0;
}

QString ModeCodeToText(int code)
{
    code &= 0x7F;
    if (code == 0)
        return QString();
    // The table's own text, not a copy: the log and the contest log write a mode with every QSO.
    const char16_t* text = ModeText(code);
    // The names are the program's own constants: the text reads them where they are.
    return text ? QString::fromRawData(reinterpret_cast<const QChar*>(text), QStringView(text).size())
                : QStringLiteral("UNK");
}

bool IsPhoneMode(int modeCode)
{
    return InSet(PhoneSet, modeCode);
}

bool IsDigitalMode(int modeCode)
{
    return InSet(DigitalSet, modeCode);
}

}  // namespace vexta
