#include "station/Morse.h"

namespace vexta {

namespace {

struct TMorseEntry {
    char c;
    const char* pattern;
};

constexpr TMorseEntry kMorse[] = {
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},      {'F', "..-."},
    {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},
    {'M', "--"},     {'N', "-."},     {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},
    {'S', "..."},    {'T', "-"},      {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},
    {'Y', "-.--"},   {'Z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
    {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},
    {',', "--..--"}, {'.', ".-.-.-"}, {'/', "-..-."},  {'?', "..--.."}, {'-', "-...-"},
};

}  // namespace

QString MorsePattern(QChar c)
{
    const char key = c.toUpper().toLatin1();
    for (const TMorseEntry& e : kMorse) {
        if (e.c == key && key != 0)
            return QString::fromLatin1(e.pattern);
    }
    return QString();
}

void AppendMorse(QChar c, std::string& queue)
{
    if (c == ' ')
        queue.push_back(char(kWordGap));
    for (QChar element : MorsePattern(c)) {
        queue.push_back(char(element == '.' ? kElementDot : kElementDash));
        queue.push_back(char(kElementGap));
    }
    queue.push_back(char(kCharacterGap));
}

std::string MorseElements(const QString& text)
{
    std::string queue;
    for (QChar c : text)
        AppendMorse(c, queue);
    return queue;
}

int ElementTicks(const std::string& elements)
{
    int ticks = 0;
    for (char b : elements)
        ticks += 1 + (std::uint8_t(b) & 7);
    return ticks;
}

}  // namespace vexta
