/*
 * Talks to the QRZ XML service through one network manager, with at most one login request and one
 * lookup request under way. LookupCall answers at once from the cache or the last reply. Otherwise
 * it stores a TLookup, and SendLookup issues the request, whose finish reaches LookupFinished;
 * that caches the values and calls Answer. A reply saying the session expired clears the key and
 * goes through Login, and LoginFinished then resends the waiting lookup. Tick, driven by the
 * one-second timer, counts countdown_ down and calls Login at zero while no key is held.
 */
#include "logbook/exchange/QrzClient.h"

#include "logbook/exchange/QrzReply.h"
#include "logbook/exchange/ServiceUrl.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vexta {

namespace {
// These property names record why a reply was aborted, because an aborted reply otherwise reports
// only that it was cancelled.
const char* const kTimedOut = "vextaTimedOut";
const char* const kTooLarge = "vextaTooLarge";
}  // namespace

TQrzClient::TQrzClient(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this))
{
    // The timer ticks once a second, but it runs only after StartTimer.
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TQrzClient::Tick);
}

TQrzClient::~TQrzClient()
{
    // Pending answers go nowhere once the client is gone.
    lookup_.reset();
    // lookup_ is dropped first, so any finished handler that the aborts below trigger finds no
    // lookup and calls no callback.
    if (lookupReply_)
        lookupReply_->abort();
    if (loginReply_)
        loginReply_->abort();
}

void TQrzClient::SetAccount(const TAccount& account)
{
    account_ = account;
    // Clearing refused_ and the key lets Tick log in again with the new account; a login still
    // under way for the old account is aborted.
    refused_ = false;
    key_.clear();
    if (loginReply_)
        loginReply_->abort();
}

void TQrzClient::SetTimeouts(int lookupMs, int loginMs)
{
    lookupTimeoutMs_ = lookupMs;
    loginTimeoutMs_ = loginMs;
}

bool TQrzClient::LoadCache(const QString& fileName)
{
    const bool ok = cache_.Load(fileName);
    if (!ok)
        trace_ << cache_.Problem();
    return ok;
}

bool TQrzClient::SaveCache(const QString& fileName, QString* error)
{
    return cache_.Save(fileName, error);
}

QString TQrzClient::StatusText() const
{
    switch (status_) {
    case stIdle: return {};
    case stGetKey: return QStringLiteral("Get Key");
    // countdown_ is shown as the seconds left of the request and never below zero, for example
    // "Requesting Data - 3".
    case stRequesting: return QStringLiteral("Requesting Data - ") + QString::number(std::max(countdown_, 0));
    case stDataReceived: return QStringLiteral("Data Received");
    case stReady: return QStringLiteral("Ready");
    case stRequestFailed: return QStringLiteral("Request failed");
    case stNoConnection: return QStringLiteral("No connection");
    case stRefused: return QStringLiteral("Login refused: ") + detail_;
    case stError: return QStringLiteral("Error: ") + detail_;
    }
    return {};
}

void TQrzClient::SetStatus(TStatus status, const QString& detail)
{
    status_ = status;
    detail_ = detail;
    emit StatusChanged();
}

QUrl TQrzClient::RequestUrl(const QString& query) const
{
    // An empty host falls back to DefaultHost. The query is set only on a valid URL, so an
    // unusable host yields an invalid URL, which SendLookup rejects.
    QUrl url = ServiceUrl(account_.Host.isEmpty() ? DefaultHost() : account_.Host, ServicePath());
    if (url.isValid())
        url.setQuery(query, QUrl::StrictMode);
    return url;
}

