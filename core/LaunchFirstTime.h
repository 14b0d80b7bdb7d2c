// The first-run offer "Autocreate": created last at start, shows itself unless [Launch] NotFirstTime.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"

#include <QDialog>

class QCheckBox;

namespace vexta {

class TFirstTime : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TFirstTime(QWidget* parent = nullptr);

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }
    TWindowSender& Sender() { return sender_; }

private:
    void WriteNotFirstTime();

    TWindowSender sender_;
    QCheckBox* showAgain_ = nullptr;
};

}  // namespace vexta
