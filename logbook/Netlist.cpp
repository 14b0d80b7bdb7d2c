/*
 * Net Operation main window: a grid that mirrors a TNetStations, three net slots chosen through
 * the Select Net dialog, and menu, toolbar and popup commands that all pass a code to
 * ActionDispatcher. Codes below FirstBusCode run in ExecuteAction; the others go out through
 * sender_. Each row is filled from the logbook's log status and from address lookup, held
 * addresses first and QRZ online later through a TAddressQueue. User edits flow from the grid to
 * stations_, and RowChanged redraws the row, with showingRow_ keeping the redraw from being
 * written back. Size and position are read from and saved to the NetList section of the settings
 * file.
 */
#include "logbook/Netlist.h"

#include "core/AppState.h"
#include "core/CallBandMode.h"
#include "core/CommandCodes.h"
#include "core/TimeUtils.h"
#include "core/UserConfig.h"
#include "core/UsStates.h"
#include "core/WindowRegistryFacades.h"
#include "core/WindowUtils.h"
#include "logbook/Logbook2.h"
#include "logbook/exchange/NetFile.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace vexta {

namespace {

constexpr const char* kNetSection = "NetList";
constexpr int kNetListSource = cmd::ShowNetList;  // the logbook's origin of a call from the net list

// A name as a file name holds it: no folder separators, no characters the file systems refuse.
QString NetFileSafeName(QString name)
{
    // Every '/', '\', ':' and control character becomes '_'; e.g. "20m/40m:Net" becomes
    // "20m_40m_Net".
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    // "." and ".." alone would name folders, so each becomes "_".
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name;
}

}  // namespace

// --- Select Net ----------------------------------------------------------------------------------------

