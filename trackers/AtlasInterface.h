// The DX Atlas link (hidden window "AtlasInterface"): starts the map program and restores its window
// and layers, saves them again, switches the gray line and the zone overlays, centres the map on a
// station and shows the logbook's pin lists as points on one custom layer. The map program is reached
// through a connector; on this system there is none, so Connect reports "Error accessing Dx Atlas" and
// the link stays down, while the pin lists are still read and checked.
#pragma once

#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/Logbook2Links.h"
#include "trackers/AtlasMap.h"

#include <QStringList>

#include <memory>

namespace vexta {

class IProgressFactory;
class TLogbook2;

class TAtlasInterface : public IBusWindow, public IAtlasFacade, public IAtlasLocator, public IAtlasPins {
public:
    explicit TAtlasInterface(TAtlasConnector connector = ConnectAtlasUnavailable);
    ~TAtlasInterface() override;

    // Close Dx Atlas, the gray line on or off, the CQ zones, the ITU zones or none (cmd::CloseAtlas ..
    // cmd::AtlasNoZones); only while the link is up.
    bool ExecuteAction(TCommandAction& action) override;

    bool Connect() override;
    void Disconnect();
    bool IsMapVisible() override;
    void SaveMapSettings() override;
    bool Connected() const { return map_ != nullptr; }

    void SetGrayLine(bool shown);
    // 0 hides both zone layers, 1 shows the CQ zones, 2 the ITU zones.
    void SetZoneLayer(int kind);

    void LocateOnMap(const QString& latitude, const QString& longitude) override;
    // Reads a pin file (latitude and longitude lines, west positive) into the pin lists and draws them;
    // kind 1 blue, 2 green.
    void LoadPinFile(const QString& fileName, int kind) override;
    void ClearPins() override;
    void AddPin(const QString& latitude, const QString& longitude);
    void ShowPins();

    const QStringList& PinLatitudes() const { return latitudes_; }
    const QStringList& PinLongitudes() const { return longitudes_; }

    void SetLogbook(TLogbook2* logbook) { logbook_ = logbook; }
    void SetProgressFactory(IProgressFactory* progress) { progress_ = progress; }

private:
    TLogbook2* Logbook() const;
    void Guarded(const std::function<void()>& body);

    TAtlasConnector connector_;
    std::unique_ptr<IAtlasMap> map_;
    int pinLayer_ = -1;
    QStringList latitudes_, longitudes_;
    TLogbook2* logbook_ = nullptr;
    IProgressFactory* progress_ = nullptr;
};

}  // namespace vexta