QNetworkReply* TQrzClient::Get(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    // AlwaysNetwork bypasses any HTTP cache, so every request reaches the service.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = network_->get(request);
    trace_ << "Connected to " + url.host();
    // A reply larger than any answer of the service is not read to its end.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        // kMaxBytes is the same bound that TQrzReply::Parse applies. Aborting here sets kTooLarge,
        // so ReadReply reports the size rather than a cancel.
        if (received > TQrzReply::kMaxBytes) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    });
    // The timer uses the reply as its context, so it is dropped when the reply is deleted; it
    // aborts only a reply that is still running and marks it as timed out.
    QTimer::singleShot(timeoutMs, reply, [reply] {
        if (reply->isRunning()) {
            reply->setProperty(kTimedOut, true);
            reply->abort();
        }
    });
    return reply;
}

void TQrzClient::Login()
{
    // While another address source is configured, no request goes out, and the next try by Tick is
    // 20 ticks away.
    if (!Enabled()) {
        countdown_ = 20;
        return;
    }
    // No login is tried without both credentials, after a refusal until SetAccount is called, or
    // while one is already under way.
    if (account_.UserName.isEmpty() || account_.Password.isEmpty() || refused_ || loginReply_)
        return;
    const QUrl url = RequestUrl(EncodedQuery({{QStringLiteral("username"), account_.UserName},
                                              {QStringLiteral("password"), account_.Password}},
                                             QLatin1Char(';')) +
                                QLatin1Char(';'));
    // The URL that carries the password is checked before anything is sent; Tick comes back after
    // 10 ticks and meets the same check until the host changes.
    if (!MayCarryPassword(url)) {
        countdown_ = 10;
        SetStatus(stError, QStringLiteral("the QRZ host must be reached over HTTPS"));
        return;
    }
    SetStatus(stGetKey);
    // Whatever the login's outcome, Tick tries again 10 ticks later while no key is held.
    countdown_ = 10;
    loginReply_ = Get(url, loginTimeoutMs_);
    // The lambda passes the reply object itself, because loginReply_ is cleared or replaced by the
    // time the reply is handled.
    connect(loginReply_, &QNetworkReply::finished, this, [this, reply = loginReply_.data()] { LoginFinished(reply); });
}

bool TQrzClient::ReadReply(QNetworkReply* reply, TQrzReply& parsed)
{
    trace_ << QStringLiteral("Complete");
    // Both abort flags are checked before error(), because an aborted reply also carries an error;
    // a time-out shows as a failed request, not as an error.
    if (reply->property(kTimedOut).toBool()) {
        trace_ << QStringLiteral("Error");
        SetStatus(stRequestFailed);
        return false;
    }
    if (reply->property(kTooLarge).toBool()) {
        trace_ << QStringLiteral("Error");
        SetStatus(stError, QStringLiteral("the reply is too large"));
        return false;
    }
    if (reply->error() != QNetworkReply::NoError) {
        trace_ << QStringLiteral("Error");
        SetStatus(stError, ReplyErrorText(*reply));
        return false;
    }
    // Parse applies the size, depth, value and field limits, and its problem text becomes the
    // status detail.
    if (!parsed.Parse(reply->readAll())) {
        trace_ << QStringLiteral("Error");
        SetStatus(stError, parsed.Problem());
        return false;
    }
    trace_ << QStringLiteral("Data available");
    return true;
}

void TQrzClient::LoginFinished(QNetworkReply* reply)
{
    // Clearing loginReply_ first lets a later Login start a new request; the reply object itself
    // is freed once control returns to the event loop.
    reply->deleteLater();
    loginReply_ = nullptr;
    TQrzReply parsed;
    const bool ok = ReadReply(reply, parsed);
    // A key in the reply counts as success, even when the reply also holds an error text.
    if (ok && !parsed.Key().isEmpty()) {
        key_ = parsed.Key();
        SetStatus(stReady);
        if (lookup_)
            SendLookup();  // the lookup that found its session expired goes out again
        return;
    }
    // Only a refusal sets refused_ and stops further logins, while other errors leave Tick
    // retrying. When ReadReply failed, the status it set stands and nothing is set here.
    if (ok && parsed.LoginRefused()) {
        refused_ = true;
        SetStatus(stRefused, parsed.Error());
    } else if (ok) {
        SetStatus(stError, parsed.Error().isEmpty() ? QStringLiteral("no session key in the reply") : parsed.Error());
    }
    // A lookup that waited on this login is answered as not found, which also frees the client for
    // the next lookup.
    if (lookup_)
        Answer(false, {});
}

