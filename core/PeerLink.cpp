#include "core/PeerLink.h"

#include "core/TextUtils.h"

namespace vexta {

namespace {

constexpr int kPeerLives = 5;
TPeerLink* activeLink = nullptr;

}  // namespace

TPeerLink::TPeerLink(IPeerTransport* transport) : transport_(transport) {}

void TPeerLink::Hello()
{
    peerWindow_ = 0;
    if (transport_)
        transport_->Broadcast(2, 0, true);
}

bool TPeerLink::HandleMessage(qint32 wParam, qint64 lParam, const THeadingSink& headings)
{
    switch (wParam) {
    case 2:
        peerWindow_ = lParam;
        countdown_ = kPeerLives;
        return true;
    case 3:
        return true;
    case 7:
        countdown_ = kPeerLives;
        return true;
    default:
        if (wParam >= 97 && wParam <= 104) {
            if (headings)
                headings(wParam & 15, lParam);
            return true;
        }
        return false;
    }
}

void TPeerLink::Tick(qint64 foregroundHandle)
{
    if (transport_) {
        if (peerWindow_ != 0)
            transport_->Post(peerWindow_, 6, foregroundHandle);
        else
            transport_->Broadcast(1, transport_->AppWindowHandle(), false);
    }
    if (countdown_ <= 0)
        peerWindow_ = 0;
    else
        --countdown_;
}

bool TPeerLink::Post(qint32 wParam, qint64 lParam)
{
    if (peerWindow_ == 0 || !transport_)
        return false;
    transport_->Post(peerWindow_, wParam, lParam);
    return true;
}

TPeerLink* ActivePeerLink()
{
    return activeLink;
}

void SetActivePeerLink(TPeerLink* link)
{
    activeLink = link;
}

bool PostToPeer(qint32 wParam, qint64 lParam)
{
    return activeLink && activeLink->Post(wParam, lParam);
}

bool PostAntennaSelection(int which, int currentRadio, const QString& heading)
{
    if (which < 0 || which > 2 || (currentRadio != 1 && currentRadio != 2) || !IsInteger(heading))
        return false;
    if (!activeLink || activeLink->PeerWindow() == 0)
        return false;
    return PostToPeer(8 + 2 * which + (currentRadio - 1), heading.toLongLong());
}

}  // namespace vexta
