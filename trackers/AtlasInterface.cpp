/*
 * Links the program to an outside map through an IAtlasMap made by the connector and held in map_.
 * Connect builds it and restores its window, zoom and layers from the settings file, and
 * Disconnect saves them before dropping it. Every later map call runs through Guarded, which does
 * nothing without a map and swallows std::exception. Pins live in two parallel string lists of
 * whole-degree coordinates, filled by AddPin and LoadPinFile and pushed by ShowPins to the one
 * custom point layer whose number is kept in pinLayer_. The logbook is the one injected by
 * SetLogbook or else looked up in the window registry.
 */
#include "trackers/AtlasInterface.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/TextUtils.h"
#include "logbook/LogInterfaceProgress.h"
#include "logbook/Logbook2.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/UserFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace vexta {

namespace {

const char* const kSection = "Atlas";

// A pin coordinate as the lists keep it: whole degrees, halves to the even number.
QString WholeDegrees(double value)
{
    // E.g. 41.7 gives "42" and 2.5 gives "2".
    return QString::number(RoundHalfEven(value));
}

}  // namespace

TAtlasInterface::TAtlasInterface(TAtlasConnector connector) : connector_(std::move(connector)) {}

TAtlasInterface::~TAtlasInterface() = default;

TLogbook2* TAtlasInterface::Logbook() const
{
    // The lookup gives null when no Logbook2 window is registered or it is not a TLogbook2, so
    // every caller checks the result.
    return logbook_ ? logbook_ : dynamic_cast<TLogbook2*>(Windows().Get(TWindowId::Logbook2));
}

void TAtlasInterface::Guarded(const std::function<void()>& body)
{
    // Checked before the body runs, so the lambdas can use map_ without a check of their own.
    if (!map_)
        return;
    try {
        body();
    } catch (const std::exception&) {
        // The map program's errors outside the start are not the user's concern.
    }
}

bool TAtlasInterface::ExecuteAction(TCommandAction& action)
{
    // While the link is down no command is handled; the result is false in every case.
    if (!map_)
        return false;
    switch (action.Tag) {
    case cmd::CloseAtlas: Disconnect(); break;
    case cmd::AtlasGrayLineOn: SetGrayLine(true); break;
    case cmd::AtlasGrayLineOff: SetGrayLine(false); break;
    case cmd::AtlasCqZones: SetZoneLayer(1); break;
    case cmd::AtlasItuZones: SetZoneLayer(2); break;
    case cmd::AtlasNoZones: SetZoneLayer(0); break;
    default: break;
    }
    return false;
}

bool TAtlasInterface::Connect()
{
    try {
        // With no connector map_ stays null and the throw below takes the same failure path as a
        // connector that throws.
        map_ = connector_ ? connector_() : nullptr;
        if (!map_)
            throw EAtlasUnavailable("no map program");
        map_->ShowWindow();
        const TIniFile ini(SettingsFileName());
        // Missing keys open the window at 0,0 as a square of half the work area, e.g. a width of
        // 1920 gives 960 by 960.
        const int half = WorkAreaWidth / 2;
        map_->SetWindowRect(QRect(ini.ReadInteger(kSection, QStringLiteral("Left"), 0),
                                  ini.ReadInteger(kSection, QStringLiteral("Top"), 0),
                                  ini.ReadInteger(kSection, QStringLiteral("Width"), half),
                                  ini.ReadInteger(kSection, QStringLiteral("Height"), half)));
        map_->SetZoom(ini.ReadFloat(kSection, QStringLiteral("Zoom"), 0));
        map_->ShowLayer(TAtlasLayer::Prefixes, ini.ReadBool(kSection, QStringLiteral("Prefixes"), true));
        map_->ShowLayer(TAtlasLayer::GrayLine, ini.ReadBool(kSection, QStringLiteral("GrayLine"), false));
        // Both zone layers start hidden; SetZoneLayer below sets them from the logbook's zone
        // mode, not from the CQZones and ITUZones keys that SaveMapSettings writes.
        map_->ShowLayer(TAtlasLayer::CqZones, false);
        map_->ShowLayer(TAtlasLayer::ItuZones, false);
        TLogbook2* logbook = Logbook();
        if (logbook)
            logbook->SetGrayLineMenu(map_->LayerShown(TAtlasLayer::GrayLine));
        map_->ShowWindow();
        // Clearing all custom layers first leaves the new point layer as the only one, whose
        // number pinLayer_ keeps.
        map_->ClearCustomLayers();
        pinLayer_ = map_->AddPointLayer();
        if (logbook) {
            logbook->EnableAtlasMenu(true);
            SetZoneLayer(logbook->GetAtlasZoneMode());
        }
        AtlasActive = true;
        return true;
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Error accessing Dx Atlas"));
        AtlasActive = false;
        map_.reset();
        pinLayer_ = -1;
        return false;
    }
}

