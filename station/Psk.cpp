#include "station/Psk.h"

#include "core/AppState.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace vexta {

TPSK::TPSK(std::shared_ptr<IDigitalEngine> engine, TWindowRegistry& windows, QWidget* parent)
    : TDigitalForm(engine, std::make_unique<TPskTerminal>(*engine, windows), "PSK  <Ctrl-Y>", windows, parent),
      mode_(new QComboBox), rx_(new QLabel), tx_(new QLabel), lock_(new QPushButton("LockTX")),
      afc_(new QPushButton("AFC")), afcRange_(new QSpinBox)
{
    mode_->addItems(TPskTerminal::ModeNames());
    QBoxLayout* area = KindArea();
    area->addWidget(new QLabel("Mode:"));
    area->addWidget(mode_);
    area->addWidget(new QLabel("RX"));
    area->addWidget(rx_);
    area->addWidget(new QLabel("TX"));
    area->addWidget(tx_);
    lock_->setCheckable(true);
    afc_->setCheckable(true);
    afc_->setChecked(Psk().Afc());
    afcRange_->setRange(0, 1000);
    afcRange_->setValue(Psk().AfcRange());
    area->addWidget(lock_);
    area->addWidget(afc_);
    area->addWidget(afcRange_);
    area->addWidget(SignalBar());
    connect(mode_, &QComboBox::currentIndexChanged, this, [this](int index) { Psk().SetMode(index); });
    connect(lock_, &QPushButton::toggled, this, [this](bool on) { Psk().SetLockTx(on); });
    connect(afc_, &QPushButton::toggled, this, [this](bool on) { Psk().SetAfc(on, afcRange_->value()); });
    connect(afcRange_, &QSpinBox::valueChanged, this, [this](int range) {
        if (afc_->isChecked())
            Psk().SetAfc(true, range);
    });
    connect(&Psk(), &TPskTerminal::FrequenciesChanged, this, &TPSK::ShowFrequencies);
    // The sound card is fldigi's to choose (its audio setup).
    connect(OptionsMenu()->addAction("Select Sound &Card"), &QAction::triggered, this, [] {
        ShowMessage("The sound card of the PSK terminal is chosen in fldigi: Configure > Config dialog > "
                    "Soundcard.");
    });
    ShowFrequencies();
    TIniFile ini(SettingsFileName());
    move(ini.ReadInteger("PSK", "Left", WorkAreaLeft + (WorkAreaWidth - width()) / 2),
         ini.ReadInteger("PSK", "Top", WorkAreaTop + (WorkAreaHeight - height()) / 2 + 100));
}

void TPSK::ShowFrequencies()
{
    rx_->setText(QString::number(Psk().ReceiveFrequency()) + " Hz");
    tx_->setText(QString::number(Psk().TransmitFrequency()) + " Hz");
}

}  // namespace vexta
