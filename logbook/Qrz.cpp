#include "logbook/Qrz.h"

#include "core/WindowUtils.h"
#include "logbook/exchange/AddressSearch.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace vexta {

namespace {
const char* const kQrzSection = "Qrz";
}  // namespace

TQrz::TQrz(QWidget* parent)
    : QDialog(parent), status_(new QLabel(this)), user_(new QLineEdit(this)), password_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Qrz Settings"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setAutoFillBackground(true);
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setMinimumHeight(24);
    password_->setEchoMode(QLineEdit::Password);
    auto* clear = new QPushButton(QStringLiteral("Clear Cache"), this);
    connect(clear, &QPushButton::clicked, this, &TQrz::ClearCache);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User Name"), user_);
    form->addRow(QStringLiteral("Password"), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (SaveSettings())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        LoadSettings();
        reject();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(clear, 0, Qt::AlignLeft);
    layout->addLayout(form);
    layout->addWidget(buttons);
    RouteFocusColouring(this);

    // Logins happen only while QRZ Online is the address source of [Logbook].
    client_.SourceCheck = [] {
        const TIniFile ini(SettingsFileName());
        return ini.ReadInteger("Logbook", "CD Type", -1) == TAddressSearch::srcQrzOnline;
    };
    connect(&client_, &TQrzClient::StatusChanged, this, &TQrz::ShowStatus);
    client_.LoadCache();
    LoadSettings();
    client_.StartTimer();
    ShowStatus();
}

TQrz::~TQrz() = default;

void TQrz::SaveCache()
{
    QString error;
    if (!client_.SaveCache(TQrzCache::DefaultFileName(), &error))
        throw std::runtime_error(error.toStdString());
}

void TQrz::ShowOnline()
{
    LoadSettings();
    show();
    raise();
    activateWindow();
}

IOnlineCallbook::TResult TQrz::LookupCall(const QString& call, TAddressData& data, TAnswer answer)
{
    return client_.LookupCall(call, data, std::move(answer));
}

void TQrz::LoadSettings()
{
    const TIniFile ini(SettingsFileName());
    user_->setText(ini.ReadString(kQrzSection, "UserName", ""));
    QString password;
    TPasswordVault::Unprotect(ini.ReadString(kQrzSection, "Password", ""), password);
    password_->setText(password);
    host_ = ini.ReadString(kQrzSection, "Host", TQrzClient::DefaultHost());
    const TQrzClient::TAccount& now = client_.Account();
    if (now.UserName != user_->text() || now.Password != password || now.Host != host_)
        client_.SetAccount({host_, user_->text(), password});
}

bool TQrz::SaveSettings()
{
    QString sealed;
    if (!TPasswordVault::Protect(password_->text(), sealed)) {
        ShowError("The QRZ password could not be stored: the key file " + TPasswordVault::KeyFileName() +
                  " cannot be read or made");
        return false;
    }
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteString(kQrzSection, "UserName", user_->text().trimmed());
    ini.WriteString(kQrzSection, "Password", sealed);
    ini.WriteString(kQrzSection, "Host", host_);
    if (!ini.Commit()) {
        ShowError("Cannot write the settings file " + ini.FileName() + ": " + ini.LastError());
        return false;
    }
    LoadSettings();
    // Saved settings are a new account: a refused login may be tried again, and at once.
    client_.SetAccount({host_, user_->text(), password_->text()});
    client_.Login();
    return true;
}

void TQrz::ShowStatus()
{
    QColor colour;
    switch (client_.Status()) {
    case TQrzClient::stIdle: colour = palette().color(QPalette::Button); break;
    case TQrzClient::stGetKey: colour = Qt::cyan; break;
    case TQrzClient::stRequesting: colour = Qt::yellow; break;
    case TQrzClient::stDataReceived:
    case TQrzClient::stReady: colour = Qt::green; break;
    default: colour = Qt::red; break;
    }
    QPalette p = status_->palette();
    p.setColor(QPalette::Window, colour);
    status_->setPalette(p);
    status_->setText(client_.StatusText());
}

}  // namespace vexta
