// The voice keyer's rules without a window: playing a message file with the voice PTT reason set while
// it sounds, stopping it, and recording a message into its file. Files keep the 8-bit mono 11025 Hz wave
// format; the audio back end converts for the sound card both ways.
#pragma once

#include <QObject>
#include <QString>

namespace vexta {

class TWindowRegistry;

class TVoiceMessages : public QObject {
    Q_OBJECT
public:
    explicit TVoiceMessages(TWindowRegistry& windows, QObject* parent = nullptr);
    ~TVoiceMessages() override;

    // A file that does not exist does nothing; one that cannot be read or played is reported. A message
    // played while another plays takes its place; the PTT reason stays until the sound ends.
    void PlayMessage(const QString& fileName);
    // Stops the sound and drops the voice PTT reason at once.
    void StopMessage();
    bool IsPlaying() const { return playing_; }

    bool StartRecording(const QString& fileName);
    // Stops and writes the file (an existing one is replaced); false when it could not be written.
    bool StopRecording();
    bool IsRecording() const;
    // 0..100, of what plays or records.
    int Level() const;

signals:
    void Message(const QString& text);
    void PlayingChanged(bool playing);

private:
    void Ptt(bool on);
    void Finished();

    TWindowRegistry& windows_;
    bool playing_ = false;
    QString recordFile_;
};

}  // namespace vexta
