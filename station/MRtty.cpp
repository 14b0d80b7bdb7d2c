#include "station/MRtty.h"

#include "core/AppState.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "station/DigitalEngine.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vexta {

TMRTTY::TMRTTY(std::shared_ptr<IDigitalEngine> engine, TWindowRegistry& windows, QWidget* parent)
    : TDigitalForm(engine, std::make_unique<TRttyTerminal>(*engine, windows), "Rtty   <Ctrl-Y>", windows, parent),
      mark_(new QComboBox), shift_(new QComboBox), baud_(new QComboBox), afc_(new QPushButton("&AFC")),
      rev_(new QPushButton("&REV")), sql_(new QPushButton("&SQL"))
{
    for (int hz : TRttyTerminal::kMarks)
        mark_->addItem(QString::number(hz));
    for (int hz : TRttyTerminal::kShifts)
        shift_->addItem(QString::number(hz));
    baud_->addItems(TRttyTerminal::BaudNames());
    QBoxLayout* area = KindArea();
    area->addWidget(new QLabel("Mark"));
    area->addWidget(mark_);
    area->addWidget(new QLabel("Shift"));
    area->addWidget(shift_);
    area->addWidget(new QLabel("Baud"));
    area->addWidget(baud_);
    for (QPushButton* b : {afc_, rev_, sql_}) {
        b->setCheckable(true);
        area->addWidget(b);
        connect(b, &QPushButton::toggled, this, [this] {
            if (!showing_)
                Rtty().SetSwitches(afc_->isChecked(), sql_->isChecked(), rev_->isChecked());
        });
    }
    auto* defaults = new QPushButton("Set &Defaults");
    area->addWidget(defaults);
    area->addWidget(SignalBar());
    for (QComboBox* box : {mark_, shift_, baud_})
        connect(box, &QComboBox::currentIndexChanged, this, &TMRTTY::ParametersChosen);
    connect(defaults, &QPushButton::clicked, this, [this] {
        Rtty().ShowDefaults();
        ShowParameters();
    });
    connect(&Rtty(), &TRttyTerminal::SwitchesShown, this, &TMRTTY::ShowSwitches);
    // What fldigi itself shows of baud and shift; the boxes set them only in an fldigi we started.
    engineRtty_ = new QLabel;
    area->addWidget(engineRtty_);
    connect(&Rtty(), &TRttyTerminal::EngineRttySettingsShown, this, &TMRTTY::ShowEngineRtty);
    connect(engine.get(), &IDigitalEngine::Started, this, &TMRTTY::ShowEngineRtty);
    ShowEngineRtty();
    ShowParameters();
    TIniFile ini(SettingsFileName());
    move(ini.ReadInteger("RTTY", "Left", WorkAreaLeft + (WorkAreaWidth - width()) / 2),
         ini.ReadInteger("RTTY", "Top", WorkAreaTop + WorkAreaHeight / 2 - height() / 2 + 100));
}

void TMRTTY::ShowParameters()
{
    showing_ = true;
    mark_->setCurrentIndex(Rtty().MarkIndex());
    shift_->setCurrentIndex(Rtty().ShiftIndex());
    baud_->setCurrentIndex(Rtty().BaudIndex());
    showing_ = false;
}

void TMRTTY::ShowEngineRtty()
{
    const QString shown = Rtty().EngineRttySettings();
    const bool settable = Rtty().Engine().CanSetRttyShiftAndBaud();
    QString text = shown.isEmpty() ? QString() : "fldigi: " + shown.simplified();
    if (Rtty().Engine().Running() && !settable)
        text += (text.isEmpty() ? "" : "  ") + QString("(shift and baud are set in fldigi)");
    engineRtty_->setText(text);
    engineRtty_->setToolTip(settable ? "Baud and shift as fldigi shows them"
                                     : "This fldigi was not started by Vexta: its RTTY shift and baud are set in "
                                       "fldigi (Configure > Modems > RTTY); the Shift and Baud boxes do not reach it");
}

void TMRTTY::ShowSwitches()
{
    showing_ = true;
    afc_->setChecked(Rtty().Afc);
    sql_->setChecked(Rtty().Sql);
    rev_->setChecked(Rtty().Rev);
    showing_ = false;
}

void TMRTTY::ParametersChosen()
{
    if (!showing_)
        Rtty().SetParameters(mark_->currentIndex(), shift_->currentIndex(), baud_->currentIndex());
}

}  // namespace vexta
