/*
 * Tests the editor dialog, which shows a file or a list of lines in a memo. ScriptedMessages and
 * ScriptedFileDialogs supply the user's answers and record what was asked. A fault hook in
 * TSafeFile simulates a full disk during save. Printing goes through a preview handler that
 * renders the job to a PDF, whose text is then searched for page footers. All files live in the
 * program folder.
 */
#include "core/Editor.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/Printing.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "tests/support/FixedPitch.h"
#include "tests/support/PdfWords.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>

#include <cerrno>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace vexta {
namespace {

class EditorTest : public ::testing::Test {
protected:
    // The program folder is created first so Write can open files in it.
    void SetUp() override { QDir(ProgramDir()).mkpath("."); }
    // The print test's handler captures locals, so it is cleared before it could be called after
    // that test ends.
    void TearDown() override { SetPreviewHandler(nullptr); }

    static QString Path(const QString& name) { return ProgramDir() + "/" + name; }
    static void Write(const QString& name, const QByteArray& text)
    {
        QFile f(Path(name));
        // This ASSERT returns only from the helper, not from the test that called it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QString Read(const QString& name)
    {
        QFile f(Path(name));
        // The "<missing>" marker tells a file that is absent apart from one that is empty.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
    }
    static void Type(TEditor& editor, const QString& text)
    {
        // The cursor goes to the end first so typed text is appended. After a file ending in a
        // newline, the text starts a new line.
        editor.Memo()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.Memo(), text);
    }
};

// The text shows in a fixed-pitch font: columns of a Cabrillo log or a list line up.
TEST_F(EditorTest, ShowsItsTextInAFixedPitchFont)
{
    TEditor editor;
    editor.ShowList("List", Path("List.txt"), {"K1ABC  599  05", "DL1XYZ 599  14"});
    editor.show();
    EXPECT_TRUE(test::ShowsInColumns(editor.Memo()->font())) << editor.Memo()->font().family().toStdString();
}

TEST_F(EditorTest, MissingFileOffersAnotherAndSaveWritesThePickedOne)
{
    Write("Section.lst", "AB\r\nBC\r\n");
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    files.Answer(Path("Section.lst"));
    TEditor editor;
    // A bare name that does not exist leads to a message, then a file dialog preset to that name,
    // which is answered with Section.lst.
    editor.ShowFile("Sections", "Missing.lst", false);
    EXPECT_EQ(messages.LastText(), "File not found: Missing.lst");
    ASSERT_EQ(files.Log().size(), 1u);
    EXPECT_TRUE(files.Log()[0].preset.endsWith("Missing.lst"));
    EXPECT_EQ(editor.windowTitle(), "Sections");
    EXPECT_EQ(editor.CurrentName(), Path("Section.lst"));
    EXPECT_EQ(editor.Status()->currentMessage(), Path("Section.lst"));
    // The CRLF line ends are read into the memo as plain newlines.
    EXPECT_EQ(editor.Memo()->toPlainText(), "AB\nBC\n");
    EXPECT_FALSE(editor.SaveButton()->isEnabled());

    Type(editor, "CD");
    EXPECT_TRUE(editor.SaveButton()->isEnabled());
    QTest::mouseClick(editor.SaveButton(), Qt::LeftButton);
    // The file is saved with LF line ends and one trailing newline, and Save turns disabled again.
    EXPECT_EQ(Read("Section.lst"), "AB\nBC\nCD\n");
    EXPECT_FALSE(editor.SaveButton()->isEnabled());
    EXPECT_FALSE(QFile::exists(Path("Missing.lst")));

    files.Answer(std::nullopt);  // Cancel in the open dialog: nothing is shown
    editor.ShowFile("Other", "Nowhere.lst", false);
    // Cancelling the open dialog leaves the dialog result Rejected.
    EXPECT_EQ(editor.result(), QDialog::Rejected);
}

TEST_F(EditorTest, SaveAsThenSaveWritesTheNewFileAgain)
{
    Write("Old.txt", "first\n");
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    TEditor editor;
    editor.ShowFile("Notes", Path("Old.txt"), false);
    Type(editor, "second");
    files.Answer(Path("New.txt"));
    ASSERT_TRUE(editor.SaveAs());
    // The Save As dialog is preset with the full path of the file shown.
    EXPECT_EQ(files.Log()[0].preset, Path("Old.txt"));  // in the program folder
    EXPECT_EQ(editor.Status()->currentMessage(), Path("New.txt"));
    EXPECT_EQ(Read("New.txt"), "first\nsecond\n");
    Type(editor, " third");
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(Read("New.txt"), "first\nsecond third\n");
    // After Save As, Save writes only the new file and leaves the old one as it was.
    EXPECT_EQ(Read("Old.txt"), "first\n");
    EXPECT_EQ(messages.Count(), 0);
}

TEST_F(EditorTest, AFullDiskKeepsTheFileAndSaysWhy)
{
    Write("Notes.txt", "first\n");
    ScriptedMessages messages;
    TEditor editor;
    editor.ShowFile("Notes", Path("Notes.txt"), false);
    Type(editor, QString(5000, 'x'));
    // The hook reports ENOSPC once more than 100 bytes would be written, so the 5000 typed
    // characters make the save fail partway through.
    TSafeFile::SetFaultHookForTests([](const QString&, qint64 bytesAfter) { return bytesAfter > 100 ? ENOSPC : 0; });
    EXPECT_FALSE(editor.Save());
    // The hook is cleared before any ASSERT can end the test early, so later saves are not
    // affected.
    TSafeFile::SetFaultHookForTests({});
    // The file keeps its earlier content, not a partly written one.
    EXPECT_EQ(Read("Notes.txt"), "first\n");
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_TRUE(messages.LastText().contains(Path("Notes.txt"))) << messages.LastText().toStdString();
    EXPECT_TRUE(messages.LastText().contains("No space left")) << messages.LastText().toStdString();
    EXPECT_TRUE(editor.SaveButton()->isEnabled());  // still to be saved
}

TEST_F(EditorTest, ClosingAModifiedEditorAsksFirst)
{
    ScriptedMessages messages;
    TEditor editor;
    editor.ShowList("Upload list", Path("Upload.lst"), {"VX1A", "VX2B"});
    // A list's status carries a "File: " prefix, while a file shown with ShowFile shows its bare
    // path.
    EXPECT_EQ(editor.Status()->currentMessage(), "File: " + Path("Upload.lst"));
    // A shown list has not been saved yet, so Save is enabled from the start.
    EXPECT_TRUE(editor.SaveButton()->isEnabled());
    EXPECT_TRUE(editor.isVisible());

    // Answering No to the quit question keeps the editor open with its text.
    messages.Answer(mrNo);
    QTest::mouseClick(editor.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(messages.LastText(), "Quit without saving?");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.Memo()->toPlainText(), "VX1A\nVX2B");

    messages.Answer(mrYes);
    // Answering Yes closes it, clears the memo and writes nothing.
    editor.close();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(editor.Memo()->toPlainText().isEmpty());
    EXPECT_FALSE(QFile::exists(Path("Upload.lst")));

    // An unmodified editor closes without asking.
    Write("Plain.txt", "x\n");
    editor.ShowFile("Plain", Path("Plain.txt"), false);
    // Earlier messages are cleared so the count shows only what the close asked.
    messages.Clear();
    editor.close();
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(EditorTest, PrintGoesThroughThePreviewAndFootsEveryPage)
{
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << "QSO " + QString::number(i);
    Write("Long.txt", lines.join('\n').toUtf8());
    const QString pdf = Path("editor.pdf");
    QString previewTitle;
    // The handler takes the place of the preview dialog and renders the print job into a
    // high-resolution PDF.
    SetPreviewHandler([&](const QString& title, const TPrintJob& job) {
        previewTitle = title;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        job(printer);
    });
    TEditor editor;
    editor.ShowFile("Long list", Path("Long.txt"), false);
    editor.PrintAction()->trigger();
    EXPECT_EQ(previewTitle, "Long list");

    const QString text = test::PdfText(pdf, false);
    EXPECT_TRUE(text.contains("QSO 1\n"));
    EXPECT_TRUE(text.contains("QSO 120"));
    QList<int> pages, totals;
    auto it = QRegularExpression("Page (\\d+) of (\\d+)").globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        pages << m.captured(1).toInt();
        totals << m.captured(2).toInt();
    }
    ASSERT_GE(pages.size(), 2);
    // Pages must be numbered 1, 2, 3 and so on, and each footer's total must equal the number of
    // pages found.
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i], i + 1);
        EXPECT_EQ(totals[i], pages.size());
    }
}

