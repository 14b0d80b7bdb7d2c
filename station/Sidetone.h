// The CW sidetone: the keyer's tone, sounding while the key is down.
//
// The tone is the sidetone wave (an 8-bit 11025 Hz RIFF/WAVE image of one second at the chosen pitch,
// kept in SidetoneWave) played in a loop and gated by the key state the keying thread sets, with a few
// milliseconds of ramp so that the edges do not click. It goes out through the audio back end; without
// a sound card there is simply no tone.
#pragma once

#include <QByteArray>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace vexta {

class TSidetone {
public:
    // keyDown is read on the audio thread.
    explicit TSidetone(const std::atomic<bool>& keyDown);
    ~TSidetone();

    // The pitch list index of the keyer settings: 0 off, 1..8 = 300..1000 Hz, 9..13 = 1200..2000 Hz.
    static int PitchOfIndex(int index);
    // 0 stops the tone; any other pitch rebuilds SidetoneWave and starts the gated tone.
    void SetPitch(int hz);
    int Pitch() const { return pitch_; }

    // The wave image: PCM, mono, 11025 samples per second, 8 bits; sample t = trunc(sin(2 pi f t /
    // 11025) x amplitude) + 127. Pitches above 0.6 x 11025 Hz give an empty data chunk.
    static QByteArray BuildSidetone(int hz, int ms, int amplitude);

    // What the back end pulls: the looped wave while the key is down, silence otherwise.
    static void Fill(const std::vector<float>& wave, const std::atomic<bool>& keyDown, float& gain, double& phase,
                     float* samples, int frames, int sampleRate);

private:
    const std::atomic<bool>& keyDown_;
    int pitch_ = 0;
};

}  // namespace vexta
