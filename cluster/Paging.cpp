/*
 * Builds the paging dialog and sends the page mails. The lists and switches are loaded from the
 * settings file and four list files when the dialog is built, and they are written back only by
 * SaveSettings. PageSpot checks the enable switch, the mail settings and TPagingRules, then
 * appends the spot line to queue_. SendNext sends the front entry when mail_ is idle, and mail_'s
 * Finished signal calls Sent, which updates the lamps and reports and calls SendNext again, so the
 * queue drains one mail at a time. Failures are reported through TClusterReports under two keys,
 * "send" and "setup".
 */
#include "cluster/Paging.h"

#include "cluster/ClusterReports.h"
#include "cluster/ClusterUi.h"
#include "cluster/SpotFilters.h"
#include "core/AppState.h"
#include "core/ListFile.h"
#include "core/Settings.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vexta {

namespace {

// Section of the settings file holding the recipient, both switches and the window position.
const QString kPagingSection = QStringLiteral("Paging");
// Needed countries; the next three files hold the always-paged countries, the always-paged calls
// and the carbon-copy addresses.
const QString kNeededFile = QStringLiteral("Spots.lst");
const QString kCountryFile = QStringLiteral("CountryPage.lst");
const QString kCallFile = QStringLiteral("CallPage.lst");
const QString kCarbonCopyFile = QStringLiteral("CarbonCopy.lst");
// Report keys: send failures and setup problems are posted and cleared independently.
const QString kSendCause = QStringLiteral("send");
const QString kSetupCause = QStringLiteral("setup");

QStringList ReadList(const QString& name)
{
    QStringList lines;
    // Reads the named list file from the program directory, one entry per line.
    ReadUserLines(ResolveInProgramDir(name), NameListFileBytes, ListLineBytes, lines, nullptr, true);
    return lines;
}

bool WriteList(const QString& name, const QStringList& lines, QStringList& failed)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + '\n';
    QString error;
    // On failure the error text is added to failed and false is returned, so one caller can
    // collect the errors of every file.
    if (WriteFileSafely(ResolveInProgramDir(name), bytes, &error))
        return true;
    failed << error;
    return false;
}

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Builds a titled group with a sorted list and Add and Delete buttons in the given column of row
// 0. Add calls add, so the caller decides how a name is picked.
QListWidget* CountryGroup(const QString& title, QWidget* parent, QGridLayout* layout, int column,
                          const std::function<void(QListWidget*)>& add)
{
    auto* box = new QGroupBox(title, parent);
    auto* list = new QListWidget(box);
    list->setSortingEnabled(true);
    auto* addButton = new QPushButton("Add", box);
    auto* deleteButton = new QPushButton("Delete", box);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(list);
    inner->addLayout(buttons);
    layout->addWidget(box, 0, column);
    QObject::connect(addButton, &QPushButton::clicked, list, [list, add] { add(list); });
    // Deletes the current item; with no current item, deleting nullptr does nothing.
    QObject::connect(deleteButton, &QPushButton::clicked, list, [list] { delete list->currentItem(); });
    return list;
}

}  // namespace

