// Puts the windows of QSLing, LoTW and the address lookups into the window registry: "QSLing", the LoTW
// settings and status windows, the address lookup and the QRZ online window.
#pragma once

namespace vexta {

class TWindowRegistry;

void RegisterQslWindows(TWindowRegistry& windows);

}  // namespace vexta
