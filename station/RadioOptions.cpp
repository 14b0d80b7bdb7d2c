/*
 * Builds two small setting dialogs: Radio Options, whose band data and SO2R lists offer the same
 * three entries, and Wattmeter Configuration, with a port list and a baud list for each of two
 * radios. Callers put stored values in with SetPorts or LoadSettings before showing a dialog and
 * read the chosen list indexes back afterwards. Each value is a list index, and values are clamped
 * on the way in, so an out-of-range stored number selects the nearest entry. Both dialogs use the
 * same OK, Cancel and Help button row.
 */
#include "station/RadioOptions.h"

#include "core/WindowUtils.h"
#include "platform/Help.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

namespace {
// OK and Cancel end the dialog through accept and reject. The topic is captured by value, so the
// Help lambda keeps its own copy after the caller's string is gone.
QDialogButtonBox* Buttons(QDialog* dialog, const QString& topic)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog, [topic] { ShowHelpTopic(topic); });
    return buttons;
}
}  // namespace

TRadioOptions::TRadioOptions(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Radio Options");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const QStringList ports = {"Disable", "LPT1", "LPT2"};
    band_ = new QComboBox(this);
    band_->addItems(ports);
    band_->setObjectName("BandDataPort");
    so2r_ = new QComboBox(this);
    so2r_->addItems(ports);
    so2r_->setObjectName("So2rPort");
    form->addRow("Band Data Port", band_);
    form->addRow("SO2R Switching:", so2r_);
    layout->addLayout(form);
    layout->addWidget(Buttons(this, "RadioOptions"));
    RouteFocusColouring(this);
}

void TRadioOptions::SetPorts(int bandPort, int so2rPort)
{
    // Out-of-range values select the nearest entry: a stored 5 selects index 2 ("LPT2"), and any
    // negative value selects "Disable".
    band_->setCurrentIndex(std::clamp(bandPort, 0, 2));
    so2r_->setCurrentIndex(std::clamp(so2rPort, 0, 2));
}

int TRadioOptions::BandPort() const { return band_->currentIndex(); }
int TRadioOptions::So2rPort() const { return so2r_->currentIndex(); }

TWattmeterConfig::TWattmeterConfig(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Wattmeter Configuration");
    auto* layout = new QVBoxLayout(this);
    QStringList coms{"Disable"};
    // "Disable" comes first so that each list index equals its COM number: index 3 is "COM3".
    for (int n = 1; n <= 8; ++n)
        coms << "COM" + QString::number(n);
    for (int i = 0; i < 2; ++i) {
        auto* group = new QGroupBox("Radio " + QString::number(i + 1), this);
        auto* form = new QFormLayout(group);
        com_[i] = new QComboBox(group);
        com_[i]->addItems(coms);
        baud_[i] = new QComboBox(group);
        // Seven speeds at indexes 0..6, the range LoadSettings clamps to.
        baud_[i]->addItems({"1200", "2400", "4800", "9600", "19200", "38400", "57600"});
        form->addRow("Port", com_[i]);
        form->addRow("Baud", baud_[i]);
        layout->addWidget(group);
    }
    layout->addWidget(Buttons(this, "Wattmeters"));
    RouteFocusColouring(this);
}

void TWattmeterConfig::LoadSettings(int radio, int com, int baud)
{
    // Radio numbers are 1 or 2, and index the two-entry arrays as radio - 1. Any other number is
    // ignored.
    if (radio != 1 && radio != 2)
        return;
    // A com of 12 selects index 8 ("COM8"), and a baud of -1 selects index 0 ("1200").
    com_[radio - 1]->setCurrentIndex(std::clamp(com, 0, 8));
    baud_[radio - 1]->setCurrentIndex(std::clamp(baud, 0, 6));
}

void TWattmeterConfig::ReadSettings(int radio, int& com, int& baud) const
{
    // For an unknown radio, both outputs are set to 0, so the caller never reads values left over
    // from before.
    if (radio != 1 && radio != 2) {
        com = 0;
        baud = 0;
        return;
    }
    com = com_[radio - 1]->currentIndex();
    baud = baud_[radio - 1]->currentIndex();
}

}  // namespace vexta
