// The stations of the net list, without a screen: its 149 rows, each empty or a station that checked in,
// with what the log and the address sources gave for it (as the rows show it) and its status. The net
// list window shows these rows and writes what the user types into a cell back here.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace vexta {

class TNetStations : public QObject {
    Q_OBJECT
public:
    static constexpr int RowCount = 149;
    // The texts of a row, in the order of the window's columns (cNumber shows the row's number).
    enum TColumn { cNumber, cDate, cTime, cCall, cNotes, cName, cQth, cState, cQs, cSentDate, cQr, cRcvdDate, ColumnCount };
    // A row's status: none yet (as made), then white, needed, worked or confirmed by QSL.
    static constexpr int StatusNone = 0, StatusWhite = 3, StatusNeeded = 7, StatusWorked = 8, StatusQsl = 9;

    explicit TNetStations(QObject* parent = nullptr);

    // Rows 1..RowCount; columns cDate..cRcvdDate (cNumber reads as the row's number).
    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    int Status(int row) const;
    // A status other than the four a row shows leaves the row as it is.
    void SetStatus(int row, int status);
    // Every text of the row empty, the row white.
    void ClearRow(int row);

    // A call a row, empty for an empty row; and back: every row cleared, then row n takes calls[n - 1].
    QStringList Calls() const;
    void LoadCalls(const QStringList& calls);

signals:
    // A row's texts or status changed.
    void RowChanged(int row);

private:
    struct TRow {
        std::array<QString, ColumnCount> texts;
        int status = StatusNone;
    };
    TRow* At(int row);
    const TRow* At(int row) const;

    std::vector<TRow> rows_;
};

}  // namespace vexta
