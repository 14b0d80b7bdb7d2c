#include "core/AppOptions.h"

#include "core/AppState.h"
#include "core/DateFormats.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace vexta {

namespace {

constexpr int kDefaultHighlight = 15843520;

}  // namespace

TAppOptions::TAppOptions(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Vexta Options");
    LoadOptions();
}

void TAppOptions::setVisible(bool visible)
{
    // The controls are made as the dialog first shows, before it is laid out and sized.
    if (visible)
        Build();
    QDialog::setVisible(visible);
}

const TAppOptions& TAppOptions::Built() const
{
    const_cast<TAppOptions*>(this)->Build();
    return *this;
}

void TAppOptions::Build()
{
    if (sample_)
        return;
    sample_ = new QPushButton("Highlight Color", this);
    doHighlighting_ = new QCheckBox("Highlight Active Field", this);
    dualMonitors_ = new QCheckBox("Dual Monitors", this);
    stayOnTop_ = new QCheckBox("Keep Control Panel On Top", this);
    useSkins_ = new QCheckBox("Enable Skins", this);
    dateFormats_ = new QButtonGroup(this);
    drives_ = new QComboBox(this);
    folders_ = new QListWidget(this);
    files_ = new QListWidget(this);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(sample_);
    left->addWidget(doHighlighting_);
    left->addWidget(dualMonitors_);
    left->addWidget(stayOnTop_);
    auto* dates = new QGroupBox("Date Format", this);
    auto* grid = new QGridLayout(dates);
    const QStringList& patterns = DateFormatPatterns();
    for (int i = 0; i < patterns.size(); ++i) {
        auto* radio = new QRadioButton(patterns[i], dates);
        dateFormats_->addButton(radio, i);
        grid->addWidget(radio, i % 6, i / 6);
    }
    left->addWidget(dates);
    layout->addLayout(left);

    auto* skins = new QGroupBox("Skins", this);
    auto* right = new QVBoxLayout(skins);
    right->addWidget(useSkins_);
    right->addWidget(drives_);
    right->addWidget(folders_);
    right->addWidget(files_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    right->addWidget(buttons);
    layout->addWidget(skins);

    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            drives_->addItem(volume.rootPath());

    connect(sample_, &QPushButton::clicked, this, &TAppOptions::PickHighlight);
    connect(stayOnTop_, &QCheckBox::clicked, this, [this](bool on) { SendMsg(on ? 22005 : 22006); });
    connect(useSkins_, &QCheckBox::clicked, this, &TAppOptions::SkinSwitch);
    connect(files_, &QListWidget::itemClicked, this, &TAppOptions::SkinPicked);
    connect(files_, &QListWidget::itemDoubleClicked, this, &TAppOptions::SkinPicked);
    connect(folders_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ShowSkinFolder(QDir(folder_).absoluteFilePath(item->text())); });
    connect(drives_, &QComboBox::textActivated, this, &TAppOptions::ShowSkinFolder);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAppOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TAppOptions::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("VextaOptions"); });

    ShowSkinFolder(ProgramDir());
    RouteFocusColouring(this);
    ShowValues();
}

