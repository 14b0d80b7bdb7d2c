/*
 * A dialog that shows a file, or a generated list of lines, for editing, saving, saving under a
 * new name and printing. ShowFile and ShowList fill the text and hand it to Present, which runs
 * the dialog modally or shows it alongside the program. current_ is where Save writes, and
 * written_ is the file this text was last read from or written to. Save asks before overwriting
 * only when the two differ. Text edits enable Save, and loading or writing disables it. done asks
 * before unsaved text is lost and empties the editor on every close.
 */
#include "core/Editor.h"

#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/Printing.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace vexta {

namespace {

// Lucida Console is tried first with a typewriter hint. If the font resolved for it is not fixed
// pitch, the system's fixed font is used instead.
QFont EditorFont()
{
    QFont font("Lucida Console");
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

}  // namespace

TEditor::TEditor(QWidget* parent)
    : QDialog(parent),
      memo_(new QPlainTextEdit(this)),
      status_(new QStatusBar(this)),
      save_(new QPushButton("Save", this)),
      close_(new QPushButton("Close", this))
{
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    saveAction_ = file->addAction("&Save");
    saveAsAction_ = file->addAction("Save &As...");
    printAction_ = file->addAction("&Print");
    layout->setMenuBar(menu);
    // Return is the text's: no button of the dialog takes it, least of all Save.
    save_->setAutoDefault(false);
    close_->setAutoDefault(false);

    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memo_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save_);
    row->addWidget(close_);
    layout->addLayout(row);
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);
    resize(640, 480);

    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { SetSaveEnabled(true); });
    connect(save_, &QPushButton::clicked, this, [this] {
        // In modal use a successful save also closes the dialog as accepted. A modeless editor
        // stays open after saving.
        if (Save() && modal_)
            done(QDialog::Accepted);
    });
    connect(saveAction_, &QAction::triggered, this, [this] { Save(); });
    connect(saveAsAction_, &QAction::triggered, this, [this] { SaveAs(); });
    connect(printAction_, &QAction::triggered, this, [this] { Print(); });
    connect(close_, &QPushButton::clicked, this, &TEditor::reject);
    SetSaveEnabled(false);
}

void TEditor::SetSaveEnabled(bool on)
{
    save_->setEnabled(on);
    saveAction_->setEnabled(on);
}

bool TEditor::Modified() const
{
    return memo_->document()->isModified();
}

bool TEditor::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError("Cannot read " + fileName + ": " + file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A file with any invalid UTF-8 sequence is decoded whole as Latin-1 instead.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);  // an older file in a Windows code page
    // Line ends become plain newlines, and WriteTo later saves them that way.
    text.replace("\r\n", "\n");
    // Signals are blocked so that loading the text does not fire textChanged, which would enable
    // Save.
    const QSignalBlocker block(memo_);
    memo_->setPlainText(text);
    memo_->document()->setModified(false);
    SetSaveEnabled(false);
    return true;
}

void TEditor::Present(bool modal, int& result)
{
    modal_ = modal;
    if (modal) {
        // exec blocks until done closes the dialog. The modeless branch returns Accepted at once.
        result = exec();
    } else {
        setModal(false);
        show();
        raise();
        result = QDialog::Accepted;
    }
}

void TEditor::ShowFile(const QString& title, const QString& fileName, bool modal)
{
    setWindowTitle(title);
    status_->showMessage(fileName);
    {
        const QSignalBlocker block(memo_);
        memo_->clear();
    }
    QString name = fileName;
    // For a missing file, an open dialog starts at the name resolved in the program directory.
    // Cancelling it leaves the dialog rejected and never shown.
    if (!QFile::exists(name)) {
        ShowError("File not found: " + fileName);
        const auto picked = GetOpenFileName(this, "Open", ResolveInProgramDir(fileName));
        if (!picked) {
            setResult(QDialog::Rejected);
            return;
        }
        name = *picked;
        status_->showMessage(name);
    }
    if (!Load(name)) {
        setResult(QDialog::Rejected);
        return;
    }
    // Both names match, so saving a loaded file overwrites it without a question.
    current_ = written_ = name;
    int result = QDialog::Rejected;
    Present(modal, result);
}

void TEditor::ShowList(const QString& title, const QString& fileName, const QStringList& lines)
{
    setWindowTitle(title);
    status_->showMessage("File: " + fileName);
    current_ = fileName;
    written_.clear();  // a new text: the file of that name is not yet its own
    {
        const QSignalBlocker block(memo_);
        memo_->setPlainText(lines.join('\n'));
    }
    // The list counts as unsaved, so Save is ready and closing without saving asks first.
    memo_->document()->setModified(true);
    SetSaveEnabled(true);
    int result = 0;
    Present(false, result);
}

bool TEditor::WriteTo(const QString& fileName)
{
    // A newline is added to non-empty text that lacks one. Empty text is written as an empty file.
    QByteArray bytes = memo_->toPlainText().toUtf8();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    QString why;
    // On failure the reason is shown, and Save stays enabled with written_ unchanged, so a retry
    // behaves the same way.
    if (!WriteFileSafely(fileName, bytes, &why)) {
        ShowError(why);
        return false;
    }
    SetSaveEnabled(false);
    memo_->document()->setModified(false);
    written_ = fileName;
    return true;
}

bool TEditor::Save()
{
    status_->showMessage(current_);
    // A text shown for a file name (a new Cabrillo log) replaces a file of that name only when asked.
    if (current_ != written_ && QFileInfo::exists(current_) &&
        ShowMessageBox(current_ + " already exists. Overwrite?", mtWarning, mbYesNo) != mrYes)
        return false;
    return WriteTo(current_);
}

bool TEditor::SaveAs()
{
    // The suggested name keeps the current file's name but places it in the program directory.
    // Save As changes current_ before writing.
    const QString preset = ProgramDir() + "/" + QFileInfo(current_).fileName();
    const auto chosen = GetSaveFileName(this, "Save As", preset);
    if (!chosen)
        return false;
    current_ = *chosen;
    status_->showMessage(current_);
    return WriteTo(current_);
}

void TEditor::setVisible(bool visible)
{
    if (visible)
        UseEditorFont();
    QDialog::setVisible(visible);
}

void TEditor::UseEditorFont()
{
    // Finding the fixed font loads a font: done when the editor first shows (or prints), not at start.
    if (fontSet_)
        return;
    fontSet_ = true;
    memo_->setFont(EditorFont());
}

void TEditor::Print()
{
    UseEditorFont();
    const QStringList lines = memo_->toPlainText().split('\n');
    const QFont font = memo_->font();
    PrintWithPreview(windowTitle(), [lines, font](QPrinter& printer) { PrintTextPages(printer, lines, font); }, this);
}

void TEditor::SendMsg(int code)
{
    sender_.SendMsg(code);
}

void TEditor::done(int result)
{
    // Close and Escape arrive here as rejected. With Save enabled or the text modified, answering
    // No keeps the dialog open with its text.
    if (result != QDialog::Accepted && (save_->isEnabled() || Modified())) {
        if (!AskYesNo("Quit without saving?"))
            return;
    }
    {
        // The text is cleared with signals blocked so that clearing does not enable Save again for
        // the next use of the dialog.
        const QSignalBlocker block(memo_);
        memo_->clear();
    }
    memo_->document()->setModified(false);
    SetSaveEnabled(false);
    QDialog::done(result);
}

}  // namespace vexta
