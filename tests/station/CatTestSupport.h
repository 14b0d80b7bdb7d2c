// Bytes written as hexadecimal pairs in tests: Hex("FE FE 5C E0 03 FD").
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

namespace vexta::test {

inline QByteArray Hex(const char* pairs)
{
    return QByteArray::fromHex(QByteArray(pairs).replace(' ', ""));
}

}  // namespace vexta::test

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << bytes.toHex(' ').toUpper().toStdString();
}
