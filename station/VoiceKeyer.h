// The "Voice Keyer" window: records a voice message (shown modally with "Record", "Stop" and "Close" and
// a level meter) and plays messages with the voice PTT reason set. Its rules are TVoiceMessages.
#pragma once

#include "core/KeyingLinks.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "station/VoiceMessages.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vexta {

class TVoiceKeyer : public QDialog, public IBusWindow, public IVoiceKeyerLink, public IVoiceKeyerFacade {
    Q_OBJECT
public:
    explicit TVoiceKeyer(TWindowRegistry& windows = Windows(), QWidget* parent = nullptr);
    ~TVoiceKeyer() override;

    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }

    void PlayMessage(const QString& fileName) override { messages_.PlayMessage(fileName); }
    // Shows the window modally for recording into fileName.
    void RecordMessage(const QString& fileName) override;
    void StopMessage() override { messages_.StopMessage(); }
    bool IsPlaying() override { return messages_.IsPlaying(); }

    // The window ready to record into fileName (RecordMessage without the modal loop).
    void PrepareRecording(const QString& fileName);
    TVoiceMessages& Messages() { return messages_; }
    QPushButton* RecordButton() const { return record_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* CloseButton() const { return close_; }
    QLabel* FileLabel() const { return file_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowLevel();

    TVoiceMessages messages_;
    QString fileName_;
    QLabel *file_, *peak_;
    QProgressBar* level_;
    QPushButton *record_, *stop_, *close_;
    QTimer meter_;
    int peakHold_ = 0;
    int peakAge_ = 0;
};

}  // namespace vexta
