#include "station/RotorControl.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/ContestLinks.h"
#include "core/TextUtils.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/MessageService.h"
#include "station/Rotator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vexta {

TRotorControl::TRotorControl(TRotator& rotator, TWindowRegistry& windows, QWidget* parent)
    : QDialog(parent), rotator_(rotator), windows_(windows)
{
    setWindowTitle("Rotor Control");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    bands_ = new QComboBox(this);
    bands_->addItems({"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "VHF"});
    rotors_ = new QComboBox(this);
    heading_ = new QLineEdit(this);
    heading_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), heading_));
    display_ = new QLabel(this);
    display_->setObjectName("RotorHeading");
    autoBand_ = new QCheckBox("Auto Band Select", this);
    autoBand_->setChecked(true);
    form->addRow("Band", bands_);
    form->addRow("Rotor", rotors_);
    form->addRow("Heading", heading_);
    form->addRow("Current", display_);
    form->addRow(autoBand_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRotorControl::Commit);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("RotorControl"); });
    layout->addWidget(buttons);
    for (int b = 0; b < 11; ++b) {
        const QStringList names = rotator_.RotorsForBand(b);
        remembered_[b] = names.isEmpty() ? QString() : names.first();
    }
    connect(bands_, &QComboBox::currentIndexChanged, this, &TRotorControl::ChooseBand);
    connect(rotors_, &QComboBox::textActivated, this, &TRotorControl::ChooseRotor);
    heading_->installEventFilter(this);
    bands_->setCurrentIndex(-1);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TRotorControl::Publish);
    timer_.start();
    RouteFocusColouring(this);
}

bool TRotorControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == heading_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_B && key->modifiers() & Qt::ControlModifier) {
            bands_->setCurrentIndex((bands_->currentIndex() + 1) % bands_->count());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRotorControl::showEvent(QShowEvent* event)
{
    TRadioData radio;
    if (auto* link = windows_.As<IRadioLink>(TWindowId::RadioControl))
        link->CurrentRadioData(radio);
    if (radio.Connected && RotorBandIndex(radio.Band) >= 0)
        bands_->setCurrentIndex(RotorBandIndex(radio.Band));
    else
        ChooseBand(bands_->currentIndex());
    heading_->clear();
    heading_->setFocus();
    QDialog::showEvent(event);
}

QString TRotorControl::RememberedRotor(int bandIndex) const
{
    return bandIndex >= 0 && bandIndex < 11 ? remembered_[bandIndex] : QString();
}

void TRotorControl::PointRotor(const QString& headingText, int band)
{
    if (!IsInteger(headingText) || headingText.toInt() > 359)
        return;
    rotator_.CommandHeading(band, headingText, RememberedRotor(RotorBandIndex(band)));
}

void TRotorControl::FollowBand(int band)
{
    if (!AppRunning || band == lastBand_ || !autoBand_->isChecked())
        return;
    lastBand_ = band;
    const int index = RotorBandIndex(band);
    if (index >= 0)
        bands_->setCurrentIndex(index);
}

void TRotorControl::ChooseBand(int index)
{
    rotors_->clear();
    const QStringList names = rotator_.RotorsForBand(index);
    if (names.isEmpty()) {
        display_->clear();
        rotors_->setEnabled(false);
        return;
    }
    rotors_->setEnabled(true);
    heading_->setEnabled(true);
    rotors_->addItems(names);
    const int remembered = rotors_->findText(RememberedRotor(index));
    rotors_->setCurrentIndex(remembered >= 0 ? remembered : 0);
    display_->setText(rotator_.RotorHeading(rotors_->currentText(), RotorBandCode(index)));
}

void TRotorControl::ChooseRotor(const QString& name)
{
    const int index = bands_->currentIndex();
    if (index < 0 || index > 10)
        return;
    remembered_[index] = name;
    display_->setText(rotator_.RotorHeading(name, RotorBandCode(index)));
}

void TRotorControl::Commit()
{
    const QString text = heading_->text().trimmed();
    if (text.isEmpty()) {
        accept();
        return;
    }
    if (!IsInteger(text) || text.toInt() > 359) {
        ShowError("Invalid heading. Heading must be between 0 and 359");
        return;
    }
    rotator_.CommandHeading(RotorBandCode(bands_->currentIndex()), text, rotors_->currentText());
}

void TRotorControl::Publish()
{
    if (!AppRunning || bands_->currentIndex() < 0)
        return;
    const QString text = rotator_.RotorHeading(rotors_->currentText(), RotorBandCode(bands_->currentIndex()));
    display_->setText(text);
    if (auto* logbook = windows_.As<IRotorHeadingFollower>(TWindowId::Logbook2))
        logbook->ShowRotorHeading(text);
    if (auto* contest = windows_.As<IContestLink>(TWindowId::Contest))
        contest->ShowRotorHeading(text);
    if (DigitalMode == 3 || DigitalMode == 10) {
        if (auto* digital = windows_.As<IRotorHeadingFollower>(DigitalMode == 3 ? TWindowId::MRTTY : TWindowId::PSK))
            digital->ShowRotorHeading(text);
    }
}

}  // namespace vexta
