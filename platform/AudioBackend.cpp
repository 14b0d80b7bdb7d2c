#include "platform/AudioBackend.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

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

QByteArray FromMono(const std::vector<float>& mono, const TPcmFormat& to)
{
    QByteArray out(qsizetype(mono.size()) * to.BytesPerFrame(), Qt::Uninitialized);
    char* p = out.data();
    for (float v : mono) {
        for (int c = 0; c < to.Channels; ++c, p += to.SampleBytes)
            PutSample(p, to.SampleBytes, v);
    }
    return out;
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

QAudioFormat::SampleFormat QtSampleFormat(int sampleBytes)
{
    return sampleBytes == 1 ? QAudioFormat::UInt8 : sampleBytes == 2 ? QAudioFormat::Int16 : QAudioFormat::Float;
}

QAudioFormat ToQt(const TPcmFormat& f)
{
    QAudioFormat q;
    q.setSampleRate(f.SampleRate);
    q.setChannelCount(f.Channels);
    q.setSampleFormat(QtSampleFormat(f.SampleBytes));
    return q;
}

TPcmFormat FromQt(const QAudioFormat& q)
{
    TPcmFormat f;
    f.SampleRate = q.sampleRate();
    f.Channels = q.channelCount();
    f.SampleBytes = q.sampleFormat() == QAudioFormat::UInt8 ? 1 : q.sampleFormat() == QAudioFormat::Int16 ? 2 : 4;
    return f;
}

// The wanted format when the device takes it, else the device's own with a sample type we can write.
QAudioFormat DeviceFormat(const QAudioDevice& device, const TPcmFormat& wanted)
{
    const QAudioFormat asked = ToQt(wanted);
    if (device.isFormatSupported(asked))
        return asked;
    QAudioFormat own = device.preferredFormat();
    for (auto type : {QAudioFormat::Int16, QAudioFormat::Float, QAudioFormat::UInt8}) {
        own.setSampleFormat(type);
        if (device.isFormatSupported(own))
            return own;
    }
    own.setSampleFormat(QAudioFormat::Int16);
    return own;
}

// An endless stream from a tone source, in the device's format.
class TToneDevice : public QIODevice {
public:
    TToneDevice(TToneSource source, TPcmFormat format) : source_(std::move(source)), format_(format)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const int frames = int(maxSize / format_.BytesPerFrame());
        mono_.resize(size_t(frames));
        if (frames > 0)
            source_(mono_.data(), frames, format_.SampleRate);
        const QByteArray bytes = FromMono(mono_, format_);
        std::memcpy(data, bytes.constData(), size_t(bytes.size()));
        return bytes.size();
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TToneSource source_;
    TPcmFormat format_;
    std::vector<float> mono_;
};

class TQtAudioBackend : public IAudioBackend {
public:
    bool Play(const QByteArray& pcm, const TPcmFormat& format, std::function<void()> finished) override
    {
        ResetPlayer();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !format.IsValid())
            return false;
        const QAudioFormat qt = DeviceFormat(device, format);
        playFormat_ = FromQt(qt);
        playBuffer_.setData(ConvertPcm(pcm, format, playFormat_));
        playBuffer_.open(QIODevice::ReadOnly);
        finished_ = std::move(finished);
        player_ = std::make_unique<QAudioSink>(device, qt);
        QObject::connect(player_.get(), &QAudioSink::stateChanged, player_.get(), [this](QAudio::State state) {
            // Idle: the buffer has run out; Stopped with an error: the device went away.
            if (state == QAudio::IdleState || (state == QAudio::StoppedState && player_->error() != QAudio::NoError))
                QTimer::singleShot(0, player_.get(), [this] { Finish(); });
        });
        player_->start(&playBuffer_);
        return player_->state() != QAudio::StoppedState || player_->error() == QAudio::NoError;
    }
    void StopPlaying() override { Finish(); }
    bool IsPlaying() const override { return player_ != nullptr; }

    bool StartRecording(const TPcmFormat& format) override
    {
        StopRecording();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull() || !format.IsValid())
            return false;
        const QAudioFormat qt = DeviceFormat(device, format);
        recordFormat_ = FromQt(qt);
        askedFormat_ = format;
        recorded_.clear();
        recorder_ = std::make_unique<QAudioSource>(device, qt);
        QIODevice* input = recorder_->start();
        if (!input) {
            recorder_.reset();
            return false;
        }
        QObject::connect(input, &QIODevice::readyRead, recorder_.get(), [this, input] {
            const QByteArray chunk = input->readAll();
            level_ = PeakLevel(chunk, recordFormat_);
            recorded_.append(chunk);
        });
        return true;
    }
    QByteArray StopRecording() override
    {
        if (!recorder_)
            return QByteArray();
        recorder_->stop();
        recorder_.reset();
        level_ = 0;
        return ConvertPcm(recorded_, recordFormat_, askedFormat_);
    }
    bool IsRecording() const override { return recorder_ != nullptr; }

    int Level() const override
    {
        if (player_) {
            const qint64 at = playBuffer_.pos();
            const qint64 span = qint64(playFormat_.SampleRate / 20) * playFormat_.BytesPerFrame();
            return PeakLevel(playBuffer_.data().mid(std::max<qint64>(0, at - span), span), playFormat_);
        }
        return level_;
    }

    bool StartTone(TToneSource source) override
    {
        StopTone();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return false;
        TPcmFormat mono;
        mono.SampleRate = 48000;
        mono.SampleBytes = 2;
        const QAudioFormat qt = DeviceFormat(device, mono);
        toneDevice_ = std::make_unique<TToneDevice>(std::move(source), FromQt(qt));
        tone_ = std::make_unique<QAudioSink>(device, qt);
        // A short buffer: the tone follows the key within a few milliseconds.
        tone_->setBufferSize(qt.bytesForDuration(20000));
        tone_->start(toneDevice_.get());
        return true;
    }
    void StopTone() override
    {
        if (tone_)
            tone_->stop();
        tone_.reset();
        toneDevice_.reset();
    }

private:
    void ResetPlayer()
    {
        if (player_) {
            player_->disconnect();
            player_->stop();
            player_.reset();
        }
        playBuffer_.close();
        finished_ = nullptr;
    }
    void Finish()
    {
        if (!player_)
            return;
        auto finished = std::move(finished_);
        ResetPlayer();
        if (finished)
            finished();
    }

    std::unique_ptr<QAudioSink> player_;
    QBuffer playBuffer_;
    TPcmFormat playFormat_;
    std::function<void()> finished_;
    std::unique_ptr<QAudioSource> recorder_;
    QByteArray recorded_;
    TPcmFormat recordFormat_, askedFormat_;
    int level_ = 0;
    std::unique_ptr<TToneDevice> toneDevice_;
    std::unique_ptr<QAudioSink> tone_;
};

IAudioBackend*& Installed()
{
    static IAudioBackend* installed = nullptr;
    return installed;
}

}  // namespace

QByteArray ConvertPcm(const QByteArray& pcm, const TPcmFormat& from, const TPcmFormat& to)
{
    if (!from.IsValid() || !to.IsValid())
        return QByteArray();
    if (from == to)
        return pcm.left(pcm.size() - pcm.size() % from.BytesPerFrame());
    return FromMono(Resample(MonoOf(pcm, from), from.SampleRate, to.SampleRate), to);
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

IAudioBackend& AudioBackend()
{
    static TQtAudioBackend qt;
    return Installed() ? *Installed() : qt;
}

void SetAudioBackend(IAudioBackend* backend)
{
    Installed() = backend;
}

}  // namespace vexta
