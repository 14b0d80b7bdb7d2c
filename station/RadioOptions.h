// The two small setting dialogs of the station: "Radio Options" (which printer port carries band data
// and which SO2R switching) and "Wattmeter Configuration" (port and speed of each radio's wattmeter).
#pragma once

#include <QDialog>

class QComboBox;

namespace vexta {

class TRadioOptions : public QDialog {
    Q_OBJECT
public:
    explicit TRadioOptions(QWidget* parent = nullptr);
    void SetPorts(int bandPort, int so2rPort);
    int BandPort() const;
    int So2rPort() const;

private:
    QComboBox *band_, *so2r_;
};

class TWattmeterConfig : public QDialog {
    Q_OBJECT
public:
    explicit TWattmeterConfig(QWidget* parent = nullptr);
    // One radio's values into its lists; com 0 "Disable", 1..8; baud 0..6.
    void LoadSettings(int radio, int com, int baud);
    // Back out of the lists; 0 and 0 for another radio number.
    void ReadSettings(int radio, int& com, int& baud) const;

private:
    QComboBox *com_[2], *baud_[2];
};

}  // namespace vexta
