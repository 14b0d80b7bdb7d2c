/*
 * Implements the logbook main window: a tab per page, a grid showing either the page's log or its
 * search history, the QSO entry panel, and menus, toolbar and popup built from the command tables.
 * Every action carries its command code. A click goes through the sender to ExecuteAction and then
 * ExecuteCode, which looks in the handler table first, then at search kinds, option toggles and
 * the commands marked for later. Other windows are found in the window registry each time they are
 * needed, and an injected link or setting always takes precedence over the registry. The window's
 * own handlers are installed before FormCreate runs, and RegisterLogbook adds the other parts'
 * handlers after construction, so those can replace the window's own by code.
 */
#include "logbook/Logbook2.h"

#include "core/AppOptions.h"
#include "core/AppState.h"
#include "core/CallBandMode.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/GetCall.h"
#include "core/ShowCountryInfo.h"
#include "core/Progress.h"
#include "core/Settings.h"
#include "core/UserConfig.h"
#include "core/WindowUtils.h"
#include "logbook/ColumnEditor.h"
#include "logbook/EnterDate.h"
#include "logbook/EntryHelpers.h"
#include "logbook/LogColors.h"
#include "logbook/LogInterfaceProgress.h"
#include "logbook/LogUtilities.h"
#include "logbook/LogbookFiles.h"
#include "logbook/LogbookQsl.h"
#include "logbook/Logbook2Commands.h"
#include "logbook/Logbook2EntryPanel.h"
#include "logbook/Logbook2Pickers.h"
#include "logbook/Logbook2Status.h"
#include "logbook/QsoEntry.h"
#include "logbook/QsoHistory.h"
#include "logbook/LotwCommands.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/TableHeader.h"
#include "platform/TableModel.h"
#include "platform/WinColor.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace vexta {

using Cmd = TLogbook2Commands;

// The frames hand their codes (cancel the entry, refresh the county list) to the logbook's sender.
// They show their history tables in the search results window, found in the registry at each call.
class TLogbook2::TFrameSink : public ICommandSink, public ISearchResults, public ICountryDisplay {
public:
    // The sink belongs to the logbook through sink_, so the reference is valid for as long as the
    // sink exists.
    explicit TFrameSink(TLogbook2& owner) : owner_(owner) {}
    // The code is sent through the logbook's sender rather than passed straight to ExecuteCode, so
    // a frame's request takes the same path as a menu click.
    void ExecuteAction(int code) override { owner_.SendMsg(code); }
    // The record where browsing stopped: Station Info shows its country, and with it the heading the
    // entry panel shows beside the call. A country the table does not know leaves no heading of an
    // earlier station behind.
    void ShowCountryByName(const QString& countryName, const QString& call) override
    {
        // There are three reasons to clear the heading: no country table is loaded, the name is
        // blank, or the table does not know the name. Each of them leaves the info window as it
        // was.
        TCountryData data;
        if (!CountryInfo || countryName.trimmed().isEmpty() || !CountryInfo->LookupCountryName(countryName, data)) {
            owner_.SetHeadingText(QString());
            return;
        }
        // The station's call is passed along with the looked-up country data, so the display knows
        // which station it belongs to.
        data.LookupKey = call;
        owner_.ShowCountryData(data);
    }
    void DetachTable() override
    {
        // The results window is looked up at each call, so nothing happens until it has been made.
        if (auto* results = Windows().As<ISearchResults>(TWindowId::SearchResults))
            results->DetachTable();
    }
    void ShowTable(const QString& call, TTable& table) override
    {
        // If the search results window is not registered, the history table is simply not shown.
        if (auto* results = Windows().As<ISearchResults>(TWindowId::SearchResults))
            results->ShowTable(call, table);
    }

private:
    // owner_ is the logbook that owns this sink.
    TLogbook2& owner_;
};


namespace {

// The order must match the command run SearchThisCall..SearchThisCounty, because
// SearchCurrentField indexes this array by code - SearchThisCall. For example, the third code in
// the run searches "State".
const char* const kSearchFields[] = {"Call", "Country", "State", "Grid", "County"};

// An answer of another window: the link given, else the window of that slot, else the absent answer.
template <class TWindow, class TResult, class TAsk>
TResult AskWindow(const std::function<TResult()>& given, TWindowId id, TAsk ask, TResult absent)
{
    // An injected function, such as a settings_ link set by tests, is used in place of the window.
    if (given)
        return given();
    auto* window = Windows().As<TWindow>(id);
    // std::invoke also calls a pointer to a member function, so ask can be &TWindow::Getter. When
    // the window is not registered, the given absent value is returned.
    return window ? std::invoke(ask, *window) : absent;
}

template <class TResult>
TResult AskUserConfig(const std::function<TResult()>& given, TResult (TUserConfig::*ask)() const, TResult absent)
{
    // This fixes the window type and slot to the user configuration, so the getters below only
    // name the member and the fallback.
    return AskWindow<TUserConfig>(given, TWindowId::UserConfig, ask, absent);
}

}  // namespace

// One column layout file in the program directory serves all pages.
QString TLogbook2::ColumnsFileName()
{
    return ResolveInProgramDir(QStringLiteral("LogColumns.clm"));
}

