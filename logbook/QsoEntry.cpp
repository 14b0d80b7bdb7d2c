#include "logbook/QsoEntry.h"

#include "logbook/Logbook2.h"
#include "core/CallBandMode.h"
#include "logbook/Logbook2EntryPanel.h"

namespace vexta {

TQsoEntry::TQsoEntry(TLogbook2& logbook, TLogbook2EntryPanel& panel) : QObject(&logbook), logbook_(logbook), panel_(panel) {}
void TQsoEntry::StartNewQso() {}
void TQsoEntry::BeginCallEntry() {}
bool TQsoEntry::TakeFrequencyOrHeading() { return false; }
void TQsoEntry::AcceptCall() {}
void TQsoEntry::FillNewQso(TQsoData&) {}
void TQsoEntry::FillFromRadio() {}
void TQsoEntry::EnterQsoButtonClick() {}
void TQsoEntry::CancelButtonClick(bool) {}
void TQsoEntry::EditQso() {}
void TQsoEntry::DeleteQso() {}
void TQsoEntry::ReceiveCallBandMode(int, const TCallBandMode&, int) {}
void TQsoEntry::ReceiveNetQso(int, TCallBandMode, const TNetSelection&, const QString&, const QString&) {}
bool TQsoEntry::Inserting() const { return false; }
bool TQsoEntry::eventFilter(QObject* watched, QEvent* event) { return QObject::eventFilter(watched, event); }

}  // namespace vexta
