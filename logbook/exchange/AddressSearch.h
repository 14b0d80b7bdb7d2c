// The rules of the address lookup: which source is asked for a call, in which order, in which form of the
// call, and the memory of the last success. Sources: the own address database (optionally first), then
// the one configured: 0 "None", 1..3 the CD callbooks (not on this system: they find nothing), 4 the QRZ
// online callbook, which may answer later, 5 the own database alone (what a system without the CD
// callbooks has for addresses besides QRZ online).
#pragma once

#include "logbook/exchange/AddressData.h"
#include "logbook/exchange/OnlineCallbook.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vexta {

class TFccDatabase;

class TAddressSearch {
public:
    enum TSource { srcNone = 0, srcQrzCd = 1, srcCallbookCd = 2, srcHamCallCd = 3, srcQrzOnline = 4, srcFcc = 5 };
    // Results of SearchAddressDatabases.
    static constexpr int kFound = 1, kNoSource = 0, kNotFound = -99;
    static constexpr int kLater = 2;  // asked: the answer comes through the callback
    static constexpr int kAskOnline = 3;  // SearchHeld: only a request to the online callbook could answer

    struct TConfig {
        int CdType = -1;  // -1: none chosen yet
        QString CdPath;
        bool FccFirst = true;
    };

    // The answer of a source that answers later: kFound (data filled) or kNotFound.
    using TAnswer = std::function<void(int result, const TAddressData& data)>;

    TAddressSearch(TFccDatabase& fcc, std::function<IOnlineCallbook*()> online);

    // [Logbook] "CD Type", "CD Path", "FccFirst".
    void LoadConfig();
    bool SaveConfig(const TConfig& config, QString* error);
    const TConfig& Config() const { return config_; }
    void SetConfig(const TConfig& config) { config_ = config; }
    static QStringList SourceNames();  // the items of "Database Type"
    static bool SourceAvailable(int source);
    // What an interactive lookup says when no source at all is set up (no own database, none chosen).
    static QString NothingSetUpText();

    // Every source in order. messages gets what an interactive lookup tells the user ("No Database
    // type selected", "<table> not active", a source's "not found"). kLater: the answer follows once.
    int SearchAddressDatabases(const QString& call, TAddressData& data, bool interactive, QStringList* messages,
                               TAnswer later);

    // The silent search of a walk over many calls: the sources in order, as LookupAddress forms the call,
    // but the online callbook only with what it holds (no request): kFound, kNotFound or kAskOnline.
    int SearchHeld(const QString& call, TAddressData& data);
    // The request SearchHeld left to the online callbook (no source of that kind configured: no
    // connection). The answer, found or not, goes to answer once.
    IOnlineCallbook::TResult AskOnline(const QString& call, TAddressData& data, std::function<void(bool found, const TAddressData&)> answer);

    // The silent lookup while logging: the call cut to its home call, the last success remembered.
    // False with later called once when the online source answers afterwards.
    bool LookupAddress(const QString& call, TAddressData& data, std::function<void(const TAddressData&)> later);

    // The call a source is asked for: W1XX/P, W1XX/M/ and W1XX/7 ask for W1XX; of other forms with a "/"
    // the longest part holding a digit (the last of equal ones), so DL/W1XX and W1XX/VP9 ask for W1XX.
    static QString SearchKey(const QString& call);

    // While the own database is being loaded it answers nothing.
    void SetOwnDatabaseBusy(bool busy) { fccBusy_ = busy; }

private:
    int Search(const QString& call, TAddressData& data, bool interactive, QStringList* messages, TAnswer later,
               bool ask);

    TFccDatabase& fcc_;
    std::function<IOnlineCallbook*()> online_;
    TConfig config_;
    bool fccBusy_ = false;
    QString lastCall_;
    TAddressData lastData_;
};

}  // namespace vexta
