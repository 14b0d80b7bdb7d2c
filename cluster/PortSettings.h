// "Connection Configuration": edits one cluster connection's settings record. The connection type list
// reads "TelNet", "COM 1" .. "COM 8", "Disable"; the host only applies to TelNet, the serial fields and the
// connect command only to COM 1..8. A stored value that matches no entry shows no selection, and no
// selection stores 0.
#pragma once

#include "cluster/ClusterSettings.h"
#include "core/WindowRegistry.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace vexta {

class TPortSettings : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TPortSettings(QWidget* parent = nullptr);

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    void LoadSettings(const TComSettings& settings);
    TComSettings StoreSettings() const;

    QComboBox* TypeList() const { return type_; }
    QComboBox* BaudList() const { return baud_; }
    QComboBox* DataBitsList() const { return dataBits_; }
    QComboBox* StopBitsList() const { return stopBits_; }
    QComboBox* ParityList() const { return parity_; }
    QComboBox* PortBox() const { return port_; }
    QLineEdit* HostEdit() const { return host_; }
    QLineEdit* ConnectEdit() const { return connect_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* PasswordEdit() const { return send2_; }
    QSpinBox* KeepAliveMinutes() const { return tickleInt_; }

private:
    void TypeChanged();

    QComboBox *type_, *baud_, *dataBits_, *stopBits_, *parity_, *port_;
    QLineEdit *host_, *connect_, *name_, *rcvd1_, *send1_, *rcvd2_, *send2_;
    QCheckBox *echo_, *tickle_, *spotting_, *autoLogin_, *autoConnect_, *autoReconnect_;
    QSpinBox* tickleInt_;
};

}  // namespace vexta
