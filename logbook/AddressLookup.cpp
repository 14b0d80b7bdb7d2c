#include "logbook/AddressLookup.h"

#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/CountryData.h"
#include "core/CountryInfo.h"
#include "core/GetCall.h"
#include "core/ShowCountryInfo.h"
#include "core/WindowUtils.h"
#include "logbook/ShowAddress.h"
#include "logbook/exchange/OnlineCallbook.h"
#include "platform/DesktopUrl.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace vexta {

TAddressLookup::TAddressLookup(QWidget* parent)
    : QDialog(parent),
      search_(fcc_, [this] { return Online(); }),
      source_(new QComboBox(this)),
      availability_(new QLabel(this)),
      path_(new QLineEdit(this)),
      fccFirst_(new QCheckBox(QStringLiteral("Search Vexta database first"), this)),
      create_(new QPushButton(QStringLiteral("Create"), this)),
      load_(new QPushButton(QStringLiteral("Load"), this)),
      progress_(new QLabel(QStringLiteral("Processing record "), this)),
      tools_(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Address Database Configuration"));
    source_->addItems(TAddressSearch::SourceNames());
    availability_->setWordWrap(true);
    connect(source_, &QComboBox::currentIndexChanged, this, &TAddressLookup::SourceChanged);

    auto* pick = new QPushButton(QStringLiteral("..."), this);
    connect(pick, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Search Path"), path_->text());
        if (!dir.isEmpty())
            path_->setText(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
    });
    path_->installEventFilter(this);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_);
    pathRow->addWidget(pick);

    auto* qrz = new QPushButton(QStringLiteral("QRZ Online Settings"), this);
    connect(qrz, &QPushButton::clicked, this, [] { SendMsg(cmd::ShowQrzOnline); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Database Type"), source_);
    form->addRow(QString(), availability_);
    form->addRow(QStringLiteral("Search Path"), pathRow);
    form->addRow(QString(), fccFirst_);
    form->addRow(QString(), qrz);

    auto* toolsLayout = new QVBoxLayout(tools_);
    toolsLayout->addWidget(create_);
    toolsLayout->addWidget(load_);
    toolsLayout->addWidget(progress_);
    toolsLayout->addStretch();
    tools_->hide();
    connect(create_, &QPushButton::clicked, this, &TAddressLookup::CreateFccTable);
    connect(load_, &QPushButton::clicked, this, qOverload<>(&TAddressLookup::LoadFccFile));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (SaveSettings())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        LoadSettings();
        reject();
    });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic(QStringLiteral("AddressDatabase")); });

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(buttons);
    body->addLayout(left, 1);
    body->addWidget(tools_);
    setLayout(body);
    RouteFocusColouring(this);
    resize(380, sizeHint().height());

    fcc_.Open();  // a missing table is no error: the own-database search then says it is not active
    LoadSettings();
    if (ShowCountryInfo) {
        ShowCountryInfo->LookupAddress = [this](const QString& call, TStationAddress& station) {
            TAddressData data;
            if (!LookupAddress(call, data))
                return false;
            station = {data.State, data.FirstName, data.Grid, data.Latitude, data.Longitude};
            return true;
        };
    }
}

TAddressLookup::~TAddressLookup()
{
    if (ShowCountryInfo)
        ShowCountryInfo->LookupAddress = nullptr;
}

IOnlineCallbook* TAddressLookup::Online() const
{
    return online_ ? online_ : Windows().As<IOnlineCallbook>(TWindowId::Qrz);
}

TAddressLookup::Address TAddressLookup::ToAddress(const TAddressData& data)
{
    return {data.FirstName, data.City, data.State, data.County, data.Grid, data.Route, data.Latitude, data.Longitude};
}

bool TAddressLookup::LookupAddress(const QString& call, TAddressData& data)
{
    return search_.LookupAddress(call, data, nullptr);
}

bool TAddressLookup::LookupAddress(const QString& call, Address& address)
{
    return LookupAddressOrLater(call, address, nullptr);
}

