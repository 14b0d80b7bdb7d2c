// The voice keyer: the wave files' header, a message recorded and played back through a sound card of
// another format, PTT while a message sounds, and the format conversions and odd wave files.
#include "core/CommandCodes.h"
#include "station/VoiceKeyer.h"

#include "core/KeyingLinks.h"
#include "core/WindowRegistry.h"
#include "platform/MessageService.h"
#include "station/Sidetone.h"
#include "station/WaveFile.h"
#include "tests/station/FakeAudio.h"
#include "tests/station/KeyingTestSupport.h"
#include "tests/support/NotAFile.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

namespace vexta {
namespace {

using namespace test;


// A tone as the fake sound card hears it: 48 kHz stereo 16-bit.
QByteArray DeviceTone(int hz, int ms)
{
    // Makes 48 frames per ms, 4 bytes each: for example, 500 ms gives 24,000 frames and 96,000
    // bytes.
    const int frames = 48 * ms;
    QByteArray out(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        // The sine at hz is sampled at 48 kHz, scaled to ±12000 and rounded. The same value goes
        // little-endian into both channels.
        const qint16 v = qint16(std::lround(std::sin(2 * M_PI * hz * i / 48000.0) * 12000));
        qToLittleEndian(v, out.data() + i * 4);
        qToLittleEndian(v, out.data() + i * 4 + 2);
    }
    return out;
}

struct VoiceKeyerTest : ::testing::Test {
    void SetUp() override
    {
        // The raw pointer is taken before the unique_ptr moves into the registry. this-> is needed
        // because the local named keyer shadows the member.
        windows.SetCreator(TWindowId::Keyer, [this] {
            auto keyer = std::make_unique<TKeyerDouble>();
            this->keyer = keyer.get();
            return keyer;
        });
        windows.Create(TWindowId::Keyer);
    }
    // The voice files live in the temporary folder, which is removed with the fixture.
    QString File(int n) const { return dir.filePath("VoiceMessage_" + QString::number(n) + ".wav"); }

