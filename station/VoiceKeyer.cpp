#include "station/VoiceKeyer.h"

#include "core/CommandCodes.h"
#include "platform/MessageService.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

namespace {
constexpr int kMeterMs = 50;
constexpr int kPeakHoldTicks = 20;  // the peak marker stays a second
}  // namespace

TVoiceKeyer::TVoiceKeyer(TWindowRegistry& windows, QWidget* parent)
    : QDialog(parent), messages_(windows), file_(new QLabel), peak_(new QLabel), level_(new QProgressBar),
      record_(new QPushButton("Record")), stop_(new QPushButton("Stop")), close_(new QPushButton("Close"))
{
    setWindowTitle("Voice Keyer");
    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("File:"));
    fileRow->addWidget(file_, 1);
    layout->addLayout(fileRow);
    level_->setRange(0, 100);
    level_->setTextVisible(false);
    auto* meterRow = new QHBoxLayout;
    meterRow->addWidget(level_, 1);
    meterRow->addWidget(peak_);
    layout->addLayout(meterRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(record_);
    buttons->addWidget(stop_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    stop_->setEnabled(false);
    connect(record_, &QPushButton::clicked, this, [this] {
        if (messages_.StartRecording(fileName_)) {
            record_->setEnabled(false);
            stop_->setEnabled(true);
        }
    });
    connect(stop_, &QPushButton::clicked, this, [this] {
        messages_.StopRecording();
        record_->setEnabled(true);
        stop_->setEnabled(false);
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(&messages_, &TVoiceMessages::Message, this, [](const QString& text) { ShowError(text); });
    meter_.setInterval(kMeterMs);
    connect(&meter_, &QTimer::timeout, this, &TVoiceKeyer::ShowLevel);
}

TVoiceKeyer::~TVoiceKeyer() = default;

void TVoiceKeyer::PrepareRecording(const QString& fileName)
{
    fileName_ = fileName;
    file_->setText(fileName);
    record_->setEnabled(true);
    stop_->setEnabled(false);
    peakHold_ = 0;
    meter_.start();
}

void TVoiceKeyer::RecordMessage(const QString& fileName)
{
    PrepareRecording(fileName);
    exec();
}

void TVoiceKeyer::closeEvent(QCloseEvent* event)
{
    if (messages_.IsRecording())
        messages_.StopRecording();
    record_->setEnabled(true);
    stop_->setEnabled(false);
    meter_.stop();
    QDialog::closeEvent(event);
}

void TVoiceKeyer::ShowLevel()
{
    const int level = messages_.Level();
    level_->setValue(level);
    if (level >= peakHold_ || ++peakAge_ > kPeakHoldTicks) {
        peakHold_ = level;
        peakAge_ = 0;
    }
    peak_->setText("Peak " + QString::number(peakHold_));
}

bool TVoiceKeyer::ExecuteAction(TCommandAction& action)
{
    if (action.Tag == cmd::AbortMessage)
        messages_.StopMessage();
    return false;
}

}  // namespace vexta
