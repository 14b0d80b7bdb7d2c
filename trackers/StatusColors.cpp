/*
 * Edits the five program-wide status colours in a dialog of clickable colour bars. LoadColors
 * reads each colour from the settings file's StatusColors section, falling back to DefaultColors,
 * into the global colour for that bar and into the bar itself. Edits live only in bars_ until OK.
 * OK writes the bars back, reloads so the globals match the file, broadcasts the change and hides
 * the dialog. Cancel, and closing the dialog, reload instead, which drops the edits. Bar clicks
 * arrive through an event filter installed on each frame.
 */
#include "trackers/StatusColors.h"

#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

namespace {

const char* const kStatusColorsSection = "StatusColors";
// Indexed by bar. "&&" is written doubled and becomes a single "&" in the label.
const char* const kBarCaptions[TStatusColors::BarCount] = {"Needed", "Worked", "Confirmed by QSL", "Confirmed by LOTW",
                                                        "Confirmed by QSL && LOTW"};

QColor* Global(int bar)
{
    // The bar order here must match kBarCaptions, Keys() and DefaultColors: index 0 is needed and
    // index 4 is both. There is no range check, so bar must be 0..BarCount-1.
    static QColor* const globals[] = {&StatusColorNeeded, &StatusColorWorked, &StatusColorQsl, &StatusColorLotw,
                                      &StatusColorBoth};
    return globals[bar];
}

}  // namespace

const std::array<const char*, TStatusColors::BarCount>& TStatusColors::Keys()
{
    // The settings keys, in the same bar order as the captions and defaults.
    static const std::array<const char*, BarCount> keys = {"NeededColor", "WorkedColor", "QslColor", "LotwColor",
                                                           "BothColor"};
    return keys;
}

TStatusColors::TStatusColors(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Status Colors"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Click on color bars to change"), this));
    auto* grid = new QGridLayout;
    for (int bar = 0; bar < BarCount; ++bar) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::Box);
        frame->setFixedSize(120, 20);
        frame->setAutoFillBackground(true);
        frame->setCursor(Qt::PointingHandCursor);
        // The dialog filters each frame's events, so a mouse press on a bar reaches PickBar
        // through eventFilter.
        frame->installEventFilter(this);
        barFrames_[size_t(bar)] = frame;
        grid->addWidget(frame, bar, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(kBarCaptions[bar]).replace("&&", "&"), this), bar, 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* defaults = new QPushButton(QStringLiteral("&Defaults"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(ok);
    buttons->addWidget(defaults);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TStatusColors::Ok);
    connect(defaults, &QPushButton::clicked, this, &TStatusColors::Defaults);
    connect(cancel, &QPushButton::clicked, this, &TStatusColors::Cancel);
    // Loading in the constructor sets the globals as soon as the dialog exists, not only when it
    // is shown.
    LoadColors();
}

void TStatusColors::LoadColors()
{
    const TIniFile ini(SettingsFileName());
    for (int bar = 0; bar < BarCount; ++bar) {
        // The stored integer is in the settings file's colour form. WinColorToQColor turns it into
        // a QColor, with the dialog's palette passed along.
        const int stored = ini.ReadInteger(kStatusColorsSection, Keys()[size_t(bar)], DefaultColors[size_t(bar)]);
        *Global(bar) = WinColorToQColor(stored, palette());
        PaintBar(bar, *Global(bar));
    }
}

void TStatusColors::PaintBar(int bar, const QColor& color)
{
    bars_[size_t(bar)] = color;
    if (QFrame* frame = barFrames_[size_t(bar)]) {
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, color);
        frame->setPalette(p);
    }
}

void TStatusColors::PickBar(int bar)
{
    // A picker set through SetColorPicker wins. Otherwise the settings window's PickColor is
    // wrapped. With neither, the click does nothing.
    TColorPicker picker = picker_;
    if (!picker) {
        if (auto* store = Windows().As<TSettings>(TWindowId::Settings))
            picker = [store](const QColor& color) { return store->PickColor(color); };
    }
    // The picker receives the bar's current colour, and whatever it returns is painted.
    if (picker)
        PaintBar(bar, picker(bars_[size_t(bar)]));
}

void TStatusColors::Defaults()
{
    // Only the bars change here. The globals and the file stay as they are until OK.
    for (int bar = 0; bar < BarCount; ++bar)
        PaintBar(bar, WinColorToQColor(DefaultColors[size_t(bar)]));
}

void TStatusColors::Ok()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int bar = 0; bar < BarCount; ++bar)
        ini.WriteInteger(kStatusColorsSection, Keys()[size_t(bar)], QColorToWinColor(bars_[size_t(bar)]));
    // A failed save is reported, but the dialog still reloads, broadcasts and hides. LoadColors
    // then reads whatever the file holds, so the globals show the stored colours, not the edited
    // ones.
    if (!ini.Commit())
        ShowError("The status colours could not be saved: " + ini.LastError());
    LoadColors();
    // The broadcast follows the reload, so listeners read the updated globals.
    SendMsg(cmd::StatusColorsChanged);
    hide();
}

void TStatusColors::Cancel()
{
    LoadColors();
    hide();
}

void TStatusColors::reject()
{
    // Routing reject through Cancel means Escape and the window's close button also discard the
    // edits.
    Cancel();
}

bool TStatusColors::eventFilter(QObject* watched, QEvent* event)
{
    // Only a press on one of the five frames is consumed. Every other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int bar = 0; bar < BarCount; ++bar) {
            if (watched == barFrames_[size_t(bar)]) {
                PickBar(bar);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vexta
