// The "Status Colors" window: the five program-wide tracker status colours (needed, worked, confirmed by
// QSL, by LoTW, by both), loaded from [StatusColors] at start, edited here and announced with 20033.
#pragma once

#include "core/WindowRegistry.h"

#include <QColor>
#include <QDialog>

#include <array>
#include <functional>

class QFrame;
class QPushButton;

namespace vexta {

class TStatusColors : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    static constexpr int BarCount = 5;
    // The defaults as the settings file stores colours ($00BBGGRR).
    static constexpr std::array<int, BarCount> DefaultColors = {9871354, 16762508, 10944433, 16759807, 10526927};
    static const std::array<const char*, BarCount>& Keys();  // "NeededColor" ...

    using TColorPicker = std::function<QColor(const QColor&)>;

    explicit TStatusColors(QWidget* parent = nullptr);

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    // Reads the five colours (with their defaults) into the program-wide colours and paints the bars.
    void LoadColors();
    // The colour dialog; without one the settings store's is used.
    void SetColorPicker(TColorPicker picker) { picker_ = std::move(picker); }

    // The steps of the window, as its controls take them.
    void PickBar(int bar);
    void Defaults();
    void Ok();
    void Cancel();
    QColor BarColor(int bar) const { return bars_[size_t(bar)]; }
    QFrame* Bar(int bar) const { return barFrames_[size_t(bar)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void PaintBar(int bar, const QColor& color);

    std::array<QColor, BarCount> bars_;
    std::array<QFrame*, BarCount> barFrames_{};
    TColorPicker picker_;
};

}  // namespace vexta
