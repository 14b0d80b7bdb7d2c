// The client of the QRZ online callbook's XML service: logs in with the user's account for a session key,
// asks for one call at a time, and keeps every answer in its cache so that a call is fetched once.
//
// Everything is asynchronous: a lookup that has to go to the service returns at once and its answer goes,
// once, to the callback of the one who asked (no event loop is run inside a lookup). A session key the
// service calls expired is renewed and the lookup asked again; a refused password stops the logins until
// the account is set anew; the password goes only over HTTPS (or to the loopback) and is never traced.
#pragma once

#include "logbook/exchange/OnlineCallbook.h"
#include "logbook/exchange/QrzCache.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;


namespace vexta {

class TQrzReply;

class TQrzClient : public QObject, public IOnlineCallbook {
    Q_OBJECT
public:
    enum TStatus { stIdle, stGetKey, stRequesting, stDataReceived, stReady, stRequestFailed, stNoConnection,
                   stRefused, stError };

    struct TAccount {
        QString Host;  // of the XML service, "xmldata.qrz.com" or with a scheme
        QString UserName, Password;
    };
    static QString DefaultHost() { return QStringLiteral("xmldata.qrz.com"); }
    static QString ServicePath() { return QStringLiteral("/bin/xml"); }

    explicit TQrzClient(QObject* parent = nullptr);
    ~TQrzClient() override;

    // A new account (the settings were saved): the session ends and a refused login may be tried again.
    void SetAccount(const TAccount& account);
    const TAccount& Account() const { return account_; }
    // Whether QRZ Online is the configured address source: logins happen only then. Without a check the
    // client always logs in.
    std::function<bool()> SourceCheck;
    bool Enabled() const { return !SourceCheck || SourceCheck(); }

    void Login() override;
    TResult LookupCall(const QString& call, TAddressData& data, TAnswer answer) override;
    bool HeldAddress(const QString& call, TAddressData& data) override;
    // 1 and data filled from the cache, 0 when the call is not cached.
    int GetCachedAddress(const QString& call, TAddressData& data) const;

    TQrzCache& Cache() { return cache_; }
    bool LoadCache(const QString& fileName = TQrzCache::DefaultFileName());
    bool SaveCache(const QString& fileName = TQrzCache::DefaultFileName(), QString* error = nullptr);

    TStatus Status() const { return status_; }
    QString StatusText() const;
    const QString& SessionKey() const { return key_; }
    bool LookupPending() const { return bool(lookup_); }
    bool LoginRefused() const { return refused_; }
    int Countdown() const { return countdown_; }
    const QStringList& Trace() const { return trace_; }
    // The values of the last reply that answered the call it was asked for (TQrzCache's order).
    const QStringList& LastReply() const { return lastReply_; }

    // The once-a-second step: logs in when due (every 10 s while there is no key), counts down.
    void Tick();
    void StartTimer() { timer_.start(); }

    // Limits of one request (tests shorten them).
    void SetTimeouts(int lookupMs, int loginMs);

    // Fills an address from the fourteen cached values; Call is the call asked for.
    static void FillAddress(const QStringList& values, const QString& call, TAddressData& data);
    // The fourteen cache values of a reply.
    static QStringList CacheValues(const TQrzReply& reply);

signals:
    void StatusChanged();

private:
    struct TLookup {
        QString Call;
        TAnswer Answer;
        bool Retried = false;  // asked once more after a renewed session
    };

    QUrl RequestUrl(const QString& query) const;
    void SetStatus(TStatus status, const QString& detail = {});
    QNetworkReply* Get(const QUrl& url, int timeoutMs);
    bool FromLastReply(const QString& call, TAddressData& data) const;
    void SendLookup();
    void LoginFinished(QNetworkReply* reply);
    void LookupFinished(QNetworkReply* reply);
    // Reads a finished reply: false (trace and status set) on a transport error or a broken reply.
    bool ReadReply(QNetworkReply* reply, TQrzReply& parsed);
    void Answer(bool found, const TAddressData& data);

    QNetworkAccessManager* network_;
    QTimer timer_;
    TAccount account_;
    bool refused_ = false;
    QString key_;
    QPointer<QNetworkReply> loginReply_;
    QPointer<QNetworkReply> lookupReply_;
    std::unique_ptr<TLookup> lookup_;
    TQrzCache cache_;
    QStringList lastReply_;
    TStatus status_ = stIdle;
    QString detail_;
    QStringList trace_;
    int countdown_ = 20;
    int lookupTimeoutMs_ = 5000;
    int loginTimeoutMs_ = 10000;
};

}  // namespace vexta
