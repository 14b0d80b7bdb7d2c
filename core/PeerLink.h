// The link with the cooperating station program "Kestrune".
//
// Messages are (wParam, lParam) pairs. To the peer: 1 our application handle (every tick while no peer is
// known), 2 start (once, sent and waited for), 4/5 band of radio 1/2, 6 the foreground handle (every tick
// while the peer is known), 8..13 antenna selections, 64 + n turn rotor n, 80 ask rotor n. From the peer:
// 2 its handle (hello), 7 keep-alive, 3 ignored, 97..104 heading of rotor wParam & 15. A peer silent for
// six ticks is forgotten.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace vexta {

// How the link reaches the peer. Handles are opaque ids.
class IPeerTransport {
public:
    virtual ~IPeerTransport() = default;
    // To every cooperating program; wait blocks until it was handled.
    virtual void Broadcast(qint32 wParam, qint64 lParam, bool wait) = 0;
    virtual void Post(qint64 target, qint32 wParam, qint64 lParam) = 0;
    virtual qint64 AppWindowHandle() const = 0;
};

class TPeerLink {
public:
    using THeadingSink = std::function<void(int rotor, qint64 heading)>;

    explicit TPeerLink(IPeerTransport* transport);

    // The start message, at the control panel's creation.
    void Hello();
    // One message of the peer; true when handled. Rotor headings go to the sink.
    bool HandleMessage(qint32 wParam, qint64 lParam, const THeadingSink& headings);
    // One 500 ms tick: announce or report the foreground window, then count down.
    void Tick(qint64 foregroundHandle);
    // Posts to the known peer; false (nothing sent) while none is known.
    bool Post(qint32 wParam, qint64 lParam);

    qint64 PeerWindow() const { return peerWindow_; }
    int Countdown() const { return countdown_; }

private:
    IPeerTransport* transport_;
    qint64 peerWindow_ = 0;
    int countdown_ = 0;
};

// The program's link, for the windows that post to the peer (radio hub, logbook, contest, rotors);
// nullptr before the control panel exists and after it closed.
TPeerLink* ActivePeerLink();
void SetActivePeerLink(TPeerLink* link);
// Posts through the program's link; false when there is none or no peer is known.
bool PostToPeer(qint32 wParam, qint64 lParam);
// Antenna selection for the heading: which 0 TX and RX, 1 TX, 2 RX; messages 8, 10, 12 for radio 1 and
// one above each for radio 2. Nothing for another radio, a heading that is no whole number, or while no
// peer is known; false then.
bool PostAntennaSelection(int which, int currentRadio, const QString& heading);

}  // namespace vexta
