// The wave files of the voice messages and the sidetone wave: RIFF/WAVE images of PCM.
//
// What the program writes is always PCM, mono, 8 bits, 11025 samples per second, with the 18-byte
// format record (1, 1, 11025, 11025, 1, 8, 0). What it reads may be any PCM or float wave another
// program wrote; the caller converts it for the sound card.
#pragma once

#include "platform/AudioBackend.h"

#include <QByteArray>
#include <QString>

namespace vexta {

inline constexpr TPcmFormat kVoiceFormat{11025, 1, 1};

// The image of 8-bit mono 11025 Hz samples: "RIFF", size, "WAVE", "fmt " (18 bytes), "data", samples.
QByteArray WaveImage(const QByteArray& samples);
// The samples and their format; false (with the reason) for an image that is no PCM or float wave, or
// whose chunks run past its end.
bool ReadWaveImage(const QByteArray& image, QByteArray& pcm, TPcmFormat& format, QString* error = nullptr);

// Replaces a voice file safely; false with the reason.
bool WriteVoiceFile(const QString& fileName, const QByteArray& samples, QString* error = nullptr);
bool ReadVoiceFile(const QString& fileName, QByteArray& pcm, TPcmFormat& format, QString* error = nullptr);

}  // namespace vexta
