// The "Rotator Configuration" window: pages "Rotor 1" .. "Rotor 8" (one rotor frame each) and "Band
// Assignments" (which rotors serve which band, [Rotor] Assign0..Assign10 as bit masks).
#pragma once

#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "platform/DeferredWindow.h"
#include "station/RotorUnit.h"

#include <QWidget>

#include <array>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace vexta {

// One page: the settings controls of a rotor and its heading display; the rotor itself is the unit,
// which the window owns (it runs whether or not its page was ever shown).
class TRotorFrame : public QWidget {
    Q_OBJECT
public:
    TRotorFrame(TRotorUnit& unit, QWidget* parent = nullptr);
    TRotorUnit& Unit() { return unit_; }
    void LoadControls();
    // "Save": the checks, then settings written and the rotor reloaded.
    void Save();
    QLabel* HeadingDisplay() const { return heading_; }

private:
    void ShowOffset();
    TRotorUnit& unit_;
    QComboBox *type_, *port_, *unitId_, *baud_, *dataBits_, *stopBits_, *parity_;
    QLineEdit* name_;
    QLabel* heading_;
    QListWidget* bands_;
    QButtonGroup* offsets_;
    std::array<int, TRotorSettings::kBands> offsetValues_{};
};

class TRotator : public TDeferredWindow<QWidget>, public IBusWindow, public IRotatorFacade {
    Q_OBJECT
public:
    static constexpr int kRotors = 8;

    explicit TRotator(QWidget* parent = nullptr);
    ~TRotator() override;

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }
    void CloseRotors() override;
    void ReportHeading(int rotor, qint64 heading) override;

    // Turns the rotor of that name; without one the error box names the band.
    void CommandHeading(int band, const QString& headingText, const QString& rotorName);
    QStringList RotorsForBand(int bandIndex) const;
    QString RotorHeading(const QString& rotorName, int band);
    TRotorUnit* Rotor(int n) const;
    int AssignMask(int bandIndex) const;
    void LoadAssignments();
    bool SaveAssignments(const std::array<int, TRotorSettings::kBands>& masks);

private:
    // The pages, made when the window is first shown.
    void BuildControls() override;

    std::array<std::unique_ptr<TRotorUnit>, kRotors + 1> units_;
    std::array<TRotorFrame*, kRotors + 1> frames_{};
    std::array<int, TRotorSettings::kBands> masks_{};
    QTabWidget* tabs_ = nullptr;
    int lastHeadingRotor_ = 0;
};

}  // namespace vexta
