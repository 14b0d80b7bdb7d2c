#include "contest/MakeLogs.h"

#include "core/WindowUtils.h"
#include "platform/MessageService.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <map>

namespace vexta {
namespace {

// The dialog, made for each question; the picker remembers the answer of each kind for the next time
// it is asked in this run (a Cabrillo log made again goes by Return).
class TDialogPicker : public ICategoryPicker {
public:
    std::optional<int> Pick(TCategoryKind kind, const std::vector<TCategoryChoice>& offered) override
    {
        TMakeLogs dialog;
        if (const auto last = last_.find(kind); last != last_.end())
            dialog.Preselect(last->second);
        const std::optional<int> chosen = dialog.Pick(kind, offered);
        if (chosen)
            last_[kind] = *chosen;
        return chosen;
    }

private:
    std::map<TCategoryKind, int> last_;
};

ICategoryPicker* installed = nullptr;

}  // namespace

ICategoryPicker& CategoryPicker()
{
    static TDialogPicker dialogs;
    return installed ? *installed : dialogs;
}

void SetCategoryPicker(ICategoryPicker* picker)
{
    installed = picker;
}

int PickCategory(TCategoryKind kind, TCategorySet allowed, bool* cancelled)
{
    const std::optional<int> code = CategoryPicker().Pick(kind, CategoryChoices(kind, allowed));
    if (cancelled)
        *cancelled = !code;
    return code ? *code : CategoryCancelCode(kind);
}

TMakeLogs::TMakeLogs(QWidget* parent)
    : QDialog(parent),
      selection_(new QGroupBox("Selection", this)),
      selectionLayout_(new QVBoxLayout(selection_)),
      buttons_(new QButtonGroup(this))
{
    setWindowTitle("Categories");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(selection_);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &TMakeLogs::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TMakeLogs::reject);
    layout->addWidget(box);
}

void TMakeLogs::Offer(const std::vector<TCategoryChoice>& offered)
{
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    for (const TCategoryChoice& choice : offered) {
        auto* button = new QRadioButton(choice.Caption, selection_);
        buttons_->addButton(button, choice.Code);
        selectionLayout_->addWidget(button);
    }
    // The answer given last time, or the only one there is, comes chosen, with the keyboard on it.
    QAbstractButton* chosen = preselected_ ? buttons_->button(*preselected_) : nullptr;
    if (!chosen && offered.size() == 1)
        chosen = buttons_->buttons().value(0);
    if (chosen) {
        chosen->setChecked(true);
        chosen->setFocus();
    }
    adjustSize();
}

namespace {

// The kind of category each dialog asks for, in its title and its frame.
QString CategoryKindName(TCategoryKind kind)
{
    switch (kind) {
    case TCategoryKind::Operator: return QStringLiteral("Operator");
    case TCategoryKind::Power: return QStringLiteral("Power");
    case TCategoryKind::Time: return QStringLiteral("Time");
    case TCategoryKind::Band: return QStringLiteral("Band");
    case TCategoryKind::Mode: return QStringLiteral("Mode");
    case TCategoryKind::Overlay: return QStringLiteral("Overlay");
    }
    return {};
}

}  // namespace

std::optional<int> TMakeLogs::Pick(TCategoryKind kind, const std::vector<TCategoryChoice>& offered)
{
    setWindowTitle("Categories - " + CategoryKindName(kind));
    KeepTitleInSight(this);
    selection_->setTitle(CategoryKindName(kind) + " category");
    Offer(offered);
    emptyMessage_ = NothingChosenMessage(kind);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return buttons_->checkedId();
}

void TMakeLogs::accept()
{
    if (!buttons_->checkedButton()) {
        ShowError(emptyMessage_);
        return;  // the dialog stays open
    }
    QDialog::accept();
}

TScriptedCategories::TScriptedCategories() : previous_(installed)
{
    SetCategoryPicker(this);
}

TScriptedCategories::~TScriptedCategories()
{
    SetCategoryPicker(previous_);
}

std::optional<int> TScriptedCategories::Pick(TCategoryKind kind, const std::vector<TCategoryChoice>& offered)
{
    TAsked asked{kind, {}};
    for (const TCategoryChoice& choice : offered)
        asked.Captions << choice.Caption;
    asked_.push_back(asked);
    if (answers_.empty())
        return std::nullopt;
    const std::optional<QString> answer = answers_.front();
    answers_.pop_front();
    if (!answer)
        return std::nullopt;
    for (const TCategoryChoice& choice : offered)
        if (choice.Caption == *answer)
            return choice.Code;
    return std::nullopt;  // a caption not offered: as if cancelled
}

}  // namespace vexta
