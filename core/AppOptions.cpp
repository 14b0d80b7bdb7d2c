/*
 * The options dialog for the "Options" section of the settings file. values_ is the working copy.
 * LoadOptions fills it from the file and pushes the highlight globals, the panel-on-top message
 * and the skin message. TakeControls copies the controls back into values_ on every change. OK
 * writes values_ to the file and reloads it. Cancel reloads it too, undoing changes made while the
 * dialog was open. Controls are built on demand, so methods that touch them call EnsureBuilt
 * first.
 */
#include "core/AppOptions.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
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

TAppOptions::TAppOptions(QWidget* parent) : TDeferredWindow(parent)
{
    setWindowTitle("Vexta Options");
    LoadOptions();
}

void TAppOptions::BuildControls()
{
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
        // Patterns are laid out six to a column. For example, index 7 goes to row 1, column 1.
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

    // Each mounted, ready volume's root is listed. Choosing one shows that folder.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            drives_->addItem(volume.rootPath());

    connect(sample_, &QPushButton::clicked, this, &TAppOptions::PickHighlight);
    connect(stayOnTop_, &QCheckBox::clicked, this,
            [this](bool on) { SendMsg(on ? cmd::PanelOnTop : cmd::PanelNotOnTop); });
    connect(useSkins_, &QCheckBox::clicked, this, &TAppOptions::SkinSwitch);
    connect(files_, &QListWidget::itemClicked, this, &TAppOptions::SkinPicked);
    connect(files_, &QListWidget::itemDoubleClicked, this, &TAppOptions::SkinPicked);
    // QDir's absolute path removes "..", so double-clicking ".." moves up one folder.
    connect(folders_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ShowSkinFolder(QDir(folder_).absoluteFilePath(item->text())); });
    connect(drives_, &QComboBox::textActivated, this, &TAppOptions::ShowSkinFolder);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAppOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TAppOptions::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("VextaOptions"); });

    ShowSkinFolder(ProgramDir());
    RouteFocusColouring(this);
    ShowValues();
    // values_ follows the controls from here on, so UseSkins and GetDateFormat see unsaved
    // choices.
    WriteBackOnChange([this] { TakeControls(); });
}

void TAppOptions::ShowSkinFolder(const QString& folder)
{
    EnsureBuilt();
    QDir dir(folder);
    // A folder that does not exist leaves the current lists and folder_ unchanged.
    if (!dir.exists())
        return;
    folder_ = dir.absolutePath();
    folders_->clear();
    // ".." is offered everywhere except at a root.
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
    // A stored index outside the pattern list becomes -1. ShowValues then checks no button, and
    // GetDateFormat uses pattern 0.
    v.DateFormat = format >= 0 && format < int(DateFormatPatterns().size()) ? format : -1;
    // Controls are refreshed only if they already exist. Otherwise BuildControls shows the values
    // when it runs.
    if (IsBuilt())
        ShowValues();
    HighlightColor = highlight_;
    DoHighlighting = v.DoHighlighting;
    DualMonitors = v.DualMonitors;
    SendMsg(v.StayOnTop ? cmd::PanelOnTop : cmd::PanelNotOnTop);
    SendMsg(v.UseSkins ? cmd::SkinOn : cmd::SkinOff);
}

void TAppOptions::ShowValues()
{
    ShowingValues([this] {
        const TValues& v = values_;
        doHighlighting_->setChecked(v.DoHighlighting);
        dualMonitors_->setChecked(v.DualMonitors);
        useSkins_->setChecked(v.UseSkins);
        stayOnTop_->setChecked(v.StayOnTop);
        // button(-1) returns null. An exclusive group will not uncheck its checked button, so
        // exclusivity is turned off briefly to clear it.
        if (QAbstractButton* b = dateFormats_->button(v.DateFormat)) {
            b->setChecked(true);
        } else if (QAbstractButton* checked = dateFormats_->checkedButton()) {
            dateFormats_->setExclusive(false);
            checked->setChecked(false);
            dateFormats_->setExclusive(true);
        }
        ShowSample();
    });
}

