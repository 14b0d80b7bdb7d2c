// "Select Country": a modal picker over the country names with incremental search.
#pragma once

#include "core/CountryData.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vexta {

class TCountryInfo;

class TPickCountry : public QDialog {
    Q_OBJECT
public:
    explicit TPickCountry(TCountryInfo& countryInfo, QWidget* parent = nullptr);

    TCountryData GetCountryData() const { return data_; }
    QString GetCountryName() const { return data_.Country; }
    QString GetPrefix() const { return data_.Prefix; }
    QString GetCqZone() const { return data_.CqZone; }
    QString GetItuZone() const { return data_.ItuZone; }
    int GetDxccNumber() const { return data_.DxccNumber; }
    ContinentCode GetContinent() const { return data_.Continent; }

    QLineEdit* NameEdit() const { return edit_; }
    QListWidget* List() const { return list_; }
    QPushButton* ByPrefixButton() const { return byPrefix_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Pick(const QString& name);
    void ByPrefix();

    TCountryInfo& countryInfo_;
    TCountryData data_;
    QLineEdit* edit_;
    QListWidget* list_;
    QPushButton* byPrefix_;
};

// The incremental search of both pickers: the first item whose first N characters equal the typed
// text (N its length modulo 256), without regard to case; else the first with a word beginning with it
// ("Germany" finds "Fed. Rep. of Germany"); -1 when none.
int FindTypedItem(const QStringList& items, const QString& typed);
// The pickers' search: typing selects the first item that begins with the text, Up and Down go to the list.
void RouteIncrementalSearch(QLineEdit* edit, QListWidget* list);

}  // namespace vexta
