// The viewer of rich-text documents (the contest rules). Created at start.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QTextEdit;

namespace vexta {

class TRtfViewer : public QDialog {
    Q_OBJECT
public:
    explicit TRtfViewer(QWidget* parent = nullptr);

    // Shows the file (not modal); a missing file says "Cannot find " + fileName.
    void ShowFile(const QString& fileName);

    QTextEdit* View() const { return view_; }

    // RTF as HTML: paragraphs, line breaks, tabs, bold, italic and underline; tables, pictures and
    // the other destinations are left out. Characters in \'hh escapes are read as Windows-1252.
    static QString RtfToHtml(const QByteArray& rtf);

private:
    QTextEdit* view_;
};

}  // namespace vexta
