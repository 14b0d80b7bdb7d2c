// The "Rotor Control" window: the operator types a heading for a band's rotor; every window that knows a
// beam heading points the antenna through it (PointRotor), and once a second it publishes the heading of
// the rotor in use to the logbook, the contest window and the digital terminal in use.
#pragma once

#include "core/StationLinks.h"
#include "core/WindowRegistry.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vexta {

class TRotator;

class TRotorControl : public QDialog, public IBusWindow, public IRotorLink {
    Q_OBJECT
public:
    explicit TRotorControl(TRotator& rotator, TWindowRegistry& windows = Windows(), QWidget* parent = nullptr);

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

    void PointRotor(const QString& headingText, int band) override;
    void FollowBand(int band) override;

    // The band list's choice (index 0..10, -1 none) and the rotor chosen for it.
    void ChooseBand(int index);
    void ChooseRotor(const QString& name);
    // "OK" with the typed heading.
    void Commit();
    // The 1 s publication.
    void Publish();

    QString RememberedRotor(int bandIndex) const;
    QComboBox* BandList() const { return bands_; }
    QComboBox* RotorList() const { return rotors_; }
    QLineEdit* HeadingEdit() const { return heading_; }
    QLabel* HeadingDisplay() const { return display_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TRotator& rotator_;
    TWindowRegistry& windows_;
    std::array<QString, 11> remembered_;
    int lastBand_ = 0;
    QComboBox *bands_, *rotors_;
    QLineEdit* heading_;
    QLabel* display_;
    QCheckBox* autoBand_;
    QTimer timer_;
};

}  // namespace vexta
