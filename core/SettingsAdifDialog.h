// The "Custom ADIF Field Configuration" dialog: the ADIF tag names of the five user fields.
#pragma once

#include <QDialog>

class QLineEdit;

namespace vexta {

class TSettings;

class TAdifFieldSetup : public QDialog {
    Q_OBJECT
public:
    explicit TAdifFieldSetup(TSettings& settings, QWidget* parent = nullptr);

    QLineEdit* Field(int n) const { return fields_[n - 1]; }  // n = 1..5

    void accept() override;

private:
    TSettings& settings_;
    QLineEdit* fields_[5] = {};
};

}  // namespace vexta
