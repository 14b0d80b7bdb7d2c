// Contest QSOs into the logbook (command 1006): the "Export Options" dialog, the completion of each
// record, and the walk over the contest log into the logbook's import log on its page 6.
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

// QSOs appended between two commits: a failure keeps every batch before it, and the walk does not pay
// a commit for every record.
constexpr int kExportBatch = 500;

bool ExportZoneInRange(const QString& zone, int highest)
{
    if (!IsWholeNumber(zone))
        return false;
    const int n = zone.toInt();
    return n >= 1 && n <= highest;
}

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
        if (!ExportZoneInRange(qso.CQ_Zone, 40))
            qso.CQ_Zone = country.CqZone;
        if (!ExportZoneInRange(qso.ITU_Zone, 90))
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

// --- The walk ---------------------------------------------------------------------------------------

void TContestForm::ExportToMainLog()
{
    if (!IsLogOpen()) {
        ShowError("No contest log file open");
        return;
    }
    auto* logbook = qobject_cast<TLogbook2*>(Windows().Form(TWindowId::Logbook2));
    if (!logbook) {
        ShowError("The logbook is not available");
        return;
    }
    TConfigList config;
    if (auto* user = Windows().As<TUserConfig>(TWindowId::UserConfig))
        config = user->GetConfigList();
    TExportOptions options;
    {
        TImport dialog(config, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        options = dialog.Options();
    }
    const QString fileName = log_.GetLogFileName();
    const QString shortName = QFileInfo(fileName).fileName();
    if (!logbook->CreateImportLog(QFileInfo(fileName).completeBaseName()))
        return;
    // Into page 6's log, whichever page the logbook shows while the walk runs.
    TLogInterface& frame = logbook->Pages().Frame(TLogbook2Pages::ImportFrame);
    TTable& target = frame.Log();
    TTable& contestLog = log_.Log();
    const int total = log_.GetRecordCount();

    TProgress progress(this);
    progress.Start("Exporting " + shortName + " to main log", total, false);
    contestLog.DisableControls();
    int written = 0, voided = 0, failedAt = 0;
    QString failure;
    QStringList calls;
    calls.reserve(total);
    {
        THandlersOff handlersOff(frame);
        auto commit = [&](std::unique_ptr<TTableTransaction>& batch, int appended) {
            try {
                batch->Commit();
                written += appended;
            } catch (const ETableError& e) {
                if (failure.isEmpty())
                    failure = e.Message();
                calls.resize(written);
            }
            batch.reset();
        };
        std::unique_ptr<TTableTransaction> batch;
        int inBatch = 0;
        TContestData data;
        TQsoData qso;
        for (int recNo = 1; recNo <= total && failure.isEmpty(); ++recNo) {
            progress.StepIt();
            if (!log_.ReadContestRecord(recNo, data)) {
                failure = log_.LastError().isEmpty() ? "Cannot read QSO " + QString::number(recNo) : log_.LastError();
                failedAt = recNo;
                break;
            }
            // A voided QSO does not count anywhere: it stays out of the logbook.
            if (data.Points < 0) {
                ++voided;
                continue;
            }
            ClearQsoData(qso);
            qso.Date = data.Date;
            qso.Time = data.Time;
            qso.Call = data.Call;
            qso.Band = data.Band;
            qso.Mode = data.Mode;
            qso.Sent = ExportedReport(data.Sent, data.Mode);
            qso.Rcvd = ExportedReport(data.Rcvd, data.Mode);
            qso.Prefix = data.Prefix;
            qso.Country = data.Country;
            qso.DxccNumber = data.DxccNumber;
            qso.FreqText = data.Frequency.trimmed();
            qso.Operator = data.Operator;
            rules_->FormatFieldsForMainLog(data, qso);
            CompleteImportedQso(qso, options, CountryInfo);
            if (!batch) {
                try {
                    batch = std::make_unique<TTableTransaction>(target);
                } catch (const ETableError& e) {
                    failure = e.Message();
                    failedAt = recNo;
                    break;
                }
                inBatch = 0;
            }
            if (!frame.AppendQso(qso, false)) {
                failure = frame.LastError();
                failedAt = recNo;
                break;
            }
            calls.append(target.Fields(LogField::Call).AsString());  // as stored
            if (++inBatch == kExportBatch)
                commit(batch, inBatch);
        }
        // What was appended before a failure stays in the logbook.
        if (batch)
            commit(batch, inBatch);
    }
    progress.close();
    contestLog.EnableControls();
    try {
        target.Refresh();
    } catch (const ETableError&) {
    }
    frame.BuildCallIndex(std::move(calls));
    logbook->UpdateStatus();

    const QString voidText = voided == 0 ? QString()
                             : voided == 1 ? QStringLiteral("\n1 voided QSO was left out.")
                                           : "\n" + QString::number(voided) + " voided QSOs were left out.";
    if (!failure.isEmpty()) {
        QString text = "Error importing " + shortName;
        if (failedAt > 0)
            text += " at QSO " + QString::number(failedAt);
        text += ": " + failure + "\n" + QString::number(written) + " of " + QString::number(total - voided) +
                " QSOs were written to the logbook." + voidText;
        ShowError(text);
        return;
    }
    if (voided > 0)
        ShowMessage(QString::number(written) + " QSOs of " + shortName + " were written to the logbook." + voidText);
    links_.ControlPanel(20001);
}

}  // namespace vexta