TSelectNet::TSelectNet(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Net"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    // Each of the three lists shows one option list. Pressing an item records that list in last_
    // and clears the selection in the other two, so only one list holds a selection.
    for (int n = 1; n <= 3; ++n) {
        auto* list = new QListWidget(this);
        lists_[size_t(n - 1)] = list;
        row->addWidget(list);
        connect(list, &QListWidget::itemPressed, this, [this, n] {
            last_ = n;
            for (int other = 1; other <= 3; ++other) {
                if (other != n)
                    lists_[size_t(other - 1)]->clearSelection();
            }
        });
    }
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TSelectNet::SetLists(const std::array<QStringList, 3>& items)
{
    for (int n = 0; n < 3; ++n) {
        lists_[size_t(n)]->clear();
        lists_[size_t(n)]->addItems(items[size_t(n)]);
    }
}

TNetSelection TSelectNet::GetSelection() const
{
    TNetSelection selection;
    // When no item press has been recorded, the result is the empty selection with ListNo 0.
    if (last_ < 1)
        return selection;
    QListWidget* list = lists_[size_t(last_ - 1)];
    const int row = list->currentRow();
    // The current item can exist without being selected, so both are checked before the selection
    // counts.
    if (row < 0 || !list->currentItem()->isSelected())
        return selection;
    selection.ListNo = last_;
    selection.ItemIndex = row;
    selection.ItemText = list->currentItem()->text();
    return selection;
}

// --- The window ----------------------------------------------------------------------------------------

TNetlist::TNetlist(QWidget* parent) : QMainWindow(parent), sender_(TSenderKind::Local, this)
{
    setObjectName(QStringLiteral("Netlist"));
    setWindowTitle(QStringLiteral("Net Operation"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* nets = new QHBoxLayout;
    for (int n = 1; n <= 3; ++n) {
        nets->addWidget(new QLabel(QStringLiteral("Net %1").arg(n), central));
        auto* edit = new QLineEdit(central);
        edit->setReadOnly(true);
        // The read-only net edits act as buttons: eventFilter turns a mouse press on one into
        // SelectNet for that slot.
        edit->installEventFilter(this);
        netEdits_[size_t(n - 1)] = edit;
        nets->addWidget(edit);
    }
    layout->addLayout(nets);

    grid_ = new QTableWidget(RowCount, ColumnCount, central);
    grid_->setHorizontalHeaderLabels({"", "Date", "Time", "Call", "Notes", "Name", "Qth", "State", "QS",
                                      "Sent Date", "QR", "Rcvd Date"});
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // One width per column, in TColumn order.
    static const int widths[ColumnCount] = {30, 80, 50, 80, 64, 64, 120, 40, 25, 80, 25, 80};
    for (int c = 0; c < ColumnCount; ++c)
        grid_->setColumnWidth(c, widths[c]);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    for (int r = 0; r < RowCount; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        // With only ItemIsEnabled, the number cells can be neither selected nor edited.
        number->setFlags(Qt::ItemIsEnabled);
        // Without a valid PanelColor, the number column takes the palette's button colour.
        number->setBackground(PanelColor.isValid() ? PanelColor : palette().button().color());
        grid_->setItem(r, cNumber, number);
        for (int c = 1; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem;
            const bool left = c == cCall || c == cName || c == cQth;
            item->setTextAlignment((left ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
            grid_->setItem(r, c, item);
        }
    }
    grid_->setCurrentCell(0, cCall);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { WorkStation(); });
    // What the user types into a cell is the station's from then on; the grid follows the stations.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // showingRow_ is true while ShowRow copies stations_' own texts into the grid; without it,
        // each setText would be written back through SetText.
        if (!showingRow_)
            stations_.SetText(item->row() + 1, item->column(), item->text());
    });
    connect(&stations_, &TNetStations::RowChanged, this, &TNetlist::ShowRow);
    layout->addWidget(grid_);
    setCentralWidget(central);

    // Every action built here carries one command code to ActionDispatcher; a key, when given,
    // becomes its shortcut.
    auto dispatch = [this](QMenu* menu, const QString& caption, int code, const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, code] { ActionDispatcher(code); });
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    dispatch(file, QStringLiteral("Load from File"), cmd::net_list::LoadFromFile);
    dispatch(file, QStringLiteral("Save to File"), cmd::net_list::SaveToFile);
    QMenu* entries = menuBar()->addMenu(QStringLiteral("&Entries"));
    dispatch(entries, QStringLiteral("Add Entry"), cmd::net_list::AddEntry, QKeySequence(Qt::Key_F8));
    dispatch(entries, QStringLiteral("Delete Entry"), cmd::net_list::DeleteEntry);
    dispatch(entries, QStringLiteral("Rescan Entries"), cmd::net_list::RescanEntries);
    dispatch(entries, QStringLiteral("Clear Entries"), cmd::net_list::ClearEntries);
    dispatch(entries, QStringLiteral("Work Station"), cmd::net_list::WorkStation);
    dispatch(entries, QStringLiteral("Find in Logbook"), cmd::net_list::FindInLogbook, QKeySequence(Qt::Key_F3));
    dispatch(entries, QStringLiteral("Fast Find in Logbook"), cmd::net_list::FastFindInLogbook,
             QKeySequence(Qt::SHIFT | Qt::Key_F3));
    QMenu* select = menuBar()->addMenu(QStringLiteral("Select Net"));
    for (int n = 1; n <= 3; ++n)
        dispatch(select, QStringLiteral("Select Net %1").arg(n), cmd::net_list::SelectNet(n));
    for (int n = 1; n <= 3; ++n)
        dispatch(select, QStringLiteral("Delete Net %1").arg(n), cmd::net_list::DeleteNet(n));
    QAction* help = menuBar()->addAction(QStringLiteral("Help"));
    connect(help, &QAction::triggered, this, [this] { ActionDispatcher(cmd::help::NetList); });

    QToolBar* tools = addToolBar(QStringLiteral("Net"));
    QAction* load = tools->addAction(QStringLiteral("Load from File"));
    connect(load, &QAction::triggered, this, [this] { ActionDispatcher(cmd::net_list::LoadFromFile); });
    qrz_ = tools->addAction(QStringLiteral("QRZ"));
    qrz_->setCheckable(true);
    qrz_->setToolTip(QStringLiteral("Auto QRZ Lookup"));
    // triggered fires on every click, checked or not, and opens the current row's call on QRZ;
    // while checked, AddEntry also opens each new call.
    connect(qrz_, &QAction::triggered, this, [this] { OpenQrz(Cell(CurrentRow(), cCall)); });

    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(this);
    // Del works in the grid itself (a shortcut of the closed popup menu alone would never fire), but not
    // while a cell is being edited, where it deletes a character.
    QAction* deleteEntry =
        dispatch(popup, QStringLiteral("Delete Entry"), cmd::net_list::DeleteEntry, QKeySequence(Qt::Key_Delete));
    deleteEntry->setShortcutContext(Qt::WidgetShortcut);
    grid_->addAction(deleteEntry);
    dispatch(popup, QStringLiteral("Clear List"), cmd::net_list::ClearEntries);
    dispatch(popup, QStringLiteral("Load from File"), cmd::net_list::LoadFromFile);
    QAction* lookup = popup->addAction(QStringLiteral("Lookup on QRZ"));
    connect(lookup, &QAction::triggered, this, [this] { OpenQrz(Cell(CurrentRow(), cCall)); });
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) {
        // Right-clicking a cell makes it current first, so the popup's commands act on that row.
        const QModelIndex index = grid_->indexAt(at);
        if (index.isValid())
            grid_->setCurrentCell(index.row(), index.column());
        popup->popup(grid_->viewport()->mapToGlobal(at));
    });

    TIniFile ini(SettingsFileName());
    // Defaults are a 780 by 450 window at 0, 200 when the settings file has no NetList values.
    resize(ini.ReadInteger(kNetSection, "Width", 780), ini.ReadInteger(kNetSection, "Height", 450));
    move(ini.ReadInteger(kNetSection, "Left", 0), ini.ReadInteger(kNetSection, "Top", 200));
    FitFormToWorkArea(this);
}

