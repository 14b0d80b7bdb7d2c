// Tracker tables on disk in the test's program folder: frames made through their own "new tracker
// file" step (the save dialog answered with the proposal), scripted message boxes and a progress double.
#pragma once

#include "core/AppState.h"
#include "core/Modes.h"
#include "logbook/LogTrackerScan.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "tests/logbook/LogTestSupport.h"
#include "trackers/TrackerFrame.h"
#include "trackers/Trackers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <functional>
#include <memory>

namespace vexta::test {

// Progress whose every step runs a hook (a spot arriving while a rebuild runs), cancelling after a
// number of steps when asked.
struct THookedProgress : IProgressFactory {
    std::function<void()> onStep;
    int cancelAfter = -1;
    int steps = 0;
    std::unique_ptr<IProgress> Create() override
    {
        struct P : IProgress {
            THookedProgress& owner;
            explicit P(THookedProgress& o) : owner(o) {}
            void Start(const QString&, int, bool) override { owner.steps = 0; }
            void StepIt() override
            {
                ++owner.steps;
                if (owner.onStep)
                    owner.onStep();
            }
            bool Cancelled() const override { return owner.cancelAfter >= 0 && owner.steps >= owner.cancelAfter; }
            void Close() override {}
        };
        return std::make_unique<P>(*this);
    }
};

class TrackerFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitDataFolders()); }

    static QString TrackerPath(const QString& name, const QString& log = QStringLiteral("Test"))
    {
        return Folders.TrackersDir + "/" + name + "6_" + log + ".db";
    }

    // A frame of that index with a new table of its entities.
    std::unique_ptr<TTrackerFrame> NewTracker(int index, const QString& name, const QString& log = QStringLiteral("Test"))
    {
        auto frame = MakeTrackerFrame(index);
        frame->InitTracker(index, name);
        frame->SetProgressFactory(&progress);
        files.Answer(TrackerPath(name, log));
        EXPECT_TRUE(frame->NewTrackerFile(log)) << script.LastText().toStdString();
        return frame;
    }

    // A second frame on the same file, as the next start would open it.
    std::unique_ptr<TTrackerFrame> Reopen(const TTrackerFrame& frame)
    {
        auto again = MakeTrackerFrame(frame.Index());
        again->InitTracker(frame.Index(), frame.Name());
        again->SetProgressFactory(&progress);
        again->OpenTrackerFile(frame.TableName());
        EXPECT_TRUE(again->IsOpen());
        return again;
    }

    static void WriteList(const QString& name, const QStringList& lines, const char* eol = "\n")
    {
        QFile file(ProgramDir() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write(line.toUtf8() + eol);
    }

    // A QSO as the logbook reads it: the stored band number and mode text as the log holds them.
    static void AddQso(TTrackerLogLists& lists, const QString& key, const QString& bandNumber, const QString& mode,
                       const QString& letter, const QString& state = {})
    {
        lists.Qsos.push_back({lists.KeyNumber(key), lists.KeyNumber(state), bandNumber.toInt(), ModeTextToCode(mode),
                              letter.isEmpty() ? QChar() : letter.front()});
    }

    ScriptedMessages script;
    ScriptedFileDialogs files;
    TFakeProgress progress;
};

}  // namespace vexta::test
