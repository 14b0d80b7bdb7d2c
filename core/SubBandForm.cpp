/*
 * Edits the sub-band table held by a TSubBand through 52 line edits, one per segment limit, laid
 * out as nine band rows by six start/end columns. The edits are made lazily in BuildControls and
 * placed under the heading label. ShowPlan copies the table's plan into them, and PostEdits reads
 * them back into a TSubBandPlan for Save. OK posts the edits and records the table's file name as
 * the configured one, while Cancel refills the edits from the plan. Open Table and New Table
 * switch the TSubBand to another file through the replaceable AskOpenFile and AskSaveFile
 * callbacks, then refresh the caption and the edits.
 */
#include "core/SubBandForm.h"

#include "core/CommandCodes.h"
#include "core/SubBand.h"
#include "core/SuppliedData.h"
#include "core/WindowUtils.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

namespace {

// Field positions of each band's segments in the 52 fields: CW, SSB (none on 30 m), RTTY.
struct BandRow {
    // Label shown in column 0 of the band's grid row.
    const char* name;
    // Indexes into TSubBandPlan::Limits of the segments' start fields; ssbStart is -1 for a band
    // with no SSB segment, and BuildControls then makes no SSB edits for that row.
    int cwStart, ssbStart, rttyStart;
};
constexpr BandRow kRows[9] = {
    {"160 m", 0, 18, 34}, {"80 m", 1, 19, 35}, {"40 m", 2, 20, 36}, {"30 m", 3, -1, 37}, {"20 m", 4, 21, 38},
    {"17 m", 5, 22, 39},  {"15 m", 6, 23, 40}, {"12 m", 7, 24, 41}, {"10 m", 8, 25, 42},
};
// Each end field lies a fixed distance after its start, matching the order of
// TSubBandPlan::FieldNames. For 20 m that gives CW 4 and 13, SSB 21 and 29, and RTTY 38 and 47.
constexpr int kCwEnd = 9, kSsbEnd = 8, kRttyEnd = 9;  // distance from a start field to its end field

}  // namespace