// Closing the window commits a cell still being edited, after this class's members are gone: the grid
// no longer reaches them.
TNetlist::~TNetlist()
{
    grid_->disconnect(this);
}

TLogbook2* TNetlist::Logbook() const
{
    return links_.Logbook ? links_.Logbook : Windows().As<TLogbook2>(TWindowId::Logbook2);
}

IAddressLookup* TNetlist::Address() const
{
    if (links_.Address)
        return links_.Address;
    TLogbook2* logbook = Logbook();
    return logbook ? logbook->AddressLookup() : nullptr;
}

QString TNetlist::DateText(const QDate& date) const
{
    // The platform's short date, as the log shows its dates.
    TLogbook2* logbook = Logbook();
    // Without a logbook the pattern is MM/dd/yyyy; the C locale formats the digits the same way on
    // every system.
    const QString pattern = logbook ? logbook->CurrentFrame().Log().ShortDateFormat() : QStringLiteral("MM/dd/yyyy");
    return QLocale::c().toString(date, pattern);
}

void TNetlist::ActionDispatcher(int code)
{
    // Only codes below FirstBusCode are run here; all others are sent out through sender_.
    if (code < cmd::FirstBusCode) {
        TCommandAction action{code};
        ExecuteAction(action);
    } else {
        sender_.SendMsg(code);
    }
}

bool TNetlist::ExecuteAction(TCommandAction& action)
{
    const int code = action.Tag;
    switch (code) {
    case cmd::net_list::LoadFromFile: LoadFromFile(); break;
    case cmd::net_list::SaveToFile: SaveToFile(); break;
    case cmd::net_list::AddEntry: AddEntry(); break;
    case cmd::net_list::DeleteEntry: DeleteEntry(); break;
    case cmd::net_list::RescanEntries: RescanEntries(); break;
    case cmd::net_list::ClearEntries: ClearEntries(); break;
    case cmd::net_list::WorkStation: WorkStation(); break;
    // The slot is the code's distance from SelectNet1 plus one; e.g. SelectNet1 gives slot 1.
    case cmd::net_list::SelectNet(1): case cmd::net_list::SelectNet(2): case cmd::net_list::SelectNet(3):
        SelectNet(code - cmd::net_list::SelectNet1 + 1);
        break;
    case cmd::net_list::DeleteNet(1): case cmd::net_list::DeleteNet(2): case cmd::net_list::DeleteNet(3):
        DeleteNet(code - cmd::net_list::DeleteNet1 + 1);
        break;
    case cmd::net_list::FindInLogbook:
    case cmd::net_list::FastFindInLogbook:
        // Both finds do nothing without a logbook or when the current row has no call.
        if (TLogbook2* logbook = Logbook(); logbook && !Cell(CurrentRow(), cCall).isEmpty()) {
            if (code == cmd::net_list::FindInLogbook)
                logbook->SearchField(QStringLiteral("Call"), Cell(CurrentRow(), cCall));
            else
                logbook->FastSearchCall(Cell(CurrentRow(), cCall));
        }
        break;
    case cmd::NetListQrzToggle: qrz_->toggle(); break;
    default: break;
    }
    // Every code, handled or not, reports false.
    return false;
}

