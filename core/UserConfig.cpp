#include "core/UserConfig.h"

#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/ListFile.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vexta {

namespace {

const QString kSection = "UserConfig";
// The longest texts the edits take (what the settings hold beyond is cut off, as the edit cuts it).
constexpr int kGroupCaptionLength = 12;
constexpr int kUserBandLength = 7;
constexpr int kUserModeLength = 5;

QLineEdit* Edit(QWidget* parent, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// Every line is an item, an empty one too: the QSOs keep the items' positions.
bool ReadListFile(const QString& name, QStringList& items)
{
    TUserFile file(name);
    if (!file.Open(NameListFileBytes))
        return false;
    QByteArray line;
    while (file.ReadLine(line, ListLineBytes))
        items << QString::fromUtf8(line);
    return file.ReadProblem().isEmpty();
}

bool WriteListFile(const QString& name, const QStringList& items, QString* error)
{
    QByteArray bytes;
    for (const QString& item : items)
        bytes += item.toUtf8() + '\n';
    return WriteFileSafely(name, bytes, error);
}

QStringList ItemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace

QString TUserConfig::ListFileName(int g)
{
    return ResolveInProgramDir("UserGroup" + QString::number(g) + ".lst");
}

TUserConfig::TUserConfig(QWidget* parent) : TDeferredWindow(parent)
{
    setWindowTitle("Custom Log Options Configuration");
    LoadConfig();
}

void TUserConfig::BuildControls()
{
    pages_ = new QTabWidget(this);
    power_ = Edit(this);
    operator_ = Edit(this);
    netName_ = new QCheckBox("Use Net Name from Net List", this);
    qslNote_ = new QComboBox(this);
    searchLog_ = new QRadioButton("Show in Log Window (default)", this);
    searchResults_ = new QRadioButton("Show in Results Window (fast)", this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);

    auto* boxPage = new QWidget(pages_);
    auto* boxGrid = new QGridLayout(boxPage);
    for (int n = 1; n <= 16; ++n) {
        boxes_[size_t(n - 1)] = Edit(boxPage);
        boxGrid->addWidget(new QLabel("Box " + QString::number(n), boxPage), (n - 1) % 8, ((n - 1) / 8) * 2);
        boxGrid->addWidget(boxes_[size_t(n - 1)], (n - 1) % 8, ((n - 1) / 8) * 2 + 1);
    }
    pages_->addTab(boxPage, "Check Boxes");
    for (int g = 1; g <= 3; ++g)
        pages_->addTab(MakeListPage(g), "Group " + QString::number(g));

    auto* fieldPage = new QWidget(pages_);
    auto* fieldGrid = new QGridLayout(fieldPage);
    fieldGrid->addWidget(new QLabel("User Bands", fieldPage), 0, 1);
    fieldGrid->addWidget(new QLabel("User Fields", fieldPage), 0, 2);
    fieldGrid->addWidget(new QLabel("User Modes", fieldPage), 0, 3);
    for (int n = 1; n <= 5; ++n) {
        bands_[size_t(n - 1)] = Edit(fieldPage, kUserBandLength);
        fields_[size_t(n - 1)] = Edit(fieldPage);
        modes_[size_t(n - 1)] = Edit(fieldPage, kUserModeLength);
        fieldGrid->addWidget(new QLabel(QString::number(n), fieldPage), n, 0);
        fieldGrid->addWidget(bands_[size_t(n - 1)], n, 1);
        fieldGrid->addWidget(fields_[size_t(n - 1)], n, 2);
        fieldGrid->addWidget(modes_[size_t(n - 1)], n, 3);
    }
    pages_->addTab(fieldPage, "Custom Fields");

    auto* defaults = new QWidget(pages_);
    auto* form = new QFormLayout(defaults);
    form->addRow("Default Power", power_);
    form->addRow("Default Operator", operator_);
    qslNote_->addItem("None");
    for (int n = 1; n <= 5; ++n)
        qslNote_->addItem("User Field " + QString::number(n));
    qslNote_->addItem("Add to QSO Notes");
    form->addRow("QSL Notes", qslNote_);
    form->addRow(netName_);
    auto* search = new QGroupBox("Callsign search default", defaults);
    auto* searchLayout = new QVBoxLayout(search);
    searchLog_->setParent(search);
    searchResults_->setParent(search);
    searchLayout->addWidget(searchLog_);
    searchLayout->addWidget(searchResults_);
    form->addRow(search);
    pages_->addTab(defaults, "Defaults/QSL Notes");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TUserConfig::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TUserConfig::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("LogUserOptions"); });
    layout->addWidget(buttons);

    RouteFocusColouring(this);
    ShowValues();
    WriteBackOnChange([this] { TakeControls(); });
}