bool TAddressLookup::LookupAddressOrLater(const QString& call, Address& address, TLaterAddress later)
{
    TAddressData data;
    const bool found = search_.LookupAddress(call, data, [later](const TAddressData& answer) {
        if (later)
            later(ToAddress(answer));
    });
    if (found)
        address = ToAddress(data);
    return found;
}

bool TAddressLookup::LookupHeldAddress(const QString& call, Address& address, bool& askOnline)
{
    TAddressData data;
    const int result = search_.SearchHeld(call, data);
    askOnline = result == TAddressSearch::kAskOnline;
    if (result != TAddressSearch::kFound)
        return false;
    address = ToAddress(data);
    return true;
}

IAddressLookup::TOnlineAsk TAddressLookup::AskOnline(const QString& call, Address& address, TOnlineAnswer answer)
{
    TAddressData data;
    const IOnlineCallbook::TResult result =
        search_.AskOnline(call, data, [answer = std::move(answer)](bool found, const TAddressData& d) {
            if (answer)
                answer(found, found ? ToAddress(d) : Address{});
        });
    switch (result) {
    case IOnlineCallbook::orFound: address = ToAddress(data); return olFound;
    case IOnlineCallbook::orAsked: return olAsked;
    case IOnlineCallbook::orBusy: return olBusy;
    case IOnlineCallbook::orNoConnection: break;
    }
    return olNoConnection;
}

int TAddressLookup::SearchAddressDatabases(const QString& call, TAddressData& data, TAddressSearch::TAnswer later)
{
    return search_.SearchAddressDatabases(call, data, false, nullptr, std::move(later));
}

void TAddressLookup::ShowFound(const TAddressData& data, TCountryData* country)
{
    if (country && ShowCountryInfo)
        ShowCountryInfo->ShowCountryData(*country);
    if (!show_)
        show_ = new TShowAddress(this);
    show_->ShowData(data);
    show_->open();
}

void TAddressLookup::ShowAddressOfCall(const QString& given)
{
    QString call = given.trimmed().toUpper();
    if (call.isEmpty()) {
        std::optional<QString> typed;
        if (AskCall) {
            typed = AskCall();
        } else {
            TGetCall ask(this);
            ask.SetPrompt(QStringLiteral("Lookup Address"), QStringLiteral("Enter Call"), QStringLiteral("LookupAddress"));
            if (ask.exec() == QDialog::Accepted)
                typed = ask.GetEntry();
        }
        if (!typed || typed->trimmed().isEmpty())
            return;
        call = typed->trimmed().toUpper();
    }
    auto country = std::make_shared<TCountryData>();
    if (CountryInfo)
        CountryInfo->LookupCall(call, *country);
    TAddressData data;
    QStringList messages;
    const QPointer<TAddressLookup> self(this);
    const int result = search_.SearchAddressDatabases(call, data, true, &messages, [self, call, country](int r, const TAddressData& answer) {
        if (!self)
            return;
        if (r == TAddressSearch::kFound)
            self->ShowFound(answer, country.get());
        else
            ShowError("QRZ Online: " + call + " not found");
    });
    for (const QString& message : std::as_const(messages))
        ShowError(message);
    if (result == TAddressSearch::kFound)
        ShowFound(data, country.get());
    else if (result == TAddressSearch::kNoSource)
        show();
}

QUrl TAddressLookup::QrzWebPage(const QString& call)
{
    QUrl url(QStringLiteral("https://www.qrz.com"));
    url.setPath(QStringLiteral("/callsign/") + QString::fromLatin1(QUrl::toPercentEncoding(call)), QUrl::StrictMode);
    return url;
}

void TAddressLookup::OpenQrzWebPage(const QString& given)
{
    QString call = given.trimmed();
    if (call.isEmpty() && !InputQuery(QStringLiteral("QRZ Web Lookup"), QStringLiteral("Enter Call"), call))
        return;
    call = call.trimmed().toUpper();
    if (call.isEmpty())
        return;
    if (!OpenInBrowser(QrzWebPage(call)))
        ShowError("The QRZ page of " + call + " could not be opened");
}