IOnlineCallbook::TResult TQrzClient::LookupCall(const QString& call, TAddressData& data, TAnswer answer)
{
    // The trace covers one lookup, so it is cleared on every call, including calls answered from
    // the cache.
    trace_.clear();
    data.Clear();
    // The cache matches the call exactly as given, while the last reply matches it ignoring case.
    // Both are checked before the busy and key checks, so a held call is answered even while
    // another lookup is pending.
    if (GetCachedAddress(call, data)) {
        trace_ << QStringLiteral("Get from cache");
        return orFound;
    }
    if (FromLastReply(call, data)) {
        trace_ << QStringLiteral("Get last data");
        return orFound;
    }
    if (lookup_)
        return orBusy;
    if (key_.isEmpty()) {
        SetStatus(stNoConnection);
        return orNoConnection;
    }
    // lookup_ is set before SendLookup because SendLookup reads its call. When the host is
    // unusable, SendLookup answers at once, so the callback has already run by the time orAsked is
    // returned.
    lookup_ = std::make_unique<TLookup>(TLookup{call, std::move(answer), false});
    SendLookup();
    return orAsked;
}

bool TQrzClient::FromLastReply(const QString& call, TAddressData& data) const
{
    // lastReply_ stays empty until a lookup succeeds, and its CALL value is the call the service
    // returned.
    if (lastReply_.isEmpty() || lastReply_[TQrzCache::vCall].compare(call, Qt::CaseInsensitive) != 0)
        return false;
    FillAddress(lastReply_, call, data);
    return true;
}

bool TQrzClient::HeldAddress(const QString& call, TAddressData& data)
{
    data.Clear();
    return GetCachedAddress(call, data) || FromLastReply(call, data);
}

void TQrzClient::SendLookup()
{
    const QUrl url = RequestUrl(EncodedQuery({{QStringLiteral("s"), key_}, {QStringLiteral("callsign"), lookup_->Call}},
                                             QLatin1Char(';')));
    if (!url.isValid()) {
        SetStatus(stError, QStringLiteral("no valid QRZ host"));
        Answer(false, {});
        return;
    }
    // This is the request's time-out in whole seconds, at least 1: 5000 ms gives 5, and 500 ms
    // gives 1.
    countdown_ = std::max(1, lookupTimeoutMs_ / 1000);
    trace_ << QStringLiteral("Requesting data");
    SetStatus(stRequesting);
    lookupReply_ = Get(url, lookupTimeoutMs_);
    connect(lookupReply_, &QNetworkReply::finished, this, [this, reply = lookupReply_.data()] { LookupFinished(reply); });
}

void TQrzClient::LookupFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    lookupReply_ = nullptr;
    // With no lookup held (the client is being destroyed, or the lookup was already answered), the
    // reply is only freed.
    if (!lookup_)
        return;
    TQrzReply parsed;
    if (!ReadReply(reply, parsed)) {
        Answer(false, {});
        return;
    }
    // An expired key is renewed once per lookup. The lookup waits only if Login really started a
    // request, which it skips after a refusal, with missing credentials, for a host that may not
    // carry the password, or while disabled. Otherwise, or on a second expiry, the lookup is
    // answered as not found.
    if (parsed.SessionExpired()) {
        key_.clear();
        if (!lookup_->Retried) {
            lookup_->Retried = true;
            Login();
            if (loginReply_)
                return;  // the lookup goes out again with the new key
        }
        SetStatus(stNoConnection);
        Answer(false, {});
        return;
    }
    // A key in a data reply replaces the one held.
    if (!parsed.Key().isEmpty())
        key_ = parsed.Key();
    SetStatus(stDataReceived);
    const QString replyCall = parsed.Value(QStringLiteral("CALL"));
    if (!parsed.Error().isEmpty() || replyCall.compare(lookup_->Call, Qt::CaseInsensitive) != 0) {
        // An error, an unknown call or another station's record answers nothing and is not kept.
        Answer(false, {});
        return;
    }
    // Only a record for the call that was asked is cached, under the call as it was asked, and it
    // becomes the last reply.
    const QStringList values = CacheValues(parsed);
    cache_.Insert(lookup_->Call, values);
    lastReply_ = values;
    TAddressData data;
    FillAddress(values, lookup_->Call, data);
    Answer(true, data);
}