void TAtlasInterface::Disconnect()
{
    if (!map_)
        return;
    // Settings are saved while the map still exists; after the reset Guarded would skip them.
    SaveMapSettings();
    map_.reset();
    pinLayer_ = -1;
    AtlasActive = false;
    if (TLogbook2* logbook = Logbook())
        logbook->EnableAtlasMenu(false);
}

bool TAtlasInterface::IsMapVisible()
{
    bool visible = false;
    // Stays false when the link is down or the map call throws.
    Guarded([&] { visible = map_->WindowVisible(); });
    return visible;
}

void TAtlasInterface::SaveMapSettings()
{
    Guarded([&] {
        TIniFile ini(SettingsFileName());
        // The writes are batched between BeginUpdate and Commit.
        ini.BeginUpdate();
        const QRect rect = map_->WindowRect();
        ini.WriteInteger(kSection, QStringLiteral("Top"), rect.top());
        ini.WriteInteger(kSection, QStringLiteral("Left"), rect.left());
        ini.WriteInteger(kSection, QStringLiteral("Width"), rect.width());
        ini.WriteInteger(kSection, QStringLiteral("Height"), rect.height());
        ini.WriteFloat(kSection, QStringLiteral("Zoom"), map_->Zoom());
        ini.WriteBool(kSection, QStringLiteral("Prefixes"), map_->LayerShown(TAtlasLayer::Prefixes));
        ini.WriteBool(kSection, QStringLiteral("GrayLine"), map_->LayerShown(TAtlasLayer::GrayLine));
        ini.WriteBool(kSection, QStringLiteral("CQZones"), map_->LayerShown(TAtlasLayer::CqZones));
        ini.WriteBool(kSection, QStringLiteral("ITUZones"), map_->LayerShown(TAtlasLayer::ItuZones));
        ini.Commit();
    });
}

void TAtlasInterface::SetGrayLine(bool shown)
{
    Guarded([&] { map_->ShowLayer(TAtlasLayer::GrayLine, shown); });
}

void TAtlasInterface::SetZoneLayer(int kind)
{
    Guarded([&] {
        // Kind 1 and kind 2 each turn one layer on and leave the other as it is; any other value
        // changes nothing.
        if (kind == 0) {
            map_->ShowLayer(TAtlasLayer::CqZones, false);
            map_->ShowLayer(TAtlasLayer::ItuZones, false);
        } else if (kind == 1) {
            map_->ShowLayer(TAtlasLayer::CqZones, true);
        } else if (kind == 2) {
            map_->ShowLayer(TAtlasLayer::ItuZones, true);
        }
    });
}

void TAtlasInterface::LocateOnMap(const QString& latitude, const QString& longitude)
{
    double lat = 0, lon = 0;
    // Text that does not parse as a number leaves the map and the pin lists unchanged.
    if (!map_ || !TryStrToFloat(latitude, lat) || !TryStrToFloat(longitude, lon))
        return;
    Guarded([&] {
        map_->BeginUpdate();
        // The input is west positive and the map east positive, so "75" (75° west) is sent as -75.
        map_->SetCenter(lat, -lon);
        map_->SetHome(lat, -lon);
        map_->ShowHome();
        map_->EndUpdate();
    });
    // The pin only joins the lists; it is drawn by the next ShowPins.
    AddPin(latitude, longitude);
}

