// "Set Log Colors": background and text colour of the grid of each of the six log pages, kept in
// [Logbook1] .. [Logbook6] GridColor and GridFontColor.
#pragma once

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace vexta {

class TLogColors : public QDialog {
    Q_OBJECT
public:
    // picker: the program's colour dialog, opened at a colour; it gives the chosen one, or the given one
    // on Cancel.
    using TPicker = std::function<QColor(const QColor&)>;
    explicit TLogColors(TPicker picker, QWidget* parent = nullptr);

    // Windows colour integers of page n (1..6).
    int GridColor(int n) const { return back_[size_t(n - 1)]; }
    int GridFontColor(int n) const { return text_[size_t(n - 1)]; }

    // OK: the six rows into the settings file.
    void SaveColors();

    QLineEdit* Sample(int n) const { return samples_[size_t(n - 1)]; }
    QPushButton* TextButton(int n) const { return textButtons_[size_t(n - 1)]; }
    QPushButton* BackgroundButton(int n) const { return backButtons_[size_t(n - 1)]; }

    void accept() override;

    static QString Section(int n) { return QStringLiteral("Logbook") + QString::number(n); }

private:
    void Pick(int n, bool background);
    void ShowSample(int n);

    TPicker picker_;
    std::array<int, 6> back_{}, text_{};
    std::array<QLineEdit*, 6> samples_{};
    std::array<QPushButton*, 6> textButtons_{}, backButtons_{};
};

}  // namespace vexta