int TNetlist::CurrentRow() const
{
    // With no current cell, currentRow is -1, which counts as row 1; rows here are 1-based.
    return std::max(0, grid_->currentRow()) + 1;
}

void TNetlist::SetCurrentRow(int row)
{
    // The current column is kept, except that column 0, the number column, moves to column 1.
    grid_->setCurrentCell(row - 1, std::max(1, grid_->currentColumn()));
}

void TNetlist::SetRowStatus(int row, int status)
{
    stations_.SetStatus(row, status);
}

void TNetlist::ShowRow(int row)
{
    if (row < 1 || row > RowCount)
        return;
    QColor background;
    // StatusNone matches no case, so its row keeps whatever colours it had.
    switch (stations_.Status(row)) {
    case StatusWhite: background = Qt::white; break;
    case StatusNeeded: background = StatusColorNeeded; break;
    case StatusWorked: background = StatusColorWorked; break;
    case StatusQsl: background = StatusColorQsl; break;
    default: break;  // as made: the grid's own colours
    }
    showingRow_ = true;
    for (int c = 1; c < ColumnCount; ++c) {
        QTableWidgetItem* item = grid_->item(row - 1, c);
        item->setText(stations_.Text(row, c));
        if (background.isValid()) {
            // Text is forced to black so it stays readable on the status colours.
            item->setBackground(background);
            item->setForeground(Qt::black);
        }
    }
    showingRow_ = false;
}

void TNetlist::SetNet(int slot, const TNetSelection& selection)
{
    if (slot < 1 || slot > 3)
        return;
    nets_[size_t(slot - 1)] = selection;
    netEdits_[size_t(slot - 1)]->setText(selection.ItemText);
    // The title always names slot 1's net, whichever slot changed, while lastNetName_ follows the
    // latest choice and names the saved file.
    setWindowTitle("Net Operation - " + nets_[0].ItemText);
    lastNetName_ = selection.ItemText;
    show();
}

void TNetlist::SelectNet(int slot)
{
    std::optional<TNetSelection> chosen;
    // links_.PickNet, when set, replaces the whole dialog, and links_.OptionLists replaces the
    // user configuration's lists; a group the configuration lacks stays an empty list.
    if (links_.PickNet) {
        chosen = links_.PickNet();
    } else {
        TSelectNet dialog(this);
        std::array<QStringList, 3> items;
        if (links_.OptionLists) {
            items = links_.OptionLists();
        } else if (auto* user = Windows().As<TUserConfig>(TWindowId::UserConfig)) {
            const TConfigList config = user->GetConfigList();
            for (int n = 0; n < 3; ++n)
                if (config.GroupItems[size_t(n)])
                    items[size_t(n)] = *config.GroupItems[size_t(n)];
        }
        dialog.SetLists(items);
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.GetSelection();
    }
    // A cancelled dialog, or one accepted with nothing chosen (ListNo 0), leaves the slot as it
    // was.
    if (chosen && chosen->ListNo >= 1)
        SetNet(slot, *chosen);
}

void TNetlist::DeleteNet(int slot)
{
    // Only the DeleteNet(1..3) codes reach here, so slot is 1..3.
    nets_[size_t(slot - 1)] = TNetSelection{};
    netEdits_[size_t(slot - 1)]->clear();
    if (slot == 1)
        setWindowTitle(QStringLiteral("Net Operation - "));
}

