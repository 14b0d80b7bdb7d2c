// Doubles shared by the log exchange tests: a small country service and a progress that can be
// cancelled at a given step.
#pragma once

#include "logbook/LogInterface.h"
#include "logbook/LogServices.h"
#include "logbook/exchange/ImportCountry.h"

#include <QStringList>

#include <memory>

namespace vexta::test {

// A country service over a handful of prefixes and names, recording what it was asked.
class FakeCountries : public IImportCountryService {
public:
    bool LookupCall(const QString& call, TImportCountry& c) override
    {
        calls.append(call);
        if (call.startsWith("DL"))
            c = {"Fed. Rep. of Germany", "DL", "14", "28", 230};
        else if (call.startsWith("W") || call.startsWith("K") || call.startsWith("N"))
            c = {"United States", "K", "5", "8", 291};
        else if (call.startsWith("G"))
            c = {"England", "G", "14", "27", 223};
        else if (call.startsWith("JA"))
            c = {"Japan", "JA", "25", "45", 339};
        else
            return false;
        return true;
    }
    bool LookupDxccNumber(int dxcc, TImportCountry& c) override
    {
        if (dxcc == 223)
            c = {"England", "G", "14", "27", 223};
        else if (dxcc == 291)
            c = {"United States", "K", "5", "8", 291};
        else
            return false;
        return true;
    }
    bool LookupCountryName(const QString& name, TImportCountry& c) override
    {
        names.append(name);
        for (const char* call : {"DL", "W", "G", "JA"}) {
            TImportCountry probe;
            LookupCall(call, probe);
            calls.removeLast();
            if (probe.Country.compare(name, Qt::CaseInsensitive) == 0) {
                c = probe;
                return true;
            }
        }
        return false;
    }
    QStringList calls;
    QStringList names;
};

// Progress dialogs that report Cancel once cancelAt steps are done, in run number cancelRun (1-based)
// and every later one; 0 never cancels.
class CancellingProgress : public IProgressFactory {
public:
    struct Run : IProgress {
        CancellingProgress& owner;
        int number;
        int steps = 0;
        explicit Run(CancellingProgress& o, int n) : owner(o), number(n) {}
        void Start(const QString& message, int, bool) override { owner.messages.append(message); }
        void StepIt() override { ++steps; }
        bool Cancelled() const override
        {
            return owner.cancelRun > 0 && number >= owner.cancelRun && steps >= owner.cancelAt;
        }
        void Close() override {}
    };
    std::unique_ptr<IProgress> Create() override { return std::make_unique<Run>(*this, ++runs); }
    int cancelRun = 0;
    int cancelAt = 0;
    int runs = 0;
    QStringList messages;
};

}  // namespace vexta::test
