#include "core/PickCountry.h"

#include "core/CountryInfo.h"
#include "core/WindowUtils.h"
#include "platform/MessageService.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

int FindTypedItem(const QStringList& items, const QString& typed)
{
    const int n = int(typed.size() % 256);
    const QString key = typed.left(n).toUpper();
    for (int i = 0; i < items.size(); ++i)
        if (items[i].left(n).toUpper() == key)
            return i;
    // Then a word inside the name: "Germany" finds "Fed. Rep. of Germany".
    if (n > 0)
        for (int i = 0; i < items.size(); ++i)
            if (items[i].toUpper().contains(u' ' + key))
                return i;
    return -1;
}

namespace {

QStringList ItemTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

class TIncrementalSearch : public QObject {
public:
    TIncrementalSearch(QLineEdit* edit, QListWidget* list) : QObject(edit), edit_(edit), list_(list)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                list_->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            // Nothing found leaves nothing chosen: an earlier match ("Georgia" on the way to "Germany")
            // is not kept.
            list_->setCurrentRow(FindTypedItem(ItemTexts(list_), edit_->text()));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
    QListWidget* list_;
};

}  // namespace

void RouteIncrementalSearch(QLineEdit* edit, QListWidget* list)
{
    new TIncrementalSearch(edit, list);
}

TPickCountry::TPickCountry(TCountryInfo& countryInfo, QWidget* parent)
    : QDialog(parent), countryInfo_(countryInfo)
{
    setObjectName("PickCountry");
    setWindowTitle("Select Country");
    edit_ = new QLineEdit(this);
    list_ = new QListWidget(this);
    list_->setSortingEnabled(true);
    byPrefix_ = new QPushButton("By &Prefix", this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(byPrefix_, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(300, 400);

    RouteIncrementalSearch(edit_, list_);
    RouteFocusColouring(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPickCountry::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TPickCountry::reject);
    connect(byPrefix_, &QPushButton::clicked, this, &TPickCountry::ByPrefix);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Pick(item->text()); });
}

void TPickCountry::showEvent(QShowEvent* event)
{
    edit_->clear();
    list_->clear();
    list_->addItems(countryInfo_.GetCountryNames());
    edit_->setFocus();
    QDialog::showEvent(event);
}

void TPickCountry::Pick(const QString& name)
{
    countryInfo_.LookupCountryName(name, data_);
    edit_->setText(data_.Country);
}

void TPickCountry::ByPrefix()
{
    QString answer;
    if (!InputQuery("Get Country Info", "Enter Call or Prefix", answer))
        return;
    answer = answer.toUpper();
    if (answer.isEmpty())
        return;
    TCountryData found;
    countryInfo_.LookupCall(answer, found);
    const auto items = list_->findItems(found.Country, Qt::MatchExactly);
    if (items.isEmpty()) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
    } else {
        list_->setCurrentItem(items.first());
    }
    edit_->setText(found.Country);
}

void TPickCountry::accept()
{
    QListWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected()) {
        reject();
        return;
    }
    Pick(item->text());
    QDialog::accept();
}

}  // namespace vexta
