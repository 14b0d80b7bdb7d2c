#include "station/rotors/RotorProtocol.h"

#include "station/rotors/RotorTypes.h"

namespace vexta {

const QStringList& RotorTypeNames()
{
    static const QStringList names = {"None", "BigBoy (Prosistel)", "Corvane Tornel", "HyGain DCU-1", "M2 2800",
                                      "RotorEZ Interface", "Sartek", "Yaesu", "TicRing", "Green Heron",
                                      "Alfa Spid", "TouchScreen", "Demo"};
    return names;
}

int NormalizeHeading(int heading)
{
    return ((heading % 360) + 360) % 360;
}

std::optional<int> WholeNumber(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return text.toInt();
}

std::unique_ptr<TRotorProtocol> MakeRotorProtocol(int type)
{
    switch (type) {
    case rtBigBoy: return std::make_unique<TBigBoyRotor>();
    case rtCorvaneTornel: return std::make_unique<TTornelRotor>(false);
    case rtM2_2800: return std::make_unique<TTornelRotor>(true);
    case rtDcu1:
    case rtRotorEz:
    case rtGreenHeron: return std::make_unique<TDcuRotor>(type);
    case rtSartek: return std::make_unique<TSartekRotor>();
    case rtYaesu: return std::make_unique<TYaesuRotor>();
    case rtTicRing: return std::make_unique<TTicRingRotor>();
    case rtAlfaSpid: return std::make_unique<TAlfaSpidRotor>();
    default: return nullptr;
    }
}

}  // namespace vexta