QWidget* TUserConfig::MakeListPage(int g)
{
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    auto* caption = new QHBoxLayout;
    groups_[size_t(g - 1)] = Edit(page, kGroupCaptionLength);
    caption->addWidget(new QLabel("Group Caption", page));
    caption->addWidget(groups_[size_t(g - 1)]);
    layout->addLayout(caption);
    lists_[size_t(g - 1)] = new QListWidget(page);
    layout->addWidget(lists_[size_t(g - 1)]);
    auto* row = new QHBoxLayout;
    const char* names[3] = {"Add", "Delete", "Rename"};
    for (int b = 0; b < 3; ++b) {
        auto* button = new QPushButton(names[b], page);
        SetTag(button, g);
        connect(button, &QPushButton::clicked, this, [this, button, b] {
            const int tag = TagOf(button);
            if (b == 0)
                AddItem(tag);
            else if (b == 1)
                DeleteItem(tag);
            else
                RenameItem(tag);
        });
        row->addWidget(button);
    }
    layout->addLayout(row);
    return page;
}

void TUserConfig::LoadConfig()
{
    TIniFile ini(SettingsFileName());
    TValues& v = values_;
    for (auto& list : items_)
        list.clear();
    v.Power = ini.ReadString(kSection, "Power", "100");
    v.Operator = ini.ReadString(kSection, "Operator", "");
    v.NetName = ini.ReadBool(kSection, "NetNameOnQsl", false);
    for (int n = 1; n <= 16; ++n)
        v.Boxes[size_t(n - 1)] = ini.ReadString(kSection, "Box" + QString::number(n), "User Box " + QString::number(n));
    for (int g = 1; g <= 3; ++g) {
        const QString k = QString::number(g);
        v.Groups[size_t(g - 1)] = ini.ReadString(kSection, "Group" + k, "User Group " + k).left(kGroupCaptionLength);
        QStringList& items = items_[size_t(g - 1)];
        if (!QFile::exists(ListFileName(g)) || !ReadListFile(ListFileName(g), items)) {
            items.clear();
            for (int i = 0; i <= 9; ++i)
                items << ini.ReadString(kSection, "Group" + k + QString::number(i), "Item " + QString::number(i + 1));
        }
    }
    for (int n = 1; n <= 5; ++n) {
        const QString k = QString::number(n);
        v.UserBands[size_t(n - 1)] = ini.ReadString(kSection, "UserBand" + k, "USER" + k).left(kUserBandLength);
        v.UserFields[size_t(n - 1)] = ini.ReadString(kSection, "UserField" + k, "User Field " + k);
        v.UserModes[size_t(n - 1)] = ini.ReadString(kSection, "UserMode" + k, "USER" + k).left(kUserModeLength);
    }
    qslNoteField_ = ini.ReadInteger(kSection, "QslNoteField", 0);
    // The box's choices: None, User Field 1..5, Add to QSO Notes.
    v.QslNote = qslNoteField_ >= 0 && qslNoteField_ < 7 ? qslNoteField_ : 0;
    v.SearchInResults = ini.ReadInteger(kSection, "CallSearch", 0) == 1;
    if (IsBuilt())
        ShowValues();
    SendMsg(cmd::UserConfigChanged);
}

void TUserConfig::ShowValues()
{
    ShowingValues([this] {
        const TValues& v = values_;
        power_->setText(v.Power);
        operator_->setText(v.Operator);
        netName_->setChecked(v.NetName);
        for (size_t i = 0; i < 16; ++i)
            boxes_[i]->setText(v.Boxes[i]);
        for (size_t i = 0; i < 3; ++i) {
            groups_[i]->setText(v.Groups[i]);
            lists_[i]->clear();
            lists_[i]->addItems(items_[i]);
        }
        for (size_t i = 0; i < 5; ++i) {
            bands_[i]->setText(v.UserBands[i]);
            fields_[i]->setText(v.UserFields[i]);
            modes_[i]->setText(v.UserModes[i]);
        }
        qslNote_->setCurrentIndex(v.QslNote);
        (v.SearchInResults ? searchResults_ : searchLog_)->setChecked(true);
    });
}

void TUserConfig::TakeControls()
{
    TValues& v = values_;
    v.Power = power_->text();
    v.Operator = operator_->text();
    v.NetName = netName_->isChecked();
    for (size_t i = 0; i < 16; ++i)
        v.Boxes[i] = boxes_[i]->text();
    for (size_t i = 0; i < 3; ++i)
        v.Groups[i] = groups_[i]->text();
    for (size_t i = 0; i < 5; ++i) {
        v.UserBands[i] = bands_[i]->text();
        v.UserFields[i] = fields_[i]->text();
        v.UserModes[i] = modes_[i]->text();
    }
    v.QslNote = qslNote_->currentIndex();
    v.SearchInResults = searchResults_->isChecked();
}

