// "Connection Configuration": edits one cluster connection's settings record. The connection type list
// reads "TelNet", "COM 1" .. "COM 8", "Disable"; the host only applies to TelNet, the serial fields and the
// connect command only to COM 1..8. A stored value that matches no entry shows no selection, and no
// selection stores 0. Its controls are made when first needed (shown or asked for); the record it holds
// follows them as they change.
#pragma once

#include "cluster/ClusterSettings.h"
#include "core/WindowRegistry.h"
#include "platform/DeferredWindow.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vexta {

class TPortSettings : public TDeferredWindow<QDialog>, public IBusWindow {
    Q_OBJECT
public:
    explicit TPortSettings(QWidget* parent = nullptr);

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    void LoadSettings(const TComSettings& settings);
    TComSettings StoreSettings() const { return settings_; }

    QComboBox* TypeList() const { return Built(type_); }
    QComboBox* BaudList() const { return Built(baud_); }
    QComboBox* DataBitsList() const { return Built(dataBits_); }
    QComboBox* StopBitsList() const { return Built(stopBits_); }
    QComboBox* ParityList() const { return Built(parity_); }
    QComboBox* PortBox() const { return Built(port_); }
    QLineEdit* HostEdit() const { return Built(host_); }
    QLineEdit* ConnectEdit() const { return Built(connect_); }
    QLineEdit* NameEdit() const { return Built(name_); }
    QLineEdit* PasswordEdit() const { return Built(send2_); }
    QSpinBox* KeepAliveMinutes() const { return Built(tickleInt_); }

private:
    void BuildControls() override;
    void TypeChanged();
    void ShowSettings();
    void TakeControls();

    TComSettings settings_;

    QComboBox *type_ = nullptr, *baud_ = nullptr, *dataBits_ = nullptr, *stopBits_ = nullptr, *parity_ = nullptr,
              *port_ = nullptr;
    QLineEdit *host_ = nullptr, *connect_ = nullptr, *name_ = nullptr, *rcvd1_ = nullptr, *send1_ = nullptr,
              *rcvd2_ = nullptr, *send2_ = nullptr;
    QCheckBox *echo_ = nullptr, *tickle_ = nullptr, *spotting_ = nullptr, *autoLogin_ = nullptr,
              *autoConnect_ = nullptr, *autoReconnect_ = nullptr;
    QSpinBox* tickleInt_ = nullptr;
};

}  // namespace vexta
