#include "core/Modes.h"

#include <gtest/gtest.h>

#include <set>

namespace vexta {
namespace {

TEST(Modes, TextToCodeIsExactAndFirstHitWins)
{
    struct Case {
        const char* text;
        int code;
    };
    const Case cases[] = {
        {"CW", 1},      {"cw", 0},      {"SSB", 2},     {"LSB", 2},      {"USB", 2},     {"RTY", 3},
        {"RTT", 3},     {"RTTY", 3},    {"DIG", 3},     {"TOR", 3},      {"PAC", 3},     {"CLO", 3},
        {"MTTY", 3},    {"PSK", 10},    {"PSK31", 35},  {"PSK63", 36},   {"PSK125", 37}, {"PKT", 9},
        {"AM", 7},      {"FM", 8},      {"SSTV", 12},   {"ASCI", 17},    {"ATV", 18},    {"FAX", 20},
        {"GTOR", 21},   {"HELL", 22},   {"HFSK", 23},   {"JT44", 24},    {"FSK441", 25}, {"JT65", 26},
        {"JT65A", 26},  {"xJT65B", 26}, {"jt65", 0},    {"MFSK8", 27},   {"MFSK16", 28}, {"MT63", 30},
        {"PAC2", 32},   {"PAC3", 33},   {"PCW", 34},    {"Q15", 38},     {"THRB", 39},   {"USER1", 41},
        {"USER2", 42},  {"USER3", 43},  {"", 0},        {"UNK", 0},      {"FT8", 0},     {" CW", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ModeTextToCode(QString::fromLatin1(c.text)), c.code);
    }
}

TEST(Modes, CodeToText)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},        {1, "CW"},       {2, "SSB"},     {3, "RTTY"},    {4, "UNK"},     {5, "LSB"},
        {6, "USB"},     {7, "AM"},       {8, "FM"},      {9, "PKT"},     {10, "PSK31"},  {11, "UNK"},
        {12, "SSTV"},   {13, "UNK"},     {16, "UNK"},    {17, "ASCI"},   {18, "ATV"},    {19, "CLO"},
        {20, "FAX"},    {21, "GTOR"},    {22, "HELL"},   {23, "HFSK"},   {24, "JT44"},   {25, "FSK441"},
        {26, "JT65"},   {27, "MFSK8"},   {28, "MFSK16"}, {29, "MTTY"},   {30, "MT63"},   {31, "PAC"},
        {32, "PAC2"},   {33, "PAC3"},    {34, "PCW"},    {35, "PSK31"},  {36, "PSK63"},  {37, "PSK125"},
        {38, "Q15"},    {39, "THRB"},    {40, "TOR"},    {41, "USER1"},  {42, "USER2"},  {43, "USER3"},
        {44, "UNK"},    {1 | 0x80, "CW"}, {0x80, ""},    {255, "UNK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ModeCodeToText(c.code), QString::fromLatin1(c.text));
    }
}

TEST(Modes, PhoneAndDigitalSets)
{
    const std::set<int> phone{2, 5, 6, 7, 8, 12, 18};
    const std::set<int> digital{3,  9,  10, 11, 17, 19, 20, 21, 22, 23, 24, 26,
                                30, 27, 28, 29, 31, 32, 33, 35, 36, 37, 40};
    for (int code = -1; code < 140; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(IsPhoneMode(code), phone.count(code) == 1);
        EXPECT_EQ(IsDigitalMode(code), digital.count(code) == 1);
    }
}

}  // namespace
}  // namespace vexta