void TAppOptions::ShowSkinFolder(const QString& folder)
{
    Build();
    QDir dir(folder);
    if (!dir.exists())
        return;
    folder_ = dir.absolutePath();
    folders_->clear();
    if (!dir.isRoot())
        folders_->addItem("..");
    folders_->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    files_->clear();
    files_->addItems(dir.entryList({"*.skn"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void TAppOptions::LoadOptions()
{
    TIniFile ini(SettingsFileName());
    highlight_ = WinColorToQColor(ini.ReadInteger("Options", "Highlight", kDefaultHighlight));
    TValues& v = values_;
    v.DoHighlighting = ini.ReadBool("Options", "DoHighlighting", true);
    v.DualMonitors = ini.ReadBool("Options", "DualMonitors", false);
    v.UseSkins = ini.ReadBool("Options", "UseSkins", false);
    v.StayOnTop = ini.ReadBool("Options", "StayOnTop", false);
    const int format = ini.ReadInteger("Options", "DateFormat", 0);
    v.DateFormat = format >= 0 && format < int(DateFormatPatterns().size()) ? format : -1;
    if (sample_)
        ShowValues();
    HighlightColor = highlight_;
    DoHighlighting = v.DoHighlighting;
    DualMonitors = v.DualMonitors;
    SendMsg(v.StayOnTop ? 22005 : 22006);
    SendMsg(v.UseSkins ? 22007 : 22008);
}

void TAppOptions::ShowValues()
{
    const TValues& v = values_;
    doHighlighting_->setChecked(v.DoHighlighting);
    dualMonitors_->setChecked(v.DualMonitors);
    useSkins_->setChecked(v.UseSkins);
    stayOnTop_->setChecked(v.StayOnTop);
    if (QAbstractButton* b = dateFormats_->button(v.DateFormat)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = dateFormats_->checkedButton()) {
        dateFormats_->setExclusive(false);
        checked->setChecked(false);
        dateFormats_->setExclusive(true);
    }
    ShowSample();
}

bool TAppOptions::UseSkins() const
{
    return useSkins_ ? useSkins_->isChecked() : values_.UseSkins;
}

QString TAppOptions::GetDateFormat() const
{
    // Once made, the controls hold the answer (with a change in an open dialog).
    const int id = dateFormats_ ? dateFormats_->checkedId() : values_.DateFormat;
    return DateFormatPattern(id < 0 ? 0 : id);
}

QString StoredQtDateFormat()
{
    return DelphiToQtFormat(DateFormatPattern(TIniFile(SettingsFileName()).ReadInteger("Options", "DateFormat", 0)));
}

QString TAppOptions::GetQtDateFormat() const
{
    return DelphiToQtFormat(GetDateFormat());
}

void TAppOptions::SendMsg(int code)
{
    if (code != 0)
        sender_.SendMsg(code);
}

bool TAppOptions::ExecuteAction(TCommandAction&)
{
    return false;
}

void TAppOptions::ShowSample()
{
    Build();
    QPalette p = sample_->palette();
    p.setColor(QPalette::Button, highlight_);
    sample_->setPalette(p);
    sample_->setAutoFillBackground(true);
}

void TAppOptions::PickHighlight()
{
    const QColor chosen = picker_ ? picker_(highlight_) : QColorDialog::getColor(highlight_, this);
    if (!chosen.isValid())
        return;
    highlight_ = chosen;
    HighlightColor = chosen;
    ShowSample();
}

void TAppOptions::SkinSwitch()
{
    SendMsg(UseSkins() ? 22007 : 22008);
}

void TAppOptions::SkinPicked(QListWidgetItem* item)
{
    if (!item || !useSkins_->isChecked())
        return;
    skinFileName_ = QDir(folder_).absoluteFilePath(item->text());
    SendMsg(22009);
    raise();
    activateWindow();
}

void TAppOptions::accept()
{
    Build();
    if (dateFormats_->checkedId() < 0)
        dateFormats_->button(0)->setChecked(true);
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("Options", "Highlight", QColorToWinColor(highlight_));
    ini.WriteBool("Options", "DoHighlighting", doHighlighting_->isChecked());
    ini.WriteBool("Options", "DualMonitors", dualMonitors_->isChecked());
    ini.WriteBool("Options", "UseSkins", useSkins_->isChecked());
    ini.WriteInteger("Options", "DateFormat", dateFormats_->checkedId());
    ini.WriteBool("Options", "StayOnTop", stayOnTop_->isChecked());
    if (!ini.Commit()) {
        ShowError("Cannot write the settings file " + ini.FileName() + ": " + ini.LastError());
        return;
    }
    const bool highlighting = doHighlighting_->isChecked();
    LoadOptions();
    SkinSwitch();
    DoHighlighting = highlighting;
    SendMsg(21229);
    QDialog::accept();
}

void TAppOptions::reject()
{
    LoadOptions();
    QDialog::reject();
}

}  // namespace vexta