// Asks the logbook about all three slots, empty ones included. QSL in any slot returns at once;
// otherwise worked in any slot gives worked, and no logbook or no hits gives needed. The logbook
// may fill qso, which ShowLogStatus reads next.
std::uint8_t TNetlist::GetLogStatus(TQsoData& qso)
{
    TLogbook2* logbook = Logbook();
    if (!logbook)
        return StatusNeeded;
    bool worked = false;
    for (const TNetSelection& net : nets_) {
        const std::uint8_t status = logbook->GetNetCallStatus(net.ListNo, net.ItemIndex, qso);
        if (status == StatusQsl)
            return StatusQsl;
        worked = worked || status == StatusWorked;
    }
    return worked ? StatusWorked : StatusNeeded;
}

void TNetlist::ShowLogStatus(const QString& call, int row, int flags)
{
    // Notes is never written here, so without ClearFirst the Notes cell keeps what the user typed.
    if (flags == ClearFirst)
        ClearRow(row);
    TQsoData qso;
    ClearQsoData(qso);
    qso.Call = call;
    const std::uint8_t status = GetLogStatus(qso);
    if (qso.Date.isValid())
        SetCell(row, cDate, DateText(qso.Date));
    if (qso.Time.isValid())
        SetCell(row, cTime, TimeToHHMM(qso.Time));
    SetCell(row, cCall, call);
    SetCell(row, cName, qso.Name);
    SetCell(row, cQth, qso.Qth);
    SetCell(row, cState, qso.State);
    // "X" marks a QSL sent; the Qr column does the same for a QSL received.
    SetCell(row, cQs, qso.QSent ? QStringLiteral("X") : QString());
    SetCell(row, cSentDate, qso.QslSentDate.isValid() ? DateText(qso.QslSentDate) : QString());
    SetCell(row, cQr, qso.QRcvd ? QStringLiteral("X") : QString());
    SetCell(row, cRcvdDate, qso.QslRcvdDate.isValid() ? DateText(qso.QslRcvdDate) : QString());
    SetRowStatus(row, status);
}

void TNetlist::ShowAddress(const QString& call, int row, const IAddressLookup::Address* address)
{
    // Address state and city replace the row's only when they are non-empty; the first name fills
    // Name only when Name is empty.
    if (address) {
        if (!address->State.isEmpty())
            SetCell(row, cState, address->State);
        if (!address->City.isEmpty())
            SetCell(row, cQth, address->City);
        if (Cell(row, cName).isEmpty())
            SetCell(row, cName, address->FirstName);
    }
    // A portable station's state suffix is where it is now, whatever its address says.
    if ((call.contains(QLatin1String("/M")) || call.contains(QLatin1String("/P"))) && IsUsState(call.right(2))) {
        SetCell(row, cState, call.right(2));
        SetCell(row, cQth, QString());
    }
}

void TNetlist::UpdateStationRow(const QString& call, int row, int flags)
{
    if (row < 1 || row > RowCount)
        return;
    ShowLogStatus(call, row, flags);
    IAddressLookup::Address address;
    bool found = false;
    if (IAddressLookup* lookup = Address()) {
        // An answer that comes later fills the row while it still holds the call.
        const QPointer<TNetlist> self(this);
        found = lookup->LookupAddressOrLater(call, address, [self, call, row](const IAddressLookup::Address& later) {
            if (self && self->Cell(row, cCall) == call)
                self->ShowAddress(call, row, &later);
        });
    }
    // When no answer is at hand yet, only the portable-station rule runs now.
    ShowAddress(call, row, found ? &address : nullptr);
}

void TNetlist::UpdateLoggedCall(const QString& call, bool qslRcvd, const QTime& time, const QDate& date)
{
    for (int row = 1; row <= RowCount; ++row) {
        // Every row holding exactly this call is updated, not only the first.
        if (Cell(row, cCall) != call)
            continue;
        if (date.isValid())
            SetCell(row, cDate, DateText(date));
        if (time.isValid())
            SetCell(row, cTime, TimeToHHMM(time));
        SetRowStatus(row, qslRcvd ? StatusQsl : StatusWorked);
    }
}

