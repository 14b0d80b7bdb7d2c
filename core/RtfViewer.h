// The viewer of rich-text documents (the contest rules). Created at start.
#pragma once

#include "core/WindowRegistry.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class QTextEdit;

namespace vexta {

class TRtfViewer : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TRtfViewer(QWidget* parent = nullptr);

    // Shows the file (not modal); a missing file says "Cannot find " + fileName.
    void ShowFile(const QString& fileName);

    QTextEdit* View() const { return view_; }
    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    // RTF as HTML: paragraphs, line breaks, tabs, bold, italic and underline; tables, pictures and
    // the other destinations are left out. Characters in \'hh escapes are read as Windows-1252.
    static QString RtfToHtml(const QByteArray& rtf);

private:
    QTextEdit* view_;
};

}  // namespace vexta
