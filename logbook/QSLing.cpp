/*
 * Keeps the QSL list open from construction and shows it through two table models over the one
 * table, one with the QSL columns and one with the call and its address lines. The grids, menus
 * and card picture are made only when BuildControls runs, so methods callable from outside call
 * EnsureBuilt first, and the display helpers do nothing before then. The ticks, comment and card
 * image path live in fields that the controls write back to and that the settings file and
 * printing read. Printing prepares the list, picks a layout, pads sheet labels to a chosen start
 * and hands the rows and options to a print preview. Address lookup walks the rows with a cursor
 * and resumes from a callback when an answer comes later.
 */
#include "logbook/QSLing.h"

#include "core/AppOptions.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/DateFormats.h"
#include "core/Progress.h"
#include "core/Settings.h"
#include "core/WindowUtils.h"
#include "logbook/AddressLookup.h"
#include "logbook/QslDialogs.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/JpegImage.h"
#include "platform/MessageService.h"
#include "platform/Printing.h"
#include "platform/ProgramDir.h"
#include "platform/TableModel.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vexta {

namespace {

// Settings file section for the window position, the three ticks and the card image path.
const char* const kQslingSection = "QSL";

// The two connections keep the model's current record and the grid's selected row in step.
// Selecting a row in the grid echoes back a row equal to the model's current row, so SetCurrentRow
// is skipped and the two never loop.
QTableView* MakeGrid(QWidget* parent, TTableModel* model)
{
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(20);
    QObject::connect(model, &TTableModel::CurrentRowChanged, grid, [grid](int row) {
        if (row >= 0)
            grid->selectRow(row);
    });
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, model,
                     [model](const QModelIndex& current) {
                         if (current.isValid() && current.row() != model->CurrentRow())
                             model->SetCurrentRow(current.row());
                     });
    return grid;
}

}  // namespace

TQSLing::TQSLing(QWidget* parent) : TDeferredWindow(parent), sender_(TSenderKind::Forwarding)
{
    setWindowTitle(QStringLiteral("QSLing"));

    QString error;
    // A failed open is only reported; the window is still constructed.
    if (!list_.Open(TQslList::DefaultFileName(), &error))
        ShowError("The QSL list could not be opened: " + error);
    TTable& table = list_.Table();
    // The band column shows BandDisplay's text for the stored value, not the raw field text.
    table.FieldByName("Band").SetOnGetText([](TField& field, QString& text, bool) {
        text = TQslList::BandDisplay(field.AsString());
    });
    table.FieldByName("Time").SetDisplayFormat(QStringLiteral("HHmm"));

    // Both models read the same table: this one with the QSL columns, where AutoComment is headed
    // "Comment", the next one with the call and four address fields.
    qslModel_ = new TTableModel(&table, this);
    qslModel_->SetColumns({"Call", "Date", "Time", "Band", "Mode", "Sent", "Rcvd", "AutoComment"},
                          {"Call", "Date", "Time", "Band", "Mode", "Sent", "Rcvd", "Comment"});
    addressModel_ = new TTableModel(&table, this);
    addressModel_->SetColumns({"Call", "Addr1", "Addr2", "Addr3", "Addr4"});

    // Runs before the controls exist, so LoadSettings only fills ticks_ and imageFile_.
    LoadSettings();
    resize(640, 420);
    // The default position centres the window across the work area and puts it 100 px below the
    // vertical centre. For example, a 1920x1040 work area at 0,0 with the 640x420 window gives x
    // 640 and y 520 - 210 + 100 = 410. Saved Left and Top values replace it, and FitFormToWorkArea
    // then keeps the window on screen.
    move(WorkAreaLeft + (WorkAreaWidth - width()) / 2, WorkAreaTop + WorkAreaHeight / 2 - height() / 2 + 100);
    const TIniFile ini(SettingsFileName());
    move(ini.ReadInteger(kQslingSection, "Left", x()), ini.ReadInteger(kQslingSection, "Top", y()));
    FitFormToWorkArea(this);
}

