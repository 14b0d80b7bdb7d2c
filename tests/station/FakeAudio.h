// A sound card for tests: it takes its own format (48 kHz stereo 16-bit), so that the voice files'
// 8-bit 11025 Hz format is converted on the way in and out, keeps what was played, gives what its
// "microphone" heard, and ends a sound when the test says so.
#pragma once

#include "platform/AudioBackend.h"

#include <functional>

namespace vexta::test {

class TFakeAudio : public IAudioBackend {
public:
    TFakeAudio() { SetAudioBackend(this); }
    ~TFakeAudio() override { SetAudioBackend(nullptr); }

    bool Play(const QByteArray& pcm, const TPcmFormat& format, std::function<void()> finished) override
    {
        if (!output)
            return false;
        played = ConvertPcm(pcm, format, device);
        finished_ = std::move(finished);  // a new sound replaces the old one without its end
        playing = true;
        ++plays;
        return true;
    }
    void StopPlaying() override { EndOfSound(); }
    bool IsPlaying() const override { return playing; }
    // The sound has run out.
    void EndOfSound()
    {
        if (!playing)
            return;
        playing = false;
        auto finished = std::move(finished_);
        if (finished)
            finished();
    }

    bool StartRecording(const TPcmFormat& format) override
    {
        if (!input)
            return false;
        asked = format;
        recording = true;
        return true;
    }
    QByteArray StopRecording() override
    {
        recording = false;
        return ConvertPcm(heard, device, asked);
    }
    bool IsRecording() const override { return recording; }
    int Level() const override { return PeakLevel(recording ? heard : played, device); }

    bool StartTone(TToneSource source) override
    {
        tone = std::move(source);
        return true;
    }
    void StopTone() override { tone = nullptr; }

    TPcmFormat device{48000, 2, 2};
    bool output = true, input = true;
    QByteArray played, heard;
    bool playing = false, recording = false;
    int plays = 0;
    TPcmFormat asked;
    TToneSource tone;

private:
    std::function<void()> finished_;
};

}  // namespace vexta::test
