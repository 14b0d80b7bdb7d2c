#include "contest/ContestForm.h"

#include "contest/BandMap.h"
#include "contest/ContestChecks.h"
#include "contest/ContestNetworkHost.h"
#include "contest/NetworkWindows.h"
#include "contest/ContestRulesDocument.h"
#include "contest/EntryFrame.h"
#include "contest/MultStatusFrame.h"
#include "contest/PartialFrame.h"
#include "contest/Partials.h"
#include "contest/MultsWindow.h"
#include "contest/PickContest.h"
#include "contest/RateGraph.h"
#include "core/AppOptions.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/CommandBusSender.h"
#include "core/CommandCodes.h"
#include "core/CommandMenus.h"
#include "core/DBGridOD.h"
#include "core/KeyingLinks.h"
#include "core/Modes.h"
#include "core/StationLinks.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "core/WindowRegistry.h"
#include "core/WindowUtils.h"
#include "core/ShowCountryInfo.h"
#include "logbook/GridColumns.h"
#include "logbook/LogInterfaceProgress.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableModel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QSet>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vexta {
namespace {

const char* const kContestingSection = "Contesting";
// The recent QSOs an operator keeps in sight: the QSO grid never gets fewer whole rows, so the window
// grows as tall as its lower part and these rows need.
constexpr int kGridRowsInSight = 8;
constexpr int kContestFormWidth = 770, kContestFormHeight = 562;
// Ticks of the Options menu kept in [Contesting].
const std::pair<int, const char*> kOperatingTicks[] = {
    {cmd::contest::SkipSignalReports, "AutoSkip"}, {cmd::contest::EnableSearchAndPounce, "EnableSP"}};

}  // namespace

QString ContestCaption(const QString& contestName, const QString& logFile, int networkMode, int position,
                       int positionCount)
{
    QString caption = contestName;
    if (logFile.isEmpty()) {
        caption += " - No Log Open";
    } else {
        switch (ContestModeFromText(logFile)) {
        case 1: caption += " - CW"; break;
        case 2: caption += " - Phone"; break;
        case 3: caption += " - RTTY"; break;
        default: break;
        }
    }
    caption += " <Ctrl-O>";
    if (networkMode == 1)
        caption += " - Position " + QString::number(position);
    else if (networkMode == 2)
        caption += " - Position " + QString::number(position) + " - Servers running: " +
                   QString::number(positionCount);
    return caption;
}

QStringList ScoreGridRows(const std::bitset<16>& rows, const QStringList& contestBands)
{
    QStringList titles;
    if (rows.test(7))
        titles << contestBands;
    for (auto [bit, title] : std::initializer_list<std::pair<int, const char*>>{
             {0, "QSOs"}, {1, "CW"}, {2, "SSB"}, {6, "Total"}, {4, "Mults"}}) {
        if (rows.test(size_t(bit)))
            titles << title;
    }
    return titles;
}

QStringList ScoreGridColumns(const std::bitset<16>& columns)
{
    QStringList titles;
    for (auto [bit, title] : std::initializer_list<std::pair<int, const char*>>{
             {0, "QSOs"}, {1, "CW"}, {2, "SSB"}, {3, "DIG"}, {4, "Mults"}, {8, "Ctrys"}, {9, "Zones"}, {5, "Pnts"}}) {
        if (columns.test(size_t(bit)))
            titles << title;
    }
    return titles;
}

TContestForm::TContestForm(TContestConfig& config, TRulesCreator rules, TContestLinks links, QWidget* parent)
    : QMainWindow(parent), config_(config), session_(config), mults_(session_.Mults()), log_(session_.Log()),
      links_(std::move(links))
{
    setObjectName("ContestForm");
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font("Arial");
    font.setPixelSize(13);
    setFont(font);
    if (!links_.ControlPanel)
        links_.ControlPanel = [](int code) { TWindowSender().SendMsg(code); };
    ResetContestConfig(config_);
    config_.HqFieldId = 0;
    BuildWindow();
    BuildMenus();
    BuildNetworkWindows();
    AddNetworkCommands();
    LinkSession();
    SetUpPartials();
    masterProgress_ = std::make_unique<TLogInterfaceProgress>(this);
    log_.Master().SetProgress(masterProgress_.get());
    entry1_->SetOwner(this, 1);
    entry2_->SetOwner(this, 2);
    active_ = entry1_;
    entry2_->setEnabled(false);
    statusPanels_[0]->setText("STD");
    serial_->clear();
    TakeDateFormat();
    BuildScoreGrid();
    log_.SetOffTime(config_.OffTimeMinutes);
    timer_ = new QTimer(this);
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, &TContestForm::TimerStep);
    timer_->start();
    // Line 1 is the active line: the radio hub and the keyer go to radio 1 with it.
    if (IRadioLink* radio = RadioLink(); radio && radio->CurrentRadio() != 1)
        PostCommand(cmd::SelectRadio1);
    ReserveGridRows();
    resize(kContestFormWidth, kContestFormHeight);
    FitFormToWorkArea(this);
    // The module's own creation: it fills the configuration and its identity.
    rules_ = rules ? rules(*this) : nullptr;
    if (!rules_)
        rules_ = std::make_unique<TContestRules>(config_, mults_, this);
    session_.SetRules(rules_.get());
    log_.SetWindow(this);
}

void TContestForm::LinkSession()
{
    connect(&session_, &TContestSession::Problem, this, [](const QString& message) { ShowError(message); });
    connect(&session_, &TContestSession::NetworkNote, this, [this](const QString& text) { monitor_->AddLine(text); });
    connect(&session_, &TContestSession::Durable, this, [this] {
        if (master_)
            master_->StoresDurable();
    });
    connect(&session_, &TContestSession::Changed, this, [this](int what) {
        if (what & TContestSession::chStation)
            status_->Refresh(log_.Index());
        if (what & TContestSession::chSerial)
            ShowNextSerial();
        if ((what & TContestSession::chScore) && rules_)
            rules_->UpdateScore();
        if (what & TContestSession::chBackupSwitch)
            actions_[cmd::contest::RealTimeBackup]->setChecked(session_.RealTimeBackup());
    });
    // The menu's tick is the switch's face: ticked by hand, the switch follows.
    connect(actions_[cmd::contest::RealTimeBackup], &QAction::toggled, this,
            [this](bool on) { session_.SetRealTimeBackup(on); });
    TContestSession::TLinks links;
    links.QueueLine = [this](const QString& line) { QueueNetworkLine(line); };
    links.HeldNumber = [this](int next) { return master_ ? master_->OwnQsoNumber(active_->GetBand(), next) : next; };
    links.AskNumber = [this] { RequestQsoNumber(active_->GetBand()); };
    links.LinesOnDisk = [this] { return NetworkLinesOnDisk(); };
    links.WriteBackup = [this](const QString& sync, bool network) {
        // No box inside the network's handler: a missing backup file is asked about afterwards.
        if (network && (backupFile_.isEmpty() || !QFileInfo::exists(backupFile_))) {
            QTimer::singleShot(0, this, [this, sync] {
                if (session_.RealTimeBackup())
                    AppendRealTimeBackup(log_.FindIndexEntry(ikSyncs, sync) + 1);
            });
            return;
        }
        AppendRealTimeBackup(log_.FindIndexEntry(ikSyncs, sync) + 1);
    };
    session_.SetLinks(std::move(links));
}

