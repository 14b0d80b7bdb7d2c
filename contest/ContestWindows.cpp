#include "contest/ContestWindows.h"

#include "contest/CWMsgs.h"
#include "contest/Contesting.h"
#include "core/AppState.h"
#include "core/PickCountry.h"
#include "core/SuppliedData.h"
#include "core/WindowRegistry.h"

namespace vexta {

void RegisterContestWindows(TWindowRegistry& windows)
{
    windows.SetCreator(TWindowId::Contesting, [&windows] {
        // No contest starts without the section list; it comes with the program.
        InstallSuppliedFile(QStringLiteral("Section.lst"));
        // The super-check-partial list the contest window offers first.
        InstallSuppliedFile(QStringLiteral("MASTER.SCP"));
        auto form = std::make_unique<TContesting>();
        form->PickCountry = [&windows, parent = form.get()]() -> QString {
            auto pick = [](TPickCountry& picker) {
                return picker.exec() == QDialog::Accepted ? picker.GetCountryName() : QString();
            };
            if (auto* picker = qobject_cast<TPickCountry*>(windows.Form(TWindowId::PickCountry)))
                return pick(*picker);
            if (!CountryInfo)
                return {};
            TPickCountry picker(*CountryInfo, parent);
            return pick(picker);
        };
        return form;
    });
    windows.SetCreator(TWindowId::CWMsgs, [] { return std::make_unique<TCWMsgs>(); });
}

}  // namespace vexta
