// The settings window of one radio link, captioned "Radio " + number: radio port, link port, model and
// the radio's status (frequency, band, mode, the "Connected" lamp). It owns the link.
#pragma once

#include "station/RadioLink.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vexta {

class TRadioForm : public QWidget {
    Q_OBJECT
public:
    explicit TRadioForm(int number, QWidget* parent = nullptr);

    TRadioLink& Link() { return link_; }
    // Caption, port lists, the first hold, the link port, then the link's opening.
    void InitRadio();
    // Reads the settings into the controls.
    void LoadControls();
    // "Apply": the controls' settings are saved and the link reopened.
    void Apply();

    QComboBox* PortList() const { return port_; }
    QComboBox* ModelList() const { return model_; }
    QLabel* FreqDisplay() const { return freq_; }
    QLabel* Lamp() const { return lamp_; }
    QPushButton* ApplyButton() const { return apply_; }

private:
    void ModelChanged();
    void EnableApply();
    void ShowLamp(TLamp lamp);

    TRadioLink link_;
    QComboBox *port_, *baud_, *dtr_, *rts_, *vport_, *vbaud_, *model_;
    QSpinBox *unit_, *poll_;
    QLineEdit *address_, *path_, *rigHost_;
    QSpinBox* rigPort_;
    QLabel *baudLabel_, *addressLabel_, *freq_, *band_, *mode_, *lamp_;
    QCheckBox* lsbForRtty_;
    QGroupBox *portGroup_, *pathGroup_, *rigGroup_;
    QPushButton* apply_;
    bool loading_ = false;
    TLamp lampState_ = TLamp::Red;
};

}  // namespace vexta
