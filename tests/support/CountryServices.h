// The supplied country and sub-band tables installed as on a first start and made the program's services,
// for the tests of the windows that look calls up (the cluster's, the trackers').
#pragma once

#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/SubBand.h"
#include "core/SuppliedData.h"

#include <gtest/gtest.h>

namespace vexta::test {

class TCountryServices {
public:
    TCountryServices()
    {
        EXPECT_TRUE(InstallSuppliedFile("CountryList.db"));
        EXPECT_TRUE(InstallSuppliedFile("SubBand.db"));
        EXPECT_TRUE(info_.OpenTable("CountryList.db"));
        EXPECT_TRUE(subBand_.Open("SubBand.db"));
        info_.InstallAsProgramService();
        SubBand = &subBand_;
    }
    ~TCountryServices() { SubBand = nullptr; }
    TCountryInfo& Info() { return info_; }

private:
    TCountryInfo info_;
    TSubBand subBand_;
};

}  // namespace vexta::test
