// The result of every address lookup: a station's name, postal address, QSL route, county, grid and
// position, from whichever source found it.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace vexta {

struct TAddressData {
    int LineCount = 0;  // address lines filled, 1..4
    QString Call;       // the call that was asked for
    std::array<QString, 4> Lines;  // the postal address as printed on a label, lines 1..4
    QString FirstName, LastName, Street, City, State, Zip, Grid, County;
    QString Route;                // the QSL route
    QString Latitude, Longitude;  // degrees, north and west positive
    std::uint8_t Found = 0;       // 1 when a source found the call

    void Clear() { *this = TAddressData(); }
};

}  // namespace vexta