void TContestForm::StartModule()
{
    // The keyer's speed and repeat delay in their labels from the start.
    ExecuteAction(cmd::KeyerSpeedChanged);
    ExecuteAction(cmd::RepeatDelayChanged);
    rules_->InitContest();
    ApplyContestConfig();
    BuildScoreGrid();
    if (!identity_.LastLogFile.isEmpty() && QFileInfo::exists(identity_.LastLogFile))
        OpenContestLog(identity_.LastLogFile);
    active_->CallBox()->setFocus();
}

void TContestForm::PrepareForExit()
{
    timer_->stop();
    positions_->StopTimer();
    if (client_)
        client_->Stop();
    bandMapFrame_->StopTimer();
    bandMapWindow_->Frame()->StopTimer();
}

TContestForm::~TContestForm()
{
    // The server windows show the servers' traces: they go before the servers.
    CloseNetwork();
    // The lines' inputs may still lose their focus while the window goes; they ask no one then.
    entry1_->SetOwner(nullptr, 1);
    entry2_->SetOwner(nullptr, 2);
    // The grid's model reads the log's table; it goes first.
    UnbindColumns();
    if (grid_)
        grid_->SetTableModel(nullptr);
    model_.reset();
}

void TContestForm::BuildWindow()
{
    auto* tools = addToolBar("Tools");
    tools->setMovable(false);
    tools->setFocusPolicy(Qt::NoFocus);
    // The date at the window's top left, in the tool bar's row: the grid starts right below the bar.
    dateLabel_ = new QLabel(this);
    QFont bold = dateLabel_->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    dateLabel_->setFont(bold);
    dateLabel_->setContentsMargins(4, 0, 8, 0);
    tools->addWidget(dateLabel_);
    auto tool = [&](const QString& text, int code) {
        QAction* a = tools->addAction(text);
        connect(a, &QAction::triggered, this, [this, code] { ExecuteAction(code); });
    };
    tool("&New Contest Log", cmd::contest::NewLog);
    tool("&Open Contest Log", cmd::contest::OpenLog);
    tool("&Close Contest Log", cmd::contest::CloseLog);
    tool("&Edit Qso", cmd::contest::EditQso);
    speed_ = new QLabel("0", this);
    speed_->setObjectName("SpeedLabel");
    repeat_ = new QLabel(this);
    spotLamp_ = new QLabel("Spot", this);
    spotLamp_->setAutoFillBackground(true);
    scoreLabel_ = new QLabel(this);
    // The keyer's speed between its two buttons (the control panel's commands, as F8 and F7).
    auto speedButton = [&](const QString& text, const QString& hint, int code) {
        QAction* a = tools->addAction(text);
        a->setToolTip(hint);
        a->setData(code);
        connect(a, &QAction::triggered, this, [this, code] { ExecuteAction(code); });
    };
    speedButton(QStringLiteral("-"), "CW Speed Down", cmd::CwSpeedDown);
    // Each label keeps a little room on both sides, so that neighbours read as words of their own ("Spot",
    // "Score: 0") and the spot lamp's colour surrounds its text.
    for (QLabel* label : {speed_, repeat_, spotLamp_, scoreLabel_}) {
        label->setContentsMargins(4, 0, 4, 0);
        tools->addWidget(label);
        if (label == speed_)
            speedButton(QStringLiteral("+"), "CW Speed Up", cmd::CwSpeedUp);
    }
    auto lcd = [&](int digits, const QString& hint) {
        auto* l = new QLCDNumber(digits, this);
        l->setSegmentStyle(QLCDNumber::Flat);
        l->setToolTip(hint);
        tools->addWidget(l);
        return l;
    };
    freqLcd_ = lcd(9, "Current Radio Frequency");
    // The radio's mode as text ("CW", "SSB", "RTTY"), which a seven-segment display cannot show.
    modeLed_ = new QLabel(this);
    modeLed_->setObjectName("ModeDisplay");
    modeLed_->setToolTip("Current Radio Mode");
    modeLed_->setMinimumWidth(44);
    modeLed_->setAlignment(Qt::AlignCenter);
    modeLed_->setStyleSheet("QLabel { background-color: black; color: lime; font-weight: bold; padding: 0 4px; }");
    tools->addWidget(modeLed_);
    headingLcd_ = lcd(3, "Current Band Antenna Heading");
    power_ = new QProgressBar(this);
    power_->setTextVisible(false);
    power_->setMaximumWidth(80);
    tools->addWidget(power_);
    powerLcd_ = lcd(4, "Power");
    swrLcd_ = lcd(4, "SWR");

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    neededPanel_ = new QGroupBox("Needed Multipliers", central);
    auto* neededLayout = new QVBoxLayout(neededPanel_);
    needed_ = new QListWidget(neededPanel_);
    needed_->setFocusPolicy(Qt::NoFocus);
    neededLayout->addWidget(needed_);
    neededPanel_->setMaximumWidth(120);
    neededPanel_->hide();
    top->addWidget(neededPanel_);
    BuildFrames(top, central);
    grid_ = new TDBGridOD(central);
    grid_->setObjectName("QsoGrid");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->installEventFilter(this);
    top->addWidget(grid_, 1);
    column->addLayout(top, 1);

    auto* middle = new QHBoxLayout;
    serialBox_ = new QGroupBox("Qso #:", central);
    auto* serialLayout = new QVBoxLayout(serialBox_);
    serial_ = new QLabel(serialBox_);
    QFont big = serial_->font();
    big.setPixelSize(24);
    serial_->setFont(big);
    serialLayout->addWidget(serial_);
    // A click on the number asks for the next one (1209).
    serial_->installEventFilter(this);
    middle->addWidget(serialBox_);
    status_ = new TMultStatusFrame(central);
    middle->addWidget(status_);
    middle->addStretch(1);
    column->addLayout(middle);

    timePanel_ = new QWidget(central);
    auto* timeLayout = new QHBoxLayout(timePanel_);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    heading_ = new QLabel("Hdg:", timePanel_);
    onBand_ = new QLabel("On band:", timePanel_);
    utc_ = new QLabel(timePanel_);
    timeLayout->addWidget(heading_);
    timeLayout->addWidget(onBand_);
    timeLayout->addWidget(utc_);
    timeLayout->addStretch(1);

    // The time panel heads the column of the entry lines; the score box beside it starts at its top.
    auto* lines = new QHBoxLayout;
    auto* entries = new QVBoxLayout;
    entries->setSpacing(4);
    entries->addWidget(timePanel_);
    entry1_ = new TEntryFrame(central);
    entry1_->setObjectName("EntryFrame1");
    entry2_ = new TEntryFrame(central);
    entry2_->setObjectName("EntryFrame2");
    entries->addWidget(entry1_);
    entries->addWidget(entry2_);
    buttonPanel_ = new QWidget(central);
    auto* buttons = new QHBoxLayout(buttonPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    userInfoLabel_ = new QLabel(buttonPanel_);
    userInfo_ = new QLineEdit(buttonPanel_);
    userInfo_->setMaximumWidth(120);
    rotorButton_ = new QPushButton("Rotor F11", buttonPanel_);
    cancel_ = new QPushButton("Cancel", buttonPanel_);
    enter_ = new QPushButton("Save Qso", buttonPanel_);
    for (QPushButton* b : {rotorButton_, cancel_, enter_})
        b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(userInfoLabel_);
    buttons->addWidget(userInfo_);
    buttons->addStretch(1);
    buttons->addWidget(rotorButton_);
    buttons->addWidget(cancel_);
    buttons->addWidget(enter_);
    // Height to spare (the score box beside them is taller) goes between the lines and the buttons.
    entries->addStretch(1);
    entries->addWidget(buttonPanel_);
    lines->addLayout(entries, 1);
    auto* scoring = new QVBoxLayout;
    scoring->setSpacing(4);
    scoringColumn_ = scoring;
    scoreBox_ = new QGroupBox("Scoring", central);
    auto* scoreLayout = new QVBoxLayout(scoreBox_);
    scoreLayout->setContentsMargins(6, 2, 6, 6);
    score_ = new QTableWidget(scoreBox_);
    score_->setObjectName("ScoreGrid");
    score_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    score_->setFocusPolicy(Qt::NoFocus);
    score_->verticalHeader()->setDefaultSectionSize(15);
    score_->horizontalHeader()->setDefaultSectionSize(40);
    scoreLayout->addWidget(score_);
    scoring->addWidget(scoreBox_);
    rateBox_ = new QGroupBox("Qso Rates", central);
    auto* rates = new QHBoxLayout(rateBox_);
    rates->setContentsMargins(6, 2, 6, 6);
    rate10_ = new QProgressBar(rateBox_);
    rate10_->setMaximum(50);
    rateHour_ = new QProgressBar(rateBox_);
    rateHour_->setMaximum(300);
    rate10Value_ = new QLabel(rateBox_);
    rate10Value_->setObjectName("Rate10Label");
    rateHourValue_ = new QLabel(rateBox_);
    rateHourValue_->setObjectName("RateHourLabel");
    for (QLabel* value : {rate10Value_, rateHourValue_})
        value->setMinimumWidth(28);
    for (QProgressBar* bar : {rate10_, rateHour_}) {
        bar->setTextVisible(false);  // the labels show the numbers
        bar->setMaximumHeight(bar->fontMetrics().height());
    }
    rates->addWidget(new QLabel("10 Min:", rateBox_));
    rates->addWidget(rate10Value_);
    rates->addWidget(rate10_);
    rates->addWidget(new QLabel("Hour:", rateBox_));
    rates->addWidget(rateHourValue_);
    rates->addWidget(rateHour_);
    scoring->addWidget(rateBox_);
    lines->addLayout(scoring);
    column->addLayout(lines);
    setCentralWidget(central);

    for (int i = 0; i < 3; ++i) {
        statusPanels_[size_t(i)] = new QLabel(this);
        statusBar()->addWidget(statusPanels_[size_t(i)], i == 1 ? 1 : 0);
    }
    statusPanels_[0]->setMinimumWidth(50);
    statusPanels_[0]->setAlignment(Qt::AlignCenter);
    statusPanels_[2]->setMinimumWidth(125);

    connect(enter_, &QPushButton::clicked, this, &TContestForm::EnterBtnClick);
    connect(grid_, &QAbstractItemView::clicked, this, [this] { QsoGridCellClick(); });
    connect(cancel_, &QPushButton::clicked, this, &TContestForm::CancelBtnClick);
    connect(rotorButton_, &QPushButton::clicked, this, [this] { ExecuteAction(cmd::contest::AutoRotor); });
    for (TEntryFrame* line : {entry1_, entry2_}) {
        for (QWidget* w : line->Inputs())
            w->installEventFilter(this);
    }
    userInfo_->installEventFilter(this);
}

QAction* TContestForm::AddAction(QMenu* menu, const QString& text, int code, const QKeySequence& key,
                                 bool checkable)
{
    QAction* action = menu->addAction(text);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(checkable);
    action->setData(code);
    connect(action, &QAction::triggered, this, [this, code] { ExecuteAction(code); });
    actions_[code] = action;
    return action;
}

void TContestForm::BuildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    AddAction(file, "&New Contest Log", cmd::contest::NewLog);
    AddAction(file, "&Open Contest Log", cmd::contest::OpenLog);
    AddAction(file, "&Close Contest Log", cmd::contest::CloseLog);
    AddAction(file, "E&xport to Main Log", cmd::contest::ExportToMainLog);
    AddAction(file, "&Make Cabrillo Log", cmd::contest::MakeCabrillo);
    AddAction(file, "&View Cabrillo Log", cmd::contest::ViewCabrillo);
    QMenu* edit = menuBar()->addMenu("&Edit");
    AddAction(edit, "&Edit Qso", cmd::contest::EditQso, QKeySequence("Ctrl+E"));
    AddAction(edit, "&Band &Source", cmd::contest::BandSource, QKeySequence("Ctrl+S"));
    AddAction(edit, "Section Abbreviations", cmd::contest::SectionAbbreviations);
    AddAction(edit, "&CW / RTTY Messages", cmd::contest::EditMessages);
    AddAction(edit, "Change &Band", cmd::contest::ChangeBand, QKeySequence("Ctrl+B"));
    AddAction(edit, "Change &Mode", cmd::contest::ChangeMode, QKeySequence("Ctrl+M"));
    AddAction(edit, "Set Qso Number", cmd::contest::SetQsoNumber);
    QMenu* options = menuBar()->addMenu("&Options");
    AddAction(options, "&Manual Mode", cmd::contest::ManualMode, {}, true);
    AddAction(options, "C&Q Mode", cmd::contest::CqMode, QKeySequence("Ctrl+Q"), true);
    AddAction(options, "Search and &Pounce Mode", cmd::contest::SearchAndPounceMode, {}, true);
    AddAction(options, "&Enable Search and Pounce Mode", cmd::contest::EnableSearchAndPounce, {}, true);
    AddAction(options, "S&kip Signal Reports", cmd::contest::SkipSignalReports, {}, true);
    AddAction(options, "&Real-Time Backup", cmd::contest::RealTimeBackup, {}, true);
    AddAction(options, "Auto Spo&tting", cmd::contest::AutoSpotting, QKeySequence("Ctrl+O"), true);
    QMenu* send = menuBar()->addMenu("&Send");
    for (int n = 1; n <= 10; ++n) {
        const QString key = n <= 5 ? QString("F%1").arg(n) : QString("Ctrl+F%1").arg(n - 5);
        AddAction(send, QString("Message #%1").arg(n), cmd::contest::SendMessage(n), QKeySequence(key));
    }
    for (int n = 1; n <= 5; ++n)
        AddAction(send, QString("Auto Repeat Message #&%1").arg(n), cmd::contest::AutoRepeatMessage(n),
                  QKeySequence(QString("Ctrl+Shift+F%1").arg(n)));
    AddAction(send, "D&ecrease Repeat Delay", cmd::contest::DecreaseRepeatDelay, QKeySequence("Shift+F7"));
    AddAction(send, "&Increase Repeat Delay", cmd::contest::IncreaseRepeatDelay, QKeySequence("Shift+F8"));
    AddAction(send, "&Abort Message", cmd::AbortMessage, QKeySequence("F9"));
    AddAction(send, "CW Speed &Up", cmd::CwSpeedUp, QKeySequence("F8"));
    AddAction(send, "CW Speed &Down", cmd::CwSpeedDown, QKeySequence("F7"));
    QMenu* radio = menuBar()->addMenu("&Radio/Rotors");
    AddAction(radio, "&Auto", cmd::contest::AutoRotor, QKeySequence("F11"));
    AddAction(radio, "&Manual", cmd::contest::ManualRotor, QKeySequence("Shift+F11"));
    for (const TCommandItem& item : RadioMenuItems({.ToggleCaption = "&Toggle",
                                                    .RestoreCaption = "&Restore Freq",
                                                    .Radio1Key = "Shift+F1",
                                                    .Radio2Key = "Shift+F2",
                                                    .SelectionsFirst = true}))
        AddAction(radio, item.Caption, item.Code, QKeySequence(item.Shortcut));
    AddFileCommands(file, options);
    actions_[cmd::contest::CqMode]->setText("C&Q Mode");
    BuildViewMenus();
}

