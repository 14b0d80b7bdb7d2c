// An address source that answers over the network (the QRZ online callbook): what it has at hand comes
// back at once, anything else is asked for and answered later, on the GUI thread, to the one who asked.
#pragma once

#include "logbook/exchange/AddressData.h"

#include <functional>

namespace vexta {

class IOnlineCallbook {
public:
    virtual ~IOnlineCallbook() = default;
    enum TResult {
        orFound,         // data filled now (cache or last reply)
        orAsked,         // a request went out; answer follows
        orBusy,          // another lookup is under way
        orNoConnection,  // no session (not logged in, or the account was refused)
    };
    // found is false for an unknown call, an error reply or a time-out.
    using TAnswer = std::function<void(bool found, const TAddressData& data)>;
    virtual TResult LookupCall(const QString& call, TAddressData& data, TAnswer answer) = 0;
    // What LookupCall would answer at once (the cache, the last reply), asking nothing.
    virtual bool HeldAddress(const QString& call, TAddressData& data) = 0;
    // Logs in when the settings allow it.
    virtual void Login() = 0;
};

}  // namespace vexta
