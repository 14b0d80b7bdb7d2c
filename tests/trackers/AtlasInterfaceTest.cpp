// The map link: the "not available" back end of this system, and the link's own work over a recording
// map (settings restored and saved, layers, the station located, the pin lists read and drawn).
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "tests/logbook/LogTestSupport.h"
#include "trackers/AtlasInterface.h"

#include "tests/support/NotAFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <map>

namespace vexta::test {
namespace {

// A map double. Geometry, zoom and layer flags sit in fields that tests read and set, while the
// other calls are logged as text in calls, so a test can compare their exact order. AddPointLayer
// numbers layers from 1, and SetLayerData keeps only the last point list.
struct TRecordingMap : IAtlasMap {
    QRect rect;
    double zoom = 0;
    std::map<TAtlasLayer, bool> layers;
    QStringList calls;
    QList<QPointF> data;
    int nextLayer = 0;
    bool visible = true;
    void ShowWindow() override { calls << "show"; }
    bool WindowVisible() override { return visible; }
    QRect WindowRect() override { return rect; }
    void SetWindowRect(const QRect& r) override { rect = r; }
    double Zoom() override { return zoom; }
    void SetZoom(double z) override { zoom = z; }
    // operator[] inserts false for an unset layer, so a layer never shown reads as hidden.
    bool LayerShown(TAtlasLayer layer) override { return layers[layer]; }
    void ShowLayer(TAtlasLayer layer, bool shown) override { layers[layer] = shown; }
    void BeginUpdate() override { calls << "begin"; }
    void EndUpdate() override { calls << "end"; }
    void SetCenter(double lat, double lon) override { calls << QString("centre %1 %2").arg(lat).arg(lon); }
    void SetHome(double lat, double lon) override { calls << QString("home %1 %2").arg(lat).arg(lon); }
    void ShowHome() override { calls << "showhome"; }
    void ClearCustomLayers() override { calls << "clear"; }
    int AddPointLayer() override { return ++nextLayer; }
    // The colour is logged in hex without padding, e.g. 0x8000 as "colour 1 8000".
    void SetLayerColor(int layer, int color) override { calls << QString("colour %1 %2").arg(layer).arg(color, 0, 16); }
    void SetLayerPointSize(int layer, int size) override { calls << QString("size %1 %2").arg(layer).arg(size); }
    void SetLayerVisible(int layer, bool v) override { calls << QString("visible %1 %2").arg(layer).arg(v); }
    void SetLayerData(int, const QList<QPointF>& points) override { data = points; }
};

class AtlasLink : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitDataFolders()); }
    // The link sets the global AtlasActive when it connects; clearing it here keeps it from
    // leaking into later tests.
    void TearDown() override { AtlasActive = false; }
    // The link over a recording map that the test can still see.
    std::unique_ptr<TAtlasInterface> Linked()
    {
        // Ownership of the map passes to the link, but map keeps a raw pointer that is set when
        // the link calls the factory and is valid only while the link lives.
        auto link = std::make_unique<TAtlasInterface>([this] {
            auto m = std::make_unique<TRecordingMap>();
            map = m.get();
            return m;
        });
        link->SetProgressFactory(&progress);
        EXPECT_TRUE(link->Connect());
        return link;
    }
    static QString PinFile(const QStringList& lines)
    {
        // Always the same path, so each call overwrites the last pin file; every line, the last
        // included, ends in CRLF.
        const QString path = ProgramDir() + "/Log10_Home.wkd";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(lines.join("\r\n").toUtf8() + "\r\n");
        return path;
    }
    ScriptedMessages script;
    TFakeProgress progress;
    TRecordingMap* map = nullptr;
};

TEST_F(AtlasLink, ThisSystemHasNoMapProgram)
{
    // Built without a map factory, the link plays a system with no map program.
    TAtlasInterface link;
    AtlasActive = true;
    EXPECT_FALSE(link.Connect());
    EXPECT_EQ(script.LastText(), "Error accessing Dx Atlas");
    EXPECT_FALSE(AtlasActive);
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(link.IsMapVisible());
    link.LocateOnMap("42", "71");
    TCommandAction disconnect{cmd::CloseAtlas};
    link.ExecuteAction(disconnect);
    // Only the connect error is counted: locating and closing while disconnected show nothing.
    EXPECT_EQ(script.Count(), 1);
    // The pin lists are still read.
    link.LoadPinFile(PinFile({"42.5", "71.2", "0", "0"}), 1);
    EXPECT_EQ(link.PinLatitudes(), QStringList{"42"});
    link.LoadPinFile(ProgramDir() + "/Missing.wkd", 1);
    EXPECT_EQ(script.LastText(), "Pin file not found");
}