void TAtlasInterface::AddPin(const QString& latitude, const QString& longitude)
{
    double lat = 0, lon = 0;
    // The exact text pair "0","0" counts as no location and adds no pin.
    if ((latitude == u"0" && longitude == u"0") || !TryStrToFloat(latitude, lat) || !TryStrToFloat(longitude, lon))
        return;
    const QString la = WholeDegrees(lat), lo = WholeDegrees(lon);
    // A pin is skipped as a duplicate only when the first entry with the same latitude also has
    // the same longitude.
    const qsizetype first = latitudes_.indexOf(la);
    if (first >= 0 && longitudes_[first] == lo)
        return;
    latitudes_ << la;
    longitudes_ << lo;
}

void TAtlasInterface::LoadPinFile(const QString& fileName, int kind)
{
    // The lists are emptied even when the file turns out to be missing, so the old pins are gone
    // from them.
    latitudes_.clear();
    longitudes_.clear();
    Guarded([&] {
        // Other kinds leave the layer colour as it was; without a map this is skipped but the file
        // is still read.
        if (kind == 1)
            map_->SetLayerColor(pinLayer_, 0xFF0000);
        else if (kind == 2)
            map_->SetLayerColor(pinLayer_, 0x008000);
    });
    const QString path = ResolveInProgramDir(fileName);
    if (!QFileInfo::exists(path)) {
        ShowError(QStringLiteral("Pin file not found"));
        return;
    }
    // Two short lines a pin (latitude, longitude), a pin a QSO.
    QStringList lines;
    QString problem;
    // The reason for a failed read comes back in problem and is shown with the file name.
    if (!ReadUserLines(path, qint64(64) << 20, 256, lines, &problem)) {
        ShowError("No pin list file: " + fileName + " found (" + problem + ")");
        return;
    }
    for (QString& line : lines)
        line = line.trimmed();
    // E.g. 7 lines give 3 pairs.
    const int pairs = int(lines.size() / 2);  // an unpaired last line is ignored
    // Used only when no factory was injected, and shared by every call.
    static TLogInterfaceProgress dialogs;
    auto progress = (progress_ ? progress_ : &dialogs)->Create();
    progress->Start(QStringLiteral("Locating pins on map"), pairs, true);
    for (int i = 0; i < pairs; ++i) {
        double lat = 0, lon = 0;
        // Pairs that do not parse or are both zero are skipped but still advance the progress.
        if (TryStrToFloat(lines[2 * i], lat) && TryStrToFloat(lines[2 * i + 1], lon) && (lat != 0 || lon != 0)) {
            latitudes_ << WholeDegrees(lat);
            longitudes_ << WholeDegrees(lon);
        }
        progress->StepIt();
        // On cancel ShowPins is not called; the lists keep the pins read so far.
        if (progress->Cancelled()) {
            progress->Close();
            return;
        }
    }
    progress->Close();
    ShowPins();
}

void TAtlasInterface::ShowPins()
{
    Guarded([&] {
        QList<QPointF> points;
        points.reserve(latitudes_.size());
        for (qsizetype i = 0; i < latitudes_.size(); ++i)
            points << QPointF(-longitudes_[i].toInt(), latitudes_[i].toInt());
        map_->BeginUpdate();
        map_->SetLayerData(pinLayer_, points);
        map_->SetLayerPointSize(pinLayer_, 5);
        map_->SetLayerVisible(pinLayer_, true);
        map_->EndUpdate();
    });
}

void TAtlasInterface::ClearPins()
{
    Guarded([&] {
        map_->BeginUpdate();
        map_->ClearCustomLayers();
        // Only the map layer is rebuilt and hidden; the pin lists are kept, so a later ShowPins
        // draws them again.
        pinLayer_ = map_->AddPointLayer();
        map_->SetLayerVisible(pinLayer_, false);
        map_->EndUpdate();
    });
}

}  // namespace vexta
