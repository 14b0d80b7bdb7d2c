// PCM sample conversion shared by the audio back ends (ConvertPcm and PeakLevel are declared in
// platform/AudioBackend.h); also compiled into the Qt Multimedia module, which the program loads on demand.
#pragma once

#include "platform/AudioBackend.h"

#include <QByteArray>

#include <vector>

namespace vexta {

// Mono float samples (-1..1) in another format, copied to every channel.
QByteArray PcmFromMono(const std::vector<float>& mono, const TPcmFormat& to);

}  // namespace vexta
