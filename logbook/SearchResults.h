// The search results window: the QSO history of a call that the logbook found, in a grid over the log
// page's history table. Scrolling in it moves the logbook to the QSO of the row.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "logbook/LogServices.h"

#include <QMainWindow>

#include <memory>

class QTableView;

namespace vexta {

class TTable;
class TTableModel;

class TSearchResults : public QMainWindow, public IBusWindow, public ISearchResults {
    Q_OBJECT
public:
    explicit TSearchResults(QWidget* parent = nullptr);
    ~TSearchResults() override;

    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }
    // Every code goes to the control panel.
    void SendMsg(int code) { sender_.SendMsg(code); }

    // ISearchResults
    void DetachTable() override;
    void ShowTable(const QString& call, TTable& table) override;

    TTable* ShownTable() const { return table_; }
    QTableView* Grid() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TableAfterScroll(TTable& table);

    TWindowSender sender_;
    QTableView* grid_;
    std::unique_ptr<TTableModel> model_;
    TTable* table_ = nullptr;
    bool locating_ = false;
};

}  // namespace vexta