TSubBandForm::TSubBandForm(TSubBand& subBand, QWidget* parent) : TDeferredWindow(parent), subBand_(subBand)
{
    setObjectName("SubBand");
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    file->addAction("New Table", this, &TSubBandForm::NewTable);
    file->addAction("Open Table", this, &TSubBandForm::OpenTable);
    layout->setMenuBar(menu);
    layout->addWidget(new QLabel("Sub Band Limits   (0 to disable sub-band)", this));
    layout_ = layout;  // the limits' edits go under the label when the window first shows

    // Help gets no connection here; only its command code is attached as the "tag" property.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setProperty("tag", cmd::sub_band_form::Help);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSubBandForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSubBandForm::reject);

    // Default open dialog: it starts in the program folder, offers only Sub*.db files and
    // preselects SubBand.db. It returns the first chosen file, or an empty string on Cancel.
    AskOpenFile = [this] {
        QFileDialog dialog(this, "Open Table", ProgramDir(), "Sub Band Table (Sub*.db)");
        PrepareFileDialog(dialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile("SubBand.db");
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    AskSaveFile = [this](const QString& proposed) {
        QFileDialog dialog(this, "New Table", ProgramDir(), "Sub Band Table (Sub*.db)");
        PrepareFileDialog(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);  // asked below, in the program's own words
        dialog.selectFile(proposed);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    UpdateCaption();
}

// Builds the grid with headings in row 0 and one row per band below. The 30 m row leaves its SSB
// cells empty, so exactly 52 edits are made and every slot of edits_ is filled, which ShowPlan and
// PostEdits rely on.
void TSubBandForm::BuildControls()
{
    auto* grid = new QGridLayout;
    const char* const heads[] = {"CW Start", "CW End", "SSB Start", "SSB End", "RTTY Start", "RTTY End"};
    for (int c = 0; c < 6; ++c)
        grid->addWidget(new QLabel(heads[c], this), 0, c + 1);
    auto make = [&](int field, int row, int column) {
        auto* e = new QLineEdit(this);
        // Each edit is named after its field, so it can be found by that name.
        e->setObjectName(TSubBandPlan::FieldNames()[size_t(field)]);
        e->setMaximumWidth(80);
        // Focus changes on each edit reach eventFilter, which highlights the focused edit.
        e->installEventFilter(this);
        edits_[size_t(field)] = e;
        grid->addWidget(e, row, column);
    };
    for (int r = 0; r < 9; ++r) {
        const BandRow& b = kRows[r];
        grid->addWidget(new QLabel(b.name, this), r + 1, 0);
        make(b.cwStart, r + 1, 1);
        make(b.cwStart + kCwEnd, r + 1, 2);
        if (b.ssbStart >= 0) {
            make(b.ssbStart, r + 1, 3);
            make(b.ssbStart + kSsbEnd, r + 1, 4);
        }
        make(b.rttyStart, r + 1, 5);
        make(b.rttyStart + kRttyEnd, r + 1, 6);
    }
    // Index 1 puts the grid after the heading label and before the button box; the menu bar is set
    // apart from the layout's items.
    layout_->insertLayout(1, grid);
    ShowPlan();
}

// Builds the edits first if the window has not been shown yet; field must be 0..51, in FieldNames
// order.
QLineEdit* TSubBandForm::FieldEdit(int field)
{
    EnsureBuilt();
    return edits_[size_t(field)];
}

void TSubBandForm::Start()
{
    const QString name = TSubBand::ConfiguredFileName();
    // A table missing from the program folder is first copied from the installed files, so a first
    // start opens the supplied one.
    InstallSuppliedFile(name);
    if (!subBand_.Open(name)) {
        ShowError("Error opening " + name);
        OpenTable();
    }
    // The caption follows whichever file the TSubBand holds afterwards, including one picked in
    // the open dialog.
    UpdateCaption();
}

void TSubBandForm::UpdateCaption()
{
    setWindowTitle("Sub-Band Configuration  -  " + QFileInfo(subBand_.FileName()).fileName());
}

void TSubBandForm::showEvent(QShowEvent* event)
{
    // A closed table whose name is known is reopened before the edits are filled from it.
    if (!subBand_.IsOpen() && !subBand_.FileName().isEmpty())
        subBand_.Open(subBand_.FileName());
    ShowPlan();
    QDialog::showEvent(event);
}

bool TSubBandForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus events are acted on; every event is still passed on to the base filter, so typing
    // in the edits works as usual.
    if (event->type() == QEvent::FocusIn)
        HighlightControl(qobject_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut)
        UnhighlightControl(qobject_cast<QWidget*>(watched));
    return QDialog::eventFilter(watched, event);
}

void TSubBandForm::ShowPlan()
{
    if (!IsBuilt())
        return;  // the edits show the plan when they are made
    const TSubBandPlan& plan = subBand_.Plan();
    // Limits are shown as whole kHz, and a disabled segment shows 0.
    for (int i = 0; i < TSubBandPlan::FieldCount; ++i)
        edits_[size_t(i)]->setText(QString::number(plan.Limits[size_t(i)]));
}

// Reads all 52 edits into a fresh plan and saves nothing unless each one passes. Blank counts as 0
// (disabled) and surrounding blanks are trimmed. Text that is not a whole number, or is negative,
// stops the post at that edit and puts focus on it. For example, " 7000 " gives 7000 and "" gives
// 0, while "7.5" and "-5" are refused.
bool TSubBandForm::PostEdits()
{
    EnsureBuilt();
    TSubBandPlan plan;
    for (int i = 0; i < TSubBandPlan::FieldCount; ++i) {
        bool ok = false;
        const QString text = edits_[size_t(i)]->text().trimmed();
        plan.Limits[size_t(i)] = text.isEmpty() ? 0 : text.toInt(&ok);
        if ((!ok && !text.isEmpty()) || plan.Limits[size_t(i)] < 0) {
            ShowError("Invalid Frequency");
            edits_[size_t(i)]->setFocus();
            return false;
        }
    }
    // The table can still refuse the whole plan; the same message is shown.
    if (!subBand_.Save(plan)) {
        ShowError("Invalid Frequency");
        return false;
    }
    return true;
}

void TSubBandForm::accept()
{
    // A refused post keeps the dialog open with the edits as typed.
    if (!PostEdits())
        return;
    // Records the file in use so the next Start opens it.
    TSubBand::WriteConfiguredFileName(subBand_.FileName());
    QDialog::accept();
}

void TSubBandForm::reject()
{
    // Typed but unposted values are dropped by refilling the edits from the table.
    ShowPlan();
    // Recorded on Cancel too, since Open Table may already have switched the TSubBand to another
    // file.
    TSubBand::WriteConfiguredFileName(subBand_.FileName());
    QDialog::reject();
}

void TSubBandForm::OpenTable()
{
    // Without a dialog callback nothing is opened.
    const QString file = AskOpenFile ? AskOpenFile() : QString();
    if (file.isEmpty())
        return;
    // On failure the caption and edits are still refreshed from whatever the TSubBand holds.
    if (!subBand_.Open(file))
        ShowError("Cannot open " + file);
    UpdateCaption();
    ShowPlan();
}

void TSubBandForm::NewTable()
{
    QString answer;
    if (!InputQuery("Create table", "Enter new table name (no extensions)", answer) || answer.isEmpty())
        return;
    // For example, "Contest" proposes "Sub_Contest.db", which the dialog's Sub*.db filter accepts.
    const QString proposed = "Sub_" + answer + ".db";
    const QString file = AskSaveFile ? AskSaveFile(proposed) : QString();
    if (file.isEmpty())
        return;
    // The save dialog's own overwrite prompt is switched off, so this is the only confirmation.
    if (QFileInfo::exists(file) &&
        !AskYesNo("File " + QFileInfo(file).fileName() + " already exists. Overwrite?"))
        return;
    // Made before the old table is let go, so a failure leaves the table in use as it was.
    if (!subBand_.CreateTable(file) || !subBand_.Open(file)) {
        ShowError("Unable to create new table");
        return;
    }
    // Unlike Open Table, a new table is recorded as the configured one at once.
    TSubBand::WriteConfiguredFileName(file);
    UpdateCaption();
    ShowPlan();
}

}  // namespace vexta
