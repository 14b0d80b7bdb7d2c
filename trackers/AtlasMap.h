// What the program needs of the outside world-map program: its window, zoom and layers, the map
// centre and home position, and one custom layer of points. The map program has no counterpart on this
// system, so the program's only back end is one that cannot be reached; the link works with any map
// that implements this.
#pragma once

#include <QList>
#include <QPointF>
#include <QRect>

#include <functional>
#include <memory>
#include <stdexcept>

namespace vexta {

enum class TAtlasLayer { Prefixes, GrayLine, CqZones, ItuZones };

class IAtlasMap {
public:
    virtual ~IAtlasMap() = default;
    virtual void ShowWindow() = 0;
    virtual bool WindowVisible() = 0;
    virtual QRect WindowRect() = 0;  // left, top, width, height
    virtual void SetWindowRect(const QRect& rect) = 0;
    virtual double Zoom() = 0;
    virtual void SetZoom(double zoom) = 0;
    virtual bool LayerShown(TAtlasLayer layer) = 0;
    virtual void ShowLayer(TAtlasLayer layer, bool shown) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Latitude north positive, longitude east positive, degrees.
    virtual void SetCenter(double latitude, double longitude) = 0;
    virtual void SetHome(double latitude, double longitude) = 0;
    virtual void ShowHome() = 0;
    // The custom layers: all cleared, then one of points added (its number returned).
    virtual void ClearCustomLayers() = 0;
    virtual int AddPointLayer() = 0;
    virtual void SetLayerColor(int layer, int winColor) = 0;
    virtual void SetLayerPointSize(int layer, int size) = 0;
    virtual void SetLayerVisible(int layer, bool visible) = 0;
    // Each point [longitude east positive, latitude].
    virtual void SetLayerData(int layer, const QList<QPointF>& points) = 0;
};

// The map program could not be reached.
class EAtlasUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts the map program and links to it; throws when it cannot.
using TAtlasConnector = std::function<std::unique_ptr<IAtlasMap>()>;

// The back end of this system: there is no map program to start.
std::unique_ptr<IAtlasMap> ConnectAtlasUnavailable();

}  // namespace vexta
