// The "Paging Configuration" window (command 20019) and spot paging: a "DX Alert" mail for a needed spot,
// a country always paged or a call always paged. The pipeline calls PageSpot for every spot that passed
// all filters; pages queue and go out one after the other on the mail sender's own thread, so a slow
// server never holds up the window. A missing server or sender address switches paging off first and then
// says so once; a failed page shows red on the lamps and is reported once until a page goes out again.
#pragma once

#include "cluster/PagingRules.h"
#include "cluster/SpotPipeline.h"
#include "core/WindowRegistry.h"
#include "platform/MailSender.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace vexta {

class TClusterReports;
struct TEmailData;

class TPaging : public QDialog, public IBusWindow, public ISpotPager {
    Q_OBJECT
public:
    explicit TPaging(QWidget* parent = nullptr);
    ~TPaging() override;

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }
    void PageSpot(const QString& call, const QString& line, int status) override;

    // "Save": [Paging] and the four list files; false when something could not be written (reported).
    bool SaveSettings();
    TPagingRules Rules() const;
    bool Enabled() const;
    void SetEnabled(bool on);
    int Queued() const { return int(queue_.size()); }
    bool Sending() const { return mail_.Busy(); }

    // Where the outgoing mail settings come from and how their dialog opens (the settings store's unless
    // replaced), and where the cluster's "Paging" lamp is.
    void SetMailSettings(std::function<TEmailData()> settings) { mailSettings_ = std::move(settings); }
    void SetMailDialog(std::function<void()> open) { openMailDialog_ = std::move(open); }
    void SetClusterLamp(std::function<void(const QColor&)> lamp) { clusterLamp_ = std::move(lamp); }
    void SetCountryPicker(std::function<QString()> picker) { pickCountry_ = std::move(picker); }

    TClusterReports& Reports() { return *reports_; }
    QLabel* ServerLamp() const { return lamp_; }
    QCheckBox* EnableBox() const { return enabled_; }
    QCheckBox* AllNeededBox() const { return allNeeded_; }
    QListWidget* NeededList() const { return needed_; }
    QListWidget* PageCountryList() const { return pageCountries_; }
    QPlainTextEdit* CallMemo() const { return calls_; }
    QPlainTextEdit* CarbonCopyMemo() const { return carbonCopy_; }
    QLineEdit* RecipientEdit() const { return recipient_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadSettings();
    void SendNext();
    void Sent(bool ok, const QString& error);
    void SetLamps(const QColor& color);
    // Switches paging off, then reports why once and opens the mail settings.
    void Disable(const QString& why);
    void AddCountryTo(QListWidget* list);
    QString MissingSetting(const TEmailData& mail) const;

    TClusterReports* reports_;
    TMailSender mail_;
    std::deque<QString> queue_;
    QListWidget *needed_, *pageCountries_;
    QPlainTextEdit *calls_, *carbonCopy_;
    QLineEdit* recipient_;
    QCheckBox *allNeeded_, *enabled_;
    QLabel* lamp_;
    std::function<TEmailData()> mailSettings_;
    std::function<void()> openMailDialog_;
    std::function<void(const QColor&)> clusterLamp_;
    std::function<QString()> pickCountry_;
};

}  // namespace vexta
