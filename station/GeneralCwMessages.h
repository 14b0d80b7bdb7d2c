// The "General Cw Messages" editor: the ten general CW messages, each a name (its button caption) and a
// text in which "@" stands for the call in the logbook's call field. Made for one use.
#pragma once

#include "core/Settings.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace vexta {

class TGeneralCwMessages : public QDialog {
    Q_OBJECT
public:
    explicit TGeneralCwMessages(TSettings& settings, QWidget* parent = nullptr);

    QLineEdit* NameEdit(int n) const { return names_[size_t(n - 1)]; }
    QLineEdit* TextEdit(int n) const { return texts_[size_t(n - 1)]; }
    // OK: all ten stored, and announced (CwMessagesSaved).
    void Store();

private:
    TSettings& settings_;
    std::array<QLineEdit*, 10> names_{}, texts_{};
};

}  // namespace vexta
