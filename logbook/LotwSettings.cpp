#include "logbook/LotwSettings.h"

#include "core/WindowRegistryFacades.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/MessageService.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TLotwSettings::TLotwSettings(QWidget* parent)
    : QDialog(parent),
      user_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      path_(new QLineEdit(this)),
      address_(new QLineEdit(this)),
      location_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Lotw Settings"));
    password_->setEchoMode(QLineEdit::Password);
    path_->setPlaceholderText(QStringLiteral("tqsl on the PATH"));
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    connect(pick, &QPushButton::clicked, this, [this] {
        QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Search Path to Trusted QSL"), path_->text());
        if (dir.isEmpty())
            return;
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        path_->setText(dir);
    });
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_);
    pathRow->addWidget(pick);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User name"), user_);
    form->addRow(QStringLiteral("Password"), password_);
    form->addRow(QStringLiteral("Search Path to Trusted QSL"), pathRow);
    form->addRow(QStringLiteral("Station location"), location_);
    form->addRow(QStringLiteral("LoTW upload address"), address_);
    auto* email = new QPushButton(QStringLiteral("Basic Email Settimgs"), this);
    connect(email, &QPushButton::clicked, this, [] {
        if (auto* settings = Windows().As<ISettingsFacade>(TWindowId::Settings))
            settings->ShowEmailSettings();
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (SaveSettings())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        LoadSettings();
        reject();
    });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic(QStringLiteral("LogbookOfTheWorld")); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(email, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    RouteFocusColouring(this);
    LoadSettings();
}

void TLotwSettings::LoadSettings()
{
    const TLotwConfig c = TLotwConfig::Load();
    user_->setText(c.UserName);
    password_->setText(c.Password);
    path_->setText(c.Path);
    address_->setText(c.Address);
    location_->setText(c.StationLocation);
    site_ = c.Site;
}

TLotwConfig TLotwSettings::Config() const
{
    TLotwConfig c;
    c.UserName = GetUserName();
    c.Password = GetPassword();
    c.Path = GetTqslPath();
    c.Address = GetUploadAddress();
    c.StationLocation = GetStationLocation();
    c.Site = site_;
    return c;
}

bool TLotwSettings::SaveSettings()
{
    QString error;
    if (!Config().Save(&error)) {
        ShowError(error);
        return false;
    }
    return true;
}

QString TLotwSettings::GetUserName() const { return user_->text().trimmed(); }
QString TLotwSettings::GetPassword() const { return password_->text(); }
QString TLotwSettings::GetTqslPath() const { return path_->text().trimmed(); }
QString TLotwSettings::GetUploadAddress() const { return address_->text().trimmed(); }
QString TLotwSettings::GetStationLocation() const { return location_->text().trimmed(); }

}  // namespace vexta
