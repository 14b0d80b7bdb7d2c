#include "logbook/QslWindows.h"

#include "core/WindowRegistry.h"
#include "logbook/AddressLookup.h"
#include "logbook/LotwSettings.h"
#include "logbook/LotwStatus.h"
#include "logbook/QSLing.h"
#include "logbook/Qrz.h"

namespace vexta {

void RegisterQslWindows(TWindowRegistry& windows)
{
    windows.SetCreator(TWindowId::QSLing, [] { return std::make_unique<TQSLing>(); });
    windows.SetCreator(TWindowId::LotwSettings, [] { return std::make_unique<TLotwSettings>(); });
    windows.SetCreator(TWindowId::LotwStatus, [] { return std::make_unique<TLotwStatus>(); });
    windows.SetCreator(TWindowId::AddressLookup, [] { return std::make_unique<TAddressLookup>(); });
    windows.SetCreator(TWindowId::Qrz, [] { return std::make_unique<TQrz>(); });
    for (TWindowId id : {TWindowId::QSLing, TWindowId::LotwSettings, TWindowId::LotwStatus, TWindowId::AddressLookup,
                         TWindowId::Qrz})
        windows.SetMadeLater(id);
}

}  // namespace vexta
