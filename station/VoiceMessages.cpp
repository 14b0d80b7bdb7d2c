#include "station/VoiceMessages.h"

#include "core/KeyingLinks.h"
#include "core/WindowRegistry.h"
#include "platform/AudioBackend.h"
#include "station/WaveFile.h"

#include <QFileInfo>

namespace vexta {

TVoiceMessages::TVoiceMessages(TWindowRegistry& windows, QObject* parent) : QObject(parent), windows_(windows) {}

TVoiceMessages::~TVoiceMessages()
{
    if (playing_)
        StopMessage();
    if (IsRecording())
        AudioBackend().StopRecording();
}

void TVoiceMessages::Ptt(bool on)
{
    if (auto* keyer = windows_.As<IKeyerLink>(TWindowId::Keyer))
        keyer->SetPttFlag(IKeyerLink::kPttVoice, on);
}

void TVoiceMessages::PlayMessage(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    QByteArray pcm;
    TPcmFormat format;
    QString error;
    if (!ReadVoiceFile(fileName, pcm, format, &error)) {
        emit Message(error);
        return;
    }
    Ptt(true);
    if (!AudioBackend().Play(pcm, format, [this] { Finished(); })) {
        playing_ = false;
        Ptt(false);
        emit Message("There is no sound output device to play " + fileName);
        return;
    }
    playing_ = true;
    emit PlayingChanged(true);
}

void TVoiceMessages::Finished()
{
    playing_ = false;
    Ptt(false);
    emit PlayingChanged(false);
}

void TVoiceMessages::StopMessage()
{
    AudioBackend().StopPlaying();
    // The back end's end of the sound dropped the reason already unless nothing was playing.
    Ptt(false);
    if (playing_) {
        playing_ = false;
        emit PlayingChanged(false);
    }
}

bool TVoiceMessages::StartRecording(const QString& fileName)
{
    if (playing_)
        StopMessage();
    recordFile_ = fileName;
    if (!AudioBackend().StartRecording(kVoiceFormat)) {
        emit Message("There is no sound input device to record " + fileName);
        return false;
    }
    return true;
}

bool TVoiceMessages::StopRecording()
{
    if (!IsRecording())
        return false;
    const QByteArray samples = AudioBackend().StopRecording();
    QString error;
    if (!WriteVoiceFile(recordFile_, samples, &error)) {
        emit Message(error);
        return false;
    }
    return true;
}

bool TVoiceMessages::IsRecording() const
{
    return AudioBackend().IsRecording();
}

int TVoiceMessages::Level() const
{
    return AudioBackend().Level();
}

}  // namespace vexta
