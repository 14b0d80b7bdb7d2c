// The settings of one radio link, INI section "Radio" + number.
#pragma once

#include <QString>

namespace vexta {

struct TRadioSettings {
    static constexpr int kLanEntry = 33;  // the port list's "Nerovia" entry

    int Port = 0;        // 0 "Disable", 1..32 "Com n", 33 the LAN unit
    int Unit = 0;        // LAN unit 0..15
    int Model = -1;      // model list index
    int Baud = 2;        // index into 1200 .. 57600
    int Polling = 1;     // seconds 0..10
    QString Address;     // Icom CI-V address, two hexadecimal digits
    QString Path;        // folder of the Pegasus software
    int Dtr = 0;         // 0 "Auto", 1 "Off", 2 "On"
    int Rts = 0;
    bool LsbForRtty = false;
    int VPort = 0;       // link port: 0 "Disable", 1..32 "Com n"
    int VBaud = 2;
    // The radio-control program (model "rigctld"): its address.
    QString RigHost = "127.0.0.1";
    int RigPort = 4532;

    static TRadioSettings Load(int radio);
    // False with the reason when the settings file cannot be written.
    bool Save(int radio, QString* error = nullptr) const;

    // 1200, 2400, 4800, 9600, 19200, 38400, 57600 by index; def for any other index.
    static int BaudOf(int index, int def);
};

}  // namespace vexta