TEST_F(AtlasLink, StartRestoresTheMapAndExitSavesIt)
{
    // The expected 800 by 800 window at the origin follows from this work-area width with no
    // stored position; the zoom is read back from the settings file.
    WorkAreaWidth = 1600;
    TIniFile(SettingsFileName()).WriteFloat("Atlas", "Zoom", 2.5);
    auto link = Linked();
    EXPECT_TRUE(AtlasActive);
    EXPECT_EQ(map->rect, QRect(0, 0, 800, 800));
    EXPECT_EQ(map->zoom, 2.5);
    EXPECT_TRUE(map->layers[TAtlasLayer::Prefixes]);
    EXPECT_FALSE(map->layers[TAtlasLayer::GrayLine]);
    TCommandAction action{cmd::AtlasGrayLineOn};
    link->ExecuteAction(action);
    EXPECT_TRUE(map->layers[TAtlasLayer::GrayLine]);
    action.Tag = cmd::AtlasCqZones;
    link->ExecuteAction(action);
    EXPECT_TRUE(map->layers[TAtlasLayer::CqZones]);
    action.Tag = cmd::AtlasItuZones;
    link->ExecuteAction(action);
    EXPECT_TRUE(map->layers[TAtlasLayer::ItuZones]);
    EXPECT_TRUE(map->layers[TAtlasLayer::CqZones]);  // the other layer stays
    action.Tag = cmd::AtlasNoZones;
    link->ExecuteAction(action);
    EXPECT_FALSE(map->layers[TAtlasLayer::CqZones]);
    EXPECT_FALSE(map->layers[TAtlasLayer::ItuZones]);
    // Values changed on the map itself, not the restored ones, must be what CloseAtlas saves.
    map->rect = QRect(10, 20, 300, 200);
    map->zoom = 4;
    action.Tag = cmd::CloseAtlas;
    link->ExecuteAction(action);
    EXPECT_FALSE(link->Connected());
    EXPECT_FALSE(AtlasActive);
    const TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("Atlas", "Left", 0), 10);
    EXPECT_EQ(ini.ReadInteger("Atlas", "Top", 0), 20);
    EXPECT_EQ(ini.ReadInteger("Atlas", "Width", 0), 300);
    EXPECT_EQ(ini.ReadFloat("Atlas", "Zoom", 0), 4.0);
    EXPECT_TRUE(ini.ReadBool("Atlas", "GrayLine", false));
    EXPECT_FALSE(ini.ReadBool("Atlas", "CQZones", true));
    // Down again: the commands do nothing.
    action.Tag = cmd::AtlasGrayLineOff;
    link->ExecuteAction(action);
    EXPECT_EQ(ini.ReadInteger("Atlas", "Width", 0), 300);
}

TEST_F(AtlasLink, LocatingAStationCentresTheMapEastPositive)
{
    auto link = Linked();
    map->calls.clear();
    link->LocateOnMap("42.5", "71.25");
    // The longitude 71.25 reaches the map as -71.25, and the centring, home marker and showing are
    // wrapped in one begin/end update.
    EXPECT_EQ(map->calls, (QStringList{"begin", "centre 42.5 -71.25", "home 42.5 -71.25", "showhome", "end"}));
    EXPECT_EQ(link->PinLatitudes(), QStringList{"42"});  // 42.5 -> 42, halves to the even number
    EXPECT_EQ(link->PinLongitudes(), QStringList{"71"});
    link->LocateOnMap("42.5", "71.25");  // the same pin once
    // A zero pair and a non-number are not added as pins.
    link->LocateOnMap("0", "0");
    link->LocateOnMap("x", "1");
    EXPECT_EQ(link->PinLatitudes().size(), 1);
}

TEST_F(AtlasLink, AFifoOrAFolderInAPinFilesPlaceIsRefused)
{
    auto link = Linked();
    const QString path = ProgramDir() + "/Log10_Home.wkd";
    // At the pin-file path, a FIFO or folder must leave the pin lists empty; the last message
    // shown is returned for the helper to judge.
    test::ExpectNoReaderTakesANonFile({{"Show in Atlas", path, [&] {
                                            link->LoadPinFile(path, 1);
                                            EXPECT_TRUE(link->PinLatitudes().isEmpty());
                                            return script.LastText();
                                        }}});
}

TEST_F(AtlasLink, PinFilesAreReadInPairsAndDrawnAsPoints)
{
    auto link = Linked();
    map->calls.clear();
    // The lines pair as (42.5,71.2), (0,0), (0,12.5), (-33.9,-151.2) and (junk,5), leaving 13.5
    // over. The zero pair and the junk pair are dropped, leaving three pins, and values round with
    // halves to even: 12.5 becomes 12 and -33.9 becomes -34.
    link->LoadPinFile(PinFile({"42.5", "71.2", "0", "0", "0", "12.5", "-33.9", "-151.2", "junk", "5", "13.5"}), 2);
    EXPECT_TRUE(map->calls.contains("colour 1 8000"));
    EXPECT_EQ(link->PinLatitudes(), (QStringList{"42", "0", "-34"}));
    EXPECT_EQ(link->PinLongitudes(), (QStringList{"71", "12", "-151"}));
    ASSERT_EQ(map->data.size(), 3);
    // Points are (longitude, latitude) with the longitude negated to east-positive: 71 gives -71
    // and -151 gives 151.
    EXPECT_EQ(map->data[0], QPointF(-71, 42));
    EXPECT_EQ(map->data[1], QPointF(-12, 0));
    EXPECT_EQ(map->data[2], QPointF(151, -34));
    EXPECT_TRUE(map->calls.contains("size 1 5"));
    EXPECT_TRUE(map->calls.contains("visible 1 1"));
    EXPECT_EQ(progress.runs.back().message, "Locating pins on map");
    EXPECT_EQ(progress.runs.back().total, 5);  // the unpaired last line is left out
    // Cancelled: nothing drawn.
    map->data.clear();
    progress.cancelAfter = 1;
    link->LoadPinFile(PinFile({"1", "2", "3", "4"}), 1);
    EXPECT_TRUE(map->data.isEmpty());
    // Clearing makes a fresh, hidden layer and keeps the lists.
    progress.cancelAfter = -1;
    link->LoadPinFile(PinFile({"1", "2"}), 1);
    map->calls.clear();
    link->ClearPins();
    EXPECT_EQ(map->calls, (QStringList{"begin", "clear", "visible 2 0", "end"}));
    // The lists survive clearing and still hold the last load's single pin.
    EXPECT_EQ(link->PinLatitudes(), QStringList{"1"});
}

}  // namespace
}  // namespace vexta::test
