// A log frame over a real log file for the LoTW tests, and QSOs written into it as the log stores them.
#pragma once

#include "core/Bands.h"
#include "logbook/LogInterface.h"

#include "tests/logbook/LogTestSupport.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

namespace vexta::test {

inline QString LotwSample(const QString& name)
{
    return TestHome::Fixture("logbook/exchange/samples/" + name);
}

struct LotwLog : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(frame->CreateLog("Log10_Lotw.db")); }

    // A QSO with the mode text as given (the log keeps modes as text); band as BandCode.
    void Add(const QString& call, const QDate& date, const QTime& time, int band, const QString& mode,
             bool lotwRcvd = false, const QDate& rcvdDate = {})
    {
        TQsoData q;
        q.Call = call;
        q.Date = date;
        q.Time = time;
        q.Band = band;
        q.Mode = 1;
        q.LotwRcvd = lotwRcvd;
        q.LotwRcvdDate = rcvdDate;
        ASSERT_TRUE(frame->AppendQso(q, false)) << qPrintable(frame->LastError());
        TTable& log = frame->Log();
        log.Last();
        log.Edit();
        log.FieldByName("Mode").SetAsString(mode);
        log.Post();
    }
    // "CALL mode" of every record with the LoTW field asked for set, in record order.
    QStringList With(const char* flag)
    {
        QStringList out;
        TTable& log = frame->Log();
        for (int k = 1; k <= log.RecordCount(); ++k)
            log.WithRecord(k, [&] {
                if (log.FieldByName(QLatin1String(flag)).AsBoolean())
                    out << log.FieldByName("Call").AsString() + " " + log.FieldByName("Mode").AsString();
            });
        return out;
    }
    QDate DateOf(const QString& call, const char* field)
    {
        TTable& log = frame->Log();
        QDate date;
        for (int k = 1; k <= log.RecordCount(); ++k)
            log.WithRecord(k, [&] {
                if (log.FieldByName("Call").AsString() == call)
                    date = log.FieldByName(QLatin1String(field)).AsDate();
            });
        return date;
    }

    TFrameFixture frame;
};

}  // namespace vexta::test
