// The control panel "Launch": the main window. Eight coloured panels, a tool bar and the main menu, each
// control carrying its command code; its switchboard logic lives in TLaunchHub.
#pragma once

#include "core/LaunchHub.h"
#include "core/WindowRegistry.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QLabel;

namespace vexta {

class TPeerLinkLocalTransport;

class TLaunch : public QMainWindow, public IBusWindow, public ILaunchView {
    Q_OBJECT
public:
    // peer: the transport of the peer link; nullptr makes the per-user local one.
    explicit TLaunch(TWindowRegistry& windows, IPeerTransport* peer = nullptr, QWidget* parent = nullptr);
    ~TLaunch() override;

    TLaunchHub& Hub() { return *hub_; }
    QLabel* Panel(TLaunchPanel panel) const { return panels_[size_t(panel)]; }
    QLabel* SpeedLabel() const { return speed_; }
    // Called once the panel has closed and shutdown ran: the program ends here.
    void SetOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }
    // Replaces the "Digital Mode" chooser (tests).
    void SetDigitalModeChooser(std::function<int()> chooser) { chooser_ = std::move(chooser); }

    // IBusWindow
    bool ExecuteAction(TCommandAction& action) override { return hub_->ExecuteAction(action); }
    QWidget* Form() override { return this; }

    // ILaunchView
    void SetPanelColor(TLaunchPanel panel, const QColor& color) override;
    void SetSpeedText(const QString& text) override;
    void CloseView() override { close(); }
    void ShowAndRaise() override;
    void SetStayOnTop(bool onTop) override;
    int ChooseDigitalMode() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void BuildPanels();
    void BuildToolBar();
    void BuildMenu();
    QAction* CommandItem(const QString& caption, int code, const QKeySequence& shortcut = {});

    std::unique_ptr<TPeerLinkLocalTransport> ownTransport_;
    std::unique_ptr<TLaunchHub> hub_;
    std::array<QLabel*, kLaunchPanelCount> panels_{};
    QLabel* speed_ = nullptr;
    std::vector<QAction*> items_;
    std::function<void()> onClosed_;
    std::function<int()> chooser_;
    bool closed_ = false;
};

}  // namespace vexta
