/*
 * Upper-cases a line edit's text on every edit and accepts anything.
 */
#include "contest/UpperCaseValidator.h"

#include <QLineEdit>

namespace vexta {

QValidator::State TUpperCaseValidator::validate(QString& input, int&) const
{
    input = input.toUpper();
    return Acceptable;
}

void TUpperCaseValidator::Install(QLineEdit* edit)
{
    // Parented to the edit, so it is deleted with it.
    edit->setValidator(new TUpperCaseValidator(edit));
}

}  // namespace vexta
