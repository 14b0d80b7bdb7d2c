#include "contest/BandMap.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

namespace vexta {

namespace {

const QString kBandMapWindowSection = QStringLiteral("BandMap");
constexpr int kBandMapWidth = 220, kBandMapHeight = 420;

// The option items and their keys in [BandMap], with their defaults.
struct TBandMapKey {
    int code;
    const char* key;
    bool fallback;
};

const TBandMapKey kBandMapKeys[] = {
    {1201, "AllStations", false}, {1202, "NewStations", true},  {1203, "NewMults", false},
    {1211, "Radio1", false},      {1212, "Radio2", false},      {1213, "BothRadios", false},
    {1214, "CurrentRadio", false}, {1215, "AllBands", true},    {1221, "OwnQso", false},
    {1222, "DeleteAsWorked", false}, {1223, "AutoRoute", true},
};

}  // namespace

TBandMap::TBandMap(const TContestSpotColors& colors, QWidget* parent)
    : QMainWindow(parent, Qt::Window), frame_(new TBandMapFrame(colors, this))
{
    setObjectName("BandMap");
    setWindowTitle("Contest Band Map <Ctrl-A>");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(frame_);
    frame_->SetOptions([this] { return Options(); });
    BuildMenus();
    ReadSettings();
}

void TBandMap::SetLinks(TContestViewLinks links)
{
    links_ = links;
    frame_->SetLinks(std::move(links));
}

QAction* TBandMap::AddItem(QMenu* menu, const QString& caption, int code, const QString& shortcut, bool checkable)
{
    QAction* action = menu->addAction(caption);
    action->setData(code);
    action->setCheckable(checkable);
    if (!shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [this, code] { MenuDispatcher(code); });
    items_[code] = action;
    return action;
}

void TBandMap::BuildMenus()
{
    QMenu* edit = menuBar()->addMenu("&Edit");
    AddItem(edit, "Delete Spot", 1001);
    AddItem(edit, "Clear Display", 1002);
    AddItem(edit, "Set Spot Timeout", 1003);
    QMenu* view = menuBar()->addMenu("&View");
    AddItem(view, "&Contest", 20021, "Ctrl+O");
    AddItem(view, "Contest &Spots", 1102, "Ctrl+D");
    AddItem(view, "&Partial Calls", 1103, "Ctrl+P");
    AddItem(view, "D&X Cluster", 20002, "Ctrl+U");
    AddItem(view, "&Logbook", 20001, "Ctrl+L");
    AddItem(view, "&Trackers", 20007, "Ctrl+T");
    QMenu* options = menuBar()->addMenu("&Options");
    auto group = [this](std::initializer_list<int> codes) {
        auto* g = new QActionGroup(this);
        for (int code : codes)
            g->addAction(items_[code]);
    };
    AddItem(options, "&All Stations", 1201, {}, true);
    AddItem(options, "New &Stations Only", 1202, {}, true);
    AddItem(options, "New &Mults Only", 1203, {}, true);
    group({1201, 1202, 1203});
    options->addSeparator();
    AddItem(options, "Band on Radio &1", 1211, {}, true);
    AddItem(options, "Band on Radio &2", 1212, {}, true);
    AddItem(options, "Bands on &Both Radios", 1213, {}, true);
    AddItem(options, "Band on &Current Radio", 1214, {}, true);
    AddItem(options, "Al&l Bands", 1215, {}, true);
    group({1211, 1212, 1213, 1214, 1215});
    options->addSeparator();
    AddItem(options, "Add Own Qsos", 1221, {}, true);
    AddItem(options, "Delete As Worked", 1222, {}, true);
    AddItem(options, "Auto Route Radios", 1223, {}, true);
    QMenu* radio = menuBar()->addMenu("&Radio");
    AddItem(radio, "Set &Frequency", 1301, "Ctrl+F");
    AddItem(radio, "Goto Freq Radio &1   <1>", 1302, "Shift+F1");
    AddItem(radio, "Goto Freq Radio &2   <2>", 1303, "Shift+F2");
    AddItem(radio, "Flip Radios", 22204);
    AddItem(radio, "&Toggle", 22205, "Ins");
    AddItem(radio, "&Restore Frequency", 22206, "Ctrl+R");
    AddItem(menuBar()->addMenu("&Help"), "Help", 10302);
}

QAction* TBandMap::MenuItem(int code) const
{
    auto it = items_.find(code);
    return it == items_.end() ? nullptr : it->second;
}

bool TBandMap::Ticked(int code) const
{
    QAction* item = MenuItem(code);
    return item && item->isChecked();
}

TBandMapOptions TBandMap::Options() const
{
    TBandMapOptions options;
    // The band choices of the window's own menu; with none ticked every band shows.
    options.View = bvAllBands;
    for (int code = 1211; code <= 1215; ++code)
        if (Ticked(code))
            options.View = code - 1211;
    options.AddOwnQsos = Ticked(1221);
    options.DeleteAsWorked = Ticked(1222);
    options.AutoRoute = Ticked(1223);
    return options;
}

void TBandMap::AddFilteredSpot(const TCallBandMode& spot, int kind, int bandIndex)
{
    if (kind == 2 && Ticked(1203))
        return;
    if (kind == 5 && !Ticked(1201))
        return;
    frame_->AddSpot(spot, kind, bandIndex);
}

void TBandMap::MenuDispatcher(int code)
{
    if (code >= 10000) {
        if (code == 10302)
            ShowHelpTopic("BandMap");
        else if (links_.Command)
            links_.Command(code);
        return;
    }
    switch (code) {
    case 1001: frame_->DeleteSelectedSpot(); break;
    case 1002: frame_->ClearDisplay(); break;
    case 1003:
        if (auto* settings = Windows().As<TSettings>(TWindowId::Settings))
            settings->ShowSpotTimeout();
        break;
    case 1102:
        if (links_.Command)
            links_.Command(1304);
        break;
    case 1103:
        if (links_.Command)
            links_.Command(1309);
        break;
    case 1301:
        if (links_.Command)
            links_.Command(22201);
        break;
    case 1302: frame_->TuneToSpot(1); break;
    case 1303: frame_->TuneToSpot(2); break;
    default: break;  // the options: the tick itself
    }
    frame_->Redisplay();
    SaveOptions();
}

void TBandMap::ReadSettings()
{
    const TIniFile ini(SettingsFileName());
    for (const TBandMapKey& k : kBandMapKeys)
        items_[k.code]->setChecked(ini.ReadBool(kBandMapWindowSection, k.key, k.fallback));
    const int top = ini.ReadInteger(kBandMapWindowSection, "Top", WorkAreaTop + (WorkAreaHeight - kBandMapHeight) / 2);
    const int left = ini.ReadInteger(kBandMapWindowSection, "Left", WorkAreaLeft + (WorkAreaWidth - kBandMapWidth) / 2);
    setGeometry(left, top, kBandMapWidth, kBandMapHeight);
    FitFormToWorkArea(this);
}

void TBandMap::SaveOptions()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (const TBandMapKey& k : kBandMapKeys)
        ini.WriteBool(kBandMapWindowSection, k.key, Ticked(k.code));
    ini.Commit();
}

void TBandMap::ShowView()
{
    show();
    raise();
}

void TBandMap::closeEvent(QCloseEvent* event)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kBandMapWindowSection, "Top", y());
    ini.WriteInteger(kBandMapWindowSection, "Left", x());
    // Closed by the operator it was not visible at the end; closed with the contest window it was.
    ini.WriteBool(kBandMapWindowSection, "Visible", isVisible() && !event->spontaneous());
    ini.Commit();
    QMainWindow::closeEvent(event);
}

}  // namespace vexta
