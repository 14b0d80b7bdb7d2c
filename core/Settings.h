// The settings store: the groups of settings that several parts of the program share.
//
// A hidden window created at start. Each group has a getter that hands out the cached copy, a loader that
// reads its INI section, a saver that writes the section and then reloads it, and a Show operation that
// opens its dialog for one use. It also lends the program's one colour dialog (PickColor).
#pragma once

#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QColorDialog;

namespace vexta {

struct TEmailData {
    QString Host, Address, Username, Password;
    bool Authenticate = false;
    int Port = 25;  // [EMail] Port; the SMTP port of Host
};

struct TGenCwMessage {
    QString Name, Text;
};
using TGenCwMessages = std::array<TGenCwMessage, 10>;  // messages 1..10 at [0]..[9]

struct TRadioPorts {
    int BandPort = 0;  // 0 disabled, 1 LPT1, 2 LPT2
    int SO2RPort = 0;
};

using TAdifFieldNames = std::array<QString, 5>;  // user fields 1..5 at [0]..[4]

// The hemisphere is the sign of the degrees (latitude negative south, longitude negative east). A
// position less than one degree south or east has degrees 0, so LatSouth / LongEast carry it there too:
// read the position through Latitude() and Longitude(), not DmsToDegrees of the halves.
struct TStationCoords {
    qint32 LatDegrees = 39, LatMinutes = 0, LatSeconds = 0;
    qint32 LongDegrees = 95, LongMinutes = 0, LongSeconds = 0;
    bool LatSouth = false;
    bool LongEast = false;

    // Degrees with the hemisphere applied: north positive, west positive.
    double Latitude() const;
    double Longitude() const;
};

struct TMarginOffsets {
    double Top = 0, Left = 0;
    QString TopText = "0", LeftText = "0";
};

class TSettings : public QWidget, public IBusWindow, public ISettingsFacade {
    Q_OBJECT
public:
    explicit TSettings(QWidget* parent = nullptr);
    ~TSettings() override;

    void LoadAll();

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    // The colour dialog opened at color: the chosen colour, or color when cancelled.
    QColor PickColor(const QColor& color);

    QString GetEmailHost() const { return email_.Host; }
    QString GetEmailAddress() const { return email_.Address; }
    QString GetEmailUsername() const { return email_.Username; }
    QString GetEmailPassword() const { return email_.Password; }
    bool GetEmailAuthenticate() const { return email_.Authenticate; }
    TEmailData GetEmailData() const { return email_; }
    void LoadEmailSettings();
    // False, with the reason shown, when the password could not be protected (nothing is written then).
    bool SaveEmailSettings(const TEmailData& data);
    void ShowEmailSettings() override;

    TGenCwMessage GetCwMessage(int n) const;
    TGenCwMessages GetCwMessages() const { return cwMessages_; }
    void LoadCwMessages();
    void SaveCwMessages(const TGenCwMessages& messages);
    void ShowCwMessages() override;

    TRadioPorts GetRadioOptions() const { return radioPorts_; }
    void LoadRadioOptions();
    void SaveRadioOptions(const TRadioPorts& ports);
    void ShowRadioOptions() override;

    QString GetAdifFieldName(int index) const;
    void LoadAdifFieldNames();
    void SaveAdifFieldNames(const TAdifFieldNames& names);
    void ShowAdifSetup() override;

    TStationCoords GetStationCoords() const { return coords_; }
    void LoadStationCoords();
    void SaveStationCoords(const TStationCoords& coords);
    void ShowStationLocation() override;

    int GetSpotTimeout() const { return spotTimeout_; }
    double GetSpotTimeoutDays() const { return spotTimeout_ / 1440.0; }
    void LoadSpotTimeout();
    void SaveSpotTimeout(int minutes);
    void ShowSpotTimeout();

    TMarginOffsets GetMarginOffsets() const { return margins_; }
    void LoadMarginOffsets();
    void SaveMarginOffsets(const TMarginOffsets& offsets);

    // The dialogs of the CW messages, the radio options and the spot time-out belong to the keyer, the
    // port registry and the band map; they install their openers here. Without one, a plain editor of
    // the group opens.
    using TDialogOpener = std::function<void(TSettings&)>;
    enum TGroupDialog { dlgCwMessages, dlgRadioOptions, dlgSpotTimeout, dlgEmail, dlgAdif };
    static void SetDialogOpener(TGroupDialog which, TDialogOpener opener);

private:
    bool OpenInstalled(TGroupDialog which);

    TEmailData email_;
    TGenCwMessages cwMessages_;
    TRadioPorts radioPorts_;
    TAdifFieldNames adifNames_;
    TStationCoords coords_;
    int spotTimeout_ = 15;
    TMarginOffsets margins_;
    QColorDialog* colorDialog_ = nullptr;
};

}  // namespace vexta
