/*
 * Registers the creators of the country-related windows, all of which draw on one shared set of
 * services: the country service, the sub-band table and the table editor. The first creator to run
 * builds those services. They install the supplied data files, publish the service and sub-band
 * pointers program-wide and open the country table, and each window slot then holds a shared
 * pointer to them. When every slot holding them is freed the services go, and the next window made
 * builds them afresh.
 */
#include "core/CountryWindows.h"

#include "core/AppState.h"
#include "core/ContestLinks.h"
#include "core/CountryInfo.h"
#include "core/CountryInfoForm.h"
#include "core/PickCountry.h"
#include "core/PickState.h"
#include "core/ShowCountryInfo.h"
#include "core/SubBand.h"
#include "core/SubBandForm.h"
#include "core/SunTimes.h"
#include "core/SuppliedData.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "platform/Help.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QShortcut>

#include <memory>

namespace vexta {

namespace {

// What the country windows share: the service, the sub-band table and the table editor, which opens the
// country table at start and so must exist before any window looks a call up.
struct TCountryServices {
    TCountryInfo info;
    TSubBand subBand;
    std::unique_ptr<TCountryInfoForm> form;

    // Order matters: the supplied files are put in place before anything reads the configured
    // names, and the service and the SubBand pointer are set before the editor's Start opens the
    // table.
    TCountryServices()
    {
        InstallSuppliedFile(TCountryInfo::ConfiguredFileName());
        InstallSuppliedFile(TSubBand::ConfiguredFileName());
        info.InstallAsProgramService();
        SubBand = &subBand;
        form = std::make_unique<TCountryInfoForm>(info);
        form->Start();
    }
    ~TCountryServices()
    {
        // The editor goes first, while the info it refers to still exists; SubBand is cleared only
        // if nothing else has replaced it.
        form.reset();
        if (SubBand == &subBand)
            SubBand = nullptr;
    }
};

using TServicesPtr = std::shared_ptr<TCountryServices>;

// The creators hold the services weakly, so that freeing the windows frees the service with them.
class TServicesSource {
public:
    TServicesPtr Get()
    {
        // lock yields null once every holder has let go; a new services object then reopens
        // everything, for example after all country windows were freed.
        TServicesPtr services = services_.lock();
        if (!services) {
            services = std::make_shared<TCountryServices>();
            services_ = services;
        }
        return services;
    }

private:
    std::weak_ptr<TCountryServices> services_;
};

void ConnectHelpKey(QWidget* window, const QString& topic)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // WindowShortcut makes F1 act only while this window is the active one.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [topic] { ShowHelpTopic(topic); });
}

// A country window in its registry slot; the services outlive the window it owns.
template <class TForm>
class TCountryBusWindow : public IBusWindow {
public:
    TCountryBusWindow(TServicesPtr services, std::unique_ptr<TForm> form)
        : services_(std::move(services)), form_(std::move(form))
    {
    }
    QWidget* Form() override { return form_.get(); }
    bool ExecuteAction(TCommandAction&) override { return false; }
    TForm& Window() { return *form_; }

protected:
    // Declared before form_, so the form is destroyed first and the services it refers to outlive
    // it.
    TServicesPtr services_;
    std::unique_ptr<TForm> form_;
};

class TShowCountryInfoWindow : public TCountryBusWindow<TShowCountryInfo> {
public:
    explicit TShowCountryInfoWindow(TServicesPtr services)
        : TCountryBusWindow(services, std::make_unique<TShowCountryInfo>(services->info))
    {
        ShowCountryInfo = form_.get();
        // Both heading callbacks look their target window up on each call, so they do nothing
        // while that window has not been made.
        form_->LogbookHeading = [](const QString& heading) {
            if (auto* logbook = Windows().As<ILogbookFacade>(TWindowId::Logbook2))
                logbook->SetHeadingText(heading);
        };
        form_->ContestHeading = [](const QString& heading) {
            if (auto* contest = Windows().As<IContestLink>(TWindowId::Contest))
                contest->ShowBeamHeading(heading);
        };
        // The service calls back into this form; the destructor clears this callback before form_
        // is destroyed.
        services_->info.ShowCountryData = [form = form_.get()](TCountryData& data) { form->ShowCountryData(data); };
    }
    ~TShowCountryInfoWindow() override
    {
        services_->info.ShowCountryData = nullptr;
        // The global is cleared only while it still points at this form.
        if (ShowCountryInfo == form_.get())
            ShowCountryInfo = nullptr;
    }
};

// The table editor belongs to the services; this slot shows it and hands the service its codes.
class TCountryInfoWindow : public IBusWindow {
public:
    explicit TCountryInfoWindow(TServicesPtr services) : services_(std::move(services)) {}
    // The editor is owned by the services, not by this slot, so freeing the slot leaves it alive
    // for as long as other windows share the services.
    QWidget* Form() override { return services_->form.get(); }
    bool ExecuteAction(TCommandAction& action) override
    {
        services_->info.ExecuteAction(action.Tag);
        return false;
    }

private:
    TServicesPtr services_;
};

// The picker in its slot when there is one, else one of its own for this call.
QString PickCountryName(TWindowRegistry& windows, TCountryInfo& info, QWidget* parent)
{
    auto pick = [](TPickCountry& picker) {
        return picker.exec() == QDialog::Accepted ? picker.GetCountryName() : QString();
    };
    // A picker already made in its slot is reused; otherwise a temporary picker parented to the
    // caller runs modally and is destroyed on return. Either way, Cancel gives an empty name.
    if (auto* picker = qobject_cast<TPickCountry*>(windows.Form(TWindowId::PickCountry)))
        return pick(*picker);
    TPickCountry picker(info, parent);
    return pick(picker);
}

}  // namespace

