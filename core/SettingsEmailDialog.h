// The "Email settings" dialog: the outgoing mail account of the settings store.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace vexta {

class TSettings;

// A modal editor bound to one TSettings; the accessors hand out the child widgets so other code
// can fill or read the fields directly.
class TEMailSettings : public QDialog {
    Q_OBJECT
public:
    explicit TEMailSettings(TSettings& settings, QWidget* parent = nullptr);

    QLineEdit* Host() const { return host_; }
    QLineEdit* Address() const { return address_; }
    QLineEdit* Username() const { return username_; }
    QLineEdit* Password() const { return password_; }
    QCheckBox* Authenticate() const { return authenticate_; }
    QSpinBox* Port() const { return port_; }

    void accept() override;

private:
    // Held by reference, so the store must outlive the dialog.
    TSettings& settings_;
    QLineEdit *host_, *address_, *username_, *password_;
    QCheckBox* authenticate_;
    QSpinBox* port_;
};

}  // namespace vexta
