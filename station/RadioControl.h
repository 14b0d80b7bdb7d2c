// The "Radio Control" window: the one place through which the rest of the program sees and drives the
// radios. It owns the two radio links (their windows), the hub's rules and the wattmeters, and shows per
// radio the frequency and mode displays and, with a wattmeter, power, SWR and a power bar.
#pragma once

#include "core/CommandBusSender.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "station/RadioHub.h"
#include "station/Wattmeters.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

class QLabel;
class QProgressBar;
class QFrame;

namespace vexta {

class TRadioForm;

class TRadioControl : public QMainWindow, public IBusWindow, public IRadioLink, public IRadioControlFacade {
    Q_OBJECT
public:
    explicit TRadioControl(TWindowRegistry& windows = Windows(), QWidget* parent = nullptr);
    // Whether the window shows itself when it is made at start (it was open at the last exit).
    static bool ShownAtStart();
    ~TRadioControl() override;

    // --- IBusWindow ---
    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    void CloseWindow() override;

    // --- IRadioLink ---
    int CurrentRadio() override { return hub_.CurrentRadio(); }
    void CurrentRadioData(TRadioData& data) override { hub_.CurrentRadioData(data); }
    void GetRadioData(int which, TRadioData& data) override { hub_.GetRadioData(which, data); }
    void TuneRadio(const TCallBandMode& request, int which) override { hub_.TuneRadio(request, which); }
    int TuneBandRadio(const TCallBandMode& request, bool autoRoute) override
    {
        return hub_.TuneBandRadio(request, autoRoute);
    }
    bool TuneToText(const QString& text, int mode) override { return hub_.TuneToText(text, mode); }

    // --- IRadioControlFacade ---
    void Shutdown() override {}
    void ConfigureWattmeters() override;

    void SetTransmit(bool on) { hub_.SetTransmit(on); }
    void SelectRadio(int which) { hub_.SelectRadio(which); }
    void ShowRadioSetup(int n);
    void RemoveRadio(int n);
    void OpenWattmeter(int n);

    TRadioHub& Hub() { return hub_; }
    TWattmeters& Wattmeters() { return wattmeters_; }
    TRadioForm* RadioForm(int n) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildPanels();
    void ShowPanels();
    void LayoutPanels();
    bool Execute(int code);
    void CloseLinks();
    void SavePosition(bool visible);

    TWindowRegistry& windows_;
    TRadioHub hub_;
    TWattmeters wattmeters_;
    TWindowSender sender_;
    std::array<std::unique_ptr<TRadioForm>, 3> forms_;
    struct TPanel {
        QFrame* frame = nullptr;
        QLabel *caption = nullptr, *freq = nullptr, *mode = nullptr, *power = nullptr, *swr = nullptr;
        QProgressBar* bar = nullptr;
    };
    std::array<TPanel, 3> panels_;
    QTimer secondTimer_;
    bool closed_ = false;
};

}  // namespace vexta