// Builds the widgets on the models made in the constructor, then shows the values already read
// from the settings.
void TQSLing::BuildControls()
{
    comment_ = new QLineEdit(this);
    notesLine_ = new QCheckBox(QStringLiteral("Use Line 1 of Qso Notes for Comment"), this);
    pages_ = new QTabWidget(this);
    imagePanel_ = new QLabel(this);
    imageStatus_ = new QLabel(this);
    totalStatus_ = new QLabel(this);
    clear_ = new QPushButton(QStringLiteral("Clear List"), this);
    delete_ = new QPushButton(QStringLiteral("Delete QSO"), this);
    lookupButton_ = new QPushButton(QStringLiteral("Lookup Addresses"), this);
    comment_->setMaxLength(40);

    qslGrid_ = MakeGrid(pages_, qslModel_);
    addressGrid_ = MakeGrid(pages_, addressModel_);
    // The filters let eventFilter turn Delete in the QSL grid into DeleteQso and a double-click on
    // the picture into the image file dialog.
    qslGrid_->installEventFilter(this);
    imagePanel_->setAlignment(Qt::AlignCenter);
    imagePanel_->setMinimumSize(200, 120);
    imagePanel_->installEventFilter(this);
    pages_->addTab(qslGrid_, QStringLiteral("QSL Data"));
    pages_->addTab(addressGrid_, QStringLiteral("Address Data"));
    pages_->addTab(imagePanel_, QStringLiteral("QSL Image"));
    connect(pages_, &QTabWidget::currentChanged, this, &TQSLing::PageChanged);

    // With the notes box ticked, the comment is taken from QSO notes, so the typed comment is
    // emptied and locked.
    connect(notesLine_, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            comment_->clear();
        comment_->setEnabled(!ticked);
    });
    connect(clear_, &QPushButton::clicked, this, &TQSLing::ClearList);
    connect(delete_, &QPushButton::clicked, this, &TQSLing::DeleteQso);
    connect(lookupButton_, &QPushButton::clicked, this, &TQSLing::LookupAddresses);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* commentRow = new QHBoxLayout;
    commentRow->addWidget(new QLabel(QStringLiteral("Comment:"), central));
    commentRow->addWidget(comment_, 1);
    commentRow->addWidget(notesLine_);
    layout->addLayout(commentRow);
    layout->addWidget(new QLabel(QStringLiteral("Select QSO in Logbook and press <Ctrl-S> to add QSO to QSL list"), central));
    layout->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addWidget(delete_);
    buttons->addWidget(lookupButton_);
    buttons->addStretch();
    layout->addLayout(buttons);
    setCentralWidget(central);
    statusBar()->addWidget(imageStatus_, 1);
    statusBar()->addWidget(totalStatus_);

    // BuildMenus has to come before ShowTicks, because ShowTicks sets the two Options actions that
    // BuildMenus creates.
    BuildMenus();
    ShowTicks();
    ShowPicture();
    RouteFocusColouring(this);
    ShowTotal();
    PageChanged();
    // The ticks and the comment take effect as they change: the window has no OK.
    WriteBackOnChange([this] {
        // These fields, not the controls, are what SaveSettings writes and PrintOptions reads.
        ticks_ = {notesLine_->isChecked(), includeRcvd_->isChecked(), includePseTnx_->isChecked()};
        commentText_ = comment_->text();
    });
}

void TQSLing::ShowTicks()
{
    ShowingValues([this] {
        notesLine_->setChecked(ticks_.NotesLine);
        includeRcvd_->setChecked(ticks_.IncludeRcvd);
        includePseTnx_->setChecked(ticks_.IncludePseTnx);
    });
}

TQSLing::~TQSLing() = default;

