/*
 * Shows the nine tracker assignments of one log as read-only boxes and stores them, one per line,
 * in a ".trk" file beside the log's table. LoadAssignments works out that file's path and fills
 * the boxes, and SaveAssignments later writes to the same path, so the load must come first. A
 * mouse press on a box is caught by the dialog's own event filter and replaced by a file chooser.
 * SetAssignment and BoxText give callers direct access to the boxes by index.
 */
#include "trackers/AssignTrackers.h"

#include "core/AppState.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"
#include "trackers/TrackerFiles.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>
#include <QVBoxLayout>

namespace vexta {

namespace {

// The index of each word is the box index and the line number in the ".trk" file, and the word
// also labels the row and names the file filter in ChooseFile.
const char* const kWords[TAssignTrackers::LineCount] = {"DX",  "State",  "Grid",       "Zone",   "WPX",
                                                         "IOTA", "County", "Prefecture", "Station"};

const QString kNone = QStringLiteral("None");

}  // namespace

TAssignTrackers::TAssignTrackers(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tracker Assignments"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Assign Trackers for log:"), this));
    logName_ = new QLabel(this);
    layout->addWidget(logName_);
    auto* form = new QFormLayout;
    for (int n = 0; n < LineCount; ++n) {
        auto* box = new QLineEdit(kNone, this);
        box->setReadOnly(true);
        box->setMinimumWidth(360);
        // Boxes are read-only, so a press caught here (opening the chooser) and SetAssignment are
        // the only ways their text changes.
        box->installEventFilter(this);
        boxes_[size_t(n)] = box;
        form->addRow(QString::fromLatin1(kWords[n]) + ":", box);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString TAssignTrackers::AssignmentFileOf(const QString& tableName)
{
    // The extension is swapped for ".trk" in the same folder, e.g. "Main.db" gives ".../Main.trk";
    // completeBaseName drops only the last suffix, so "my.log.db" gives "my.log.trk".
    const QFileInfo table(ResolveInProgramDir(tableName));
    return table.path() + "/" + table.completeBaseName() + ".trk";
}

void TAssignTrackers::LoadAssignments(const QString& tableName)
{
    logName_->setText(QFileInfo(tableName).completeBaseName());
    // An empty table name leaves no file, so the read below is skipped and SaveAssignments does
    // nothing.
    fileName_ = tableName.isEmpty() ? QString() : AssignmentFileOf(tableName);
    // Reset first, so a missing, unreadable or short file leaves "None" in every box it does not
    // reach.
    for (QLineEdit* box : boxes_)
        box->setText(kNone);
    QStringList lines;
    // A read failure is silent here and keeps all nine boxes at "None".
    if (fileName_.isEmpty() || !ReadUserLines(fileName_, 64 * 1024, 4096, lines))
        return;
    // Lines past the ninth are ignored and missing lines leave the later boxes at "None"; lines
    // are matched to boxes by position only.
    for (int n = 0; n < LineCount && n < lines.size(); ++n)
        boxes_[size_t(n)]->setText(lines[n].trimmed());
}

bool TAssignTrackers::Execute()
{
    return exec() == QDialog::Accepted;
}

void TAssignTrackers::SaveAssignments()
{
    if (fileName_.isEmpty())
        return;
    QByteArray bytes;
    for (QLineEdit* box : boxes_)
        bytes += box->text().toUtf8() + '\n';
    QString why;
    // The reason for a failed write comes back in why and is shown to the user.
    if (!WriteFileSafely(fileName_, bytes, &why))
        ShowError("Unable to save " + fileName_ + ": " + why);
}

void TAssignTrackers::SetAssignment(int box, const QString& text)
{
    // An index outside 0..8 is ignored, and empty text is stored as "None".
    if (box >= 0 && box < LineCount)
        boxes_[size_t(box)]->setText(text.isEmpty() ? kNone : text);
}

QString TAssignTrackers::BoxText(int box) const
{
    // No range check here: box must be 0..8.
    return boxes_[size_t(box)]->text();
}

void TAssignTrackers::ChooseFile(int box)
{
    // For box 2 the word is "Grid", so the chooser lists "Grid*.db" files under "Grid Tracking
    // Files".
    const QString word = QString::fromLatin1(kWords[box]);
    const std::optional<QString> chosen =
        GetOpenFileName(this, QStringLiteral("Select Tracker File"), Folders.TrackersDir + "/",
                        TrackerFileFilter(word + " Tracking Files", word + "*.db"));
    // Cancel (no value or an empty name) sets "None", so the earlier assignment is lost.
    boxes_[size_t(box)]->setText(chosen && !chosen->isEmpty() ? QFileInfo(*chosen).absoluteFilePath() : kNone);
}

bool TAssignTrackers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int n = 0; n < LineCount; ++n) {
            if (watched == boxes_[size_t(n)]) {
                ChooseFile(n);
                // Returning true swallows the press so the line edit itself never handles it;
                // other events and other objects go to the base filter.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vexta
