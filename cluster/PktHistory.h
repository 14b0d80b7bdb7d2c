// The "Packet History" viewer: a copy of a line history (a cluster connection's last 250 lines or a
// digital terminal's) in the terminal's colours. Editing the copy changes nothing in the history.
#pragma once

#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace vexta {

class TPktHistory : public QDialog, public IBusWindow, public IPktHistoryFacade {
    Q_OBJECT
public:
    explicit TPktHistory(QWidget* parent = nullptr);

    // Shows a copy of lines, caption title + " History", not modal.
    void ShowHistory(const QStringList& lines, const QColor& background, const QColor& text,
                     const QString& title) override;

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }
    QPlainTextEdit* Memo() const { return memo_; }

private:
    QPlainTextEdit* memo_;
};

}  // namespace vexta