QAction* TContestForm::Action(int code) const
{
    auto it = actions_.find(code);
    return it == actions_.end() ? nullptr : it->second;
}

bool TContestForm::Ticked(int code) const
{
    QAction* a = Action(code);
    return a && a->isChecked();
}

QString TContestForm::StatusText(int panel) const { return statusPanels_[size_t(panel)]->text(); }

IRadioLink* TContestForm::RadioLink() const { return LinkOr(links_.Radio, TWindowId::RadioControl); }
IRotorLink* TContestForm::RotorLink() const { return LinkOr(links_.Rotor, TWindowId::RotorControl); }
IKeyerLink* TContestForm::KeyerLink() const { return LinkOr(links_.Keyer, TWindowId::Keyer); }

bool TContestForm::ExecuteAction(int code)
{
    if (ExecuteFileCommand(code) || ExecuteNetworkCommand(code))
        return true;
    switch (code) {
    case 0: return false;
    case cmd::contest::MakeCabrillo:
        cabrillo_.BeginMakeLog();
        rules_->MakeCabrilloFile();
        break;
    case cmd::contest::ViewCabrillo: cabrillo_.ViewCabrilloLog(this, identity_.ContestName, identity_.LogPrefix); break;
    case cmd::contest::ContestRules: ShowContestRules(identity_.RulesFile); break;
    case cmd::contest::ExportToMainLog: ExportToMainLog(); break;
    case cmd::contest::EditQso: EditSelectedQso(); break;
    case cmd::contest::BandSource: active_->CycleBandSource(); break;
    case cmd::contest::ChangeBand: BandChanged(1); break;
    case cmd::contest::ChangeMode: ModeChanged(1); break;
    case cmd::contest::RateGraph: AnalyzeRates(); break;
    case cmd::contest::ManualMode: SetOperatingMode(0); break;
    case cmd::contest::CqMode: SetOperatingMode(1); break;
    case cmd::contest::SearchAndPounceMode: SetOperatingMode(2); break;
    case cmd::contest::EnableSearchAndPounce:
    case cmd::contest::SkipSignalReports:
    case cmd::contest::AutoSpotting: break;  // the tick itself
    case cmd::contest::DecreaseRepeatDelay: case cmd::contest::IncreaseRepeatDelay:
        if (IKeyerLink* keyer = KeyerLink())
            keyer->StepRepeatDelay(code == cmd::contest::IncreaseRepeatDelay ? 1 : 0);
        ExecuteAction(cmd::RepeatDelayChanged);
        break;
    case cmd::contest::AutoRotor:
        if (!active_->CallBox()->text().isEmpty())
            if (IRotorLink* rotor = RotorLink())
                rotor->PointRotor(active_->CountryData().Heading, GetCurrentBand());
        break;
    case cmd::contest::ManualRotor:
        if (IRotorLink* rotor = RotorLink())
            rotor->FollowBand(GetCurrentBand());
        PostCommand(cmd::ShowRotorControl);
        break;
    case cmd::DateFormatChanged:
        TakeDateFormat();
        TimerTick();
        break;
    case cmd::KeyerSpeedChanged:
        if (IKeyerLink* keyer = KeyerLink())
            speed_->setText(QString::number(keyer->CwSpeed()));
        break;
    case cmd::RepeatDelayChanged:
        if (IKeyerLink* keyer = KeyerLink())
            repeat_->setText(QString::number(keyer->GetRepeatDelay() / 4.0, 'f', 1));
        break;
    case cmd::ToggleRadios:
        // With the QSO grid focused its cells become editable; anywhere else the radios switch.
        if (IsGridFocused() && model_)
            SetGridEditing(true);
        else
            links_.ControlPanel(cmd::ToggleRadios);
        break;
    case cmd::Radio1Current: RadioBecameCurrent(1); break;
    case cmd::Radio2Current: RadioBecameCurrent(2); break;
    case cmd::ShowContestDefaults:
        if (auto* defaults = qobject_cast<QDialog*>(Windows().Form(TWindowId::Contesting)))
            defaults->exec();
        break;
    default:
        if (code >= cmd::contest::SendMessage1 && code <= cmd::contest::SendMessage10) {
            SetRepeatState(0);
            FormatMessage(code - cmd::contest::SendMessage1 + 1);
        } else if (code >= cmd::contest::RecordVoiceMessage1 && code <= cmd::contest::RecordVoiceMessage5) {
            RecordVoiceMessage(code - cmd::contest::RecordVoiceMessage1 + 1);
        } else if (code >= cmd::contest::AutoRepeatMessage1 && code <= cmd::contest::AutoRepeatMessage5) {
            repeatMessage_ = code - cmd::contest::AutoRepeatMessage1 + 1;
            FormatMessage(repeatMessage_);
        } else if (ExecuteViewAction(code)) {
        } else if (code >= cmd::FirstBusCode) {
            links_.ControlPanel(code);
        } else {
            return false;
        }
    }
    return true;
}

