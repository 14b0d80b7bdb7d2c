// The category pickers asked before a Cabrillo log is written: one small modal dialog, "Categories",
// with a radio group "Selection" holding one button per category the contest allows, OK and Cancel.
//
// The rule modules ask through PickCategory, which goes to the picker in use: the dialog in the program,
// scripted answers in tests (TScriptedCategories), so that no test blocks on a dialog.
#pragma once

#include "contest/CabrilloCategories.h"

#include <QDialog>

#include <deque>
#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QVBoxLayout;

namespace vexta {

class ICategoryPicker {
public:
    virtual ~ICategoryPicker() = default;
    // The code behind the chosen button; nothing on Cancel.
    virtual std::optional<int> Pick(TCategoryKind kind, const std::vector<TCategoryChoice>& offered) = 0;
};

// The picker in use (the dialog unless replaced); the caller keeps ownership of what it installs.
ICategoryPicker& CategoryPicker();
void SetCategoryPicker(ICategoryPicker* picker);  // nullptr restores the dialog

// Offers the allowed codes of a kind and returns the chosen code, or the kind's cancelled code; sets
// *cancelled when the picker was cancelled.
int PickCategory(TCategoryKind kind, TCategorySet allowed, bool* cancelled = nullptr);

class TMakeLogs : public QDialog, public ICategoryPicker {
    Q_OBJECT
public:
    explicit TMakeLogs(QWidget* parent = nullptr);

    // Shows the dialog modally with the offered buttons; OK with nothing chosen says so and shows it
    // again.
    std::optional<int> Pick(TCategoryKind kind, const std::vector<TCategoryChoice>& offered) override;
    // The code whose button comes chosen when it is offered (else only a lone choice comes chosen).
    void Preselect(int code) { preselected_ = code; }

    QGroupBox* Selection() const { return selection_; }
    QButtonGroup* Buttons() const { return buttons_; }

    void accept() override;

private:
    void Offer(const std::vector<TCategoryChoice>& offered);

    QGroupBox* selection_;
    QVBoxLayout* selectionLayout_;
    QButtonGroup* buttons_;
    QString emptyMessage_;
    std::optional<int> preselected_;
};

// Scripted answers for tests, taken in order: a caption chooses that button, nothing cancels; with none
// queued a picker is cancelled. Every pick is recorded with the captions it offered.
class TScriptedCategories : public ICategoryPicker {
public:
    struct TAsked {
        TCategoryKind Kind;
        QStringList Captions;
    };

    // Installs the script as the picker, for the life of the object.
    TScriptedCategories();
    ~TScriptedCategories() override;

    void Answer(std::optional<QString> caption) { answers_.push_back(std::move(caption)); }
    const std::vector<TAsked>& Log() const { return asked_; }

    std::optional<int> Pick(TCategoryKind kind, const std::vector<TCategoryChoice>& offered) override;

private:
    std::deque<std::optional<QString>> answers_;
    std::vector<TAsked> asked_;
    ICategoryPicker* previous_ = nullptr;
};

}  // namespace vexta