void TQSLing::BuildMenus()
{
    QMenu* setup = menuBar()->addMenu(QStringLiteral("Setup"));
    setup->addAction(QStringLiteral("Address Database"), this, [this] {
        if (TAddressLookup* lookup = AddressLookup()) {
            lookup->LoadSettings();
            lookup->exec();
        }
    });
    QMenu* print = menuBar()->addMenu(QStringLiteral("Print"));
    const std::pair<const char*, TPrintCommand> prints[] = {
        {"QSL Labels", prQslLabels},
        {"Address Labels", prAddressLabels},
        {"3x5 Card (Avery 8388 - 3 per sheet)", prCard3x5},
        {"4x6 Card (Avery 8386 - 2 per sheet)", prCard4x6},
        {"4.25x5.5 Card (Avery 88387 - 4 per sheet)", prCard425x55},
        {"3.5x5.5 Card (4 per sheet)", prCard35x55},
    };
    // The init-capture copies command, because a C++17 lambda cannot capture a structured binding.
    for (const auto& [caption, command] : prints)
        print->addAction(QString::fromLatin1(caption), this, [this, command = command] { PrintQslReport(command); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->addAction(QStringLiteral("Margins"), this, &TQSLing::EditMargins);
    edit->addAction(QStringLiteral("Add Qsl Card Image"), this, qOverload<>(&TQSLing::AddCardImage));
    edit->addAction(QStringLiteral("Remove Qsl Card Image"), this, &TQSLing::RemoveCardImage);
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    // Checkable actions whose state is copied into ticks_ by the write-back set up in
    // BuildControls.
    includeRcvd_ = options->addAction(QStringLiteral("Include Rcvd RST"));
    includeRcvd_->setCheckable(true);
    includePseTnx_ = options->addAction(QStringLiteral("Include QSL Pse/Tnx"));
    includePseTnx_->setCheckable(true);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    QAction* topic = help->addAction(QStringLiteral("Help"), this, [] { ShowHelpTopic(QStringLiteral("SendingQSLs")); });
    topic->setShortcut(QKeySequence(Qt::Key_F1));
}

void TQSLing::LoadSettings()
{
    const TIniFile ini(SettingsFileName());
    // Defaults when a key is missing: only "Include QSL Pse/Tnx" is on, and the image path is
    // empty.
    ticks_.NotesLine = ini.ReadBool(kQslingSection, "Line1", false);
    ticks_.IncludeRcvd = ini.ReadBool(kQslingSection, "Rcvd", false);
    ticks_.IncludePseTnx = ini.ReadBool(kQslingSection, "PseTnx", true);
    imageFile_ = ini.ReadString(kQslingSection, "Image", "");
    if (!IsBuilt())
        return;  // the controls show them when they are made
    ShowTicks();
    ShowPicture();
}

// The image path is not written here: AddCardImage and RemoveCardImage store it as soon as it
// changes.
void TQSLing::SaveSettings()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kQslingSection, "Top", y());
    ini.WriteInteger(kQslingSection, "Left", x());
    ini.WriteBool(kQslingSection, "Line1", ticks_.NotesLine);
    ini.WriteBool(kQslingSection, "Rcvd", ticks_.IncludeRcvd);
    ini.WriteBool(kQslingSection, "PseTnx", ticks_.IncludePseTnx);
    ini.Commit();
}

void TQSLing::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    QMainWindow::closeEvent(event);
}