void TContestForm::ExecuteBusAction(int code)
{
    // Codes of the control panel's broadcast: the window's own and the few bus codes it takes. Any
    // other code from 10000 up came from the control panel and is not handed back to it.
    static const QSet<int> busCodes{cmd::DateFormatChanged, cmd::KeyerSpeedChanged, cmd::RepeatDelayChanged,
                                    cmd::Radio1Current, cmd::Radio2Current, cmd::ShowContestDefaults};
    if (code > 0 && (code < cmd::FirstBusCode || busCodes.contains(code)))
        ExecuteAction(code);
}

void TContestForm::PostCommand(int code)
{
    if (code <= 0)
        return;
    if (code < cmd::FirstBusCode) {
        // After the handler on the stack has finished.
        QTimer::singleShot(0, this, [this, code] { ExecuteAction(code); });
        return;
    }
    links_.ControlPanel(code);
}

std::uint8_t TContestForm::GetCurrentBand() { return active_->GetBand(); }
std::uint8_t TContestForm::GetCurrentMode() { return active_->GetMode(); }

void TContestForm::UpdateMultStatus(const QString& call, const QString& mult)
{
    status_->UpdateStatus(call, mult, log_.Index());
}

bool TContestForm::LookupPreviousExchange(const QString& call, TContestData& data)
{
    const int recNo = log_.FindLastQso(StripCallSuffix(call));
    if (recNo <= 0) {
        // A station not yet in the log may be in the master database.
        if (Ticked(cmd::contest::UseMasterDatabase) && log_.FindMasterCall(call)) {
            rules_->GetFieldsFromMasterDatabase(data);
            return true;
        }
        return false;
    }
    TContestData previous;
    if (!log_.ReadContestRecord(recNo, previous))
        return false;
    data.Field1 = previous.Field1;
    data.Field2 = previous.Field2;
    data.Field3 = previous.Field3;
    data.Field4 = previous.Field4;
    // The zone logged for the station stands over its country's default zone.
    if (!previous.Zone.isEmpty())
        data.Zone = previous.Zone;
    return true;
}

