#include "logbook/SearchResults.h"

#include "core/CommandCodes.h"
#include "core/WindowUtils.h"
#include "logbook/Logbook2.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableModel.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>

namespace vexta {

namespace {

constexpr const char* kResultsSection = "SearchResults";

}  // namespace

TSearchResults::TSearchResults(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("SearchResults"));
    setWindowTitle(QStringLiteral("Search Results"));
    grid_ = new QTableView(this);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    setCentralWidget(grid_);

    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Qso"));
    static const struct {
        const char* caption;
        const char* key;
        int code;
    } items[] = {{"Edit Qso", "F7", cmd::EditQso},
                 {"Add Qso", "F8", cmd::AddQso},
                 {"Search", "F3", cmd::SearchCallFast},
                 {"Show QSLing Window", "", cmd::ShowQsling},
                 {"Toggle QSL Received", "Ctrl+Q", cmd::ToggleQslReceived},
                 {"ToggleQSL Sent", "Ctrl+S", cmd::ToggleQslSent}};
    for (const auto& item : items) {
        QAction* action = menu->addAction(QString::fromLatin1(item.caption));
        if (*item.key)
            action->setShortcut(QKeySequence(QString::fromLatin1(item.key)));
        connect(action, &QAction::triggered, this, [this, code = item.code] { SendMsg(code); });
    }

    TIniFile ini(SettingsFileName());
    resize(640, ini.ReadInteger(kResultsSection, "Height", 350));
    move(ini.ReadInteger(kResultsSection, "Left", 0), ini.ReadInteger(kResultsSection, "Top", 100));
    FitFormToWorkArea(this);
}

TSearchResults::~TSearchResults()
{
    DetachTable();
    grid_->setModel(nullptr);
}

void TSearchResults::DetachTable()
{
    if (table_)
        table_->SetAfterScroll(nullptr);
}

void TSearchResults::ShowTable(const QString& call, TTable& table)
{
    DetachTable();
    grid_->setModel(nullptr);
    model_ = std::make_unique<TTableModel>(&table);
    grid_->setModel(model_.get());
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && model_ && !locating_)
                    model_->SetCurrentRow(current.row());
            });
    table_ = &table;
    setWindowTitle(QString::number(table.RecordCount()) + " QSOs found for " + call);
    SendMsg(cmd::ShowSearchResults);
    table.SetAfterScroll([this](TTable& t) { TableAfterScroll(t); });
}

void TSearchResults::TableAfterScroll(TTable& table)
{
    if (locating_ || table.IsEmpty())
        return;
    locating_ = true;
    SendMsg(cmd::ShowLogbook);
    auto* logbook = Windows().As<TLogbook2>(TWindowId::Logbook2);
    const TDataSetState state = logbook ? logbook->CurrentFrame().Log().State() : dsInactive;
    // A QSO being entered or edited in the logbook stays where it is.
    if (logbook && state != dsEdit && state != dsInsert) {
        logbook->LocateQso(table.FieldByName(QStringLiteral("Call")).AsString(),
                           table.FieldByName(QStringLiteral("Date")).Value().toDate(),
                           table.FieldByName(QStringLiteral("Time")).Value().toTime());
    }
    show();
    raise();
    activateWindow();
    locating_ = false;
}

void TSearchResults::closeEvent(QCloseEvent* event)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kResultsSection, "Left", frameGeometry().left());
    ini.WriteInteger(kResultsSection, "Top", frameGeometry().top());
    ini.WriteInteger(kResultsSection, "Height", height());
    ini.Commit();
    QMainWindow::closeEvent(event);
}

}  // namespace vexta
