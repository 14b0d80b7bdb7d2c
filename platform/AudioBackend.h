// Sound in and out: the voice messages and the CW sidetone.
//
// The program plays and records through Qt Multimedia, in whatever format the sound card takes: the
// back end converts to and from the format its caller asks for. Tests, and a machine without a sound
// card, install another back end; without an output device the Qt back end refuses to play and the
// caller carries on silently.
#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace vexta {

struct TPcmFormat {
    int SampleRate = 11025;
    int Channels = 1;
    // 1: unsigned 8-bit; 2: signed 16-bit; 4: 32-bit float; little-endian.
    int SampleBytes = 1;

    int BytesPerFrame() const { return Channels * SampleBytes; }
    bool IsValid() const
    {
        return SampleRate > 0 && Channels > 0 && (SampleBytes == 1 || SampleBytes == 2 || SampleBytes == 4);
    }
    bool operator==(const TPcmFormat&) const = default;
};

// PCM of one format in another: the sample type, the channel count (mixed down to mono, or mono copied
// to every channel) and the rate (linear interpolation). An invalid format gives an empty result.
QByteArray ConvertPcm(const QByteArray& pcm, const TPcmFormat& from, const TPcmFormat& to);
// The loudest sample of a stretch, 0..100.
int PeakLevel(const QByteArray& pcm, const TPcmFormat& format);

// Fills frames of mono float samples (-1..1) at the given rate; called on the audio thread.
using TToneSource = std::function<void(float* samples, int frames, int sampleRate)>;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // Plays PCM of the given format; finished runs on the GUI thread when the sound has ended or was
    // stopped. A new sound replaces the one playing (whose finished does not run). False when there
    // is no output device.
    virtual bool Play(const QByteArray& pcm, const TPcmFormat& format, std::function<void()> finished) = 0;
    virtual void StopPlaying() = 0;
    virtual bool IsPlaying() const = 0;

    // Records until StopRecording, which returns what was heard in the format asked for.
    virtual bool StartRecording(const TPcmFormat& format) = 0;
    virtual QByteArray StopRecording() = 0;
    virtual bool IsRecording() const = 0;

    // Level of what plays or records now, 0..100.
    virtual int Level() const = 0;

    // A continuous output whose samples come from source, until StopTone.
    virtual bool StartTone(TToneSource source) = 0;
    virtual void StopTone() = 0;
};

// The back end in use: Qt Multimedia unless one was installed (the caller keeps ownership).
IAudioBackend& AudioBackend();
void SetAudioBackend(IAudioBackend* backend);  // nullptr restores Qt Multimedia

}  // namespace vexta