// Builds the built-in column set that is used until the saved layout file is loaded over it.
std::vector<TGridColumn> TLogbook2::DefaultColumns()
{
    // Titles are empty for most fields; an empty title presumably lets the column show its field
    // name.
    static const struct {
        const char* field;
        const char* title;
    } defaults[] = {{"Date", ""},        {"Time", ""},         {"Call", ""},         {"Band", ""},
                    {"Mode", ""},        {"Power", ""},        {"Sent", ""},         {"Rcvd", ""},
                    {"QSent", "QS"},     {"QRcvd", "QR"},      {"LotwSent", "LS"},   {"LotwRcvd", "LR"},
                    {"Qth", ""},         {"Name", ""},         {"Route", ""},        {"Grid", ""},
                    {"Country", ""},     {"Prefix", ""},       {"CQ_Zone", ""},      {"ITU_Zone", ""},
                    {"State", ""},       {"County", ""},       {"WPX", ""},          {"Freq", ""},
                    {"IOTA", ""},        {"Operator", ""},     {"DxccNumber", ""},   {"User1", ""},
                    {"User2", ""},       {"User3", ""},        {"User4", ""},        {"User5", ""},
                    {"QslSentDate", ""}, {"QslRcvdDate", ""},  {"LotwSentDate", ""}, {"LotwRcvdDate", ""},
                    {"SatName", ""},     {"SatMode", ""},      {"PropMode", ""}};
    std::vector<TGridColumn> columns;
    for (const auto& d : defaults) {
        TGridColumn c;
        c.FieldName = QString::fromLatin1(d.field);
        c.Title = QString::fromLatin1(d.title);
        // Columns with a short title are centred and narrow. For example, "QSent" gets the title
        // "QS", is centred, and is 28 wide. Columns without a title keep the TGridColumn default
        // width.
        if (!c.Title.isEmpty()) {
            c.Alignment = Qt::AlignHCenter;
            c.TitleAlignment = Qt::AlignHCenter;
            c.Width = 28;
        }
        if (c.FieldName == QLatin1String("Call"))
            c.Width = 96;  // a portable call such as "VE3ABC/W2" whole
        columns.push_back(c);
    }
    return columns;
}

// The sink and the progress object are created here because FormCreate hands their pointers to the
// pages.
TLogbook2::TLogbook2(QWidget* parent)
    : QMainWindow(parent),
      sink_(std::make_unique<TFrameSink>(*this)),
      progress_(std::make_unique<TLogInterfaceProgress>()),
      sender_(TSenderKind::Local, this),
      search_(*this)
{
    // The handlers must exist before FormCreate, because FormCreate ends by sending a command
    // code.
    InstallOwnCommands();
    FormCreate();
}

TLogbook2::~TLogbook2()
{
    // The models hold the frames' tables: let them go before the frames do.
    if (grid_)
        grid_->setModel(nullptr);
    // The models are deleted by hand before Qt deletes the window's children. Deleting a QObject
    // removes it from its parent's child list, so nothing is deleted twice.
    delete columns_;
    for (TTableModel*& model : models_) {
        // The slot is reset to null so that no dangling pointer is left in the array during the
        // rest of destruction.
        delete model;
        model = nullptr;
    }
    for (TTableModel*& model : historyModels_) {
        delete model;
        model = nullptr;
    }
}

// The order matters. The entry panel comes first because TQsoEntry and TEntryHelpers take it.
// pages_ comes before the models because the models wrap the frames' tables. The menus are built
// before the settings are read because reading the settings ticks optionActions_.
void TLogbook2::FormCreate()
{
    setWindowTitle(QStringLiteral("Logbook"));
    entry_ = new TLogbook2EntryPanel(this);
    qsoEntry_ = new TQsoEntry(*this, *entry_);
    helpers_ = new TEntryHelpers(*this, *entry_);

    TLogServices services;
    services.Commands = sink_.get();
    services.SearchResults = sink_.get();
    services.CountryDisplay = sink_.get();
    services.Lists = entry_;
    services.Progress = progress_.get();
    pages_ = std::make_unique<TLogbook2Pages>(*this, services);

    tabs_ = new QTabBar(this);
    // There is one tab per page. The captions start empty and are filled by UpdateStatus.
    for (int n = 1; n <= TLogbook2Pages::PageCount; ++n)
        tabs_->addTab(QString());
    grid_ = new QTableView(this);
    // This installs the custom header before any model is attached.
    TTableHeader::InstallOn(grid_);  // the captions are measured once, not at every reset of the log's view
    grid_->setObjectName(QStringLiteral("LogGrid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Row height is the font height plus 4 pixels of padding.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    // Each page n has two models, at index n-1: one for its log and one for its history table. The
    // grid switches between them and never rebuilds them.
    for (int n = 1; n <= TLogbook2Pages::PageCount; ++n) {
        models_[size_t(n - 1)] = new TTableModel(&pages_->Frame(n).Log(), this);
        historyModels_[size_t(n - 1)] = new TTableModel(&pages_->Frame(n).HistoryTable(), this);
    }
    // The grid starts on page 1's log model; ShowPage switches the model when another page is
    // current.
    columns_ = new TGridColumns(grid_, models_[0], this);
    columns_->SetColumns(DefaultColumns());
    FollowModel();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* split = new QSplitter(Qt::Vertical, central);
    auto* top = new QWidget(split);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    topLayout->addWidget(tabs_);
    topLayout->addWidget(grid_);
    split->addWidget(top);
    split->addWidget(entry_);
    split->setStretchFactor(0, 3);
    layout->addWidget(split);
    setCentralWidget(central);
    status_ = new TLogbook2Status(this);
    setStatusBar(status_);

    BuildMenus();
    BuildToolBar();
    BuildPopup();

    // Step 2 and 3: the settings, the frames and their logs.
    pages_->ReadSettings();
    // Options without a menu item leave a null slot in optionActions_, so those slots are skipped.
    for (int i = 0; i < TLogbook2Pages::OptionCount; ++i) {
        if (optionActions_[size_t(i)])
            optionActions_[size_t(i)]->setChecked(pages_->Option(i));
    }
    const int zoneMode = pages_->AtlasZoneMode();
    // A stored mode of 1 ticks CQ zones and 2 ticks ITU zones; any other value ticks No Zones.
    // Because the group is exclusive, ticking one unticks the others.
    const int zoneItem = zoneMode == 1   ? cmd::logbook::CqZones
                         : zoneMode == 2 ? cmd::logbook::ItuZones
                                         : cmd::logbook::NoZones;
    if (QAction* zone = Action(zoneItem))
        zone->setChecked(true);
    resize(pages_->ClientWidth(), pages_->ClientHeight());
    move(pages_->Left(), pages_->Top());
    // A first start puts the logbook under the control panel rather than over it.
    if (!pages_->PositionStored())
        if (QWidget* panel = Windows().Form(TWindowId::Launch))
            move(panel->frameGeometry().left(), panel->frameGeometry().bottom() + 1);

    // The IOTA list file is read from the program directory; IotaListChanged reloads the same
    // file.
    entry_->LoadIotaList(ResolveInProgramDir(QStringLiteral("Iota.lst")));

    // Step 5: page 1, the entry disabled, the saved grid layout.
    connect(tabs_, &QTabBar::currentChanged, this, &TLogbook2::PageTabChanged);
    connect(grid_, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });
    // Moving a column saves the page settings straight away.
    connect(columns_, &TGridColumns::ColumnMoved, this, [this] { SaveSettings(); });
    // This filter turns the grid's plain Delete key into the Delete QSO command.
    grid_->installEventFilter(this);
    tabs_->setCurrentIndex(0);
    pages_->PageChanged(0);
    ShowPage();
    // The entry starts disabled; the QSO entry code enables it as needed.
    entry_->SetEntryEnabled(false);
    helpers_->AttachFieldHandlers();
    // The saved layout is applied over the defaults set earlier.
    columns_->Load(ColumnsFileName());
    // This is done after the stored size and position are applied, so those are what gets fitted
    // to the work area.
    FitFormToWorkArea(this);
    SendMsg(cmd::SelectRadio1);
}


// The dialog is created on first use. The const_cast only supplies the window as the dialog's
// parent.
TColumnEditor* TLogbook2::ColumnEditor() const
{
    if (!columnEditor_)
        columnEditor_ = new TColumnEditor(const_cast<TLogbook2*>(this));
    return columnEditor_;
}

// The date range dialog is also created once, on first use, and reused afterwards.
TEnterDate* TLogbook2::EnterDate() const
{
    if (!enterDate_)
        enterDate_ = new TEnterDate(const_cast<TLogbook2*>(this));
    return enterDate_;
}

// Actions with a nonzero code are cached in actions_, so a menu item, a toolbar button and a popup
// entry with the same code share one QAction and its checked state. Code 0 is never cached, so
// each request for it builds a new action.
QAction* TLogbook2::MakeAction(const TLogbookCommand& command)
{
    auto it = actions_.find(command.Code);
    if (command.Code != 0 && it != actions_.end())
        return it->second;
    auto* action = new QAction(QString::fromLatin1(command.Caption), this);
    // A null or empty shortcut string leaves the action without a shortcut.
    if (command.Shortcut && *command.Shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(command.Shortcut)));
    action->setCheckable(command.Flags & Cmd::cfCheckable);
    if (command.Code != 0)
        actions_[command.Code] = action;
    return action;
}

