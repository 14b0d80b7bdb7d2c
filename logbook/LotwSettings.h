// The "Lotw Settings" dialog: the LoTW account, where tqsl is and the station location it signs for, and
// the LoTW upload mailbox. Created at start; its getters hand out what the edits hold.
#pragma once

#include "core/WindowRegistry.h"
#include "logbook/exchange/LotwConfig.h"

#include <QDialog>

class QLineEdit;

namespace vexta {

class TLotwSettings : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TLotwSettings(QWidget* parent = nullptr);

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

    void LoadSettings();  // [LOTW] into the edits (also on Cancel, which so drops the edits)
    bool SaveSettings();  // OK: the edits to [LOTW]

    QString GetUserName() const;
    QString GetPassword() const;
    QString GetTqslPath() const;
    QString GetUploadAddress() const;
    QString GetStationLocation() const;
    TLotwConfig Config() const;

    QLineEdit* UserEdit() const { return user_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QLineEdit* PathEdit() const { return path_; }
    QLineEdit* AddressEdit() const { return address_; }
    QLineEdit* LocationEdit() const { return location_; }

private:
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* path_;
    QLineEdit* address_;
    QLineEdit* location_;
    QString site_;
};

}  // namespace vexta
