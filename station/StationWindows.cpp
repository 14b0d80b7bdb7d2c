#include "station/StationWindows.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/ShowCountryInfo.h"
#include "station/ComPortAssign.h"
#include "station/CwKeyboard.h"
#include "station/FldigiEngine.h"
#include "station/GeneralCwMessages.h"
#include "station/Keyer.h"
#include "station/MRtty.h"
#include "station/MessageBtns.h"
#include "station/Psk.h"
#include "station/RadioControl.h"
#include "station/RadioOptions.h"
#include "station/RotorControl.h"
#include "station/Rotator.h"
#include "station/VoiceKeyer.h"

namespace vexta {

namespace {

// The keyer, the voice keyer, the message bar, the CW keyboard and the two digital terminals, which
// share one digital engine.
void RegisterKeying(TWindowRegistry& windows)
{
    windows.SetCreator(TWindowId::Keyer, [&windows] { return std::make_unique<TKeyer>(windows); });
    windows.SetCreator(TWindowId::VoiceKeyer, [&windows] { return std::make_unique<TVoiceKeyer>(windows); });
    windows.SetCreator(TWindowId::CwKeyboard, [&windows] { return std::make_unique<TCwKeyboard>(windows); });
    windows.SetCreator(TWindowId::MessageBtns, [&windows] { return std::make_unique<TMessageBtns>(windows); });
    auto engine = std::make_shared<std::shared_ptr<TFldigiEngine>>();
    auto shared = [engine] {
        if (!*engine)
            *engine = std::make_shared<TFldigiEngine>();
        return *engine;
    };
    windows.SetCreator(TWindowId::MRTTY, [&windows, shared] {
        auto rtty = std::make_unique<TMRTTY>(shared(), windows);
        if (ShowCountryInfo)
            ShowCountryInfo->RttyHeading = [form = rtty.get()](const QString& h) { form->SetHeadingText(h); };
        return rtty;
    });
    windows.SetCreator(TWindowId::PSK, [&windows, shared] {
        auto psk = std::make_unique<TPSK>(shared(), windows);
        if (ShowCountryInfo)
            ShowCountryInfo->PskHeading = [form = psk.get()](const QString& h) { form->SetHeadingText(h); };
        return psk;
    });
    // The keyer is made at start: the control panel and the logbook show its speed. The others wait for
    // the first paint or their first use; the message bar, open at the last exit, shows itself at start.
    for (TWindowId id : {TWindowId::VoiceKeyer, TWindowId::CwKeyboard, TWindowId::MRTTY, TWindowId::PSK})
        windows.SetMadeLater(id);
    windows.SetMadeLater(TWindowId::MessageBtns, TMessageBtns::ShownAtStart);
    TSettings::SetDialogOpener(TSettings::dlgCwMessages, [](TSettings& settings) {
        TGeneralCwMessages dialog(settings);
        dialog.exec();
    });
}

}  // namespace

void RegisterStation(TWindowRegistry& windows)
{
    RegisterKeying(windows);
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
    windows.SetMadeLater(TWindowId::RadioControl, TRadioControl::ShownAtStart);
    for (TWindowId id : {TWindowId::ComPortAssign, TWindowId::Rotator, TWindowId::RotorControl})
        windows.SetMadeLater(id);
    TSettings::SetDialogOpener(TSettings::dlgRadioOptions, [](TSettings& settings) {
        TRadioOptions dialog;
        const TRadioPorts ports = settings.GetRadioOptions();
        dialog.SetPorts(ports.BandPort, ports.SO2RPort);
        if (dialog.exec() == QDialog::Accepted)
            settings.SaveRadioOptions({dialog.BandPort(), dialog.So2rPort()});
    });
}

}  // namespace vexta