TPaging::TPaging(QWidget* parent)
    : QDialog(parent),
      reports_(new TClusterReports(this)),
      calls_(new QPlainTextEdit(this)),
      carbonCopy_(new QPlainTextEdit(this)),
      recipient_(new QLineEdit(this)),
      allNeeded_(new QCheckBox("All Needed Spots (Red ones)", this)),
      enabled_(new QCheckBox("Enable Spot Paging", this)),
      lamp_(MakeLamp("Connected to server", this))
{
    setWindowTitle("Paging Configuration");
    // By default, mail settings and the mail dialog come from the registered settings window; the
    // Set… methods replace these sources.
    mailSettings_ = [] {
        auto* settings = Windows().As<TSettings>(TWindowId::Settings);
        return settings ? settings->GetEmailData() : TEmailData();
    };
    openMailDialog_ = [] {
        if (auto* settings = Windows().As<TSettings>(TWindowId::Settings))
            settings->ShowEmailSettings();
    };
    // By default a name comes from the country picker dialog.
    pickCountry_ = [this] { return PickCountryName(this); };

    auto* lists = new QGridLayout;
    // Both country groups share this adder, which rejects duplicates.
    const auto add = [this](QListWidget* list) { AddCountryTo(list); };
    needed_ = CountryGroup("Needed Countries", this, lists, 0, add);
    pageCountries_ = CountryGroup("Always Page These Countries", this, lists, 1, add);
    auto* callBox = new QGroupBox("Always Page These Calls", this);
    auto* callLayout = new QVBoxLayout(callBox);
    callLayout->addWidget(calls_);
    lists->addWidget(callBox, 0, 2);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel("Recipient EMail Address:", this), 0, 0);
    form->addWidget(recipient_, 0, 1);
    form->addWidget(new QLabel("Carbon Copy:", this), 1, 0, Qt::AlignTop);
    carbonCopy_->setMaximumHeight(60);
    form->addWidget(carbonCopy_, 1, 1);

    auto* switches = new QHBoxLayout;
    switches->addWidget(allNeeded_);
    switches->addWidget(enabled_);
    switches->addStretch();
    switches->addWidget(lamp_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Help, this);
    QPushButton* mail = buttons->addButton("EMail Settings", QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton("Save", QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton("Close", QDialogButtonBox::RejectRole);
    connect(mail, &QPushButton::clicked, this, [this] { openMailDialog_(); });
    connect(save, &QPushButton::clicked, this, &TPaging::SaveSettings);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("Paging"); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(form);
    layout->addLayout(switches);
    layout->addWidget(buttons);

    connect(calls_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = calls_->toPlainText();
        // Upper-cases the call memo as it is typed. The early return is needed because
        // setPlainText below fires textChanged again, and the second pass finds the text already
        // upper-case.
        if (text == text.toUpper())
            return;
        // setPlainText moves the cursor, so its position is saved and put back.
        const int at = calls_->textCursor().position();
        calls_->setPlainText(text.toUpper());
        QTextCursor cursor = calls_->textCursor();
        cursor.setPosition(at);
        calls_->setTextCursor(cursor);
    });
    // Switching paging off drops the queued pages. Switching it on clears the setup report, so a
    // later missing setting is reported again.
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            queue_.clear();
        else
            reports_->Clear(kSetupCause);
    });
    // Each finished mail, whether it succeeded or failed, comes back through Sent.
    connect(&mail_, &TMailSender::Finished, this, &TPaging::Sent);

    LoadSettings();
    // The lamps start with an invalid QColor, meaning no state.
    SetLamps(QColor());
}

TPaging::~TPaging() = default;

void TPaging::LoadSettings()
{
    const TIniFile ini(SettingsFileName());
    recipient_->setText(ini.ReadString(kPagingSection, "Recipient", ""));
    // Both switches default to off.
    allNeeded_->setChecked(ini.ReadBool(kPagingSection, "AllSpots", false));
    enabled_->setChecked(ini.ReadBool(kPagingSection, "Enabled", false));
    needed_->addItems(ReadList(kNeededFile));
    pageCountries_->addItems(ReadList(kCountryFile));
    calls_->setPlainText(ReadList(kCallFile).join(u'\n'));
    carbonCopy_->setPlainText(ReadList(kCarbonCopyFile).join(u'\n'));
    RestorePosition(this, kPagingSection, QSize(), 100);
}

bool TPaging::SaveSettings()
{
    QStringList failed;
    TIniFile ini(SettingsFileName());
    // Values are batched and committed together. A failed Commit is collected with the other
    // errors, and the list files are still written.
    ini.BeginUpdate();
    ini.WriteString(kPagingSection, "Recipient", recipient_->text());
    ini.WriteBool(kPagingSection, "AllSpots", allNeeded_->isChecked());
    ini.WriteBool(kPagingSection, "Enabled", enabled_->isChecked());
    ini.WriteInteger(kPagingSection, "Top", y());
    ini.WriteInteger(kPagingSection, "Left", x());
    if (!ini.Commit())
        failed << "Cannot write the settings file " + ini.FileName() + ": " + ini.LastError();
    // The result is ignored because the error, if any, is already in failed.
    WriteList(kCarbonCopyFile, TextLines(carbonCopy_->toPlainText()), failed);
    WriteList(kNeededFile, Items(needed_), failed);
    WriteList(kCountryFile, Items(pageCountries_), failed);
    WriteList(kCallFile, TextLines(calls_->toPlainText()), failed);
    // Every collected error is shown; success means there were none.
    for (const QString& error : failed)
        ShowError(error);
    return failed.isEmpty();
}

