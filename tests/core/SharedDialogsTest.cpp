/*
 * Tests the program's small shared windows by building each one directly: the RTF rules viewer,
 * the status box, the call and memo prompts and the UTC clock. Each test drives its widget with
 * QTest key and mouse events or direct calls, then checks the visible state and text through the
 * widget's accessors. ScriptedMessages captures the message boxes a call raises, so a test can
 * read what would have been shown. Modal exec() calls get their input from zero-delay single-shot
 * timers queued before exec, which fire once the dialog's event loop runs. The clock test deletes
 * the settings file first and reads it back through TIniFile to see what closing stored.
 */
#include "core/CommandCodes.h"
#include "core/Editor.h"
#include "core/GetCall.h"
#include "core/ListFile.h"
#include "core/GetMemo.h"
#include "core/RtfViewer.h"
#include "core/ShowStatus.h"
#include "core/UserConfig.h"
#include "core/UtcClock.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace vexta {
namespace {

// The character format at the first occurrence of a text in the document.
QTextCharFormat FormatAt(QTextDocument* doc, const QString& text)
{
    // find selects the first match; a null cursor means the text is not in the document, and the
    // failure message names that text.
    QTextCursor c = doc->find(text);
    EXPECT_FALSE(c.isNull()) << text.toStdString();
    // Collapses the selection one character into the match, because charFormat reports the format
    // of the character before the cursor. At selectionStart itself it would give the preceding
    // character's format. A match starting at 10 puts the cursor at 11 and reads the format of
    // character 10.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

TEST(RtfViewerTest, ShowsParagraphsAndEmphasis)
{
    TRtfViewer viewer;
    ScriptedMessages script;
    // The fixture path is resolved from the test home; a message count of zero means loading
    // raised no error box.
    viewer.ShowFile(test::TestHome::Fixture("core/fixtures/rules.rtf"));
    EXPECT_EQ(script.Count(), 0);
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.View()->isReadOnly());
    QTextDocument* doc = viewer.View()->document();
    const QString text = doc->toPlainText();
    EXPECT_FALSE(text.contains("Arial"));  // tables and destinations are not text
    EXPECT_FALSE(text.contains("Riched"));
    // Non-ASCII characters written as escapes in the RTF must reach the text as the characters
    // given here in UTF-8.
    EXPECT_TRUE(text.contains(QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x94 done")));
    // Escaped braces in the RTF must come through as literal braces, not as group delimiters.
    EXPECT_TRUE(text.contains("{braces}"));
    // A paragraph break separates the two headings: "Exchange" starts the block right after the
    // one holding "Contest Period".
    EXPECT_EQ(doc->findBlock(doc->find("Contest Period").position()).blockNumber() + 1,
              doc->findBlock(doc->find("Exchange").position()).blockNumber());
    // Each emphasis is checked where it is on and in nearby text where it must be off, so a format
    // that runs on past its group fails.
    EXPECT_EQ(FormatAt(doc, "Contest Period").fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(doc, "48 hours").fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(doc, "RS(T)").fontItalic());
    EXPECT_FALSE(FormatAt(doc, "plus zone").fontItalic());
    EXPECT_TRUE(FormatAt(doc, "Underlined").fontUnderline());
    EXPECT_FALSE(FormatAt(doc, "plain").fontUnderline());
    // A line break inside a paragraph may arrive as the Unicode line separator QTextDocument uses
    // for soft breaks or as a plain newline; both are accepted.
    EXPECT_TRUE(text.contains(QString("braces}") + QChar(0x2028) + "next line") || text.contains("braces}\nnext line"));
}

// The text viewers show files the user names, the user configuration reads its lists at every start:
// a FIFO or a folder in such a file's place is refused, and the FIFO never waited on.
TEST(RtfViewerTest, AFifoOrAFolderInAFilesPlaceIsRefusedByTheViewersAndTheLists)
{
    // The script exists before the lambdas run, so each reader's refusal can be read back as its
    // last text.
    ScriptedMessages script;
    const QString rules = ResolveInProgramDir("Rules.rtf"), text = ResolveInProgramDir("Notes.txt");
    // Each entry names a reader, the path the helper puts a non-file at, and a lambda that runs
    // the reader and returns the message it produced.
    test::ExpectNoReaderTakesANonFile({
        {"the rules viewer", rules,
         [&] {
             TRtfViewer viewer;
             viewer.ShowFile(rules);
             // A refused file leaves the viewer hidden.
             EXPECT_FALSE(viewer.isVisible());
             return script.LastText();
         }},
        {"the text viewer", text,
         [&] {
             TEditor editor;
             editor.ShowFile("Notes", text, false);
             EXPECT_FALSE(editor.isVisible());
             return script.LastText();
         }},
        {"a list file", text, [&] { return ReadListFile(text, ListLineBytes, NameListFileBytes).Error; }},
        {"the user configuration's lists", TUserConfig::ListFileName(1),
         [] {
             TUserConfig config;
             // The configuration reports nothing, so this lambda returns an empty text and instead
             // checks that the lists hold the items beginning with "Item 1".
             EXPECT_EQ(config.GetConfigList().GroupItems[0]->value(0), "Item 1") << "the keys' items instead";
             return QString();
         },
         false},
    });
}

TEST(RtfViewerTest, MissingFileIsReportedAndTheViewCleared)
{
    TRtfViewer viewer;
    ScriptedMessages script;
    // Old text is set first, so the test can see that a failed load empties the view rather than
    // keeping the previous rules.
    viewer.View()->setPlainText("old rules");
    viewer.ShowFile("/no/such/Rules.rtf");
    EXPECT_EQ(script.LastText(), "Cannot find /no/such/Rules.rtf");
    EXPECT_TRUE(viewer.View()->toPlainText().isEmpty());
    EXPECT_FALSE(viewer.isVisible());
}

TEST(SmallDialogsTest, StatusCallAndMemo)
{
    TShowStatus status;
    status.ShowText("Upload", "3 QSOs sent");
    EXPECT_EQ(status.windowTitle(), "Upload");
    EXPECT_EQ(status.Message()->text(), "3 QSOs sent");
    EXPECT_TRUE(status.isVisible());
    // A mouse click on the close button, not a direct hide call, so the button's connection is
    // exercised.
    QTest::mouseClick(status.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(status.isVisible());

    TGetCall call;
    EXPECT_EQ(call.windowTitle(), "Lookup Info");
    EXPECT_EQ(call.Prompt()->text(), "Enter Call, Prefix or Grid");
    // The help button carries its command code in a "tag" property.
    EXPECT_EQ(call.HelpButton()->property("tag").toInt(), cmd::get_call::Help);
    call.SetPrompt("Find", "Enter Call", "LogSearch");
    EXPECT_EQ(call.windowTitle(), "Find");
    EXPECT_EQ(call.HelpTopic(), "LogSearch");
    // exec blocks in its own event loop, so the typing is queued with a zero-delay timer and runs
    // once the dialog shows; Return accepts it.
    QTimer::singleShot(0, &call, [&] {
        QTest::keyClicks(call.Entry(), "VX1ABC");
        QTest::keyClick(call.Entry(), Qt::Key_Return);
    });
    EXPECT_EQ(call.exec(), QDialog::Accepted);
    EXPECT_EQ(call.GetEntry(), "VX1ABC");

    TGetMemo memo;
    memo.Memo()->setPlainText("left over");
    // Queued before exec as well; the first check runs after the dialog has shown, so it sees the
    // text set above already gone.
    QTimer::singleShot(0, &memo, [&] {
        EXPECT_TRUE(memo.Memo()->toPlainText().isEmpty());  // showing clears it
        QTest::keyClicks(memo.Memo(), "VX1A");
        // Return in the memo adds a line instead of accepting, so the dialog is accepted
        // explicitly.
        QTest::keyClick(memo.Memo(), Qt::Key_Return);
        QTest::keyClicks(memo.Memo(), "VX2B");
        memo.accept();
    });
    EXPECT_EQ(memo.exec(), QDialog::Accepted);
    EXPECT_EQ(memo.Lines(), (QStringList{"VX1A", "VX2B"}));

    // Tab moves the focus on, and a pasted Tab or control character goes into no line.
    QTimer::singleShot(0, &memo, [&] {
        QTest::keyClicks(memo.Memo(), "Fine");
        QTest::keyClick(memo.Memo(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), memo.Memo());
        EXPECT_EQ(memo.Memo()->toPlainText(), "Fine");
        memo.Memo()->moveCursor(QTextCursor::End);
        // Inserted text bypasses key handling, so the Tab and control characters must be dropped
        // by the memo itself, while the newline still splits the lines: " on\t20\x01 m" joins
        // "Fine" as "Fine on20 m".
        memo.Memo()->insertPlainText(QString(" on\t20\x01 m\n73\x1b"));
        memo.accept();
    });
    EXPECT_EQ(memo.exec(), QDialog::Accepted);
    EXPECT_EQ(memo.Lines(), (QStringList{"Fine on20 m", "73"}));
}

TEST(UtcClockTest, ShowsUtcAndKeepsItsPlace)
{
    // Without a settings file the first clock starts from its default place and visibility.
    QFile::remove(SettingsFileName());
    {
        TUtcClock clock;
        EXPECT_EQ(clock.windowTitle(), "UTC Clock");
        EXPECT_FALSE(clock.isVisible());  // Visible defaults to false
        EXPECT_EQ(clock.pos(), QPoint(0, 250));
        EXPECT_EQ(clock.Timer()->interval(), 1000);
        // A fixed time source makes the label predictable; Tick shows hours, minutes and seconds,
        // each with a leading zero.
        clock.SetNow([] { return QDateTime(QDate(2026, 12, 15), QTime(7, 5, 9), Qt::UTC); });
        clock.Tick();
        EXPECT_EQ(clock.TimeLabel()->text(), "07:05:09");
        TCommandAction show{cmd::ShowUtcClock};
        clock.ExecuteAction(show);
        EXPECT_TRUE(clock.isVisible());
        clock.move(120, 40);
        // Leaving the block destroys the clock after close, so its place and visibility are in the
        // settings file when it is read below.
        clock.close();
    }
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("Clock", "Left", -1), 120);
    EXPECT_EQ(ini.ReadInteger("Clock", "Top", -1), 40);
    EXPECT_TRUE(ini.ReadBool("Clock", "Visible", false));
    {
        TUtcClock clock;  // shows itself when it was visible
        EXPECT_TRUE(clock.isVisible());
        EXPECT_EQ(clock.pos(), QPoint(120, 40));
        clock.hide();
        clock.close();  // a hidden clock closed at shutdown stays hidden next time
    }
    // The default of true means a false result comes from a stored value, not from a missing key.
    EXPECT_FALSE(ini.ReadBool("Clock", "Visible", true));
}

}  // namespace
}  // namespace vexta