    QTemporaryDir dir;
    // The fake sound card; the tests set its inputs and read back what it was asked to do.
    TFakeAudio audio;
    TWindowRegistry windows;
    TKeyerDouble* keyer = nullptr;
    ScriptedMessages messages;
};

TEST(WaveFileTest, AVoiceFileIsEightBitMonoAt11025WithTheEighteenByteFormatRecord)
{
    // The whole image is compared byte for byte, so a change to any header field fails the test.
    const QByteArray image = WaveImage(QByteArray("\x80\x81\x7F", 3));
    const QByteArray expected("RIFF\x29\0\0\0WAVEfmt \x12\0\0\0"
                              "\x01\0\x01\0\x11\x2B\0\0\x11\x2B\0\0\x01\0\x08\0\0\0"
                              "data\x03\0\0\0\x80\x81\x7F",
                              49);
    EXPECT_EQ(image, expected);
}

TEST(WaveFileTest, OtherProgramsWavesAreReadAndBrokenOnesRefused)
{
    QByteArray pcm;
    TPcmFormat format;
    // 16-bit stereo with a 16-byte format record and an odd chunk before the data.
    static const char otherBytes[] = "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x10\0"
                                     "LIST\x01\0\0\0X\0data\x08\0\0\0\x01\0\x02\0\x03\0\x04\0";
    // Subtracting 1 from sizeof drops the literal's closing NUL. The (pointer, size) constructor
    // keeps the embedded zero bytes.
    const QByteArray other(otherBytes, sizeof otherBytes - 1);
    ASSERT_TRUE(ReadWaveImage(other, pcm, format));
    EXPECT_EQ(format, (TPcmFormat{44100, 2, 2}));
    EXPECT_EQ(pcm.size(), 8);
    // A recording cut short keeps what is there; a format record past the end, or none, is refused.
    QByteArray cut = WaveImage(QByteArray(10, '\x80'));
    cut.chop(4);
    ASSERT_TRUE(ReadWaveImage(cut, pcm, format));
    EXPECT_EQ(pcm.size(), 6);
    QString error;
    // Only the first 20 bytes are kept, so the format record runs past the end. The read must fail
    // and fill error.
    EXPECT_FALSE(ReadWaveImage(WaveImage({}).left(20), pcm, format, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ReadWaveImage("RIFF\0\0\0\0WAVEdata\x02\0\0\0\x80\x80", pcm, format));
    EXPECT_FALSE(ReadWaveImage("not a wave file at all", pcm, format));
}

TEST(WaveFileTest, AFifoOrAFolderInAVoiceFilesPlaceIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VoiceMessage_1.wav");
    test::ExpectNoReaderTakesANonFile({{"a voice message", path, [&] {
                                            QByteArray pcm;
                                            TPcmFormat format;
                                            QString error;
                                            EXPECT_FALSE(ReadVoiceFile(path, pcm, format, &error));
                                            return error;
                                        }}});
}

TEST(AudioConversionTest, SamplesSurviveTheTripThroughTheSoundCardsFormat)
{
    const TPcmFormat voice = kVoiceFormat, card{48000, 2, 2}, mono16{11025, 1, 2}, floats{11025, 1, 4};
    QByteArray samples;
    // All 256 byte values must come back unchanged after a trip through 16-bit and 4-byte sample
    // formats.
    for (int i = 0; i < 256; ++i)
        samples.append(char(i));
    for (const TPcmFormat& via : {mono16, floats})
        EXPECT_EQ(ConvertPcm(ConvertPcm(samples, voice, via), via, voice), samples);
    // Rate and channels: a second of voice is a second of card frames, and back.
    const QByteArray second(11025, '\x90');
    // 11,025 voice frames become 48,000 card frames of 4 bytes each, which is 192,000 bytes.
    const QByteArray onCard = ConvertPcm(second, voice, card);
    EXPECT_EQ(onCard.size(), 48000 * 4);
    EXPECT_EQ(ConvertPcm(onCard, card, voice), second);
    // Stereo is mixed to mono; an invalid format gives nothing.
    const QByteArray leftOnly("\x00\x40\x00\x00", 4);
    // Left is 0x4000 little-endian and right is 0, so the mono mix is their mean, 0x2000.
    EXPECT_EQ(ConvertPcm(leftOnly, TPcmFormat{11025, 2, 2}, mono16), QByteArray("\x00\x20", 2));
    EXPECT_TRUE(ConvertPcm(samples, voice, TPcmFormat{0, 1, 1}).isEmpty());
    // 0x80 is the 8-bit centre and 0xFF the top, which is expected to read as 99.
    EXPECT_EQ(PeakLevel(QByteArray("\x80\xFF", 2), voice), 99);
}

TEST_F(VoiceKeyerTest, ARecordedMessagePlaysBackWithPttWhileItSounds)
{
    TVoiceKeyer window(windows);
    // The card will deliver this 500 ms, 600 Hz tone in its own 48 kHz stereo format, not the
    // voice format that was asked for.
    audio.heard = DeviceTone(600, 500);
    window.PrepareRecording(File(1));
    EXPECT_EQ(window.FileLabel()->text(), File(1));
    window.RecordButton()->click();
    EXPECT_TRUE(audio.recording);
    EXPECT_EQ(audio.asked, kVoiceFormat);
    window.StopButton()->click();
    EXPECT_FALSE(audio.recording);

    QByteArray stored;
    TPcmFormat format;
    ASSERT_TRUE(ReadVoiceFile(File(1), stored, format));
    EXPECT_EQ(format, kVoiceFormat);
    // The stored data is the card's sound converted to the voice format. Half a second at 11,025
    // Hz is 5512.5 samples, hence the tolerance of 2.
    EXPECT_EQ(stored, ConvertPcm(audio.heard, audio.device, kVoiceFormat));
    EXPECT_NEAR(stored.size(), 11025 / 2, 2);

    window.PlayMessage(File(1));
    EXPECT_TRUE(window.IsPlaying());
    // Playing converts the stored data back to the card's format and holds PTT for the voice
    // reason. EndOfSound clears both.
    EXPECT_EQ(audio.played, ConvertPcm(stored, kVoiceFormat, audio.device));
    EXPECT_EQ(keyer->reasons, IKeyerLink::kPttVoice);
    audio.EndOfSound();
    EXPECT_FALSE(window.IsPlaying());
    EXPECT_EQ(keyer->reasons, 0);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(VoiceKeyerTest, AMessageReplacesTheOneSoundingAndAbortDropsPttAtOnce)
{
    TVoiceKeyer window(windows);
    // Files 1 and 3 hold 1000 bytes of 0x81 and 0x83. There is no file 2.
    for (int n : {1, 3})
        ASSERT_TRUE(WriteVoiceFile(File(n), QByteArray(1000, char(0x80 + n))));
    window.PlayMessage(File(2));  // there is no message 2: nothing happens, nothing is said
    EXPECT_EQ(audio.plays, 0);
    EXPECT_EQ(keyer->reasons, 0);

    window.PlayMessage(File(1));
    // The second message replaces the first: two plays start, but PTT is still held only for the
    // voice reason.
    window.PlayMessage(File(3));
    EXPECT_EQ(audio.plays, 2);
    EXPECT_EQ(keyer->reasons, IKeyerLink::kPttVoice);
    // Abort stops the sound and releases PTT at once, without waiting for the end of the sound.
    TCommandAction abort{cmd::AbortMessage};
    window.ExecuteAction(abort);
    EXPECT_FALSE(audio.playing);
    EXPECT_EQ(keyer->reasons, 0);
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(VoiceKeyerTest, NoSoundCardAndUnreadableFilesAreReported)
{
    TVoiceMessages voice(windows);
    // Without input, recording fails. Without output, playing raises no PTT.
    audio.input = false;
    EXPECT_FALSE(voice.StartRecording(File(1)));
    audio.output = false;
    ASSERT_TRUE(WriteVoiceFile(File(1), QByteArray(100, '\x80')));
    voice.PlayMessage(File(1));
    EXPECT_EQ(keyer->reasons, 0);
    QFile broken(File(2));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("RIFF and nothing more");
    broken.close();
    QStringList said;
    // The Message signal is connected only now, so the one report counted is the one for the
    // broken file. It starts with that file's path.
    QObject::connect(&voice, &TVoiceMessages::Message, [&](const QString& text) { said << text; });
    voice.PlayMessage(File(2));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(File(2)));
}

TEST(SidetoneTest, TheWaveIsThePitchedToneAndTheToneSoundsOnlyWhileTheKeyIsDown)
{
    // 1000 ms at 11,025 Hz gives 11,025 samples, with amplitude 100 around 127.
    const QByteArray wave = TSidetone::BuildSidetone(600, 1000, 100);
    QByteArray pcm;
    TPcmFormat format;
    ASSERT_TRUE(ReadWaveImage(wave, pcm, format));
    EXPECT_EQ(pcm.size(), 11025);
    EXPECT_EQ(std::uint8_t(pcm[0]), 127);
    EXPECT_EQ(std::uint8_t(pcm[5]), int(std::trunc(std::sin(2 * M_PI * 600 * 5 / 11025) * 100)) + 127);
    ASSERT_TRUE(ReadWaveImage(TSidetone::BuildSidetone(7000, 1000, 100), pcm, format));
    // 7000 Hz is above 0.6 × 11,025 = 6615 Hz, so the wave has no samples.
    EXPECT_TRUE(pcm.isEmpty());  // above 0.6 x 11025 Hz

    TFakeAudio audio;
    std::atomic<bool> key{false};
    TSidetone sidetone(key);
    // Index 4 is expected to be 600 Hz. A nonzero pitch leaves a tone callback on the fake audio,
    // and pitch 0 removes it.
    sidetone.SetPitch(TSidetone::PitchOfIndex(4));
    EXPECT_EQ(sidetone.Pitch(), 600);
    ASSERT_TRUE(audio.tone);
    std::vector<float> out(4800);
    // Fills 4800 samples at 48 kHz (100 ms) and returns the largest magnitude.
    auto loudest = [&] {
        audio.tone(out.data(), int(out.size()), 48000);
        float peak = 0;
        for (float v : out)
            peak = std::max(peak, std::fabs(v));
        return peak;
    };
    EXPECT_EQ(loudest(), 0.0f);
    key = true;
    EXPECT_GT(loudest(), 0.7f);
    key = false;
    // The first block after key-up still holds the ramp down; the next one is silent.
    loudest();  // the ramp down
    EXPECT_EQ(loudest(), 0.0f);
    sidetone.SetPitch(0);
    EXPECT_FALSE(audio.tone);
}

}  // namespace
}  // namespace vexta
