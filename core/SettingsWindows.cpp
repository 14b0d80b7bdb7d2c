#include "core/SettingsWindows.h"

#include "core/AppOptions.h"
#include "core/Editor.h"
#include "core/RtfViewer.h"
#include "core/Settings.h"
#include "core/UserConfig.h"
#include "core/UtcClock.h"
#include "core/WindowRegistry.h"

#include <QColorDialog>

namespace vexta {

void RegisterSettingsWindows(TWindowRegistry& windows)
{
    windows.SetCreator(TWindowId::AppOptions, [&windows] {
        auto options = std::make_unique<TAppOptions>();
        // The options are created before the settings store, so its colour dialog is looked up per click.
        options->SetColorPicker([&windows](const QColor& color) {
            if (auto* settings = windows.As<TSettings>(TWindowId::Settings))
                return settings->PickColor(color);
            const QColor chosen = QColorDialog::getColor(color);
            return chosen.isValid() ? chosen : color;
        });
        return options;
    });
    windows.SetCreator(TWindowId::UserConfig, [] { return std::make_unique<TUserConfig>(); });
    windows.SetCreator(TWindowId::Settings, [] { return std::make_unique<TSettings>(); });
    windows.SetCreator(TWindowId::Editor, [] { return std::make_unique<TEditor>(); });
    windows.SetCreator(TWindowId::RtfViewer, [] { return std::make_unique<TRtfViewer>(); });
    windows.SetCreator(TWindowId::UtcClock, [] { return std::make_unique<TUtcClock>(); });
    // The options, the user configuration and the settings store are read at start; these wait.
    windows.SetMadeLater(TWindowId::Editor);
    windows.SetMadeLater(TWindowId::RtfViewer);
    windows.SetMadeLater(TWindowId::UtcClock, TUtcClock::ShownAtStart);
}

}  // namespace vexta
