// The "Qrz Settings" window: the user's QRZ account and the state of the QRZ online client, which it owns.
// It is the address source "QRZ Online" of the address lookup, and the control panel saves its cache at
// shutdown.
#pragma once

#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/exchange/OnlineCallbook.h"
#include "logbook/exchange/QrzClient.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace vexta {

class TQrz : public QDialog, public IBusWindow, public IQrzFacade, public IOnlineCallbook {
    Q_OBJECT
public:
    explicit TQrz(QWidget* parent = nullptr);
    ~TQrz() override;

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

    // --- IQrzFacade -----------------------------------------------------------------------------------
    void SaveCache() override;
    void ShowOnline() override;

    // --- IOnlineCallbook ------------------------------------------------------------------------------
    TResult LookupCall(const QString& call, TAddressData& data, TAnswer answer) override;
    bool HeldAddress(const QString& call, TAddressData& data) override { return client_.HeldAddress(call, data); }
    void Login() override { client_.Login(); }

    // [Qrz] "UserName", "Password" (protected) and "Host" into the edits and the client.
    void LoadSettings();
    // The edits to [Qrz], then a login. False when the password could not be stored.
    bool SaveSettings();
    void ClearCache() { client_.Cache().Clear(); }

    TQrzClient& Client() { return client_; }
    QLabel* StatusPanel() const { return status_; }
    QLineEdit* UserEdit() const { return user_; }
    QLineEdit* PasswordEdit() const { return password_; }

private:
    void ShowStatus();

    TQrzClient client_;
    QLabel* status_;
    QLineEdit* user_;
    QLineEdit* password_;
    QString host_;
};

}  // namespace vexta
