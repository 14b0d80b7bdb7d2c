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
        // No contest starts without the section list; it comes with the program. A copy of an earlier
        // list (the sections of 2012 to 2019) gives way to the current one; a list of the user's own stays.
        InstallSuppliedFile(QStringLiteral("Section.lst"),
                            {"c8e339975c4f4464f5543c6ba266eef6b3c38f04ffa6b4d06e318384068f408f"});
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
    windows.SetMadeLater(TWindowId::Contesting);
    windows.SetMadeLater(TWindowId::CWMsgs);
}

}  // namespace vexta