// Menus are created in MenuOrder's order and found again by caption. Each item is then wired in
// one of three ways: an option toggle, the Assign Tracker Files item (code 0), or a tagged command
// that goes through the dispatcher.
void TLogbook2::BuildMenus()
{
    std::map<QString, QMenu*> menus;
    for (const char* const* m = Cmd::MenuOrder(); *m; ++m)
        menus[QString::fromLatin1(*m)] = menuBar()->addMenu(QString::fromLatin1(*m));
    atlasMenu_ = menus[QStringLiteral("Dx &Atlas")];
    searchMenu_ = menus[QStringLiteral("&Search")];
    zoneGroup_ = new QActionGroup(this);
    zoneGroup_->setExclusive(true);
    for (const TLogbookCommand& c : Cmd::MenuItems()) {
        QMenu* menu = menus[QString::fromLatin1(c.Menu)];
        if (c.Flags & Cmd::cfSeparator)
            menu->addSeparator();
        QAction* action = MakeAction(c);
        menu->addAction(action);
        if (c.Flags & Cmd::cfOption) {
            // Qt has already flipped the tick before triggered fires, so the new state is passed
            // straight to ToggleMenuItem.
            const int option = TLogbook2Pages::OptionOfToggle(c.Code);
            optionActions_[size_t(option)] = action;
            connect(action, &QAction::triggered, this, [this, option](bool on) { ToggleMenuItem(option, on); });
            continue;
        }
        // Code 0 in the menu table is the Assign Tracker Files item, which has its own slot.
        if (c.Code == 0) {
            assignAction_ = action;
            connect(action, &QAction::triggered, this, &TLogbook2::AssignTrackerFiles);
            continue;
        }
        // The zone items form an exclusive group, so at most one of them is ticked.
        if (c.Flags & Cmd::cfZoneGroup)
            zoneGroup_->addAction(action);
        // A cached action that already has a tag is already connected; this check keeps a repeated
        // code from dispatching twice.
        if (TagOf(action) == 0) {
            SetTag(action, c.Code);
            connect(action, &QAction::triggered, this, [this, action] { ActionDispatcher(action); });
        }
    }
}

// The toolbar and the popup reuse the menu's action when there is one. Otherwise the command is
// built from its table entry and tagged the same way.
QAction* TLogbook2::CommandAction(int code)
{
    QAction* action = Action(code);
    if (!action) {
        action = MakeAction(*Cmd::Find(code));
        SetTag(action, code);
        connect(action, &QAction::triggered, this, [this, action] { ActionDispatcher(action); });
    }
    return action;
}

void TLogbook2::BuildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Logbook"));
    toolBar_->setObjectName(QStringLiteral("LogbookToolBar"));
    // In the toolbar list, code 0 stands for a separator. The CW speed label goes right after the
    // speed-down button, and ShowCwSpeed updates it.
    for (int code : Cmd::ToolBarCodes()) {
        if (code == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* action = CommandAction(code);
        toolBar_->addAction(action);
        if (code == cmd::CwSpeedDown) {
            speed_ = new QLabel(QStringLiteral("0"), toolBar_);
            speed_->setMinimumWidth(30);
            speed_->setAlignment(Qt::AlignCenter);
            toolBar_->addWidget(speed_);
        }
    }
    toolBar_->addSeparator();
    // The helpers add their frequency and mode displays after the command buttons.
    helpers_->BuildToolBarDisplays(toolBar_);
}

// The popup follows the same scheme as the toolbar: code 0 is a separator and every other code is
// a shared action.
void TLogbook2::BuildPopup()
{
    popup_ = new QMenu(this);
    for (int code : Cmd::PopupCodes()) {
        if (code == 0) {
            popup_->addSeparator();
            continue;
        }
        QAction* action = CommandAction(code);
        popup_->addAction(action);
    }
}

