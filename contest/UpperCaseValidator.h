// Makes a line edit take capitals only: what is typed or pasted is turned to upper case as it comes.
#pragma once

#include <QValidator>

class QLineEdit;

namespace vexta {

class TUpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

    // Installs one on the edit.
    static void Install(QLineEdit* edit);
};

}  // namespace vexta