// Both handled events return true, so the grid and the label never see them.
bool TQSLing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qslGrid_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteQso();
        return true;
    }
    if (watched == imagePanel_ && event->type() == QEvent::MouseButtonDblClick) {
        AddCardImage();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TQSLing::ExecuteAction(TCommandAction& action)
{
    // Only the date format change is handled, and the method returns false for every action.
    if (action.Tag == cmd::DateFormatChanged) {
        if (auto* options = Windows().As<TAppOptions>(TWindowId::AppOptions))
            ApplyDateFormat(options->GetDateFormat());
    }
    return false;
}

void TQSLing::ApplyDateFormat(const QString& classicPattern)
{
    // An empty pattern leaves the current date format in place.
    if (classicPattern.isEmpty())
        return;
    datePattern_ = classicPattern;
    // datePattern_ keeps the classic form for printing, while the Date field shows the converted
    // Qt format.
    list_.Table().FieldByName("Date").SetDisplayFormat(DelphiToQtFormat(classicPattern));
}

void TQSLing::ShowTotal()
{
    if (!IsBuilt())
        return;
    totalStatus_->setText(QStringLiteral("Total QSLs: ") + QString::number(list_.Count()));
}

void TQSLing::PageChanged()
{
    if (!IsBuilt())
        return;
    // Pages are QSL Data (0), Address Data (1) and QSL Image (2). Clearing and deleting work only
    // on the first; lookups are offered on the first two.
    const int page = pages_->currentIndex();
    clear_->setEnabled(page == 0);
    delete_->setEnabled(page == 0);
    lookupButton_->setEnabled(page <= 1);
}

void TQSLing::ShowPicture()
{
    if (!IsBuilt())
        return;  // read and shown when the controls are made
    QString why;
    // A load failure leaves picture_ null and the panel blank, yet the status still shows the
    // path. The picture is stretched to the panel's size at the time of the call.
    picture_ = imageFile_.isEmpty() ? QImage() : LoadPicture(imageFile_, &why);
    imagePanel_->setPixmap(picture_.isNull() ? QPixmap()
                                             : QPixmap::fromImage(picture_.scaled(imagePanel_->size(), Qt::IgnoreAspectRatio,
                                                                                  Qt::SmoothTransformation)));
    imageStatus_->setText(imageFile_.isEmpty() ? QString() : QStringLiteral("QSL Image: ") + imageFile_);
}

bool TQSLing::UpdateQslList(const TQSLData& data, int action, QString* error)
{
    bool ok = true;
    if (action == kAdd)
        ok = list_.Add(data, ticks_.NotesLine, error);
    else if (action == kRemove)
        ok = list_.Remove(data, error);
    ShowTotal();
    return ok;
}

bool TQSLing::IsInQslList(const TQSLData& data)
{
    return list_.Contains(data);
}

void TQSLing::SetControlsEnabled(bool enabled)
{
    // Disabling always passes through to the table; enabling does so only when the table reports
    // its controls disabled. The total is refreshed only while the controls are enabled.
    TTable& t = list_.Table();
    if (enabled) {
        if (t.ControlsDisabled())
            t.EnableControls();
    } else {
        t.DisableControls();
    }
    if (!t.ControlsDisabled())
        ShowTotal();
}

void TQSLing::ClearList()
{
    EnsureBuilt();
    if (!AskYesNo(QStringLiteral("Are you sure you want to delete all QSL entries?")))
        return;
    QString error;
    if (!list_.Clear(&error))
        ShowError("The QSL list could not be cleared: " + error);
    ShowTotal();
}

void TQSLing::DeleteQso()
{
    EnsureBuilt();
    // With an empty list there is nothing to delete.
    if (list_.Count() == 0)
        return;
    QString error;
    if (!list_.DeleteCurrent(&error))
        ShowError("The QSO could not be deleted from the QSL list: " + error);
    ShowTotal();
}

void TQSLing::EditMargins()
{
    // The margin offsets belong to the Settings window; without it the command does nothing.
    auto* settings = Windows().As<TSettings>(TWindowId::Settings);
    if (!settings)
        return;
    TMarginSet dialog(this);
    dialog.SetOffsets(settings->GetMarginOffsets());
    if (dialog.exec() != QDialog::Accepted)
        return;
    TMarginOffsets offsets;
    // Offsets are saved only when the dialog's Check accepts them.
    if (dialog.Check(offsets))
        settings->SaveMarginOffsets(offsets);
}

void TQSLing::AddCardImage()
{
    const auto file = GetOpenFileName(this, QStringLiteral("Open QSL Card Image"), imageFile_,
                                      QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All Files (*)"));
    // A cancelled file dialog gives an empty optional and changes nothing.
    if (file)
        AddCardImage(*file);
}

bool TQSLing::AddCardImage(const QString& fileName)
{
    EnsureBuilt();
    QString why;
    const QImage image = LoadPicture(fileName, &why);
    if (image.isNull()) {
        ShowError(why);
        return false;
    }
    // The path is kept and written only after the picture has loaded. A failed settings write is
    // reported, but the method still returns true.
    imageFile_ = fileName;
    ShowPicture();
    TIniFile ini(SettingsFileName());
    if (!ini.WriteString(kQslingSection, "Image", imageFile_))
        ShowError("Cannot write the settings file " + ini.FileName() + ": " + ini.LastError());
    return true;
}

void TQSLing::RemoveCardImage()
{
    EnsureBuilt();
    imageFile_.clear();
    ShowPicture();
    TIniFile ini(SettingsFileName());
    ini.WriteString(kQslingSection, "Image", "");
}

TQslPrintOptions TQSLing::PrintOptions() const
{
    TQslPrintOptions o;
    o.IncludeRcvd = ticks_.IncludeRcvd;
    o.IncludePseTnx = ticks_.IncludePseTnx;
    o.UseNotesLine = ticks_.NotesLine;
    o.Comment = commentText_;
    // A picture file that went missing prints the card without a picture.
    o.Picture = !imageFile_.isEmpty() && QFileInfo::exists(imageFile_) ? picture_ : QImage();
    // Without the Settings window, the offsets keep the defaults of TQslPrintOptions.
    if (auto* settings = Windows().As<TSettings>(TWindowId::Settings)) {
        o.TopOffset = settings->GetMarginOffsets().Top;
        o.LeftOffset = settings->GetMarginOffsets().Left;
    }
    o.DatePattern = datePattern_;
    return o;
}

// Nothing is printed when the list is not active, when label kind or starting label is cancelled,
// or when preparing or padding fails.
void TQSLing::PrintQslReport(TPrintCommand command)
{
    EnsureBuilt();
    if (!list_.Active())
        return;
    const bool labels = command == prQslLabels || command == prAddressLabels;
    if (labels)
        sender_.SendMsg(cmd::ClearFilter);  // the logbook lets go of its search filter
    QString error;
    // The typed comment goes into the list before the rows are read for printing.
    if (!list_.PrepareForPrint(commentText_, &error)) {
        ShowError("The QSL list could not be prepared for printing: " + error);
        return;
    }
    ShowTotal();
    TQslLayout layout = TQslLayout::Card3x5;
    int labelCount = 0;
    switch (command) {
    case prQslLabels:
    case prAddressLabels: {
        int kind = 0;
        if (AskLabelKind) {
            kind = AskLabelKind();
        } else {
            TLabelSelect select(this);
            if (select.exec() == QDialog::Accepted)
                kind = select.Kind();
        }
        // Kind 0 from a cancelled dialog, or any value outside Sheet1x4..Sheet1x258, stops
        // printing.
        if (kind < cmd::label_select::Sheet1x4 || kind > cmd::label_select::Sheet1x258)
            return;
        const bool qsl = command == prQslLabels;
        // Sheet1x4 sheets hold 20 labels and the remaining sheet kind holds 30. Tractor feed keeps
        // labelCount at 0, so no starting label is asked.
        if (kind == cmd::label_select::Sheet1x4) {
            layout = qsl ? TQslLayout::QslLabels1x4Sheet : TQslLayout::AddressLabels1x4Sheet;
            labelCount = 20;
        } else if (kind == cmd::label_select::Tractor1x4) {
            layout = qsl ? TQslLayout::QslLabels1x4Tractor : TQslLayout::AddressLabels1x4Tractor;
        } else {
            layout = qsl ? TQslLayout::QslLabels1x258 : TQslLayout::AddressLabels1x258;
            labelCount = 30;
        }
        break;
    }
    case prCard3x5: layout = TQslLayout::Card3x5; break;
    case prCard4x6: layout = TQslLayout::Card4x6; break;
    case prCard425x55: layout = TQslLayout::Card425x55; break;
    case prCard35x55: layout = TQslLayout::Card35x55; break;
    }
    if (labelCount > 0) {
        int start = 1;
        if (AskStartLabel) {
            start = AskStartLabel(labelCount);
        } else {
            TPickLabel pick(this);
            pick.SetLabelCount(labelCount);
            if (pick.exec() != QDialog::Accepted)
                return;
            start = pick.GetStartLabel();
        }
        // The start is clamped to the sheet: 35 on a 30-label sheet becomes 30, and 0 becomes 1.
        if (!list_.PadStartingLabel(std::clamp(start, 1, labelCount), &error)) {
            ShowError("The starting label could not be set: " + error);
            return;
        }
    }
    // The lambda captures rows and options by value, so the preview draws from these copies.
    const std::vector<TQslRow> rows = list_.Rows();
    const TQslPrintOptions options = PrintOptions();
    PrintWithPreview(QStringLiteral("QSL List"),
                     [layout, rows, options](QPrinter& printer) { TQslPrint::Print(printer, layout, rows, options); },
                     this);
}

TAddressLookup* TQSLing::AddressLookup() const
{
    // A lookup given by SetAddressLookup comes first; otherwise the registry's window, which may
    // be null.
    return lookup_ ? lookup_ : dynamic_cast<TAddressLookup*>(Windows().Get(TWindowId::AddressLookup));
}

void TQSLing::LookupAddresses()
{
    EnsureBuilt();
    // No new walk starts while one is running (lookupRow_ > 0), or when the list is inactive or
    // empty, or when there is no lookup.
    if (lookupRow_ > 0 || !list_.Active() || list_.Count() == 0 || !AddressLookup())
        return;
    pages_->setCurrentIndex(1);
    lookupProgress_ = std::make_unique<TProgress>(this);
    lookupProgress_->Start(QStringLiteral("Looking up addresses"), list_.Count(), true);
    // The table's controls stay disabled for the whole walk; FinishLookup enables them again.
    list_.Table().DisableControls();
    lookupRow_ = 1;
    LookupNextAddress();
}

void TQSLing::LookupNextAddress()
{
    // Rows whose answer is at hand are done in this loop; an answer that comes later continues it.
    while (lookupRow_ > 0) {
        // The walk ends after the last row (rows are 1-based) or when ProgressCancelled is set.
        if (lookupRow_ > list_.Count() || ProgressCancelled) {
            FinishLookup();
            return;
        }
        QString call;
        list_.Table().WithRecord(lookupRow_, [&] { call = list_.Table().FieldByName("Call").AsString(); });
        // The QPointer lets a late callback see that the window is gone.
        const QPointer<TQSLing> self(this);
        const int row = lookupRow_;
        // Stores the four address fields and appends the call to the first when it is absent. For
        // example, "J Smith" for K1ABC becomes "J Smith    K1ABC". A failed store is reported and
        // stops the walk.
        auto take = [this, row, call](const TAddressData& data) {
            std::array<QString, 4> lines{data.Lines[0], data.Lines[1], data.Lines[2], data.Lines[3]};
            if (!lines[0].contains(call))
                lines[0] += QStringLiteral("    ") + call;
            QString error;
            if (!list_.SetAddress(row, lines, &error)) {
                ShowError("The address of " + call + " could not be stored: " + error);
                return false;
            }
            return true;
        };
        TAddressData data;
        const int result = AddressLookup()->SearchAddressDatabases(call, data, [self, row, take](int r, const TAddressData& answer) {
            // Answers are dropped when the window is gone, or when the cursor has moved on or been
            // reset by FinishLookup.
            if (!self || self->lookupRow_ != row)
                return;
            // Any result but kFound skips the row. The next row runs from the event loop through
            // singleShot(0), not from inside the callback.
            const bool ok = r != TAddressSearch::kFound || take(answer);
            self->lookupRow_ = ok ? row + 1 : 0;
            if (self->lookupProgress_)
                self->lookupProgress_->StepIt();
            if (ok)
                QTimer::singleShot(0, self, [self] {
                    if (self)
                        self->LookupNextAddress();
                });
            else
                self->FinishLookup();
        });
        // kLater leaves the loop; the callback above resumes it.
        if (result == TAddressSearch::kLater)
            return;
        if (result == TAddressSearch::kFound && !take(data)) {
            FinishLookup();
            return;
        }
        // A row with no answer is counted and skipped, like a found one.
        lookupProgress_->StepIt();
        ++lookupRow_;
    }
}

void TQSLing::FinishLookup()
{
    // Resetting the cursor first makes any answer still on its way see a different lookupRow_ and
    // drop itself.
    lookupRow_ = 0;
    if (lookupProgress_) {
        lookupProgress_->close();
        lookupProgress_.reset();
    }
    list_.Table().EnableControls();
    ShowTotal();
}

}  // namespace vexta
