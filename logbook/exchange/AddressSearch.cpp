#include "logbook/exchange/AddressSearch.h"

#include "logbook/exchange/FccDatabase.h"
#include "logbook/exchange/OnlineCallbook.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace vexta {

namespace {

const char* const kSearchSection = "Logbook";

bool HasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

TAddressSearch::TAddressSearch(TFccDatabase& fcc, std::function<IOnlineCallbook*()> online)
    : fcc_(fcc), online_(std::move(online))
{
}

void TAddressSearch::LoadConfig()
{
    const TIniFile ini(SettingsFileName());
    config_.CdType = ini.ReadInteger(kSearchSection, "CD Type", -1);
    config_.CdPath = ini.ReadString(kSearchSection, "CD Path", "");
    config_.FccFirst = ini.ReadBool(kSearchSection, "FccFirst", true);
}

bool TAddressSearch::SaveConfig(const TConfig& config, QString* error)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kSearchSection, "CD Type", config.CdType);
    ini.WriteString(kSearchSection, "CD Path", config.CdPath);
    ini.WriteBool(kSearchSection, "FccFirst", config.FccFirst);
    const bool ok = ini.Commit();
    if (!ok && error)
        *error = "Cannot write the settings file " + ini.FileName() + ": " + ini.LastError();
    LoadConfig();
    return ok;
}

QStringList TAddressSearch::SourceNames()
{
    return {QStringLiteral("None"), QStringLiteral("QRZ "), QStringLiteral("Callbook"),
            QStringLiteral("Buckmaster (HamCall)"), QStringLiteral("QRZ Online"), QStringLiteral("FCC Database")};
}

bool TAddressSearch::SourceAvailable(int source)
{
    // The CD callbooks are closed Windows libraries with data discs of their own: none exists here.
    return source == srcNone || source == srcQrzOnline || source == srcFcc;
}

QString TAddressSearch::NothingSetUpText()
{
    return QStringLiteral("No address database is set up yet. Choose \"FCC Database\" as the Database Type and "
                          "make it with \"Create\" and \"Load\" (the FCC's ULS file EN.dat), or choose \"QRZ "
                          "Online\".");
}

QString TAddressSearch::SearchKey(const QString& call)
{
    const qsizetype slash = call.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return call;
    if (call.contains(QLatin1String("/M/")) || call.contains(QLatin1String("/P/")))
        return call.left(slash);
    const QStringList parts = call.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2 || call.mid(slash + 1).section(QLatin1Char('/'), 0, 0).size() < 2)
        return call.left(slash);
    QString best;
    for (const QString& part : parts) {
        if (HasDigit(part) && part.size() >= best.size())
            best = part;
    }
    return best.isEmpty() ? call.left(slash) : best;
}

int TAddressSearch::SearchAddressDatabases(const QString& call, TAddressData& data, bool interactive,
                                           QStringList* messages, TAnswer later)
{
    return Search(call, data, interactive, messages, std::move(later), true);
}

int TAddressSearch::SearchHeld(const QString& call, TAddressData& data)
{
    const QString key = SearchKey(call);
    const int result = Search(key, data, false, nullptr, {}, false);
    if (result == kFound)
        data.Call = key;
    return result == kFound || result == kAskOnline ? result : kNotFound;
}

IOnlineCallbook::TResult TAddressSearch::AskOnline(const QString& call, TAddressData& data,
                                                   std::function<void(bool, const TAddressData&)> answer)
{
    data.Clear();
    IOnlineCallbook* online = config_.CdType == srcQrzOnline && online_ ? online_() : nullptr;
    if (!online)
        return IOnlineCallbook::orNoConnection;
    const QString key = SearchKey(call);
    const IOnlineCallbook::TResult result =
        online->LookupCall(key, data, [answer = std::move(answer)](bool found, const TAddressData& d) {
            if (answer)
                answer(found, d);
        });
    if (result == IOnlineCallbook::orFound)
        data.Found = 1;
    return result;
}

int TAddressSearch::Search(const QString& call, TAddressData& data, bool interactive, QStringList* messages,
                           TAnswer later, bool ask)
{
    data.Clear();
    auto tell = [&](const QString& text) {
        if (interactive && messages)
            messages->append(text);
    };
    auto found = [&data] {
        data.Found = 1;
        return kFound;
    };
    const bool fccUsable = fcc_.Active() && !fccBusy_;
    const auto fccNotActive = [&] {
        tell(fcc_.Table().TableName().isEmpty() ? QStringLiteral("FccData.db not active")
                                                : fcc_.Table().TableName() + " not active");
    };
    // A fresh install: neither the own database nor a source. One word for both.
    if (config_.CdType < 0 && !fccUsable && !fccBusy_) {
        tell(NothingSetUpText());
        return kNoSource;
    }
    if (config_.FccFirst && config_.CdType != srcFcc) {
        if (!fccUsable)
            fccNotActive();
        else if (fcc_.Search(call, data))
            return found();
        data.Clear();
    }
    switch (config_.CdType) {
    case srcFcc:
        if (!fccUsable) {
            fccNotActive();
            return kNotFound;
        }
        if (fcc_.Search(call, data))
            return found();
        data.Clear();
        tell("FCC: " + call + " not found");
        return kNotFound;
    case srcNone: return kNotFound;
    case srcQrzCd: tell("QRZ: " + call + " not found"); return kNotFound;
    case srcCallbookCd: tell("Callbook: " + call + " not found"); return kNotFound;
    case srcHamCallCd: tell("Buckmaster: " + call + " not found"); return kNotFound;
    case srcQrzOnline: {
        IOnlineCallbook* online = online_ ? online_() : nullptr;
        if (!online) {
            tell(QStringLiteral("Connection to QRZ database not available"));
            return kNotFound;
        }
        if (!ask) {
            if (!online->HeldAddress(call, data))
                return kAskOnline;
            data.Call = call;
            return found();
        }
        const QString asked = call;
        const auto result = online->LookupCall(call, data, [later, asked](bool ok, const TAddressData& answer) {
            if (!later)
                return;
            TAddressData copy = answer;
            copy.Call = asked;
            copy.Found = ok ? 1 : 0;
            later(ok ? kFound : kNotFound, copy);
        });
        switch (result) {
        case IOnlineCallbook::orFound: data.Call = call; return found();
        case IOnlineCallbook::orAsked: return kLater;
        case IOnlineCallbook::orBusy: return kNotFound;
        case IOnlineCallbook::orNoConnection:
            tell(QStringLiteral("Connection to QRZ database not available"));
            return kNotFound;
        }
        return kNotFound;
    }
    default:
        tell(QStringLiteral("No Database type selected"));
        return kNoSource;
    }
}

bool TAddressSearch::LookupAddress(const QString& call, TAddressData& data,
                                   std::function<void(const TAddressData&)> later)
{
    if (!lastCall_.isEmpty() && call == lastCall_) {
        data = lastData_;
        return true;
    }
    lastCall_ = call;
    const QString key = SearchKey(call);
    const int result = SearchAddressDatabases(key, data, false, nullptr, [this, call, later](int r, const TAddressData& d) {
        if (r != kFound)
            return;
        lastCall_ = call;
        lastData_ = d;
        if (later)
            later(d);
    });
    if (result == kFound) {
        lastData_ = data;
        return true;
    }
    lastCall_.clear();
    return false;
}

}  // namespace vexta
