// The "Dx Cluster Interface   <Ctrl-U>" window: five cluster connections, each on a page of its own with
// a terminal, and the tools around them (macros, capture files, spot replay, colours, the history view).
// It runs the spot pipeline for every received, replayed or own spot and sends outgoing spots on every
// connection marked for spotting. The link rules are TClusterConnection's; this window shows them.
#pragma once

#include "cluster/ClusterConnection.h"
#include "cluster/ClusterMacros.h"
#include "cluster/SpotPipeline.h"
#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/Logbook2Links.h"

#include <QDateTime>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace vexta {

class TClusterReports;
class TClusterTerminal;

class TCluster : public QMainWindow, public IBusWindow, public IClusterFacade, public ISpotSender {
    Q_OBJECT
public:
    static constexpr int kTickMs = 200;

    explicit TCluster(TSpotPipelineLinks links, QWidget* parent = nullptr);
    // Whether the window shows itself when it is made at start (it was open at the last exit).
    static bool ShownAtStart();
    ~TCluster() override;

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction& action) override;
    // Program exit (and bus code 20306): the timer stops, every link and capture file closes.
    void ClosePorts() override;
    // The logbook's QSO as a spot.
    void SendSpot(const TSpotData& spot) override;

    // Shows the spot locally, then sends it unchanged on every spotting connection; texts of two
    // characters or fewer do nothing.
    void SendSpot(const QString& text);
    void EchoLocalSpot(const QString& text);
    void ProcessSpot(const QString& line);
    void SendLine(int n, const QString& text);
    void SetPagingLed(const QColor& color);
    void SendMsg(int code) { sender_.SendMsg(code); }

    // One tick of the window timer (it runs every kTickMs while the program runs).
    void TimerTick();

    int CurrentConnection() const { return current_; }
    void SetCurrentConnection(int n);
    TClusterConnection& Connection(int n) { return *connections_[size_t(n - 1)]; }
    TClusterTerminal* Terminal(int n) const { return terminals_[size_t(n - 1)]; }
    TSpotPipeline& Pipeline() { return *pipeline_; }
    TClusterReports& Reports() { return *reports_; }
    const TClusterMacros& Macros() const { return macros_; }
    TClusterReplay& Replay() { return replay_; }
    QTabWidget* Pages() const { return pages_; }
    QLineEdit* TransmitEdit() const { return transmit_; }
    QPushButton* ConfigureButton() const { return configure_; }
    QPushButton* MacroButton(int n) const { return macroButtons_[size_t(n - 1)]; }
    QCheckBox* SpottingBox() const { return spotting_; }
    QLabel* PagingLamp() const { return pagingLamp_; }
    QLabel* DemoLamp() const { return demoLamp_; }
    QLabel* CaptureStatus() const { return captureStatus_; }
    QTimer* Timer() const { return timer_; }

    // The connection's settings from [Cluster] into the connection, its page and terminal, then applied.
    void LoadConnection(int n);
    // Colours and every key of the connection; false with the reason shown.
    bool SaveConnection(int n);
    void Configure();
    void SendMacro(int n);
    void EditMacro(int n);
    void StartCapture();
    void StopCapture();
    void ViewCapture();
    void EditColors();
    void ShowHistory();
    void SimulateSingleSpot();
    void SimulateBlock();

    // The clock of the local spot line (UTC now unless replaced).
    void SetClock(std::function<QDateTime()> utcNow) { utcNow_ = std::move(utcNow); }
    // The colour dialog of the colours dialog (the settings store's unless replaced).
    void SetColorPicker(std::function<QColor(const QColor&)> picker) { pickColor_ = std::move(picker); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildToolBar();
    QWidget* BuildMacroBar();
    void PageChanged(int index);
    void ShowCaptureState();
    void LoadColors(int n);
    void UpdateMacroCaptions();
    void SimulateLine(const QString& line);
    void TypedLine();

    TClusterReports* reports_;
    std::array<std::unique_ptr<TClusterConnection>, kClusterConnections> connections_;
    std::array<TClusterTerminal*, kClusterConnections> terminals_{};
    std::unique_ptr<TSpotPipeline> pipeline_;
    TClusterMacros macros_;
    TClusterReplay replay_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* transmit_ = nullptr;
    QPushButton* configure_ = nullptr;
    std::array<QPushButton*, TClusterMacros::kCount> macroButtons_{};
    QCheckBox* spotting_ = nullptr;
    QLabel* pagingLamp_ = nullptr;
    QLabel* demoLamp_ = nullptr;
    QLabel* captureStatus_ = nullptr;
    QAction* demoItem_ = nullptr;
    QTimer* timer_;
    int current_ = 1;
    int timerIndex_ = 1;
    bool closed_ = false;
    std::function<QDateTime()> utcNow_;
    std::function<QColor(const QColor&)> pickColor_;
    TWindowSender sender_{TSenderKind::Forwarding};
};

}  // namespace vexta