QAction* TLogbook2::Action(int code) const
{
    auto it = actions_.find(code);
    // Returns null for a code that has no action, so callers check before using the result.
    return it == actions_.end() ? nullptr : it->second;
}

// --- Pages ---------------------------------------------------------------------------------------------

void TLogbook2::PageTabChanged(int index)
{
    // changingTab_ suppresses the signal that our own setCurrentIndex calls raise, so they are not
    // taken as user changes.
    if (changingTab_)
        return;
    // When the current page refuses to be left, the tab bar goes back to the page still in front,
    // and the pages are not told about the change.
    if (!pages_->MayChangePage()) {
        changingTab_ = true;
        tabs_->setCurrentIndex(previousTab_);
        changingTab_ = false;
        return;
    }
    pages_->PageChanged(index);
    ShowPage();
}

// A page chosen by code skips the MayChangePage check that a tab click goes through.
void TLogbook2::SelectPage(int index)
{
    changingTab_ = true;
    tabs_->setCurrentIndex(index);
    changingTab_ = false;
    pages_->PageChanged(index);
    ShowPage();
}

void TLogbook2::ShowPage()
{
    const int n = pages_->CurrentFrame();
    // The frame numbers start at 1 and the tab and model indexes at 0. For example, page 3 gives
    // tab index 2 and models_[2].
    previousTab_ = n - 1;
    entry_->BindTo(&CurrentFrame().Log());
    TTableModel* model = models_[size_t(n - 1)];
    // The model is replaced only when it differs, so showing the same page again keeps the grid's
    // position, and the row links are rewired only after a real swap.
    if (columns_->Model() != model) {
        columns_->SetModel(model);
        FollowModel();
    }
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, WinColorToQColor(pages_->GridColor(n), palette()));
    pal.setColor(QPalette::Text, WinColorToQColor(pages_->GridFontColor(n), palette()));
    grid_->setPalette(pal);
    UpdateStatus();
    // Tracker assignments are loaded only once the application is running, not while the window is
    // still being built at start.
    if (AppRunning)
        pages_->LoadTrackerAssignment();
}

// Each call refreshes the state, log and count panels, all the tab captions and the window title.
void TLogbook2::UpdateStatus()
{
    status_->SetPanel(TLogbook2Status::State, pages_->StateText());
    status_->SetPanel(TLogbook2Status::Log, pages_->LogText());
    status_->SetPanel(TLogbook2Status::Count, pages_->CountText());
    for (int n = 1; n <= TLogbook2Pages::PageCount; ++n)
        tabs_->setTabText(n - 1, pages_->TabCaption(n));
    setWindowTitle(pages_->CaptionText());
}

void TLogbook2::FollowModel()
{
    // The grid's row and the log's current record follow each other.
    disconnect(rowLink_);
    // The previous links are dropped first; otherwise every model swap would add another pair of
    // handlers.
    disconnect(selectionLink_);
    TTableModel* model = columns_->Model();
    // The two links feed each other. Each one acts only when the rows differ, which stops the grid
    // and the model from calling each other endlessly.
    rowLink_ = connect(model, &TTableModel::CurrentRowChanged, this, [this](int row) {
        if (row >= 0 && grid_->currentIndex().row() != row)
            grid_->selectRow(row);
    });
    selectionLink_ = connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                             [this](const QModelIndex& current) {
                                 TTableModel* m = columns_->Model();
                                 if (current.isValid() && m->CurrentRow() != current.row())
                                     m->SetCurrentRow(current.row());
                             });
    // A model that already has a current record selects it in the grid right away.
    if (model->CurrentRow() >= 0)
        grid_->selectRow(model->CurrentRow());
}

bool TLogbook2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // The key is consumed, so the grid does not also handle it.
        ExecuteCode(cmd::logbook::DeleteQso);  // the grid's Delete key deletes the selected QSO
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Commands ------------------------------------------------------------------------------------------

void TLogbook2::SendMsg(int code)
{
    // Codes go through the sender, which dispatches them back here through ExecuteAction.
    sender_.SendMsg(code);
}

void TLogbook2::ActionDispatcher(QObject* sender)
{
    sender_.ActionDispatcher(sender);
}

