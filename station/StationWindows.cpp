#include "station/StationWindows.h"

#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "station/ComPortAssign.h"
#include "station/RadioControl.h"
#include "station/RadioOptions.h"
#include "station/RotorControl.h"
#include "station/Rotator.h"

namespace vexta {

void RegisterStation(TWindowRegistry& windows)
{
    windows.SetCreator(TWindowId::ComPortAssign, [] { return std::make_unique<TComPortAssign>(); });
    windows.SetCreator(TWindowId::RadioControl, [&windows] { return std::make_unique<TRadioControl>(windows); });
    windows.SetCreator(TWindowId::Rotator, [] { return std::make_unique<TRotator>(); });
    windows.SetCreator(TWindowId::RotorControl, [&windows]() -> std::unique_ptr<IBusWindow> {
        // The rotator window is created just before; without it there is no rotor to control.
        auto* rotator = windows.As<TRotator>(TWindowId::Rotator);
        if (!rotator)
            return nullptr;
        return std::make_unique<TRotorControl>(*rotator, windows);
    });
    TSettings::SetDialogOpener(TSettings::dlgRadioOptions, [](TSettings& settings) {
        TRadioOptions dialog;
        const TRadioPorts ports = settings.GetRadioOptions();
        dialog.SetPorts(ports.BandPort, ports.SO2RPort);
        if (dialog.exec() == QDialog::Accepted)
            settings.SaveRadioOptions({dialog.BandPort(), dialog.So2rPort()});
    });
}

}  // namespace vexta