void TContestForm::WriteCabrilloLog()
{
    if (IsLogOpen())
        cabrillo_.Write(log_, TCabrilloWriter::StationFromDefaults(config_.ContestId, userInfo_->text()),
                        log_.Progress());
}

void TContestForm::InitContestBase()
{
    session_.SetContestName(identity_.ContestName);
    ArrangePanelsBase();
    cabrillo_.QsoNumberZeroPad = false;
    cabrillo_.OverlayCategory = NoOverlayCategory;
    config_.RoverAllowed = false;
    mults_.ClearValidMults();
    if (config_.UseStates) {
        QStringList states{"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "ID", "IL", "IN",
                           "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV",
                           "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN",
                           "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
        if (config_.ExcludeAKHI) {
            states.removeAll("AK");
            states.removeAll("HI");
        }
        mults_.SetValidMults(states);
    } else if (config_.UseSections) {
        mults_.LoadValidMults("Section.lst");
    }
    if (config_.IncludeDC)
        mults_.AddValidMult("DC");
    if (config_.ExtraMultCount > 0)
        rules_->LoadExtraMultipliers();
    if (config_.CountyCount > 0)
        rules_->LoadCountyList();
    mults_.ResetNeededLists();
    bandMapRadio_ = 1;
    if (ShowCountryInfo)
        ShowCountryInfo->show();
    ReadSettings();
    // The saved layout replaces the design columns once a log shows in the grid.
    loadColumnFile_ = true;
    BindColumns();
    LoadColors();
    messages_.Load(SafeContestName(identity_.ContestName));
    BuildScoreGrid();
    if (QAction* parse = Action(cmd::contest::AutoParseExchange); parse && !config_.AutoParseEnabled)
        parse->setChecked(false);
    UpdateCaption();
    for (int radio : {1, 2}) {
        TRadioData data;
        if (IRadioLink* link = RadioLink())
            link->GetRadioData(radio, data);
        EntryLine(radio)->BandSourceBox()->setCurrentIndex(data.Connected ? radio : 0);
    }
    ApplyEntryLayout();
    OpenCallHistory();
    // The role is taken once: a change applies when the module is started again.
    if (!client_ && !master_)
        SetUpNetwork();
    // The band map as it was: in the window's frame, or its own window when asked for.
    if (!bandMapFrame_->isVisible() && Ticked(cmd::contest::BandMapInMainWindow))
        ShowBandMap();
    else if (!bandMapFrame_->isVisible() && bandMapRequested_)
        views_.BandMapWindow->ShowView();
}

void TContestForm::ReadSettings()
{
    TIniFile ini(SettingsFileName());
    const QString section = SafeContestName(identity_.ContestName);
    identity_.LastLogFile = ini.ReadString(section, "Filename", identity_.LastLogFile);
    // The layout's minimum (the rows of the QSO grid) wins over a smaller size.
    if (layout())
        layout()->activate();
    resize(ini.ReadInteger(section, "Width", kContestFormWidth),
           ini.ReadInteger(section, "Height", kContestFormHeight));
    if (WorkAreaWidth > 0 && WorkAreaHeight > 0) {
        // No larger than the work area (a size saved on a larger screen); centred in it, a little below its
        // middle, until the window was placed. The fit keeps it inside, title bar and borders too.
        resize(std::min(width(), std::max(WorkAreaWidth, minimumWidth())),
               std::min(height(), std::max(WorkAreaHeight, minimumHeight())));
        move(ini.ReadInteger(kContestingSection, "Left", WorkAreaLeft + (WorkAreaWidth - width()) / 2),
             ini.ReadInteger(kContestingSection, "Top", WorkAreaTop + (WorkAreaHeight - height()) / 2 + 100));
        MoveIntoWorkArea(this);
    } else if (ini.ValueExists(kContestingSection, "Left")) {
        move(ini.ReadInteger(kContestingSection, "Left", 0), ini.ReadInteger(kContestingSection, "Top", 0));
    }
    for (auto [code, key] : kOperatingTicks)
        actions_[code]->setChecked(ini.ReadBool(kContestingSection, key, false));
    session_.SetRealTimeBackup(ini.ReadBool(kContestingSection, "RealTimeBackup", false));
    userInfo_->setText(ini.ReadString(section, "UserInfo", QString()));
    ReadFileSettings(ini, section);
    ini.WriteBool("Options", "ContestResize", false);
    ReadViewSettings();
}

void TContestForm::SaveSettings()
{
    session_.StoreSerialIfMoved();
    TIniFile ini(SettingsFileName());
    const QString section = SafeContestName(identity_.ContestName);
    ini.BeginUpdate();
    ini.WriteString(section, "Filename", log_.GetLogFileName());
    ini.WriteInteger(kContestingSection, "Top", y());
    ini.WriteInteger(kContestingSection, "Left", x());
    ini.WriteInteger(section, "Width", width());
    ini.WriteInteger(section, "Height", height());
    for (auto [code, key] : kOperatingTicks)
        ini.WriteBool(kContestingSection, key, Ticked(code));
    ini.WriteBool(kContestingSection, "RealTimeBackup", session_.RealTimeBackup());
    ini.WriteString(section, "UserInfo", userInfo_->text());
    WriteFileSettings(ini, section);
    SaveViewSettings(ini);
    if (!ini.Commit())
        ShowError(ini.LastError());
}

void TContestForm::ApplyContestConfig()
{
    status_->Configure(config_.BandSet, config_.MultTitle, config_.MultModes, GetCurrentMode());
    UpdateCaption();
    for (TEntryFrame* line : {entry1_, entry2_}) {
        line->FillBandList(config_.BandSet);
        line->FillModeList(config_.ModeSet);
    }
    if (QAction* parse = Action(cmd::contest::AutoParseExchange))
        parse->setEnabled(config_.AutoParseEnabled);
    if (QAction* map = Action(cmd::contest::MultiplierMap))
        map->setEnabled(!config_.ZoneMapTitle.isEmpty());
    if (multsWindow_)
        multsWindow_->SetMapTitle(config_.ZoneMapTitle);
    HidePickList();
    pickList_->setCurrentRow(-1);
    mults_.ResetNeededLists();
    ClearEntry();
}

void TContestForm::ApplyEntryLayout()
{
    userInfoLabel_->setText(config_.MyExchangeLabel);
    userInfoLabel_->setVisible(!config_.MyExchangeLabel.isEmpty());
    userInfo_->setVisible(!config_.MyExchangeLabel.isEmpty());
    neededPanel_->setTitle(config_.NeededTitle);
    neededPanel_->setVisible(!config_.NeededTitle.isEmpty());
    serialBox_->setVisible(config_.SerialNumbers);
    for (TEntryFrame* line : {entry1_, entry2_})
        line->ConfigureFields(config_.Entry, config_.ModeSet);
    ApplyPanelColors();
}

void TContestForm::ArrangePanelsBase()
{
    // The layouts keep the panels' relations; the frames of the aids come with their windows.
}

void TContestForm::BuildScoreGrid()
{
    RebuildContestLists(config_);
    if (identity_.ScoreRows.none() && identity_.ScoreColumns.none())
        return;
    SetScoreGridTitles(ScoreGridRows(identity_.ScoreRows, config_.ContestBands),
                       ScoreGridColumns(identity_.ScoreColumns));
}

void TContestForm::SetScoreGridTitles(const QStringList& rows, const QStringList& columns)
{
    score_->clear();
    score_->setRowCount(int(rows.size()));
    score_->setColumnCount(int(columns.size()));
    score_->setVerticalHeaderLabels(rows);
    score_->setHorizontalHeaderLabels(columns);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            score_->setItem(r, c, new QTableWidgetItem);
    // Every row in sight, the Total row too: rows as tall as their text needs (the style's own rows are
    // taller than the grid was laid out for) and the grid as tall as its header and rows.
    const int rowHeight = std::max(15, score_->fontMetrics().height() + 2);
    QHeaderView* rowHeader = score_->verticalHeader();
    rowHeader->setMinimumSectionSize(rowHeight);
    rowHeader->setDefaultSectionSize(rowHeight);
    for (int r = 0; r < rows.size(); ++r)
        rowHeader->resizeSection(r, rowHeight);
    score_->setMinimumHeight(score_->horizontalHeader()->sizeHint().height() + int(rows.size()) * rowHeight +
                             2 * score_->frameWidth());
}

void TContestForm::UpdateCaption()
{
    const QString file = log_.IsLogOpen() ? log_.GetLogFileName() : QString();
    setWindowTitle(ContestCaption(identity_.ContestName, file, networkMode_, positionNumber_, positionCount_));
    statusPanels_[1]->setText(file);
}

void TContestForm::ShowMultiplierStatusBase()
{
    TContestData& data = active_->Record();
    if (data.Mult1Field == fcMultBox)
        active_->MultBox()->setText(data.Multiplier1);
    else if (data.Mult2Field == fcMultBox)
        active_->MultBox()->setText(data.Multiplier2);
    const QString call = active_->CallBox()->text();
    auto show = [&](const QString& mult, int field, std::uint8_t kind) {
        if (kind == MultKindValidOnly && !mults_.IsValidMult(mult)) {
            UpdateMultStatus(call, mult);
        } else if (kind == MultKindValidOnly || field != 0) {
            // A zone in the zone box is booked as a zone (the box holds a headquarters otherwise).
            const bool zone = field == config_.ZoneFieldId && config_.ZoneCount > 0 && IsWholeNumber(mult);
            const bool isNew = !mult.isEmpty() && (zone ? mults_.IsNewZone(mult, GetCurrentBand(), GetCurrentMode())
                                                        : mults_.IsNewMult(mult, GetCurrentBand(), GetCurrentMode()));
            active_->HighlightField(isNew, field);
            UpdateMultStatus(call, mult);
        }
    };
    show(data.Multiplier1, data.Mult1Field, data.Mult1Kind);
    if (data.Mult2Kind == MultKindValidOnly || data.Mult2Field != 0)
        show(data.Multiplier2, data.Mult2Field, data.Mult2Kind);
}

bool TContestForm::IsLogOpen() const { return log_.IsLogOpen(); }

QListWidget* TContestForm::ModulePanel(const QString& title)
{
    auto it = modulePanels_.find(title);
    if (it != modulePanels_.end())
        return it->second;
    auto* panel = new QGroupBox(title, centralWidget());
    panel->setObjectName(title);
    auto* layout = new QVBoxLayout(panel);
    auto* list = new QListWidget(panel);
    list->setFocusPolicy(Qt::NoFocus);
    list->setMaximumHeight(110);
    layout->addWidget(list);
    scoringColumn_->insertWidget(0, panel);
    modulePanels_[title] = list;
    return list;
}

bool TContestForm::IsNeededPanelShown() const { return !neededPanel_->isHidden(); }

bool TContestForm::HasPreviousQso(const QString& call) const
{
    return log_.FindLastQso(StripCallSuffix(call)) > 0 ||
           (Ticked(cmd::contest::UseMasterDatabase) && log_.Master().HasMasterCall(call));
}

bool TContestForm::SkipReports() const { return Ticked(cmd::contest::SkipSignalReports); }

void TContestForm::SetEnterCaption(const QString& caption) { enter_->setText(caption); }

void TContestForm::FocusGrid() { grid_->setFocus(); }

void TContestForm::SetHeadingText(const QString& heading)
{
    headingText_ = heading;
    heading_->setText(heading.isEmpty() ? "Hdg:" : "Hdg: " + heading);
}

void TContestForm::ShowNextSerial()
{
    // A master shows the number it holds for itself, the one its next QSO is logged with.
    if (active_ && IsLogOpen() && config_.SerialNumbers)
        session_.TakeHeldNumber();
    serial_->setText(IsLogOpen() && config_.SerialNumbers ? QString::number(session_.NextSerial()) : "0");
}

void TContestForm::TimerTick()
{
    const QDateTime now = UtcNow();
    dateLabel_->setText(QLocale::c().toString(now.date(), dateFormat_));
    // A position on the master's time says so.
    utc_->setText(now.time().toString("HH:mm:ss") + "Z" +
                  (ClockOffsetMs != 0 ? " (master " + QString::number(ClockOffsetMs / 1000.0, 'f', 1) + " s)" : QString()));
    onBand_->setText("On band: " + QTime(0, 0).addSecs(int(log_.GetTimeOnBand() * 86400)).toString("HH:mm"));
    // The stored number only: the starting number is never asked from here.
    ShowNextSerial();
    ShowElapsed();
    QPalette p = spotLamp_->palette();
    p.setColor(QPalette::Window, Ticked(cmd::contest::AutoSpotting) ? QColor(Qt::red) : PanelColor);
    spotLamp_->setPalette(p);
}

void TContestForm::TakeDateFormat()
{
    dateFormat_ = StoredQtDateFormat();
    log_.SetDateDisplayFormat(dateFormat_);
    if (columns_)
        columns_->WidenForDates(QStringLiteral("Date"), dateFormat_);
    // The grid drops the texts it holds and shows the rows again.
    if (TTable& table = log_.Log(); table.Active() && !table.ControlsDisabled()) {
        table.DisableControls();
        table.EnableControls();
    }
}

void TContestForm::ShowPowerSwr(const QString& power, const QString& swr)
{
    powerLcd_->display(power);
    swrLcd_->display(swr);
}

void TContestForm::ShowPowerBar(int maximum, int value)
{
    power_->setMaximum(maximum);
    power_->setValue(value);
}

void TContestForm::ShowRotorHeading(const QString& heading)
{
    if (headingLcd_->intValue() != heading.toInt() || headingLcd_->value() == 0)
        headingLcd_->display(heading);
}

void TContestForm::ShowRadioFrequency(const QString& freq, const QString& mode)
{
    freqLcd_->display(freq);
    modeLed_->setText(mode);
}

void TContestForm::SetRepeatState(int value)
{
    if (value != 0)
        repeatCountdown_ = value;
    else
        repeatMessage_ = 0;
}

void TContestForm::SetOperatingMode(int kind)
{
    switch (kind) {
    case 0:
        active_->SetOpMode(TEntryFrame::omManual);
        actions_[cmd::contest::AutoSpotting]->setChecked(autoSpotSaved_);
        SendRadioStatus();
        break;
    case 1:
        // A second CQ goes on as S&P and restores the tick saved by the first.
        if (active_->OpMode() == TEntryFrame::omCq) {
            SetOperatingMode(2);
            return;
        }
        autoSpotSaved_ = Ticked(cmd::contest::AutoSpotting);
        actions_[cmd::contest::AutoSpotting]->setChecked(false);
        active_->SetOpMode(TEntryFrame::omCq);
        SendRadioStatus();
        cqFrequency_[active_->Radio() == 2 ? 1 : 0] = 0;
        if (const int source = active_->BandSourceBox()->currentIndex(); source == 1 || source == 2) {
            TRadioData radio;
            if (IRadioLink* link = RadioLink())
                link->GetRadioData(source, radio);
            if (radio.Connected)
                cqFrequency_[active_->Radio() == 2 ? 1 : 0] = RoundedInt(radio.DisplayFreq.toDouble() * 10, 0);
        }
        break;
    default:
        active_->SetOpMode(Ticked(cmd::contest::EnableSearchAndPounce) ? TEntryFrame::omSearchAndPounce
                                                                        : TEntryFrame::omManual);
        actions_[cmd::contest::AutoSpotting]->setChecked(autoSpotSaved_);
        SendRadioStatus();
        break;
    }
    // The ticks show the mode the line is in (S&P without its option is manual).
    for (int code : {cmd::contest::ManualMode, cmd::contest::CqMode, cmd::contest::SearchAndPounceMode})
        actions_[code]->setChecked(code - cmd::contest::ManualMode == active_->OpMode());
}

void TContestForm::SendCwText(const QString& text)
{
    if (IKeyerLink* keyer = KeyerLink())
        keyer->SendCw(this, text);
}

void TContestForm::SendRoleMessage(TContestMessages::TRole role, const QString& prefix)
{
    const int n = messages_.Role(role);
    if (n > 0)
        FormatMessage(n, prefix);
}

void TContestForm::FormatMessage(int n, const QString& prefix, const QString& suffix)
{
    const int mode = GetCurrentMode();
    const bool voice = IsPhoneMode(mode);
    if (!voice && (n < 1 || n > 10))
        return;
    if (repeatMessage_ > 0)
        if (IKeyerLink* keyer = KeyerLink())
            repeatCountdown_ = keyer->GetRepeatDelay();
    if (voice) {
        if (n >= 1 && n <= 7)
            if (IVoiceKeyerLink* link = VoiceLink())
                link->PlayMessage(VoiceMessageToPlay(n));
        return;
    }
    const QString message = messages_.GetMessage(n);
    const QString call = active_->CallBox()->text();
    QString text;
    for (QChar c : message) {
        if (c == '#') {
            QString number = serial_->text();
            if (mode == mdRTTY)
                number = number.rightJustified(3, '0');
            text += number;
        } else if (c == '&') {
            if (active_->OpMode() == TEntryFrame::omCq)
                text += call;
        } else if (c == '@') {
            text += call;
        } else if (c == '^') {
            if (fixedTime_.isEmpty())
                fixedTime_ = UtcNow().toString("HHmm");
            text += fixedTime_;
        } else {
            text += c;
        }
    }
    text = prefix + text + suffix;
    if (mode == mdCW) {
        SendCwText(text);
    } else if (mode == mdRTTY || IsDigitalMode(mode)) {
        if (IDigitalTerminalLink* digital = DigitalLink())
            digital->TransmitText(text);
    }
}

bool TContestForm::IsGridFocused() const { return grid_->hasFocus(); }

void TContestForm::SetGridEditing(bool on)
{
    if (!model_ || on == gridEditing_)
        return;
    gridEditing_ = on;
    model_->SetEditable(on);
    grid_->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    grid_->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed
                              : QAbstractItemView::NoEditTriggers);
}