void TQrzClient::Answer(bool found, const TAddressData& data)
{
    // lookup_ is moved out before the callback runs, so the callback may start a new LookupCall
    // without getting orBusy and without that new lookup being cleared.
    const std::unique_ptr<TLookup> done = std::move(lookup_);
    if (done && done->Answer)
        done->Answer(found, data);
}

int TQrzClient::GetCachedAddress(const QString& call, TAddressData& data) const
{
    if (!cache_.Contains(call))
        return 0;
    FillAddress(cache_.Values(call), call, data);
    return 1;
}

void TQrzClient::Tick()
{
    // At zero the countdown stays put while a key is held. Without a key, Login runs and sets
    // countdown_ again (10, or 20 when disabled), which gives the retry period.
    if (countdown_ <= 0) {
        if (key_.isEmpty())
            Login();
        return;
    }
    --countdown_;
    // During a request, each tick re-emits StatusChanged so the shown seconds left count down.
    if (status_ == stRequesting)
        emit StatusChanged();
}

QStringList TQrzClient::CacheValues(const TQrzReply& reply)
{
    auto v = [&](const char* tag) { return reply.Value(QLatin1String(tag)); };
    // The city slot holds ADDR2 only for a USA record and stays empty for other countries;
    // FillAddress reads ADDR2 from its own slot in both cases.
    const bool usa = v("COUNTRY") == QLatin1String("USA");
    return {v("CALL"), v("FNAME"), v("NAME"),  v("ADDR1"), v("ADDR2"), usa ? v("ADDR2") : QString(), v("STATE"),
            v("ZIP"),  v("LATD"),  v("LOND"), v("GRID"),  v("COUNTY"), v("COUNTRY"), v("URL")};
}

void TQrzClient::FillAddress(const QStringList& values, const QString& call, TAddressData& data)
{
    // Indexes past the end of a short list read as empty, so an incomplete list still fills an
    // address.
    auto v = [&](int i) { return i < values.size() ? values[i] : QString(); };
    using C = TQrzCache;
    data.Clear();
    data.Call = call;
    data.LineCount = 4;
    data.FirstName = v(C::vFName);
    data.LastName = v(C::vName);
    data.Street = v(C::vAddr1);
    data.State = v(C::vState);
    data.Zip = v(C::vZip);
    data.Grid = v(C::vGrid);
    data.Lines[0] = data.FirstName + QLatin1Char(' ') + data.LastName;
    data.Lines[1] = data.Street;
    // A USA address puts ADDR2, state and ZIP on the third line, for example Springfield, IL and
    // 62701 give "Springfield IL 62701", and City is set from ADDR2. For other countries ADDR2 is
    // the third line and state and ZIP form the fourth.
    if (v(C::vCountry) == QLatin1String("USA")) {
        data.Lines[2] = v(C::vAddr2) + QLatin1Char(' ') + data.State + QLatin1Char(' ') + data.Zip;
        data.City = v(C::vAddr2);
    } else {
        data.Lines[2] = v(C::vAddr2);
        data.Lines[3] = data.State + QLatin1Char(' ') + data.Zip;
    }
}

}  // namespace vexta
