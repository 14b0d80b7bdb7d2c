#include "station/Sidetone.h"

#include "core/AppState.h"
#include "platform/AudioBackend.h"
#include "station/WaveFile.h"

#include <cmath>
#include <numbers>

namespace vexta {

namespace {
constexpr int kWaveRate = 11025;
constexpr float kRampPerSecond = 1000.0f / 4.0f;  // full level in 4 ms
}  // namespace

TSidetone::TSidetone(const std::atomic<bool>& keyDown) : keyDown_(keyDown) {}

TSidetone::~TSidetone()
{
    if (pitch_ > 0)
        AudioBackend().StopTone();
}

int TSidetone::PitchOfIndex(int index)
{
    if (index >= 1 && index <= 8)
        return 200 + 100 * index;
    if (index >= 9 && index <= 13)
        return 1200 + 200 * (index - 9);
    return 0;
}

QByteArray TSidetone::BuildSidetone(int hz, int ms, int amplitude)
{
    QByteArray samples;
    if (hz <= 0.6 * kWaveRate) {
        const int count = int(qint64(kWaveRate) * ms / 1000);
        samples.resize(count);
        for (int t = 0; t < count; ++t)
            samples[t] = char(int(std::trunc(std::sin(2 * std::numbers::pi * hz * t / kWaveRate) * amplitude)) + 127);
    }
    return WaveImage(samples);
}

void TSidetone::SetPitch(int hz)
{
    if (pitch_ > 0)
        AudioBackend().StopTone();
    pitch_ = hz;
    if (hz <= 0) {
        SidetoneWave.clear();
        return;
    }
    SidetoneWave = BuildSidetone(hz, 1000, 100);
    std::vector<float> wave;
    QByteArray pcm;
    TPcmFormat format;
    if (ReadWaveImage(SidetoneWave, pcm, format)) {
        for (char s : pcm)
            wave.push_back((float(static_cast<unsigned char>(s)) - 127.0f) / 128.0f);
    }
    if (wave.empty())
        return;
    AudioBackend().StartTone([wave = std::move(wave), &keyDown = keyDown_, gain = 0.0f, phase = 0.0](
                                 float* samples, int frames, int rate) mutable {
        Fill(wave, keyDown, gain, phase, samples, frames, rate);
    });
}

void TSidetone::Fill(const std::vector<float>& wave, const std::atomic<bool>& keyDown, float& gain, double& phase,
                     float* samples, int frames, int sampleRate)
{
    if (sampleRate <= 0 || wave.empty())
        return;
    const float target = keyDown.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
    const float step = kRampPerSecond / float(sampleRate);
    const double advance = double(kWaveRate) / sampleRate;
    const double length = double(wave.size());
    for (int i = 0; i < frames; ++i) {
        gain = gain < target ? std::min(target, gain + step) : std::max(target, gain - step);
        const size_t k = size_t(phase);
        const float a = wave[k], b = wave[(k + 1) % wave.size()];
        samples[i] = gain * float(a + (b - a) * (phase - double(k)));
        phase += advance;
        if (phase >= length)
            phase -= length;
    }
}

}  // namespace vexta