bool TContestForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // The entry boxes would take Ctrl+Z, Ctrl+A, Ctrl+V, Ctrl+X ... for themselves; the window's
        // commands come first.
        const QKeySequence typed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const auto& [code, action] : actions_) {
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == typed) {
                event->ignore();
                return true;
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == serial_) {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            ExecuteAction(cmd::contest::SetQsoNumber);
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == grid_)
        QsoGridEvent(event);
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && key->modifiers() == Qt::NoModifier && !(watched == grid_ && gridEditing_)) {
        EnterBtnClick();
        return true;
    }
    if (key->key() == Qt::Key_Escape && qobject_cast<TPartialFrame*>(watched->parent())) {
        // From a partials list back to the call being entered.
        active_->CallBox()->setFocus();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        CancelBtnClick();
        return true;
    }
    if (watched == grid_ && !gridEditing_) {
        if (key->key() == Qt::Key_Delete) {
            DeleteSelectedQso();
            return true;
        }
        if (key->text() == ",") {
            // The radios switch, as the Toggle command does outside the grid.
            links_.ControlPanel(cmd::ToggleRadios);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TContestForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    rules_->ArrangePanels();
}

void TContestForm::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        closing_ = true;
        timer_->stop();
        if (rateGraph_)
            rateGraph_->close();
        cabrillo_.CloseViewer();
        SaveSettings();
        partials_->close();
        CloseContestLog();
        views_.Spots->CloseView();
        views_.BandMapWindow->CloseView();
        bandMapFrame_->StopTimer();
        bandMapWindow_->Frame()->StopTimer();
        if (multsWindow_)
            multsWindow_->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{messenger_, positions_, monitor_})
            w->close();
        CloseNetwork();
        identity_.ContestName.clear();
        ContestActive = false;
    }
    event->accept();
}

