// A tracker's report: which entities are needed, worked or confirmed on the bands of the band page shown,
// for one mode class or all three. The rows are gathered into a report table (Name + "_Report.db" in
// the program folder, made afresh each time) and printed from it through the print preview.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class QPrinter;

namespace vexta {

class TTrackerFrame;

class TTrackerReport {
public:
    static constexpr int ColumnCount = 11;
    // Mode selections.
    static constexpr int rmCw = 1, rmSsb = 2, rmDig = 11, rmAll = 14;
    // Kinds: 1 needed, 2 worked, 3 confirmed by QSL, 4 by LoTW, 5 by LoTW and QSL, 6 by LoTW or QSL.
    static constexpr int rkNeeded = 1, rkWorked = 2, rkQsl = 3, rkLotw = 4, rkBoth = 5, rkEither = 6;

    struct TRow {
        QString Key;
        std::array<bool, ColumnCount> Ticks{};
    };
    // What the printed report shows.
    struct TContent {
        QString Title, Date, EntityHeading;
        std::array<QString, ColumnCount> Headings;
        std::vector<TRow> Rows;
        std::array<int, ColumnCount> Totals{};
        int AllBands = 0;  // the ticks of every band of the tracker, not only those of the page shown
        QString AllBandsText, CountText;
    };

    explicit TTrackerReport(TTrackerFrame& frame);

    // Builds and previews the report (messages for a closed tracker or a table that cannot be made).
    void Run(int modeSelection, int kind);
    // Builds the report table and the texts; false when there is nothing to print (reported), on Cancel
    // or for a mode or kind outside the lists.
    bool Build(int modeSelection, int kind, TContent& content);
    static void Paint(QPrinter& printer, const TContent& content);

    // Whether a status letter counts for a kind (0: an empty field, which never counts).
    static bool Counts(char letter, int kind);
    static QString KindWords(int kind);
    static QString ModeWords(int modeSelection);
    // The order of the report's rows: runs of digits by their value ("2" before "10", "K2" before
    // "K10"), the rest by its text.
    static bool NumbersFirstLess(const QString& a, const QString& b);
    QString ReportTableName() const;

private:
    bool CreateReportTable();

    TTrackerFrame& frame_;
};

}  // namespace vexta
