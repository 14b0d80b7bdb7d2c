// "Net Operation": the check-in list of a radio net. Each row holds a station that checked in and shows
// from the logbook whether and when it was worked and confirmed in the chosen nets (up to three items
// of the user option lists), coloured by status. A row handed to the logbook is saved as a QSO and
// reported back; the calls are saved to and loaded from ".net" files (logbook/exchange/NetFile). The rows
// are TNetStations; the grid shows them and writes what the user types into a cell back there.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "logbook/AddressQueue.h"
#include "logbook/LogInterfaceProgress.h"
#include "logbook/Logbook2Links.h"
#include "logbook/NetSelection.h"
#include "logbook/NetStations.h"
#include "logbook/QsoData.h"

#include <QDialog>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace vexta {

class TLogbook2;

// "Select Net": one item of the three user option lists.
class TSelectNet : public QDialog {
    Q_OBJECT
public:
    explicit TSelectNet(QWidget* parent = nullptr);
    // The lists' items (list 1..3 at index 0..2).
    void SetLists(const std::array<QStringList, 3>& items);
    // The list clicked last and its selected item; ListNo 0 when none.
    TNetSelection GetSelection() const;
    QListWidget* List(int n) const { return lists_[size_t(n - 1)]; }

private:
    std::array<QListWidget*, 3> lists_{};
    int last_ = 0;
};

class TNetlist : public QMainWindow, public IBusWindow, public INetListLink {
    Q_OBJECT
public:
    static constexpr int RowCount = TNetStations::RowCount;
    using TColumn = TNetStations::TColumn;
    static constexpr TColumn cNumber = TNetStations::cNumber, cDate = TNetStations::cDate, cTime = TNetStations::cTime,
                             cCall = TNetStations::cCall, cNotes = TNetStations::cNotes, cName = TNetStations::cName,
                             cQth = TNetStations::cQth, cState = TNetStations::cState, cQs = TNetStations::cQs,
                             cSentDate = TNetStations::cSentDate, cQr = TNetStations::cQr,
                             cRcvdDate = TNetStations::cRcvdDate, ColumnCount = TNetStations::ColumnCount;
    static constexpr int StatusWhite = TNetStations::StatusWhite, StatusNeeded = TNetStations::StatusNeeded,
                         StatusWorked = TNetStations::StatusWorked, StatusQsl = TNetStations::StatusQsl;
    static constexpr int ClearFirst = 8;  // UpdateStationRow flag: empty the row first

    explicit TNetlist(QWidget* parent = nullptr);
    ~TNetlist() override;

    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    void CloseWindow() override;
    // Codes below 10000 to the window, others to the control panel.
    void ActionDispatcher(int code);

    void SetNet(int slot, const TNetSelection& selection);
    const TNetSelection& Net(int slot) const { return nets_[size_t(slot - 1)]; }
    // INetListLink: the logbook saved the QSO of a station handed over.
    void UpdateLoggedCall(const QString& call, bool qslRcvd, const QTime& time, const QDate& date) override;
    std::uint8_t GetLogStatus(TQsoData& qso);
    // A row from the log and the address sources; an address QRZ online sends later fills the row while
    // it still holds the call.
    void UpdateStationRow(const QString& call, int row, int flags);
    void SetRowStatus(int row, int status);

    void AddEntry();
    void DeleteEntry();
    // Every row with a call from the log and what the address sources hold; the count of rows updated.
    // The calls only QRZ online could answer are then asked one at a time (progress, Cancel), and
    // "Finished updating net list" comes when that ends.
    int RescanEntries();
    bool OnlineLookupRunning() const;
    void ClearEntries();
    void WorkStation();
    void SelectNet(int slot);
    void DeleteNet(int slot);
    bool SaveToFile();
    bool LoadFromFile();
    // "<net>_<month>-<day>-<year>.net".
    QString DefaultFileName() const;

    // Links; without them the registry is asked.
    struct TLinks {
        TLogbook2* Logbook = nullptr;
        IAddressLookup* Address = nullptr;
        std::function<std::array<QStringList, 3>()> OptionLists;  // the user option lists' items
        std::function<std::optional<TNetSelection>()> PickNet;   // replaces "Select Net"
        std::function<void(const QString& call)> OpenQrz;
        IProgressFactory* Progress = nullptr;  // the progress dialog unless given
        int RequestGapMs = -1;                 // the online queue's own gap unless given
    };
    void SetLinks(TLinks links) { links_ = std::move(links); }

    const TNetStations& Stations() const { return stations_; }
    QTableWidget* Grid() const { return grid_; }
    QLineEdit* NetEdit(int slot) const { return netEdits_[size_t(slot - 1)]; }
    QAction* QrzButton() const { return qrz_; }
    QString Cell(int row, int column) const { return stations_.Text(row, column); }  // row 1..149

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLogbook2* Logbook() const;
    IAddressLookup* Address() const;
    QString DateText(const QDate& date) const;
    void ShowLogStatus(const QString& call, int row, int flags);
    void ShowAddress(const QString& call, int row, const IAddressLookup::Address* address);
    void SetCell(int row, int column, const QString& text) { stations_.SetText(row, column, text); }
    void ClearRow(int row) { stations_.ClearRow(row); }
    // The grid's row as the stations hold it.
    void ShowRow(int row);
    int CurrentRow() const;  // 1..149
    void SetCurrentRow(int row);
    void OpenQrz(const QString& call);
    void SaveWindow();

    TWindowSender sender_;
    TLinks links_;
    TNetStations stations_;
    bool showingRow_ = false;  // the grid's cells being set from the stations, not typed
    std::array<TNetSelection, 3> nets_{};
    std::array<QLineEdit*, 3> netEdits_{};
    QString lastNetName_;
    QTableWidget* grid_;
    QAction* qrz_ = nullptr;
    TLogInterfaceProgress progress_{this};
    std::unique_ptr<TAddressQueue> queue_;
};

}  // namespace vexta