TEST_F(EditorTest, SaveEndsAModalEditorWithOk)
{
    Write("Macro.txt", "CQ\n");
    TEditor editor;
    // With the last argument true, ShowFile returns only after the editor closes. The typing and
    // the click must therefore come from a timer that fires inside its event loop.
    QTimer::singleShot(0, &editor, [&] {
        Type(editor, "TEST");
        QTest::mouseClick(editor.SaveButton(), Qt::LeftButton);
    });
    editor.ShowFile("Macro", Path("Macro.txt"), true);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(Read("Macro.txt"), "CQ\nTEST\n");
}

// The File menu is worked from the keyboard (Alt+F, then a letter); Return saves nothing; and a text shown
// for the name of a file that exists already (a Cabrillo log written before) replaces it only when asked.
TEST_F(EditorTest, TheKeyboardWorksTheMenuAndNothingIsSavedOverAFileUnasked)
{
    Write("Old.log", "the earlier log\n");
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    TEditor editor;
    editor.ShowList("Cabrillo Log Viewer", Path("Old.log"), {"START-OF-LOG: 3.0", "END-OF-LOG:"});
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    // The ampersands mark the Alt letters: S for Save, A for Save As and P for Print.
    EXPECT_EQ((QStringList{editor.SaveAction()->text(), editor.SaveAsAction()->text(), editor.PrintAction()->text()}),
              (QStringList{"&Save", "Save &As...", "&Print"}));

    // The answer is queued ahead of time for the Save As dialog that the keys below open.
    files.Answer(std::nullopt);  // the Save As dialog, cancelled
    QTest::keyClick(&editor, Qt::Key_F, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_TRUE(menu) << "Alt+F opens the File menu";
    QTest::keyClick(menu, Qt::Key_A);
    EXPECT_EQ(files.Log().size(), 1u) << "\"a\" is Save As";
    // Return neither saves nor asks anything.
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(Read("Old.log"), "the earlier log\n");
    EXPECT_EQ(messages.Count(), 0);

    messages.Answer(mrNo);
    // A list shown under the name of an existing file asks before overwriting it, and No leaves
    // the file untouched.
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(messages.LastText(), Path("Old.log") + " already exists. Overwrite?");
    EXPECT_EQ(Read("Old.log"), "the earlier log\n");
    messages.Answer(mrYes);
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(Read("Old.log"), "START-OF-LOG: 3.0\nEND-OF-LOG:\n");
    // Saved once, the file is the text's own: saving again asks nothing.
    messages.Clear();
    Type(editor, "x");
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(messages.Count(), 0);

    // The viewer shown again with the next log made for that name asks again.
    const auto saved = Read("Old.log");
    editor.close();
    // Showing a list again for the same name makes the next save ask once more.
    editor.ShowList("Cabrillo Log Viewer", Path("Old.log"), {"START-OF-LOG: 3.0", "CALLSIGN: K1ABC", "END-OF-LOG:"});
    messages.Answer(mrNo);
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(messages.Count(), 1);
    EXPECT_EQ(Read("Old.log"), saved);
}

}  // namespace
}  // namespace vexta