TConfigList TUserConfig::GetConfigList() const
{
    // The values follow the edits of an open dialog, as the window's other answers do.
    TConfigList c;
    for (size_t i = 0; i < 16; ++i)
        c.Boxes[i] = values_.Boxes[i];
    for (size_t i = 0; i < 3; ++i) {
        c.Groups[i] = values_.Groups[i];
        c.GroupItems[i] = &items_[i];
    }
    for (size_t i = 0; i < 5; ++i) {
        c.UserBands[i] = UserBandName(30 + int(i));
        c.UserFields[i] = values_.UserFields[i];
        c.UserModes[i] = values_.UserModes[i];
    }
    c.QslNoteField = qslNoteField_;
    return c;
}

QString TUserConfig::GetPower() const
{
    return values_.Power;
}

QString TUserConfig::GetOperator() const
{
    return values_.Operator;
}

bool TUserConfig::GetNetNameOnQsl() const
{
    return values_.NetName;
}

int TUserConfig::GetQslNoteField() const
{
    return values_.QslNote;
}

bool TUserConfig::SearchInResults() const
{
    return values_.SearchInResults;
}

int TUserConfig::UserBandCode(const QString& name) const
{
    if (!AppRunning)
        return 0;
    for (int n = 0; n < 5; ++n)
        if (UserBandName(30 + n) == name)
            return 30 + n;
    return 0;
}

QString TUserConfig::UserBandName(int code) const
{
    if (code < 30 || code > 34)
        return QString();
    const size_t i = size_t(code - 30);
    return values_.UserBands[i];
}

void TUserConfig::SendMsg(int code)
{
    sender_.SendMsg(code);
}

void TUserConfig::AddItem(int tag)
{
    if (tag < 1 || tag > 3)
        return;
    EnsureBuilt();
    QString answer;
    if (InputQuery("Add Group Item", "Enter Item", answer) && !answer.isEmpty())
        lists_[size_t(tag - 1)]->addItem(answer);
}

QListWidget* TUserConfig::SelectedList(int tag) const
{
    if (tag < 1 || tag > 3)
        return nullptr;
    QListWidget* list = Built(lists_)[size_t(tag - 1)];
    if (list->currentRow() < 0 || !list->currentItem()->isSelected()) {
        ShowError("No item selected");
        return nullptr;
    }
    return list;
}

void TUserConfig::DeleteItem(int tag)
{
    if (QListWidget* list = SelectedList(tag))
        delete list->takeItem(list->currentRow());
}

void TUserConfig::RenameItem(int tag)
{
    QListWidget* list = SelectedList(tag);
    if (!list)
        return;
    QString answer = list->currentItem()->text();
    if (InputQuery("Rename Item", "Enter new name:", answer) && !answer.isEmpty())
        list->currentItem()->setText(answer);
}

void TUserConfig::accept()
{
    EnsureBuilt();
    for (int g = 1; g <= 3; ++g) {
        QString why;
        if (!WriteListFile(ListFileName(g), ItemsOf(lists_[size_t(g - 1)]), &why)) {
            ShowError(why);
            return;
        }
    }
    const TValues& v = values_;
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int n = 1; n <= 16; ++n)
        ini.WriteString(kSection, "Box" + QString::number(n), v.Boxes[size_t(n - 1)]);
    for (int g = 1; g <= 3; ++g)
        ini.WriteString(kSection, "Group" + QString::number(g), v.Groups[size_t(g - 1)]);
    for (int n = 1; n <= 5; ++n)
        ini.WriteString(kSection, "UserBand" + QString::number(n), v.UserBands[size_t(n - 1)]);
    ini.WriteString(kSection, "Operator", v.Operator);
    ini.WriteString(kSection, "Power", v.Power);
    for (int n = 1; n <= 5; ++n)
        ini.WriteString(kSection, "UserField" + QString::number(n), v.UserFields[size_t(n - 1)]);
    for (int n = 1; n <= 5; ++n)
        ini.WriteString(kSection, "UserMode" + QString::number(n), v.UserModes[size_t(n - 1)]);
    ini.WriteInteger(kSection, "QslNoteField", v.QslNote);
    ini.WriteBool(kSection, "NetNameOnQsl", v.NetName);
    ini.WriteInteger(kSection, "CallSearch", v.SearchInResults ? 1 : 0);
    if (!ini.Commit()) {
        ShowError("Cannot write the settings file " + ini.FileName() + ": " + ini.LastError());
        return;
    }
    LoadConfig();
    QDialog::accept();
}

void TUserConfig::reject()
{
    LoadConfig();
    QDialog::reject();
}

}  // namespace vexta
