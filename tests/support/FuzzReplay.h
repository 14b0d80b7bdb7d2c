// The normal suite's replay of fuzz inputs: every file of the given fixture folders (seeds, saved crash
// inputs) handed whole to body; the count of files read.
#pragma once

#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace vexta::test {

inline int ReplayFuzzInputs(std::initializer_list<const char*> folders, const std::function<void(const QByteArray&)>& body)
{
    int inputs = 0;
    for (const char* folder : folders) {
        const QDir dir(TestHome::Fixture(folder));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
            QFile f(info.filePath());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << info.filePath().toStdString();
            body(f.readAll());
            ++inputs;
        }
    }
    return inputs;
}

// The bytes as the fuzz entry takes them.
inline const std::uint8_t* FuzzData(const QByteArray& bytes)
{
    return reinterpret_cast<const std::uint8_t*>(bytes.constData());
}

}  // namespace vexta::test
