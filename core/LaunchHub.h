// The control panel's switchboard, without the widgets: the hub of the command bus, the message hook,
// the 500 ms timer with the peer link, the call hand-off, skins and panel colours, and the shutdown
// steps. The window (TLaunch) shows what this decides through ILaunchView.
#pragma once

#include "core/CommandBusSender.h"
#include "core/PeerLink.h"
#include "core/WindowRegistry.h"
#include "platform/Skin.h"

#include <QColor>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

namespace vexta {

struct TCallBandMode;

enum class TLaunchPanel { Logbook, DxCluster, Contesting, Trackers, PskRtty, CountryData, SunriseSet, DxAtlas };
inline constexpr int kLaunchPanelCount = 8;

// Panel colours as the settings store them ($00BBGGRR): a minimised and a visible window.
inline constexpr int kMinimisedPanelColor = 8947967;  // light red
inline constexpr int kVisiblePanelColor = 10354589;   // light green
QColor ColorFromBgr(int bgr);
QColor ButtonFaceColor();

class ILaunchView {
public:
    virtual ~ILaunchView() = default;
    virtual void SetPanelColor(TLaunchPanel panel, const QColor& color) = 0;
    virtual void SetSpeedText(const QString& text) = 0;
    virtual void CloseView() = 0;     // 999, 20000: closing the panel ends the program
    virtual void ShowAndRaise() = 0;  // the single-instance message
    virtual void SetStayOnTop(bool onTop) = 0;
    // The "Digital Mode" chooser: 10 PSK, 3 RTTY, 0 cancelled.
    virtual int ChooseDigitalMode() = 0;
};

enum class TAppMessageKind { Instance, Peer };

struct TAppMessage {
    TAppMessageKind Kind = TAppMessageKind::Peer;
    bool ToAppWindow = true;  // messages for other windows of the program are not examined
    qint64 WParam = 0;
    qint64 LParam = 0;
};

class TLaunchHub : public ICommandTarget {
public:
    TLaunchHub(TWindowRegistry& windows, ILaunchView* view, IPeerTransport* peer);
    ~TLaunchHub() override;

    // The hub: its own part for the codes of the control panel, then the broadcast. A handler's failure
    // shows its error box and ends the broadcast there.
    bool ExecuteAction(TCommandAction& action) override;

    // The panel's own sender (forwarding) and its click handler.
    TWindowSender& Sender() { return sender_; }
    TPeerLink& Peer() { return peer_; }
    TSkin& Skin() { return skin_; }
    QTimer& Timer() { return timer_; }

    bool AppMessage(const TAppMessage& message);
    void TimerTick(qint64 foregroundHandle);
    void RouteCallToLog(int origin, const TCallBandMode& call, int radio);
    void RttyPanelClick();
    void OpenOrShowContest();
    void SetButtonColor();
    void ApplyChosenSkin();
    void StartDxAtlas();

    static void ShowOrRestore(QWidget* form);
    static void BringToFront(QWidget* form);
    // Whether BringToFront raises and activates the window: not when it already is the active window.
    // Windows send their show command when they are activated; a window activated again in answer to
    // its own activation makes the window manager hand the focus back and forth between two such
    // windows without end.
    static bool BringsToFront(const QWidget* form);
    // The colour of a panel for its window's state; nothing for a nil window.
    std::optional<QColor> ColorByWindow(QWidget* form) const;
    // The help topic of a code of the 60000 range; empty when it has none.
    static QString HelpTopic(int code);

    // The panel closes: settings, timers, then ShutDownWindows. top/left: the panel's position.
    void FormClose(int top, int left);
    void ShutDownWindows();

private:
    void OwnPart(TCommandAction& action);
    bool HandleAppMessage(const TAppMessage& message);
    void Show(TWindowId id) const;
    void ShowModal(TWindowId id) const;
    void Close(TWindowId id) const;
    void ColorPanel(QWidget* form, TLaunchPanel panel);
    qint64 ForegroundHandle() const;

    TWindowRegistry& windows_;
    ILaunchView* view_;
    TWindowSender sender_;
    TPeerLink peer_;
    TSkin skin_;
    QTimer timer_;
    bool inTick_ = false;
};

}  // namespace vexta
