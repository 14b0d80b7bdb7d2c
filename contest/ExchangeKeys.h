// What a rule module adds to the keys typed into the exchange boxes of an entry line: the line's own
// handling (Space to the next box, the message keys, call characters only) runs first; a key it lets
// through then goes to the module, which may drop it or act on the line's boxes.
#pragma once

#include <QString>

namespace vexta {

// One key typed into exchange box 1..4 (field codes 21..24).
struct TExchangeKey {
    int Box = 0;
    int Key = 0;   // Qt::Key
    QString Text;  // what the key types; empty for a key that types nothing
};

// The boxes of the line the key was typed on, by field code (21..24 the exchange boxes, 40 the call).
class IEntryBoxes {
public:
    virtual ~IEntryBoxes() = default;
    virtual QString BoxText(int fieldCode) = 0;
    virtual void SetBoxText(int fieldCode, const QString& text) = 0;
    virtual void FocusBox(int fieldCode) = 0;
};

class IExchangeKeys {
public:
    virtual ~IExchangeKeys() = default;
    // A key press the line let through; true drops it (the box does not take it).
    virtual bool ExchangeKeyPress(IEntryBoxes& line, const TExchangeKey& key) = 0;
    // The key's release, after the line's own key-up handling.
    virtual void ExchangeKeyUp(IEntryBoxes& line, const TExchangeKey& key) = 0;
};

}  // namespace vexta
