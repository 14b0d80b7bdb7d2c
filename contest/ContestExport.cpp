// Contest QSOs into the logbook (command 1006): the "Export Options" dialog and the completion of each
// record; the walk over the contest log is the window's (ContestFormExport.cpp).
#include "contest/ContestExport.h"

#include "contest/ContestForm.h"
#include "core/AppState.h"
#include "core/Calls.h"
#include "core/CountryInfo.h"
#include "core/Modes.h"
#include "core/Progress.h"
#include "core/TextUtils.h"
#include "core/UserConfig.h"
#include "core/WindowRegistry.h"
#include "logbook/LogFields.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2.h"
#include "logbook/Logbook2Pages.h"
#include "logbook/QsoData.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {
namespace {

const char* const kExportSection = "Contesting";

}  // namespace

QString ExportedReport(const QString& report, int mode)
{
    return report.left(IsPhoneMode(mode) ? 2 : 3);
}

void CompleteImportedQso(TQsoData& qso, const TExportOptions& options, TCountryInfo* countries)
{
    TCountryData country;
    if (countries && countries->LookupCountryName(qso.Country, country)) {
        qso.DxccNumber = country.DxccNumber;
        if (!IsNumberIn(qso.CQ_Zone, 1, 40))
            qso.CQ_Zone = country.CqZone;
        if (!IsNumberIn(qso.ITU_Zone, 1, 90))
            qso.ITU_Zone = country.ItuZone;
    }
    const QString defaultReport = qso.Mode == mdCW || qso.Mode == mdRTTY ? QStringLiteral("599")
                                  : qso.Mode == mdSSB                    ? QStringLiteral("59")
                                                                         : QString();
    if (qso.Sent.isEmpty())
        qso.Sent = defaultReport;
    if (qso.Rcvd.isEmpty())
        qso.Rcvd = defaultReport;
    if (qso.WPX.isEmpty())
        qso.WPX = WpxPrefix(qso.Call);
    if (qso.State == QLatin1String("DC"))
        qso.State = QStringLiteral("MD");
    const QString power = options.Power.trimmed();
    qso.Power = IsWholeNumber(power) && power.size() < 10 ? power.toInt() : 0;
    if (!options.Note.isEmpty())
        qso.Notes << options.Note;
    qso.OptionBox = options.Boxes;
    qso.OptionButtons = options.Groups;
    qso.User = options.User;
}

// --- "Export Options" -------------------------------------------------------------------------------

TImport::TImport(const TConfigList& config, QWidget* parent) : QDialog(parent)
{
    setObjectName("Import");
    setWindowTitle("Export Options");
    TIniFile ini(SettingsFileName());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel("Mark the options the way you want them to appear in Qsos imported from this contest log", this));
    auto* top = new QFormLayout;
    note_ = new QLineEdit(this);
    power_ = new QLineEdit(ini.ReadString(kExportSection, "Power", "100"), this);
    top->addRow("Note:", note_);
    top->addRow("Tx Power:", power_);
    layout->addLayout(top);

    auto* boxGroup = new QGroupBox("Option Boxes", this);
    auto* boxGrid = new QGridLayout(boxGroup);
    for (int i = 0; i < 16; ++i) {
        auto* box = new QCheckBox(config.Boxes[size_t(i)], boxGroup);
        box->setChecked(ini.ReadBool(kExportSection, "Box" + QString::number(i + 1), false));
        boxes_[size_t(i)] = box;
        boxGrid->addWidget(box, i % 8, i / 8);
    }
    layout->addWidget(boxGroup);

    auto* lists = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* frame = new QGroupBox(config.Groups[size_t(g)], this);
        auto* frameLayout = new QVBoxLayout(frame);
        auto* list = new QListWidget(frame);
        if (const QStringList* items = config.GroupItems[size_t(g)])
            list->addItems(*items);
        // A stored index the list no longer has selects nothing.
        const int stored = ini.ReadInteger(kExportSection, "Group" + QString::number(g + 1), -1);
        list->setCurrentRow(stored >= 0 && stored < list->count() ? stored : -1);
        auto* reset = new QPushButton("Reset", frame);
        connect(reset, &QPushButton::clicked, list, [list] { list->setCurrentRow(-1); });
        frameLayout->addWidget(list);
        frameLayout->addWidget(reset);
        groups_[size_t(g)] = list;
        lists->addWidget(frame);
    }
    layout->addLayout(lists);

    auto* fields = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        user_[size_t(i)] = new QLineEdit(this);
        fields->addRow(config.UserFields[size_t(i)], user_[size_t(i)]);
    }
    layout->addLayout(fields);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TImport::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TImport::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("ImportOptions"); });
    layout->addWidget(buttons);
}

TExportOptions TImport::Options() const
{
    TExportOptions options;
    options.Note = note_->text();
    options.Power = power_->text();
    for (size_t i = 0; i < 16; ++i)
        options.Boxes[i] = boxes_[i]->isChecked();
    for (size_t g = 0; g < 3; ++g) {
        const int row = groups_[g]->currentRow();
        options.Groups[g] = groups_[g]->currentItem() && row < groups_[g]->count() ? row : -1;
    }
    for (size_t i = 0; i < 5; ++i)
        options.User[i] = user_[i]->text();
    return options;
}

void TImport::accept()
{
    const TExportOptions options = Options();
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int i = 0; i < 16; ++i)
        ini.WriteBool(kExportSection, "Box" + QString::number(i + 1), options.Boxes[size_t(i)]);
    for (int g = 0; g < 3; ++g)
        ini.WriteInteger(kExportSection, "Group" + QString::number(g + 1), options.Groups[size_t(g)]);
    ini.WriteString(kExportSection, "Power", options.Power);
    if (!ini.Commit())
        ShowError(ini.LastError());  // the choices still hold for this export
    QDialog::accept();
}

}  // namespace vexta
