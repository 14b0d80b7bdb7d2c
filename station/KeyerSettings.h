// The CW keyer's settings, INI section [Keyer]: one configuration per radio (CW/PTT port, CW method,
// PTT delay, handshaking, sidetone), the speed, the serial keyers' weighting, the paddle port and the
// message repeat delay.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vexta {

struct TKeyerConfig {
    // The "CW / PTT Port:" list.
    enum TPort {
        kDisable = 0,  // 1..8 "COM1".."COM8"
        kRadio1Port = 9,
        kRadio2Port = 10,
        kLpt1 = 11,
        kLpt2 = 12,
        kLanRadio1 = 13,
        kLanRadio2 = 14,
        kViaRadioData = 15,
    };
    // The "CW Method" group; Nerovia is only a label, the LAN path follows from the port.
    enum TMethod { kNoCw = 0, kDirect = 1, kSerialKeyer = 2, kNerovia = 3 };

    int Port = kDisable;
    int Method = kNoCw;
    int PttDelay = 50;         // ms, 0..250
    bool HandshakeOff = false; // "Disable Serial Keyer handshaking"
    int Sidetone = 0;          // list index: 0 off, 1..8 = 300..1000 Hz, 9..13 = 1200..2000 Hz
    int Radio = 1;

    bool IsCom() const { return Port >= 1 && Port <= 8; }
    bool IsRadioPort() const { return Port == kRadio1Port || Port == kRadio2Port; }
    bool IsLpt() const { return Port == kLpt1 || Port == kLpt2; }
    bool IsLan() const { return Port == kLanRadio1 || Port == kLanRadio2; }
    // The radio whose port, or whose LAN keyer, the configuration uses (1 or 2; 0 for other ports).
    int PortRadio() const;
    int Lpt() const { return IsLpt() ? Port - kLpt1 + 1 : 0; }
    // 80 OR (PTT delay shr 3) AND 3F: the serial and LAN keyers' PTT byte.
    unsigned char PttByte() const;
    bool operator==(const TKeyerConfig&) const = default;
};

struct TKeyerSettings {
    static constexpr int kMinWpm = 5, kMaxWpm = 63;  // what the keyers' speed byte C0 OR WPM can carry

    std::array<TKeyerConfig, 2> Radios;
    int Speed = 20;
    int PaddlePort = 0;  // 0 "Disabled", 1 "LPT1", 2 "LPT2"
    int Repeat = 16;     // units of 250 ms
    int Weighting = 8;   // 1..15

    TKeyerConfig& Config(int radio) { return Radios[radio == 2 ? 1 : 0]; }
    const TKeyerConfig& Config(int radio) const { return Radios[radio == 2 ? 1 : 0]; }

    static TKeyerSettings Load();
    // False with the reason when the settings file cannot be written.
    bool Save(QString* error = nullptr) const;
    static bool SaveSpeed(int wpm, QString* error = nullptr);
    static bool SaveRepeat(int repeat, QString* error = nullptr);

    // The window's rules: a radio port or a printer port keys directly; a LAN keyer has no method of
    // its own; radio 2 on the port radio 1 uses follows radio 1's method.
    void ApplyPortRules();
    bool SharedPort() const { return Radios[0].Port != TKeyerConfig::kDisable && Radios[0].Port == Radios[1].Port; }

    static QStringList PortNames();
    static QStringList MethodNames();
    static QStringList SidetoneNames();
};

}  // namespace vexta