void RegisterCountryWindows(TWindowRegistry& windows)
{
    // One source is shared by every creator below, so all country windows get the same services.
    auto source = std::make_shared<TServicesSource>();

    windows.SetCreator(TWindowId::ShowCountryInfo, [source] {
        return std::make_unique<TShowCountryInfoWindow>(source->Get());
    });
    windows.SetCreator(TWindowId::PickCountry, [source] {
        TServicesPtr services = source->Get();
        auto form = std::make_unique<TPickCountry>(services->info);
        return std::make_unique<TCountryBusWindow<TPickCountry>>(services, std::move(form));
    });
    windows.SetCreator(TWindowId::SubBand, [source] {
        TServicesPtr services = source->Get();
        auto form = std::make_unique<TSubBandForm>(services->subBand);
        if (auto* buttons = form->findChild<QDialogButtonBox*>())
            QObject::connect(buttons, &QDialogButtonBox::helpRequested, form.get(), [] { ShowHelpTopic("Subbands"); });
        form->Start();
        return std::make_unique<TCountryBusWindow<TSubBandForm>>(services, std::move(form));
    });
    windows.SetCreator(TWindowId::PickState, [source] {
        return std::make_unique<TCountryBusWindow<TPickState>>(source->Get(), std::make_unique<TPickState>());
    });
    windows.SetCreator(TWindowId::SunTimes, [source, &windows] {
        TServicesPtr services = source->Get();
        auto form = std::make_unique<TSunTimes>(services->info);
        // The registry is captured by reference, so it must outlive this form; the Sun Times form
        // itself is the parent of any temporary picker.
        form->PickCountry = [&windows, info = &services->info, parent = form.get()] {
            return PickCountryName(windows, *info, parent);
        };
        ConnectHelpKey(form.get(), "SunriseSunset");
        return std::make_unique<TCountryBusWindow<TSunTimes>>(services, std::move(form));
    });
    windows.SetCreator(TWindowId::CountryInfo, [source, &windows] {
        TServicesPtr services = source->Get();
        TCountryInfoForm* form = services->form.get();
        form->PickCountry = [&windows, info = &services->info, form] { return PickCountryName(windows, *info, form); };
        // F1 and the help topic are attached only to a menu action whose text is exactly "&Help";
        // a menu with a different text gets neither.
        for (QAction* action : form->menuBar()->actions()) {
            if (action->text() == "&Help") {
                action->setShortcut(QKeySequence(Qt::Key_F1));
                QObject::connect(action, &QAction::triggered, form, [] { ShowHelpTopic("CountryInformation"); });
            }
        }
        return std::make_unique<TCountryInfoWindow>(services);
    });
    // The Station Info window is made at start and the country service with it (every look-up reads the
    // service through its program-wide pointer); the other country windows wait.
    for (TWindowId id : {TWindowId::PickCountry, TWindowId::SubBand, TWindowId::PickState, TWindowId::SunTimes,
                         TWindowId::CountryInfo})
        windows.SetMadeLater(id);
}

}  // namespace vexta