void TNetlist::OpenQrz(const QString& call)
{
    if (call.isEmpty())
        return;
    if (links_.OpenQrz)
        links_.OpenQrz(call);
    else if (auto* lookup = Windows().As<IAddressLookupFacade>(TWindowId::AddressLookup))
        lookup->OpenQrzWebPage(call);
}

void TNetlist::AddEntry()
{
    // Asks for one call per row, starting at the current row, until Cancel, an empty entry or the
    // end of the list.
    for (int row = CurrentRow(); row <= RowCount; ++row) {
        SetCurrentRow(row);
        QString call;
        if (!InputQuery("Add Station #" + QString::number(row), QStringLiteral("Enter Call:"), call))
            return;
        // Calls are stored trimmed and upper-case, e.g. " k1abc " becomes "K1ABC".
        call = call.trimmed().toUpper();
        if (call.isEmpty())
            return;
        UpdateStationRow(call, row, ClearFirst);
        if (qrz_->isChecked())
            OpenQrz(call);
        // The last row takes the last station: the list ends there.
        if (row < RowCount)
            SetCurrentRow(row + 1);
    }
}

void TNetlist::DeleteEntry()
{
    const int row = CurrentRow();
    if (AskYesNo("Delete entry for " + Cell(row, cCall) + "?"))
        ClearRow(row);
}

int TNetlist::RescanEntries()
{
    // While the online queue is still running, a second rescan does nothing and returns 0.
    if (OnlineLookupRunning())
        return 0;
    TLogbook2* logbook = Logbook();
    // The logbook's controls stay disabled only for the pass over held data below.
    if (logbook)
        logbook->SetControlsEnabled(false);
    IAddressLookup* lookup = Address();
    int updated = 0;
    QStringList online;  // the calls only a request to QRZ online could answer
    // Every row goes white first, empty ones included, so no earlier status colour survives.
    for (int row = 1; row <= RowCount; ++row)
        SetRowStatus(row, StatusWhite);
    for (int row = 1; row <= RowCount; ++row) {
        const QString call = Cell(row, cCall);
        if (call.isEmpty())
            continue;
        ShowLogStatus(call, row, 0);
        IAddressLookup::Address address;
        bool askOnline = false;
        // LookupHeldAddress answers from held data and sets askOnline when only QRZ online could
        // answer.
        const bool found = lookup && lookup->LookupHeldAddress(call, address, askOnline);
        ShowAddress(call, row, found ? &address : nullptr);
        if (askOnline)
            online << call;
        ++updated;
        grid_->viewport()->update();
    }
    if (logbook)
        logbook->SetControlsEnabled(true);
    // With nothing to ask online, or no lookup, the rescan ends here; the message appears only if
    // at least one row had a call.
    if (online.isEmpty() || !lookup) {
        if (updated > 0)
            ShowMessage(QStringLiteral("Finished updating net list"));
        return updated;
    }
    // links_.Progress, when set, replaces the window's own progress factory.
    IProgressFactory& progress = links_.Progress ? *links_.Progress : progress_;
    // Any earlier queue has already finished (checked above), so replacing it here only frees it.
    queue_ = std::make_unique<TAddressQueue>(
        *lookup, online, progress.Create(), [this](TAddressQueue::TEnd end, const TAddressQueue::TAnswers& found) {
            for (int row = 1; row <= RowCount; ++row) {
                const QString call = Cell(row, cCall);
                if (const auto at = found.constFind(call); at != found.constEnd())
                    ShowAddress(call, row, &at.value());
            }
            grid_->viewport()->update();
            // A lost connection shows its error, and the finish message still follows.
            if (end == TAddressQueue::TEnd::NoConnection)
                ShowError(QStringLiteral("Connection to QRZ database not available"));
            ShowMessage(QStringLiteral("Finished updating net list"));
        });
    // A negative RequestGapMs leaves the queue's own gap between requests.
    if (links_.RequestGapMs >= 0)
        queue_->SetRequestGap(links_.RequestGapMs);
    queue_->Start(QStringLiteral("Looking up addresses on QRZ online"));
    // The count covers the rows with a call in the held-data pass, not the online answers that
    // arrive later.
    return updated;
}

