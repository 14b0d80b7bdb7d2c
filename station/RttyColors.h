// "Set RTTY Colors" / "Set PSK Colors": the incoming and outgoing text and background colours of a
// terminal, chosen with the program's colour dialog and written to the terminal's section.
#pragma once

#include <QColor>
#include <QDialog>

#include <array>

class QLabel;

namespace vexta {

class TRttyColors : public QDialog {
    Q_OBJECT
public:
    enum TColor { RxText, RxBack, TxText, TxBack };
    TRttyColors(const QString& section, QWidget* parent = nullptr);

    QColor Color(TColor which) const { return colors_[which]; }
    void SetColor(TColor which, const QColor& color);
    // OK: RxColor, RxTextColor, TxColor, TxTextColor written; false with the reason shown.
    bool Save();
    // A terminal's colours as stored (defaults: the window and window-text colours).
    static std::array<QColor, 4> Load(const QString& section, const QColor& rxDefault);

private:
    void Pick(TColor which);
    void ShowSamples();
    QString section_;
    std::array<QColor, 4> colors_;
    QLabel *incoming_, *outgoing_;
};

}  // namespace vexta
