// The "CW Keyer Configuration" window: the program's CW sender and PTT controller as the other windows
// see it (IKeyerLink), and the settings of the two keyer configurations, the speed, the weighting, the
// paddles and the repeat delay. Its rules live in TKeyerCore; the window shows and takes the settings.
#pragma once

#include "core/KeyingLinks.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "platform/DeferredWindow.h"
#include "station/KeyerCore.h"
#include "station/KeyerLinks.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace vexta {

class TKeyer : public TDeferredWindow<QWidget>,
               public IBusWindow,
               public IKeyerLink,
               public IKeyerFacade,
               public IRadioLineUser {
    Q_OBJECT
public:
    explicit TKeyer(TWindowRegistry& windows = Windows(), QWidget* parent = nullptr, bool realTime = true);
    ~TKeyer() override;

    // --- IBusWindow ---
    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }

    // --- IKeyerLink ---
    void SendCw(QObject* sender, const QString& text) override;
    bool AbortCw(bool keepSerial) override { return core_.AbortCw(keepSerial); }
    void SetPttFlag(int reason, bool on) override { core_.SetPttFlag(reason, on); }
    void SendCwMessage(int n, const QString& call) override { core_.SendCwMessage(n, call); }
    int CwSpeed() override { return core_.CwSpeed(); }
    int GetRepeatDelay() override { return core_.GetRepeatDelay(); }
    bool IsSending() override { return core_.IsSending(); }
    void StepSpeed(int direction) override { core_.StepSpeed(direction); }
    void StepRepeatDelay(int up) override { core_.StepRepeatDelay(up); }

    // --- IKeyerFacade ---
    void KillElementTimer() override { core_.Engine().Stop(); }
    void Shutdown() override { core_.Shutdown(); }

    // --- IRadioLineUser ---
    void RadioDtrTaken(int radio) override { core_.RadioDtrTaken(radio); }
    void RadioRtsTaken(int radio) override { core_.RadioRtsTaken(radio); }

    TKeyerCore& Core() { return core_; }
    // "Apply" with what the controls show. The controls are made as the window first shows (or one of
    // these needs them): the keyer runs from its core without them.
    void ApplyControls();
    TKeyerSettings ControlSettings() const;

private:
    struct TConfigControls {
        QGroupBox* box = nullptr;
        QComboBox *port = nullptr, *sidetone = nullptr;
        QGroupBox* methodBox = nullptr;
        QButtonGroup* method = nullptr;
        QSpinBox* delay = nullptr;
        QCheckBox* handshake = nullptr;
    };
    void BuildControls() override;
    void MakeLayout();
    QGroupBox* BuildConfig(int radio);
    void LoadControls();
    void UpdateRules();
    void ShowSpeed(int wpm);

    TKeyerCore core_;
    std::array<TConfigControls, 2> configs_;
    QLabel* speed_ = nullptr;
    QSlider* weighting_ = nullptr;
    QComboBox* paddles_ = nullptr;
    QSpinBox* repeat_ = nullptr;
    bool loading_ = false;
    int shownSpeed_ = -1;  // the speed the label shows once made; -1 for none yet
};

}  // namespace vexta
