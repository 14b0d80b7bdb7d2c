#include "platform/AudioBackend.h"

#include <QLibrary>

namespace vexta {

namespace {

// Where the build puts the modules the program loads on demand.
constexpr const char* kQtAudioModule = VEXTA_MODULE_DIR "/libvexta_qtaudio.so";

// Without the module (or a sound system to load it with) nothing plays or records: the callers carry
// on silently, as with a machine that has no sound card.
class TSilentAudioBackend : public IAudioBackend {
public:
    bool Play(const QByteArray&, const TPcmFormat&, std::function<void()>) override { return false; }
    void StopPlaying() override {}
    bool IsPlaying() const override { return false; }
    bool StartRecording(const TPcmFormat&) override { return false; }
    QByteArray StopRecording() override { return QByteArray(); }
    bool IsRecording() const override { return false; }
    int Level() const override { return 0; }
    bool StartTone(TToneSource) override { return false; }
    void StopTone() override {}
};

// The Qt Multimedia back end, its module loaded on the first call; kept for the life of the program.
IAudioBackend& QtBackend()
{
    static IAudioBackend* const backend = []() -> IAudioBackend* {
        QLibrary module(QString::fromUtf8(kQtAudioModule));
        using TMake = IAudioBackend* (*)();
        if (module.load())
            if (auto make = reinterpret_cast<TMake>(module.resolve("VextaMakeQtAudioBackend")))
                return make();
        qWarning("Sound is off: %s", qPrintable(module.errorString()));
        return new TSilentAudioBackend;
    }();
    return *backend;
}

IAudioBackend*& Installed()
{
    static IAudioBackend* installed = nullptr;
    return installed;
}

}  // namespace

IAudioBackend& AudioBackend()
{
    return Installed() ? *Installed() : QtBackend();
}

void SetAudioBackend(IAudioBackend* backend)
{
    Installed() = backend;
}

}  // namespace vexta
