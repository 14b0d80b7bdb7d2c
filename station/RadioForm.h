// The settings window of one radio link, captioned "Radio " + number: radio port, link port, model and
// the radio's status (frequency, band, mode, the "Connected" lamp). It owns the link. Its controls are
// made as it first shows (or a caller asks for one); until then it keeps the status it would show.
#pragma once

#include "platform/DeferredWindow.h"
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

class TRadioForm : public TDeferredWindow<QWidget> {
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

    QComboBox* PortList() const { return Built(port_); }
    QComboBox* ModelList() const { return Built(model_); }
    QLabel* FreqDisplay() const { return Built(freq_); }
    QLabel* Lamp() const { return Built(lamp_); }
    // What the link to rigctld is now (connected, refused, closed).
    QLabel* LinkStateLabel() const { return Built(linkState_); }
    QPushButton* ApplyButton() const { return Built(apply_); }

private:
    void BuildControls() override;
    void ShowDisplay();
    void ModelChanged();
    void EnableApply();
    void ShowLamp(TLamp lamp);

    TRadioLink link_;
    QComboBox *port_ = nullptr, *baud_ = nullptr, *dtr_ = nullptr, *rts_ = nullptr, *vport_ = nullptr,
              *vbaud_ = nullptr, *model_ = nullptr;
    QSpinBox *unit_ = nullptr, *poll_ = nullptr;
    QLineEdit *address_ = nullptr, *path_ = nullptr, *rigHost_ = nullptr;
    QSpinBox* rigPort_ = nullptr;
    QLabel *baudLabel_ = nullptr, *addressLabel_ = nullptr, *freq_ = nullptr, *band_ = nullptr, *mode_ = nullptr,
           *lamp_ = nullptr, *linkState_ = nullptr;
    QCheckBox* lsbForRtty_ = nullptr;
    QGroupBox *portGroup_ = nullptr, *pathGroup_ = nullptr, *rigGroup_ = nullptr;
    QPushButton* apply_ = nullptr;
    QString freqText_, modeText_, bandText_;  // the status the display shows
    QString linkText_;
    bool loading_ = false;
    TLamp lampState_ = TLamp::Red;
};

}  // namespace vexta
