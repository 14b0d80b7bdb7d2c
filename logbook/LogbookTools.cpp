#include "logbook/LogbookTools.h"

#include "core/WindowRegistry.h"
#include "logbook/AdvancedSearch.h"
#include "logbook/Dxpedition.h"
#include "logbook/Netlist.h"
#include "logbook/SearchResults.h"

namespace vexta {

void RegisterLogbookTools(TWindowRegistry& windows)
{
    windows.SetCreator(TWindowId::AdvancedSearch, [] { return std::make_unique<TAdvancedSearch>(); });
    windows.SetCreator(TWindowId::Dxpedition, [] { return std::make_unique<TDxpedition>(); });
    windows.SetCreator(TWindowId::Netlist, [] { return std::make_unique<TNetlist>(); });
    windows.SetCreator(TWindowId::SearchResults, [] { return std::make_unique<TSearchResults>(); });
    for (TWindowId id : {TWindowId::AdvancedSearch, TWindowId::Dxpedition, TWindowId::Netlist, TWindowId::SearchResults})
        windows.SetMadeLater(id);
}

}  // namespace vexta
