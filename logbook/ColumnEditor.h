// "Column Editor": edits the live columns of a grid (the logbook's, the contest log's). Every change
// applies at once; the grid's owner saves the layout with its next settings save.
#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vexta {

class TGridColumns;

class TColumnEditor : public QDialog {
    Q_OBJECT
public:
    explicit TColumnEditor(QWidget* parent = nullptr);

    // Fills "Data Field" with the columns' field names in column order and shows the window (not modal).
    void EditColumns(TGridColumns& columns);

    QListWidget* FieldList() const { return fields_; }
    QCheckBox* VisibleBox() const { return visible_; }
    QLineEdit* TitleEdit() const { return title_; }
    QComboBox* AlignDataBox() const { return alignData_; }
    QComboBox* AlignTitleBox() const { return alignTitle_; }
    QPushButton* HelpButton() const { return help_; }

private:
    void FillList();
    void ShowColumn(int row);
    int Chosen() const;  // -1 while no column is chosen

    QPointer<TGridColumns> columns_;
    QListWidget* fields_;
    QCheckBox* visible_;
    QLineEdit* title_;
    QComboBox* alignData_;
    QComboBox* alignTitle_;
    QPushButton* help_;
    bool showing_ = false;
};

}  // namespace vexta
