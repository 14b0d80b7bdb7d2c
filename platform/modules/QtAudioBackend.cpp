// The Qt Multimedia back end of platform/AudioBackend.h, built as a module of its own: the program opens
// it when sound is first used, so that a start does not load Qt Multimedia and the sound libraries it
// pulls in.
#include "platform/PcmConversion.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vexta {

namespace {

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
        const QByteArray bytes = PcmFromMono(mono_, format_);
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

}  // namespace

}  // namespace vexta

// The module's one entry point (platform/AudioBackend.cpp resolves it by this name).
extern "C" Q_DECL_EXPORT vexta::IAudioBackend* VextaMakeQtAudioBackend()
{
    return new vexta::TQtAudioBackend;
}
