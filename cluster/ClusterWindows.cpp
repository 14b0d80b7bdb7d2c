#include "cluster/ClusterWindows.h"

#include "cluster/Cluster.h"
#include "cluster/DxMonitor.h"
#include "cluster/Filters.h"
#include "cluster/GenBandMap.h"
#include "cluster/Paging.h"
#include "cluster/PktHistory.h"
#include "cluster/PortSettings.h"
#include "cluster/SendDxSpot.h"
#include "cluster/SpotTimeout.h"
#include "core/WindowRegistry.h"

namespace vexta {

void RegisterCluster(TWindowRegistry& windows)
{
    TSpotTimeout::Install();
    windows.SetCreator(TWindowId::Cluster, [] { return std::make_unique<TCluster>(ProgramPipelineLinks()); });
    windows.SetCreator(TWindowId::GenBandMap, [] { return std::make_unique<TGenBandMap>(); });
    windows.SetCreator(TWindowId::DxMonitor, [] { return std::make_unique<TDxMonitor>(); });
    windows.SetCreator(TWindowId::Filters, [] { return std::make_unique<TFilters>(); });
    windows.SetCreator(TWindowId::Paging, [&windows] {
        auto paging = std::make_unique<TPaging>();
        paging->SetClusterLamp([&windows](const QColor& color) {
            if (auto* cluster = dynamic_cast<TCluster*>(windows.Get(TWindowId::Cluster)))
                cluster->SetPagingLed(color);
        });
        return paging;
    });
    windows.SetCreator(TWindowId::PortSettings, [] { return std::make_unique<TPortSettings>(); });
    windows.SetCreator(TWindowId::PktHistory, [] { return std::make_unique<TPktHistory>(); });
    windows.SetCreator(TWindowId::SendDxSpot, [&windows] {
        auto dialog = std::make_unique<TSendDxSpot>();
        dialog->SetSpotSender([&windows](const QString& text) {
            if (auto* cluster = dynamic_cast<TCluster*>(windows.Get(TWindowId::Cluster)))
                cluster->SendSpot(text);
        });
        return dialog;
    });
    // None of them is needed for the first paint: made after it, or when first asked for; the three
    // that were open at the last exit are made at start and show themselves.
    windows.SetMadeLater(TWindowId::Cluster, TCluster::ShownAtStart);
    windows.SetMadeLater(TWindowId::GenBandMap, TGenBandMap::ShownAtStart);
    windows.SetMadeLater(TWindowId::DxMonitor, TDxMonitor::ShownAtStart);
    for (TWindowId id : {TWindowId::Filters, TWindowId::Paging, TWindowId::PortSettings, TWindowId::PktHistory,
                         TWindowId::SendDxSpot})
        windows.SetMadeLater(id);
}

}  // namespace vexta
