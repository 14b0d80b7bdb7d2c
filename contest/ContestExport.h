// Contest QSOs into the logbook: "Export Options" (the logbook fields a contest log does not have) and
// the completion of each record before it is appended to the logbook's import log. The walk itself is
// TContestForm::ExportToMainLog (ContestFormExport.cpp).
#pragma once

#include "core/ConfigList.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace vexta {

class TCountryInfo;
struct TQsoData;

// What the dialog gives every exported QSO.
struct TExportOptions {
    QString Note;
    QString Power = QStringLiteral("100");  // "Tx Power:" as typed
    std::array<bool, 16> Boxes{};
    std::array<int, 3> Groups{-1, -1, -1};  // selected item of each option list, -1 none
    std::array<QString, 5> User;
};

// Steps that complete a record taken from the contest log: the country's DXCC number and zones where
// the record has none, default reports, the WPX prefix, DC counted as Maryland, and the dialog's power,
// note, option boxes, option lists and user fields. countries may be null (no country step).
void CompleteImportedQso(TQsoData& qso, const TExportOptions& options, TCountryInfo* countries);

// The phone modes report in two characters, every other mode in three.
QString ExportedReport(const QString& report, int mode);

// "Export Options": settings in [Contesting] Box1..Box16, Group1..Group3 (index of the selected item)
// and Power, read when the dialog is made and written by OK; the note and the user fields are not kept.
class TImport : public QDialog {
    Q_OBJECT
public:
    explicit TImport(const TConfigList& config, QWidget* parent = nullptr);

    TExportOptions Options() const;
    void accept() override;

    QLineEdit* NoteEdit() const { return note_; }
    QLineEdit* PowerEdit() const { return power_; }
    QCheckBox* Box(int n) const { return boxes_[size_t(n - 1)]; }
    QListWidget* GroupList(int g) const { return groups_[size_t(g - 1)]; }
    QLineEdit* UserEdit(int n) const { return user_[size_t(n - 1)]; }

private:
    QLineEdit *note_ = nullptr, *power_ = nullptr;
    std::array<QCheckBox*, 16> boxes_{};
    std::array<QListWidget*, 3> groups_{};
    std::array<QLineEdit*, 5> user_{};
};

}  // namespace vexta
