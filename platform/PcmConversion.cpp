#include "platform/PcmConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vexta {

namespace {

float SampleAt(const char* p, int sampleBytes)
{
    switch (sampleBytes) {
    case 1: return (float(static_cast<unsigned char>(*p)) - 128.0f) / 128.0f;
    case 2: {
        qint16 v;
        std::memcpy(&v, p, 2);
        return float(v) / 32768.0f;
    }
    default: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

void PutSample(char* p, int sampleBytes, float v)
{
    // The same scale both ways, so that 8-bit samples survive a trip through a 16-bit device.
    v = std::clamp(v, -1.0f, 1.0f);
    switch (sampleBytes) {
    case 1: *p = char(static_cast<unsigned char>(std::clamp<long>(std::lround(v * 128.0f), -128, 127) + 128)); break;
    case 2: {
        const qint16 s = qint16(std::clamp<long>(std::lround(v * 32768.0f), -32768, 32767));
        std::memcpy(p, &s, 2);
        break;
    }
    default: std::memcpy(p, &v, 4); break;
    }
}

// Every frame of the input as mono floats.
std::vector<float> MonoOf(const QByteArray& pcm, const TPcmFormat& f)
{
    const int frames = int(pcm.size() / f.BytesPerFrame());
    std::vector<float> mono(size_t(frames), 0.0f);
    const char* p = pcm.constData();
    for (int i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < f.Channels; ++c, p += f.SampleBytes)
            sum += SampleAt(p, f.SampleBytes);
        mono[size_t(i)] = sum / float(f.Channels);
    }
    return mono;
}

std::vector<float> Resample(const std::vector<float>& in, int fromRate, int toRate)
{
    if (fromRate == toRate || in.empty())
        return in;
    const size_t outFrames = size_t(double(in.size()) * toRate / fromRate);
    std::vector<float> out(outFrames);
    const double step = double(fromRate) / toRate;
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = double(i) * step;
        const size_t k = size_t(at);
        const double frac = at - double(k);
        const float a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
        out[i] = float(a + (b - a) * frac);
    }
    return out;
}

}  // namespace

QByteArray PcmFromMono(const std::vector<float>& mono, const TPcmFormat& to)
{
    QByteArray out(qsizetype(mono.size()) * to.BytesPerFrame(), Qt::Uninitialized);
    char* p = out.data();
    for (float v : mono) {
        for (int c = 0; c < to.Channels; ++c, p += to.SampleBytes)
            PutSample(p, to.SampleBytes, v);
    }
    return out;
}

QByteArray ConvertPcm(const QByteArray& pcm, const TPcmFormat& from, const TPcmFormat& to)
{
    if (!from.IsValid() || !to.IsValid())
        return QByteArray();
    if (from == to)
        return pcm.left(pcm.size() - pcm.size() % from.BytesPerFrame());
    return PcmFromMono(Resample(MonoOf(pcm, from), from.SampleRate, to.SampleRate), to);
}

int PeakLevel(const QByteArray& pcm, const TPcmFormat& format)
{
    if (!format.IsValid())
        return 0;
    float peak = 0;
    const qsizetype samples = pcm.size() / format.SampleBytes;
    for (qsizetype i = 0; i < samples; ++i)
        peak = std::max(peak, std::fabs(SampleAt(pcm.constData() + i * format.SampleBytes, format.SampleBytes)));
    return std::min(100, int(std::lround(peak * 100)));
}

}  // namespace vexta