void TContestForm::ReserveGridRows()
{
    const QHeaderView* header = grid_->horizontalHeader();
    const int headerHeight = std::max(header->sizeHint().height(), grid_->fontMetrics().height() + 4);
    grid_->setMinimumHeight(headerHeight + kGridRowsInSight * grid_->verticalHeader()->defaultSectionSize() +
                            grid_->horizontalScrollBar()->sizeHint().height() + 2 * grid_->frameWidth());
}

void TContestForm::BindGrid()
{
    UnbindColumns();
    grid_->SetTableModel(nullptr);
    model_.reset();
    if (!log_.IsLogOpen())
        return;
    model_ = std::make_unique<TTableModel>(&log_.Log());
    connect(model_.get(), &TTableModel::EditFailed, this, [](const QString& why) { ShowError(why); });
    gridEditing_ = false;
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->SetTableModel(model_.get());
    BindColumns();
    ReserveGridRows();
}

bool TContestForm::OpenContestLog(const QString& fileName)
{
    CloseContestLog();
    // Closing stopped the clock, auto-repeat and keep-alive; any open starts them again.
    timer_->start();
    // The module's rules for the log's mode are set and applied before the log loads: applying them
    // forgets the worked multipliers, which the load books again.
    bool opened = log_.OpenLogTable(fileName, config_.ZoneMapTitle);
    if (opened) {
        rules_->SetupForLogMode();
        ApplyContestConfig();
        opened = log_.LoadContestLog();
    }
    if (!opened) {
        const QString error = log_.LastError().isEmpty() ? "Cannot open " + fileName : log_.LastError();
        log_.CloseContestLog();
        ShowError(error);
        UpdateCaption();
        return false;
    }
    BindGrid();
    identity_.LastLogFile = log_.GetLogFileName();
    session_.SetContestName(identity_.ContestName);
    session_.LoadSerial();
    if (config_.SerialNumbers && session_.NextSerial() == 0)
        AskStartingNumber();
    ShowNextSerial();
    SaveSettings();
    UpdateCaption();
    ShowElapsed();
    ShowRates();
    rules_->UpdateScore();
    // A line without a band (no radio tells one) takes the band of the last QSO: the first key after a
    // start does not stop at "No band selected".
    if (TContestData last; log_.GetRecordCount() > 0 && log_.ReadContestRecord(log_.GetRecordCount(), last))
        for (TEntryFrame* line : {entry1_, entry2_})
            if (line->GetBand() == 0)
                line->SelectBandText(BandCodeToNumberText(last.Band));
    log_.LastQso();
    // What a stop took away between a QSO's write and its line's way to disk goes out now.
    session_.RecoverJournal();
    AskForBackupFile();
    CatchUpRealTimeBackup();
    return true;
}