void TAppOptions::TakeControls()
{
    TValues& v = values_;
    v.DoHighlighting = doHighlighting_->isChecked();
    v.DualMonitors = dualMonitors_->isChecked();
    v.UseSkins = useSkins_->isChecked();
    v.StayOnTop = stayOnTop_->isChecked();
    // The value is -1 when no date format is checked.
    v.DateFormat = dateFormats_->checkedId();
}

bool TAppOptions::UseSkins() const
{
    return values_.UseSkins;
}

QString TAppOptions::GetDateFormat() const
{
    // The values follow a change in the open dialog.
    return DateFormatPattern(values_.DateFormat < 0 ? 0 : values_.DateFormat);
}

QString StoredQtDateFormat()
{
    // Reads the stored index straight from the file, so it works without a dialog object.
    return DelphiToQtFormat(DateFormatPattern(TIniFile(SettingsFileName()).ReadInteger("Options", "DateFormat", 0)));
}

QString TAppOptions::GetQtDateFormat() const
{
    return DelphiToQtFormat(GetDateFormat());
}

void TAppOptions::SendMsg(int code)
{
    // Code 0 is never sent.
    if (code != 0)
        sender_.SendMsg(code);
}

bool TAppOptions::ExecuteAction(TCommandAction&)
{
    return false;
}

void TAppOptions::ShowSample()
{
    EnsureBuilt();
    QPalette p = sample_->palette();
    p.setColor(QPalette::Button, highlight_);
    sample_->setPalette(p);
    sample_->setAutoFillBackground(true);
}

void TAppOptions::PickHighlight()
{
    // An injected picker_, when set, replaces the color dialog. An invalid color means the pick
    // was cancelled, and nothing changes.
    const QColor chosen = picker_ ? picker_(highlight_) : QColorDialog::getColor(highlight_, this);
    if (!chosen.isValid())
        return;
    highlight_ = chosen;
    // The new highlight applies at once. Cancel restores the stored color through LoadOptions.
    HighlightColor = chosen;
    ShowSample();
}

void TAppOptions::SkinSwitch()
{
    SendMsg(UseSkins() ? cmd::SkinOn : cmd::SkinOff);
}

void TAppOptions::SkinPicked(QListWidgetItem* item)
{
    // Picks are ignored while skins are off.
    if (!item || !UseSkins())
        return;
    // The file name is set before ApplySkin is sent. Afterwards the dialog is raised again and
    // activated.
    skinFileName_ = QDir(folder_).absoluteFilePath(item->text());
    SendMsg(cmd::ApplySkin);
    raise();
    activateWindow();
}

void TAppOptions::accept()
{
    EnsureBuilt();
    // If no date format is checked (for example, an out-of-range stored value), the first pattern
    // is checked before saving.
    if (dateFormats_->checkedId() < 0)
        dateFormats_->button(0)->setChecked(true);
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("Options", "Highlight", QColorToWinColor(highlight_));
    const TValues& v = values_;
    ini.WriteBool("Options", "DoHighlighting", v.DoHighlighting);
    ini.WriteBool("Options", "DualMonitors", v.DualMonitors);
    ini.WriteBool("Options", "UseSkins", v.UseSkins);
    ini.WriteInteger("Options", "DateFormat", v.DateFormat);
    ini.WriteBool("Options", "StayOnTop", v.StayOnTop);
    // If the file cannot be written, the error is shown and the dialog stays open, with nothing
    // reloaded.
    if (!ini.Commit()) {
        ShowError("Cannot write the settings file " + ini.FileName() + ": " + ini.LastError());
        return;
    }
    // LoadOptions rereads what was just written. DoHighlighting is then set back to the accepted
    // value, and the skin and date-format messages are sent on every OK.
    const bool highlighting = v.DoHighlighting;
    LoadOptions();
    SkinSwitch();
    DoHighlighting = highlighting;
    SendMsg(cmd::DateFormatChanged);
    QDialog::accept();
}

void TAppOptions::reject()
{
    // Reloading the stored values undoes the live highlight, skin and panel changes made while the
    // dialog was open.
    LoadOptions();
    QDialog::reject();
}

}  // namespace vexta
