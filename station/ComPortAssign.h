// The "Port Assignments" window: which part of the program holds each serial port, the device each
// "Com n" stands for, the serial devices the system reports, the two printer-port addresses and the
// addresses of the LAN units. Its controls are made as it first shows (or a caller asks for them).
#pragma once

#include "core/WindowRegistry.h"
#include "platform/DeferredWindow.h"

#include <QDialog>
#include <QTimer>

class QLineEdit;
class QListWidget;
class QTableWidget;

namespace vexta {

class TComPortAssign : public TDeferredWindow<QDialog>, public IBusWindow {
    Q_OBJECT
public:
    explicit TComPortAssign(QWidget* parent = nullptr);

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

    // Looks for the serial devices and fills "Available COM Ports" (sorted, three columns).
    void ListComPorts();
    // The owners and devices of Com 1..32 into the table, with the devices last looked for; each showing
    // does it.
    void ShowAssignments();
    // "OK": addresses and devices written; false (nothing lost, the window stays) on a bad entry.
    bool Save();

    QTableWidget* Table() const { return Built(table_); }
    QLineEdit* Lpt1Edit() const { return Built(lpt1_); }
    QLineEdit* Lpt2Edit() const { return Built(lpt2_); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls() override;

    QTableWidget* table_ = nullptr;
    QListWidget* available_ = nullptr;
    QLineEdit *lpt1_ = nullptr, *lpt2_ = nullptr, *radioBase_ = nullptr, *rotorBase_ = nullptr;
    QLineEdit *radioPort_ = nullptr, *keyerPort_ = nullptr, *rotorPort_ = nullptr;
    QTimer listTimer_;
    QStringList devices_;  // from the last look, made when the window shows
};

}  // namespace vexta