TPagingRules TPaging::Rules() const
{
    TPagingRules rules;
    // Rules are rebuilt from the widgets on each call, so unsaved edits take effect on the next
    // spot.
    rules.AllNeeded = allNeeded_->isChecked();
    rules.NeededCountries = Items(needed_);
    rules.PageCountries = Items(pageCountries_);
    rules.PageCalls = TextLines(calls_->toPlainText());
    return rules;
}

bool TPaging::Enabled() const
{
    return enabled_->isChecked();
}

void TPaging::SetEnabled(bool on)
{
    enabled_->setChecked(on);
}

void TPaging::AddCountryTo(QListWidget* list)
{
    // An empty name (no picker, or nothing picked) adds nothing. MatchFixedString compares without
    // case, so "ITALY" is not added beside "Italy".
    const QString name = pickCountry_ ? pickCountry_() : QString();
    if (!name.isEmpty() && list->findItems(name, Qt::MatchFixedString).isEmpty())
        list->addItem(name);
}

// --- Paging ---------------------------------------------------------------------------------------------------

QString TPaging::MissingSetting(const TEmailData& mail) const
{
    // Checked in this order, and the first missing item is returned; whitespace alone counts as
    // missing.
    if (mail.Host.trimmed().isEmpty())
        return QStringLiteral("No mail server entered");
    if (mail.Address.trimmed().isEmpty())
        return QStringLiteral("No sender address entered");
    return QString();
}

void TPaging::PageSpot(const QString& call, const QString& line, int status)
{
    // The switch is checked first. A missing setting turns the switch off, so later spots stop
    // here and the message is posted only once.
    if (!Enabled())
        return;
    const QString missing = MissingSetting(mailSettings_());
    if (!missing.isEmpty()) {
        Disable(missing + ". Spot paging will be disabled");
        return;
    }
    // Spots that match none of the paging rules are dropped.
    if (!Rules().ShouldPage(call, status, CountryInfo))
        return;
    // The line is queued even while a mail is in flight; SendNext then returns at once, and Sent
    // picks the line up later.
    queue_.push_back(line);
    SendNext();
}

void TPaging::Disable(const QString& why)
{
    SetEnabled(false);
    // The callback posted with the report opens the mail settings.
    reports_->Post(kSetupCause, why, [this] { openMailDialog_(); });
}

void TPaging::SendNext()
{
    // One mail at a time: while mail_ is busy, the queue waits for Sent.
    if (queue_.empty() || mail_.Busy())
        return;
    // Settings are read for each mail, so changes apply from the next page.
    const TEmailData mail = mailSettings_();
    TMailServer server;
    server.Host = mail.Host;
    server.Port = mail.Port;
    server.Username = mail.Username;
    server.Password = mail.Password;
    server.Authenticate = mail.Authenticate;
    const TMailMessage message = PageMessage(mail.Address, recipient_->text(), queue_.front());
    // The entry leaves the queue before sending, so a failed page is not retried.
    queue_.pop_front();
    SetLamps(Qt::yellow);
    // When Send refuses, Sent is called directly with a failure, so the lamps turn red and the
    // queue moves on.
    if (!mail_.Send(server, message))
        Sent(false, QStringLiteral("the mail sender is busy"));
}

void TPaging::Sent(bool ok, const QString& error)
{
    if (ok) {
        SetLamps(QColor());
        // Success clears the send report, so the next failure is reported again.
        reports_->Clear(kSendCause);
    } else {
        SetLamps(Qt::red);
        reports_->Post(kSendCause, "Spot paging failed: " + error);
    }
    // Every finish, good or bad, moves the queue on.
    SendNext();
}

void TPaging::SetLamps(const QColor& color)
{
    SetLampColor(lamp_, color);
    // The cluster's lamp shows the same colour when a callback has been set.
    if (clusterLamp_)
        clusterLamp_(color);
}

void TPaging::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The check runs once the window is on screen, not inside its show.
    QTimer::singleShot(0, this, [this] {
        // Every time the dialog is shown while a mail setting is missing, the error is shown and
        // the mail settings open, whether or not paging is enabled.
        const QString missing = MissingSetting(mailSettings_());
        if (missing.isEmpty())
            return;
        ShowError(missing);
        openMailDialog_();
    });
}

}  // namespace vexta