void TAddressLookup::LoadSettings()
{
    search_.LoadConfig();
    const TAddressSearch::TConfig& c = search_.Config();
    source_->setCurrentIndex(c.CdType >= 0 && c.CdType < source_->count() ? c.CdType : -1);
    path_->setText(c.CdPath);
    fccFirst_->setChecked(c.FccFirst);
    SourceChanged();
    LoginWhenOnline();
}

bool TAddressLookup::SaveSettings()
{
    TAddressSearch::TConfig c;
    c.CdType = source_->currentIndex();
    c.CdPath = path_->text();
    c.FccFirst = fccFirst_->isChecked();
    QString error;
    if (!search_.SaveConfig(c, &error)) {
        ShowError(error);
        return false;
    }
    LoadSettings();
    return true;
}

void TAddressLookup::LoginWhenOnline()
{
    if (search_.Config().CdType != TAddressSearch::srcQrzOnline)
        return;
    if (IOnlineCallbook* online = Online())
        online->Login();
}

void TAddressLookup::SourceChanged()
{
    const int source = source_->currentIndex();
    QString text;
    if (source >= 0 && !TAddressSearch::SourceAvailable(source))
        text = QStringLiteral("This CD callbook is not available on this system: lookups from it find nothing.");
    else if (source == TAddressSearch::srcFcc && !fcc_.Active())
        text = QStringLiteral("The FCC database is not made yet: \"Create\" it, then \"Load\" the FCC's ULS file "
                              "EN.dat.");
    availability_->setText(text);
    // The database tools come out for the FCC database; otherwise Ctrl+D in the path shows them.
    if (source == TAddressSearch::srcFcc && tools_->isHidden())
        ToggleTools();
}

void TAddressLookup::ToggleTools()
{
    const bool wide = width() <= 500;
    tools_->setVisible(wide);
    setMinimumWidth(0);
    resize(wide ? 580 : 380, height());
}

bool TAddressLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == path_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_D && key->modifiers() == Qt::ControlModifier) {
            ToggleTools();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAddressLookup::SetToolsEnabled(bool enabled)
{
    create_->setEnabled(enabled);
    load_->setEnabled(enabled);
    search_.SetOwnDatabaseBusy(!enabled);
}

void TAddressLookup::CreateFccTable()
{
    if (loading_)
        return;
    QString error;
    if (!fcc_.Create(TFccDatabase::DefaultFileName(), &error))
        ShowError("Error creating " + TFccDatabase::DefaultFileName() + ": " + error);
    SourceChanged();
}

void TAddressLookup::LoadFccFile()
{
    if (loading_)
        return;
    const auto file = GetOpenFileName(this, QStringLiteral("Open FCC ULS File"), QString(),
                                      QStringLiteral("ULS Files (*.dat *.DAT);;All Files (*)"));
    if (file)
        LoadFccFile(*file);
}

bool TAddressLookup::LoadFccFile(const QString& fileName)
{
    if (loading_)
        return false;
    if (!fcc_.Active()) {
        ShowError(TFccDatabase::DefaultFileName() + " not active: create the address database first");
        return false;
    }
    loading_ = true;
    SetToolsEnabled(false);
    const TFccLoadResult result = fcc_.Load(fileName, [this](qint64 lines) {
        progress_->setText(QStringLiteral("Processing record ") + QString::number(lines));
        // Only the counter repaints: the tools are off and lookups answer nothing until the load ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    SetToolsEnabled(true);
    loading_ = false;
    progress_->setText(QStringLiteral("Processing record ") + QString::number(result.Lines));
    if (!result.Ok) {
        ShowError("The address database was not loaded from " + fileName + ": " + result.Error);
        return false;
    }
    if (result.Malformed > 0)
        ShowError(QString::number(result.Malformed) + " address records of " + fileName +
                  " could not be read (the file may be cut short); " + QString::number(result.Stored) +
                  " records were loaded");
    return true;
}

}  // namespace vexta
