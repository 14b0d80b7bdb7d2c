// A logbook window over real log files in the test's program folder, with the control panel's
// broadcast standing in as the main window (codes from 10000 come back to the logbook, as they do in
// the program) and scripted message boxes and file dialogs.
#pragma once

#include "core/AppState.h"
#include "core/CommandBus.h"
#include "logbook/Logbook2.h"
#include "logbook/QsoData.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <memory>
#include <vector>

namespace vexta::test {

class TBroadcastStub : public ICommandTarget {
public:
    bool ExecuteAction(TCommandAction& action) override
    {
        codes.push_back(action.Tag);
        if (logbook)
            logbook->ExecuteAction(action);
        return false;
    }
    TLogbook2* logbook = nullptr;
    std::vector<int> codes;
};

inline TQsoData MakeQso(const QString& call, const QDate& date, const QString& grid = {}, const QString& state = {},
                        int dxcc = 0, const QString& county = {})
{
    TQsoData q;
    q.Date = date;
    q.Time = QTime(12, 0);
    q.Call = call;
    q.Band = 8;
    q.Mode = 1;
    q.Grid = grid;
    q.State = state;
    q.DxccNumber = dxcc;
    q.County = county;
    q.Sent = "599";
    q.Rcvd = "599";
    return q;
}

class LogbookFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InitDataFolders());
        AppRunning = true;
        SetMainWindow(&bus);
    }
    void TearDown() override
    {
        logbook.reset();
        SetMainWindow(nullptr);
        AppRunning = false;
    }
    TLogbook2& Make()
    {
        logbook = std::make_unique<TLogbook2>();
        bus.logbook = logbook.get();
        return *logbook;
    }
    // A new log on the current page through NewLogFile, the save dialog answered with the proposal.
    QString NewLog(const QString& name)
    {
        const QString path = Folders.LogsDir + "/Log10_" + name + ".db";
        files.Answer(path);
        EXPECT_TRUE(logbook->NewLogFile(name));
        return path;
    }
    void AddThree()
    {
        ASSERT_TRUE(logbook->AddQsoRecord(MakeQso("K1ABC", QDate(2024, 1, 10), "FN42", "NH", 291, "O'BRIEN")));
        ASSERT_TRUE(logbook->AddQsoRecord(MakeQso("W2XYZ", QDate(2024, 1, 12), "FN42AB", "NY", 291, "KINGS")));
        ASSERT_TRUE(logbook->AddQsoRecord(MakeQso("JA1AAA", QDate(2024, 2, 1), "PM95", "", 339, "")));
    }

    ScriptedMessages script;
    ScriptedFileDialogs files;
    TBroadcastStub bus;
    std::unique_ptr<TLogbook2> logbook;
};

}  // namespace vexta::test