bool TLogbook2::ExecuteAction(TCommandAction& action)
{
    // An exception from a handler is shown as an error instead of leaving the dispatcher.
    try {
        ExecuteCode(action.Tag);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    // This always returns false, whatever the handler did.
    return false;
}

void TLogbook2::InstallCommand(int code, TCommandHandler handler)
{
    // A null handler removes the code's entry. A second install for the same code replaces the
    // first.
    if (handler)
        handlers_[code] = std::move(handler);
    else
        handlers_.erase(code);
}

void TLogbook2::NotAvailable(int code)
{
    ShowMessage("\"" + Cmd::PlainCaption(code) + "\" is not available in this version: nothing was done.");
}

bool TLogbook2::ExecuteCode(int code)
{
    // Code 0 is never a command here, so it does nothing.
    if (code == 0)
        return false;
    // Installed handlers come first, so a handler can take over a code that is also a search kind
    // or an option toggle.
    if (auto it = handlers_.find(code); it != handlers_.end()) {
        it->second();
        return false;
    }
    if (const int kind = TLogSearch::KindOfCommand(code); kind >= 0) {
        SearchLog(kind);
        return false;
    }
    if (const int option = TLogbook2Pages::OptionOfToggle(code); option >= 0) {
        ToggleOption(code);
        return false;
    }
    // A code that is none of the above is ignored without a word, unless it is marked for a later
    // version.
    if (Cmd::IsLater(code))
        NotAvailable(code);
    return false;
}

// The window's own commands, in the table that the parts built over the logbook add theirs to.
void TLogbook2::InstallOwnCommands()
{
    // own overwrites any handler already present for the code.
    const auto own = [this](int code, TCommandHandler handler) { handlers_[code] = std::move(handler); };
    // One piece of work for a run of codes, told which code came.
    const auto ownRun = [this](int first, int last, const std::function<void(int code)>& work) {
        for (int code = first; code <= last; ++code)
            handlers_[code] = [work, code] { work(code); };
    };
    own(cmd::logbook::AddQso, [this] { StartNewQso(); });
    own(cmd::logbook::EditQso, [this] { EditQso(); });
    own(cmd::logbook::DeleteQso, [this] { DeleteQso(); });
    own(cmd::logbook::SendQsoAsSpot, [this] { SendQsoAsSpot(); });
    ownRun(cmd::logbook::AutoSelectAntennas, cmd::logbook::AutoSelectRxAntenna,
           [this](int code) { SelectAntennas(code - cmd::logbook::AutoSelectAntennas); });
    own(cmd::RotateToHeading, [this] { RotateToHeading(); });
    own(cmd::RefreshCountyList, [this] { helpers_->FollowRecordEntity(); });
    own(cmd::logbook::RebuildIndex, [this] {
        if (CurrentFrame().CheckLogReady())
            CurrentFrame().BuildCallIndex();
    });
    own(cmd::logbook::FastEntry, [this] {
        if (QWidget* form = Windows().Form(TWindowId::Dxpedition))
            form->show();
        else
            NotAvailable(cmd::logbook::FastEntry);
    });
    // In this run, the first code shows the address of the entry's call, and any other code opens
    // the call's web page. Both use the typed call when there is one.
    ownRun(cmd::logbook::LookupAddress, cmd::logbook::OpenQrzPage, [this](int code) {
        auto* lookup = Windows().As<IAddressLookupFacade>(TWindowId::AddressLookup);
        if (!lookup)
            NotAvailable(code);
        else if (code == cmd::logbook::LookupAddress)
            lookup->ShowAddressOfCall(GetEntryCall());
        else
            lookup->OpenQrzWebPage(GetEntryCall());
    });
    // The code picks the field from kSearchFields by its offset from SearchThisCall.
    ownRun(cmd::logbook::SearchThisCall, cmd::logbook::SearchThisCounty,
           [this](int code) { SearchCurrentField(code); });
    own(cmd::logbook::ShowGrayLine, [this] {
        if (QAction* gray = Action(cmd::logbook::ShowGrayLine))
            SendMsg(gray->isChecked() ? cmd::AtlasGrayLineOn : cmd::AtlasGrayLineOff);
    });
    ownRun(cmd::logbook::CqZones, cmd::logbook::NoZones, [this](int code) { SetZoneMode(code); });
    ownRun(cmd::logbook::ShowWorkedPins, cmd::logbook::ResetPins, [this](int code) { LoadPins(code); });
    own(cmd::ShowColumnEditor, [this] { ColumnEditor()->EditColumns(*columns_); });
    own(cmd::IotaListChanged, [this] { entry_->LoadIotaList(ResolveInProgramDir(QStringLiteral("Iota.lst"))); });
    own(cmd::NewLog, [this] { pages_->NewLog(); });
    own(cmd::OpenLog, [this] { pages_->OpenLog(); });
    own(cmd::CloseLog, [this] { pages_->CloseLog(); });
    own(cmd::SearchCallFast, [this] { search_.FastCallSearchDialog(false); });
    own(cmd::LogColors, [this] { EditLogColors(); });
    own(cmd::ClearFilter, [this] { ClearFilter(); });
    own(cmd::CancelEntry, [this] { CancelEntry(); });
    own(cmd::DefaultWindowSize, [this] { resize(757, 635); });
    // Any of the six codes resets the grid to the current page's log. This happens
    // unconditionally, even when the grid was showing search results.
    ownRun(cmd::PageLogChanged1, cmd::PageLogChanged6, [this](int) {
        columns_->SetModel(models_[size_t(pages_->CurrentFrame() - 1)]);
        FollowModel();
        UpdateStatus();
    });
    own(cmd::DateFormatChanged, [this] { FollowDateFormat(); });
    own(cmd::LoadTrackerAssignment, [this] { LoadTrackerAssignment(); });
    own(cmd::KeyerSpeedChanged, [this] { ShowCwSpeed(); });
    own(cmd::UserConfigChanged, [this] {
        // At start the user configuration says this while it is being made, before the window registry
        // holds it: its captions (and the QSL note choice) are then read once the event loop runs.
        if (!LoadUserCaptions())
            QTimer::singleShot(0, this, [this] { LoadUserCaptions(); });
    });
    own(cmd::Radio1Current, [this] { status_->SetPanel(TLogbook2Status::Radio, QStringLiteral("Radio 1")); });
    own(cmd::Radio2Current, [this] { status_->SetPanel(TLogbook2Status::Radio, QStringLiteral("Radio 2")); });
}

void TLogbook2::EditLogColors()
{
    // An injected picker wins. Otherwise the settings window supplies one. If neither exists, the
    // dialog gets an empty picker.
    TLogColors::TPicker picker = settings_.PickColor;
    if (!picker) {
        if (auto* store = Windows().As<TSettings>(TWindowId::Settings))
            picker = [store](const QColor& color) { return store->PickColor(color); };
    }
    TLogColors dialog(picker, this);
    // The colours are re-read and the page redrawn only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        LoadLogColors();
}

void TLogbook2::FollowDateFormat()
{
    const QString format =
        AskWindow<TAppOptions>(settings_.DateFormat, TWindowId::AppOptions, &TAppOptions::GetQtDateFormat, QString());
    // Without an options window or an injected format, nothing changes.
    if (format.isEmpty())
        return;
    // Every page, and the logs they open later, not only the page in front.
    for (int n = 1; n <= TLogbook2Pages::PageCount; ++n)
        pages_->Frame(n).SetDateFormat(format);
    entry_->SetDateCaption(format);
    // The Date column is widened to fit the new format.
    columns_->WidenForDates(QStringLiteral("Date"), format);
}

void TLogbook2::ShowCwSpeed()
{
    // With no keyer, the label shows 0.
    const int speed = AskWindow<IKeyerFacade>(settings_.CwSpeed, TWindowId::Keyer, &IKeyerFacade::CwSpeed, 0);
    speed_->setText(QString::number(speed));
}

void TLogbook2::SearchCurrentField(int code)
{
    TTable& log = CurrentFrame().Log();
    // There is nothing to search on a closed or empty log. Otherwise the current record's value of
    // the field becomes the search text.
    if (!log.Active() || log.IsEmpty())
        return;
    const QString field = QString::fromLatin1(kSearchFields[code - cmd::logbook::SearchThisCall]);
    SearchField(field, log.FieldByName(field).AsString());
}

void TLogbook2::ToggleMenuItem(int option, bool ticked)
{
    // The action's tick already shows the new state, so only the option and the settings file are
    // updated.
    pages_->SetOption(option, ticked);
    SaveSettings();
}

void TLogbook2::ToggleOption(int code)
{
    const int option = TLogbook2Pages::OptionOfToggle(code);
    // This path starts from a code rather than a click, so it flips the stored option itself and
    // then syncs the menu tick.
    const bool on = !pages_->Option(option);
    pages_->SetOption(option, on);
    if (QAction* action = optionActions_[size_t(option)])
        action->setChecked(on);
    // The AutoDateTime toggle is the only one that is not saved.
    if (code != cmd::OptionAutoDateTime)
        SaveSettings();
}

void TLogbook2::SetZoneMode(int code)
{
    if (QAction* action = Action(code))
        action->setChecked(true);
    // This assumes the atlas codes follow the same order as the logbook's zone codes. For example,
    // ItuZones sends AtlasCqZones + 1 when it directly follows CqZones.
    SendMsg(cmd::AtlasCqZones + (code - cmd::logbook::CqZones));
    const int mode = code == cmd::logbook::CqZones ? 1 : code == cmd::logbook::ItuZones ? 2 : 0;
    pages_->SetAtlasZoneMode(mode);
    // Both options are set from the single mode, so at most one of them is on.
    pages_->SetOption(TLogbook2Pages::AtlasCQ, mode == 1);
    pages_->SetOption(TLogbook2Pages::AtlasITU, mode == 2);
    SaveSettings();
}

void TLogbook2::LoadPins(int code)
{
    // An injected atlas wins over the registered atlas interface.
    IAtlasPins* atlas = atlas_ ? atlas_ : Windows().As<IAtlasPins>(TWindowId::AtlasInterface);
    if (!atlas) {
        NotAvailable(code);
        return;
    }
    if (!AtlasActive) {
        // No map runs (the map program has no counterpart on this system): the pins have nowhere to go.
        ShowMessage("\"" + Cmd::PlainCaption(code) +
                    "\" is not available: DX Atlas, the map that shows the pins, is not on this system. "
                    "Build Pin List still writes the pin lists (.wkd, .qsl, .ltw, .cfm) beside the log.");
        return;
    }
    // Resetting clears the pins and needs no open log.
    if (code == cmd::logbook::ResetPins) {
        atlas->ClearPins();
        return;
    }
    // The pins need an open log with a table name.
    TLogInterface& frame = CurrentFrame();
    if (!frame.Log().Active() || frame.GetTableName().isEmpty())
        return;
    static const char* const extensions[] = {".wkd", ".qsl", ".ltw", ".cfm"};
    const QFileInfo table(frame.Log().FilePath());
    // The pin file sits beside the log, with the extension chosen by the code's offset from
    // ShowWorkedPins. For example, ShowWorkedPins on "logs/main.dbf" loads "logs/main.wkd". Only
    // ShowAllConfirmedPins uses mode 2; every other code uses mode 1.
    atlas->LoadPinFile(table.path() + "/" + table.completeBaseName() + extensions[code - cmd::logbook::ShowWorkedPins],
                       code == cmd::logbook::ShowAllConfirmedPins ? 2 : 1);
}

void TLogbook2::AssignTrackerFiles()
{
    if (!CurrentFrame().CheckLogReady())
        return;
    // An injected assigner wins over the registered window.
    IAssignTrackers* assign = assignTrackers_ ? assignTrackers_ : Windows().As<IAssignTrackers>(TWindowId::AssignTrackers);
    if (!assign) {
        ShowMessage(QStringLiteral("\"Assign Tracker Files\" is not available in this version: nothing was done."));
    } else {
        assign->LoadAssignments(CurrentFrame().GetTableName());
        if (assign->Execute())
            assign->SaveAssignments();
    }
    // The assignment is reloaded even when the dialog is missing or cancelled, so the trackers
    // match the file.
    LoadTrackerAssignment();
}

void TLogbook2::SaveTrackerAssignment()
{
    ILogbookTrackers* trackers = Trackers();
    IAssignTrackers* assign = assignTrackers_ ? assignTrackers_ : Windows().As<IAssignTrackers>(TWindowId::AssignTrackers);
    // Nothing is written unless the trackers, the assigner and an open log are all present.
    if (!trackers || !assign || !CurrentFrame().Log().Active())
        return;
    // The boxes in the file's line order; the ninth (the station file) keeps what it had.
    assign->LoadAssignments(CurrentFrame().GetTableName());
    for (int line = 0; line < 8; ++line)
        assign->SetAssignment(line, trackers->TrackerFileName(TLogbook2Pages::TrackerOfAssignmentLine(line)));
    assign->SaveAssignments();
}

// --- Services ------------------------------------------------------------------------------------------

void TLogbook2::RestoreVisibility()
{
    pages_->SettleOpenChecks();
    // The pending open checks are settled before the window is shown or hidden according to the
    // start setting.
    setVisible(pages_->VisibleAtStart());
}

void TLogbook2::SaveSettings()
{
    pages_->SaveSettings();
}

void TLogbook2::SaveGridColumns()
{
    QString why;
    // The error shows the file name and the reason reported by the columns object.
    if (!columns_->Save(ColumnsFileName(), &why))
        ShowError("Unable to save " + ColumnsFileName() + "\n" + why);
}

bool TLogbook2::QueryCloseLog()
{
    return pages_->QueryCloseLog();
}

bool TLogbook2::NewLogFile(const QString& name)
{
    return pages_->NewLogFile(name);
}

bool TLogbook2::CreateImportLog(const QString& name)
{
    return pages_->CreateImportLog(name);
}

bool TLogbook2::CheckLogReady()
{
    return CurrentFrame().CheckLogReady();
}

QString TLogbook2::GetLogName() const
{
    return pages_->Current().GetLogName();
}

QString TLogbook2::GetEntryCall()
{
    // A call typed in the entry panel wins over the grid's current record. The result is empty
    // when the log is closed or has no records.
    const QString typed = entry_->TypedCall();
    if (!typed.isEmpty())
        return typed;
    TTable& log = CurrentFrame().Log();
    if (!log.Active() || log.IsEmpty())
        return QString();
    return log.FieldByName("Call").AsString();
}

void TLogbook2::SetFieldHandlers(bool attach)
{
    // This affects only the page in front.
    if (attach)
        CurrentFrame().AttachFieldHandlers();
    else
        CurrentFrame().DetachFieldHandlers();
}

void TLogbook2::SetControlsEnabled(bool enabled)
{
    CurrentFrame().SetControlsEnabled(enabled);
}

void TLogbook2::EnableAtlasMenu(bool enable)
{
    // Enables or disables the whole atlas menu together with every item under it.
    atlasMenu_->setEnabled(enable);
}

void TLogbook2::SetGrayLineMenu(bool ticked)
{
    if (QAction* gray = Action(cmd::logbook::ShowGrayLine))
        gray->setChecked(ticked);
}

bool TLogbook2::LoadUserCaptions()
{
    TConfigList config;
    // An injected config source wins over the user configuration window. With neither, the
    // function returns false, which is what makes UserConfigChanged queue its retry.
    if (settings_.ConfigList)
        config = settings_.ConfigList();
    else if (auto* user = Windows().As<TUserConfig>(TWindowId::UserConfig))
        config = user->GetConfigList();
    else
        return false;
    for (int n = 1; n <= 5; ++n) {
        // Each of the five user field search items gets its label. For example, n = 2 becomes "By
        // User Field &2 - " followed by UserFields[1].
        if (QAction* item = Action(cmd::SearchUserField1 + n - 1))
            item->setText("By User Field &" + QString::number(n) + " - " + config.UserFields[size_t(n - 1)]);
    }
    entry_->ApplyConfig(config);
    pages_->SetQslNoteField(config.QslNoteField);
    return true;
}

void TLogbook2::LoadLogColors()
{
    pages_->ReadGridColors();
    ShowPage();
}

bool TLogbook2::AddQsoRecord(const TQsoData& qso)
{
    TLogInterface& frame = CurrentFrame();
    // When the append fails, the call index and the status are left untouched.
    if (!frame.AppendQso(qso, false))
        return false;
    // The new record joins the call index right after it is appended.
    frame.AddToCallIndex();
    UpdateStatus();
    return true;
}

std::uint8_t TLogbook2::GetNetCallStatus(int listNo, int itemIndex, TQsoData& qso)
{
    // The AutoLookup option is passed on, and the status is refreshed because the lookup may move
    // or change the log.
    const std::uint8_t status =
        vexta::GetNetCallStatus(CurrentFrame(), listNo, itemIndex, qso, pages_->Option(TLogbook2Pages::AutoLookup));
    UpdateStatus();
    return status;
}

bool TLogbook2::LocateQso(const QString& call, const QDate& date, const QTime& time)
{
    return CurrentFrame().LocateQso(call, date, time);
}

// --- QSO entry -----------------------------------------------------------------------------------------

void TLogbook2::StartNewQso() { qsoEntry_->StartNewQso(); }
void TLogbook2::EditQso() { qsoEntry_->EditQso(); }
void TLogbook2::DeleteQso() { qsoEntry_->DeleteQso(); }

void TLogbook2::ReceiveCallBandMode(int origin, const TCallBandMode& call, int radio)
{
    qsoEntry_->ReceiveCallBandMode(origin, call, radio);
}

void TLogbook2::ReceiveNetQso(int source, const TCallBandMode& spot, const TNetSelection& net, const QString& state,
                              const QString& name)
{
    qsoEntry_->ReceiveNetQso(source, spot, net, state, name);
}

void TLogbook2::ShowRadio(const QString& freqText, const QString& modeText)
{
    // The change is measured before ShowRadio overwrites the displays; measured afterwards, it
    // would always compare equal.
    const bool changed = helpers_->FreqDisplay()->text() != freqText || helpers_->ModeDisplay()->text() != modeText;
    helpers_->ShowRadio(freqText, modeText);
    // The entry follows the radio only when its frequency or mode changed and there is a
    // frequency.
    if (changed && !freqText.isEmpty())
        qsoEntry_->FollowRadio();
}
void TLogbook2::SetHeadingText(const QString& heading) { helpers_->SetHeadingText(heading); }
void TLogbook2::ShowRotorHeading(const QString& heading) { helpers_->ShowRotorHeading(heading); }
void TLogbook2::RotateToHeading() { helpers_->RotateToHeading(); }
void TLogbook2::SelectAntennas(int which) { helpers_->SelectAntennas(which); }
void TLogbook2::SendQsoAsSpot() { helpers_->SendQsoAsSpot(); }
void TLogbook2::FillEntityList(int dxccNumber) { helpers_->FillEntityList(dxccNumber); }
void TLogbook2::ShowEntityList() { helpers_->ShowEntityList(); }

bool TLogbook2::GridShowsSearchResults() const
{
    // The grid shows search results exactly when its model is the current page's history model.
    return columns_->Model() == historyModels_[size_t(pages_->CurrentFrame() - 1)];
}

void TLogbook2::ShowGridLog()
{
    // The model is swapped, and the row links rewired, only when the grid is not already showing
    // this page's log.
    TTableModel* model = models_[size_t(pages_->CurrentFrame() - 1)];
    if (columns_->Model() != model) {
        columns_->SetModel(model);
        FollowModel();
    }
}

void TLogbook2::ShowGridHistory()
{
    // This mirrors ShowGridLog with the current page's history model.
    TTableModel* model = historyModels_[size_t(pages_->CurrentFrame() - 1)];
    if (columns_->Model() != model) {
        columns_->SetModel(model);
        FollowModel();
    }
}

// Each link prefers the one injected into entryLinks_ and otherwise looks in the registry. It is
// null when neither exists.
IRadioLink* TLogbook2::RadioLink() const { return LinkOr(entryLinks_.Radio, TWindowId::RadioControl); }
IRotorLink* TLogbook2::RotorLink() const { return LinkOr(entryLinks_.Rotor, TWindowId::RotorControl); }
IEntryTrackers* TLogbook2::EntryTrackers() const { return LinkOr(entryLinks_.Trackers, TWindowId::Trackers); }
IAtlasLocator* TLogbook2::AtlasLocator() const { return LinkOr(entryLinks_.Atlas, TWindowId::AtlasInterface); }
INetListLink* TLogbook2::NetListLink() const { return LinkOr(entryLinks_.NetList, TWindowId::Netlist); }
ISpotSender* TLogbook2::SpotSender() const { return LinkOr(entryLinks_.Cluster, TWindowId::Cluster); }
IAddressLookup* TLogbook2::AddressLookup() const { return LinkOr(entryLinks_.Address, TWindowId::AddressLookup); }

void TLogbook2::ShowCountryData(TCountryData& data)
{
    // An injected display wins. Otherwise the data goes to the country info window if it exists
    // and is of that type.
    if (entryLinks_.ShowCountryData) {
        entryLinks_.ShowCountryData(data);
        return;
    }
    if (auto* info = qobject_cast<TShowCountryInfo*>(Windows().Form(TWindowId::ShowCountryInfo)))
        info->ShowCountryData(data);
}

// With no user configuration, these fall back to an empty string, false or 0.
QString TLogbook2::UserPower() const { return AskUserConfig(settings_.Power, &TUserConfig::GetPower, QString()); }
QString TLogbook2::UserOperator() const { return AskUserConfig(settings_.Operator, &TUserConfig::GetOperator, QString()); }
bool TLogbook2::NetNameOnQsl() const { return AskUserConfig(settings_.NetNameOnQsl, &TUserConfig::GetNetNameOnQsl, false); }
int TLogbook2::QslNoteField() const { return AskUserConfig(settings_.QslNoteField, &TUserConfig::GetQslNoteField, 0); }

int TLogbook2::SearchLog(int kind, const QString& caption, const QString& fieldName)
{
    return search_.SearchLog(kind, caption, fieldName);
}

// --- ILogbook2View -------------------------------------------------------------------------------------

void TLogbook2::ShowLogbook()
{
    show();
    raise();
}

void TLogbook2::CancelEntry()
{
    qsoEntry_->CancelButtonClick();
}

std::optional<QString> TLogbook2::AskNewLogName()
{
    TGetCall dialog(this);
    dialog.SetPrompt(QStringLiteral("Create new log"), QStringLiteral("Enter name for new log (No file extension)"),
                     QStringLiteral("CreateLogFile"));
    // Returns no value when cancelled. An accepted dialog passes its text through as typed, even
    // if it is empty.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetEntry();
}

ILogbookTrackers* TLogbook2::Trackers()
{
    // An injected tracker link wins over the registered one.
    return trackers_ ? trackers_ : Windows().As<ILogbookTrackers>(TWindowId::Trackers);
}

// --- ILogSearchHost ------------------------------------------------------------------------------------

void TLogbook2::FocusGrid()
{
    // Focus goes to the grid only while it is visible.
    if (grid_->isVisible())
        grid_->setFocus();
}

bool TLogbook2::SearchInResults()
{
    if (settings_.SearchInResults)
        return settings_.SearchInResults();
    auto* user = Windows().As<TUserConfig>(TWindowId::UserConfig);
    // Search in results is off when neither an injected setting nor the user configuration is
    // present.
    return user && user->SearchInResults();
}

ILogSearchPickers* TLogbook2::SearchPickers()
{
    if (pickers_)
        return pickers_;
    // The logbook's own pickers are made once, and only when none were injected.
    if (!ownPickers_)
        ownPickers_ = std::make_unique<TLogbook2Pickers>(this);
    return ownPickers_.get();
}

QString TLogbook2::UserFieldLabel(int n)
{
    return entry_->UserFieldLabel(n);
}

std::optional<ILogSearchHost::TDateAnswer> TLogbook2::AskDateRange(const QString& dateFormat)
{
    // An injected asker wins, and the dialog is then not shown.
    if (dateAsker_)
        return dateAsker_(dateFormat);
    TDateAnswer answer;
    TEnterDate* dates = EnterDate();
    answer.Result = dates->exec();
    if (answer.Result == QDialog::Accepted) {
        TEnterDate::TDateRange range;
        // An accepted dialog that gives no valid range yields no answer at all, which is different
        // from a cancel.
        if (!dates->GetDateRange(range))
            return std::nullopt;
        answer.Start = range.Start.toString(dateFormat);
        answer.End = range.End.toString(dateFormat);
        answer.SingleDate = range.SingleDate;
    }
    // When the dialog is not accepted, the answer carries only its result code, with empty dates.
    return answer;
}

// --- Events --------------------------------------------------------------------------------------------

void TLogbook2::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    const QRect frame = frameGeometry();
    // The placement records whether the window is visible, so the next start can restore it hidden
    // or shown.
    pages_->SaveWindowPlacement(isVisible(), height(), width(), frame.left(), frame.top());
    QMainWindow::closeEvent(event);
}

void TLogbook2::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Showing the logbook also shows the country info window, if it has been made.
    if (QWidget* info = Windows().Form(TWindowId::ShowCountryInfo))
        info->show();
}

void RegisterLogbook(TWindowRegistry& windows, std::function<void(TLogbook2&)> complete)
{
    // The creator installs the other parts' commands after the window's own, in this order, so a
    // later part wins for a shared code. The caller's completion runs last.
    windows.SetCreator(TWindowId::Logbook2, [complete = std::move(complete)] {
        auto logbook = std::make_unique<TLogbook2>();
        InstallLotwCommands(*logbook);
        InstallQslCommands(*logbook);
        InstallLogFileCommands(*logbook);
        InstallLogUtilities(*logbook);
        if (complete)
            complete(*logbook);
        return logbook;
    });
    // A logbook hidden at start waits for the first paint (or its first use) with its logs.
    windows.SetMadeLater(TWindowId::Logbook2, TLogbook2Pages::ShownAtStart);
    // A log changed since its last check is checked from now on, while the control panel is made.
    TLogbook2Pages::CheckLogsAhead();
}

}  // namespace vexta