bool TContestForm::NewContestLog(const QString& fileName)
{
    QString name = fileName;
    bool fromMaster = false;
    if (name.isEmpty()) {
        QString proposed;
        if (client_ && ShowMessageBox("Get filename from server?", mtConfirmation, mbYesNo) == mrYes) {
            if (!client_->ServerFileKnown() || !client_->TimeSynced() || client_->ServerFileName().isEmpty()) {
                ShowError("No connection to server");
                return false;
            }
            // The master's name, made safe for a file of this folder.
            proposed = client_->ServerFileName() + "_" + QString::number(positionNumber_) + ".db";
            fromMaster = true;
        } else {
            TGetModeYear ask(this);
            proposed = ask.AskNewLogName(identity_.LogPrefix, config_.LogNameModes);
        }
        if (proposed.isEmpty())
            return false;
        // The open log stays open until the new one is chosen: a Cancel or a No leaves it as it was.
        // Through the program's file dialogs, like every other file command of the window.
        const auto chosen = GetSaveFileName(this, "Create " + identity_.ContestName + " Log",
                                            QDir(Folders.ContestLogsDir).filePath(proposed), identity_.LogFilter);
        if (!chosen || chosen->isEmpty())
            return false;
        name = *chosen;
        if (QFileInfo::exists(name) &&
            ShowMessageBox("File already exists. OVERWRITE?", mtWarning, mbYesNo) != mrYes)
            return false;
    }
    const QString previous = log_.IsLogOpen() ? log_.GetLogFileName() : QString();
    CloseContestLog();
    if (!log_.CreateContestLog(name, config_.ZoneMapTitle)) {
        ShowError(log_.LastError());
        // The log that was open (a failed replacement leaves its file whole) is open again.
        if (!previous.isEmpty() && QFileInfo::exists(previous))
            OpenContestLog(previous);
        return false;
    }
    log_.CloseContestLog();
    // A new log starts at number 1 (stored first, so that the open does not ask for it), also where an
    // older log of that name had its own number; shown in red.
    session_.SetContestName(identity_.ContestName);
    session_.StartSerialAt(name, 1);
    EmptyQueueForNewLog();
    if (!OpenContestLog(name))
        return false;
    SetQsoNumber(1);
    if (fromMaster && ShowMessageBox("Refresh data from server?", mtConfirmation, mbYesNo) == mrYes)
        StartDownload();
    return true;
}

void TContestForm::CloseContestLog()
{
    timer_->stop();
    for (TEntryFrame* line : {entry1_, entry2_}) {
        QPalette p = line->CallBox()->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        p.setColor(QPalette::Text, Qt::black);
        line->CallBox()->setPalette(p);
    }
    ClearEntry();
    statusPanels_[1]->clear();
    needed_->clear();
    for (int r = 0; r < score_->rowCount(); ++r)
        for (int c = 0; c < score_->columnCount(); ++c)
            if (QTableWidgetItem* item = score_->item(r, c))
                item->setText(QString());
    if (!log_.IsLogOpen())
        return;
    UnbindColumns();
    grid_->SetTableModel(nullptr);
    model_.reset();
    log_.CloseContestLog();
    UpdateCaption();
    ShowRates();
}

}  // namespace vexta