bool TNetlist::OnlineLookupRunning() const
{
    return queue_ && queue_->Running();
}

void TNetlist::ClearEntries()
{
    if (!AskYesNo(QStringLiteral("Clear all entries?")))
        return;
    for (int row = 1; row <= RowCount; ++row)
        ClearRow(row);
}

void TNetlist::WorkStation()
{
    const int row = CurrentRow();
    const QString call = Cell(row, cCall);
    TLogbook2* logbook = Logbook();
    if (call.isEmpty() || !logbook)
        return;
    TCallBandMode station;
    station.Call = call;
    // Only slot 1's net goes with the station, and the state is passed upper-case.
    logbook->ReceiveNetQso(kNetListSource, station, nets_[0], Cell(row, cState).toUpper(), Cell(row, cName));
}

QString TNetlist::DefaultFileName() const
{
    const QDate today = QDate::currentDate();
    // The name ends in month-day-year without leading zeros, e.g. "Traffic/Net" in month 5 on day
    // 3 gives "Traffic_Net_5-3-YYYY.net".
    return NetFileSafeName(lastNetName_) + "_" + QString::number(today.month()) + "-" + QString::number(today.day()) +
           "-" + QString::number(today.year()) + ".net";
}

bool TNetlist::SaveToFile()
{
    const std::optional<QString> file = GetSaveFileName(this, QStringLiteral("Save Net List"),
                                                        Folders.NetDir + "/" + DefaultFileName(),
                                                        QStringLiteral("Net files (*.net)"));
    // Both a cancelled dialog and an empty name save nothing.
    if (!file || file->isEmpty())
        return false;
    QString error;
    // Only the calls are written, one per row; dates, names and statuses come back through the
    // rescan after loading.
    if (!TNetFile::Write(*file, stations_.Calls(), &error)) {
        ShowError("Error writing " + *file + "\n" + error);
        return false;
    }
    SetCurrentRow(1);
    return true;
}

bool TNetlist::LoadFromFile()
{
    const std::optional<QString> file =
        GetOpenFileName(this, QStringLiteral("Load Net List"), Folders.NetDir, QStringLiteral("Net files (*.net)"));
    if (!file || file->isEmpty())
        return false;
    // The list on the screen stays as it is unless the file can be read.
    const TNetFileContents read = TNetFile::Read(*file, RowCount);
    if (!read.Opened) {
        ShowError("Error reading net list: " + read.OpenProblem);
        return false;
    }
    // All rows are cleared, even when the file holds fewer calls than the list has rows.
    stations_.LoadCalls(read.Calls);
    // At most one problem is shown, and a read problem takes precedence over skipped lines.
    if (!read.ReadProblem.isEmpty())
        ShowError(read.ReadProblem);
    else if (!read.Skipped.isEmpty())
        ShowError(read.Skipped);
    // The rescan fills each loaded call's row from the log and from address lookup.
    RescanEntries();
    return true;
}

bool TNetlist::eventFilter(QObject* watched, QEvent* event)
{
    // Only a mouse press on a net edit is taken, and returning true keeps the edit from handling
    // that press itself.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int n = 1; n <= 3; ++n) {
            if (watched == netEdits_[size_t(n - 1)]) {
                ActionDispatcher(cmd::net_list::SelectNet(n));
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TNetlist::SaveWindow()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kNetSection, "Height", height());
    ini.WriteInteger(kNetSection, "Width", width());
    // The frame's corner is stored because move() in the constructor places the frame, so the
    // window reopens where it was.
    ini.WriteInteger(kNetSection, "Left", frameGeometry().left());
    ini.WriteInteger(kNetSection, "Top", frameGeometry().top());
    ini.Commit();
}

void TNetlist::CloseWindow()
{
    close();
}

void TNetlist::closeEvent(QCloseEvent* event)
{
    // The geometry is saved before the base class handles the close event.
    SaveWindow();
    QMainWindow::closeEvent(event);
}

}  // namespace vexta
