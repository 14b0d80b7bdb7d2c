/*
 * Caches the shared settings groups and mirrors each one to its own section of the settings INI
 * file. Each loader opens the file afresh and fills one member. Each saver batches its writes,
 * commits them through Finish and then calls the matching loader, so the cache follows the file.
 * The constructor loads every group before it lends the station position to the heading sources,
 * and the destructor withdraws it. The Show operations prefer an opener from the shared table over
 * a built-in dialog.
 */
#include "core/Settings.h"

#include "core/Headings.h"
#include "core/SettingsAdifDialog.h"
#include "core/SettingsEmailDialog.h"
#include "core/StationLocation.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"

#include <QColorDialog>
#include <QLocale>

#include <cmath>
#include <map>

namespace vexta {

namespace {

// One table for the whole program, keyed by TGroupDialog and shared by every TSettings; the
// function-local static is built on first use, so openers can be installed before any store
// exists.
std::map<int, TSettings::TDialogOpener>& Openers()
{
    static std::map<int, TSettings::TDialogOpener> openers;
    return openers;
}

// Commits the writes batched since BeginUpdate; on failure the user sees the file name and the
// reason, and the caller gets false.
bool Finish(TIniFile& ini)
{
    if (ini.Commit())
        return true;
    ShowError("Cannot write the settings file " + ini.FileName() + ": " + ini.LastError());
    return false;
}

// Converts the magnitude and applies the sign separately: degrees -12 with 30 minutes passes {12,
// 30, 0} and negates the result, so the minutes never subtract from a negative degree.
double SignedDegrees(qint32 degrees, qint32 minutes, qint32 seconds, bool negative)
{
    const double value = DmsToDegrees({std::abs(degrees), minutes, seconds});
    return negative ? -value : value;
}

}  // namespace

double TStationCoords::Latitude() const
{
    // Negative when the degrees are below 0, or are 0 with LatSouth set; LatSouth is ignored for
    // any other degrees, so degrees 12 with LatSouth true stays positive.
    return SignedDegrees(LatDegrees, LatMinutes, LatSeconds, LatDegrees < 0 || (LatDegrees == 0 && LatSouth));
}

double TStationCoords::Longitude() const
{
    // Same rule with LongEast, so east comes out negative: degrees -5, or degrees 0 with LongEast
    // set, both give a negative value.
    return SignedDegrees(LongDegrees, LongMinutes, LongSeconds, LongDegrees < 0 || (LongDegrees == 0 && LongEast));
}

TSettings::TSettings(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("Settings");
    // Loads first, so the position lent below reads the stored coordinates from its first call.
    LoadAll();
    // Headings are measured from the station's position as this store holds it.
    HeadingSources().StationPosition = [this] {
        return TGeoPoint{coords_.Latitude(), coords_.Longitude()};
    };
}

TSettings::~TSettings()
{
    // Cleared here because the lent function captured this; a call after destruction would read a
    // freed store.
    HeadingSources().StationPosition = nullptr;
}

void TSettings::SetDialogOpener(TGroupDialog which, TDialogOpener opener)
{
    // Replaces any opener already installed for that group; an empty function acts as none, since
    // OpenInstalled skips it.
    Openers()[which] = std::move(opener);
}

bool TSettings::OpenInstalled(TGroupDialog which)
{
    auto it = Openers().find(which);
    if (it == Openers().end() || !it->second)
        return false;
    it->second(*this);
    return true;
}

void TSettings::LoadAll()
{
    LoadEmailSettings();
    LoadCwMessages();
    LoadRadioOptions();
    LoadAdifFieldNames();
    LoadStationCoords();
    LoadSpotTimeout();
    LoadMarginOffsets();
}

QColor TSettings::PickColor(const QColor& color)
{
    // Built once on first use and parented to the store, so every later pick reuses it and it is
    // deleted with the store.
    if (!colorDialog_)
        colorDialog_ = new QColorDialog(this);
    colorDialog_->setCurrentColor(color);
    if (colorDialog_->exec() != QDialog::Accepted)
        return color;
    return colorDialog_->selectedColor().isValid() ? colorDialog_->selectedColor() : color;
}

// --- mail -------------------------------------------------------------------------------------------

void TSettings::LoadEmailSettings()
{
    TIniFile ini(SettingsFileName());
    email_.Host = ini.ReadString("EMail", "Host", "");
    email_.Address = ini.ReadString("EMail", "Address", "");
    email_.Username = ini.ReadString("EMail", "Username", "");
    // An unreadable sealed value (its key gone) leaves the password empty: the server then refuses the
    // login, which tells the user to enter it again.
    TPasswordVault::Unprotect(ini.ReadString("EMail", "Password", ""), email_.Password);
    email_.Authenticate = ini.ReadBool("EMail", "Authenticate", false);
    email_.Port = ini.ReadInteger("EMail", "Port", 25);
    // A stored port of 0 or 70000 is outside 1..65535 and reads back as 25.
    if (email_.Port < 1 || email_.Port > 65535)
        email_.Port = 25;
}

bool TSettings::SaveEmailSettings(const TEmailData& data)
{
    QString sealed;
    // Sealing comes before the file is opened, so a failure returns before any key is written.
    if (!TPasswordVault::Protect(data.Password, sealed)) {
        ShowError("The mail password could not be stored: the key file " + TPasswordVault::KeyFileName() +
                  " cannot be read or made");
        return false;
    }
    TIniFile ini(SettingsFileName());
    // Batches the six writes; they reach the file only in Finish.
    ini.BeginUpdate();
    ini.WriteString("EMail", "Host", data.Host);
    ini.WriteString("EMail", "Address", data.Address);
    ini.WriteString("EMail", "Username", data.Username);
    ini.WriteString("EMail", "Password", sealed);
    ini.WriteBool("EMail", "Authenticate", data.Authenticate);
    ini.WriteInteger("EMail", "Port", data.Port);
    const bool ok = Finish(ini);
    // Reloads even when the commit failed, so the cache follows the file rather than the data
    // passed in.
    LoadEmailSettings();
    return ok;
}

void TSettings::ShowEmailSettings()
{
    if (OpenInstalled(dlgEmail))
        return;
    // Falls back to the built-in modal editor, parented to the store only while the store's window
    // is shown and top-level otherwise.
    TEMailSettings dialog(*this, this->isVisible() ? this : nullptr);
    dialog.exec();
}

// --- general CW messages -----------------------------------------------------------------------------

TGenCwMessage TSettings::GetCwMessage(int n) const
{
    // Outside 1..10 a placeholder named after n comes back with no text: 11 gives "Message 11".
    if (n < 1 || n > 10)
        return {"Message " + QString::number(n), QString()};
    return cwMessages_[size_t(n - 1)];
}

void TSettings::LoadCwMessages()
{
    TIniFile ini(SettingsFileName());
    for (int n = 1; n <= 10; ++n) {
        const QString k = QString::number(n);
        // An unnamed third message reads as "Msg 3", not the "Message 3" placeholder of
        // GetCwMessage.
        cwMessages_[size_t(n - 1)].Name = ini.ReadString("GenCwMsgs", "MessageName" + k, "Msg " + k);
        cwMessages_[size_t(n - 1)].Text = ini.ReadString("GenCwMsgs", "Message" + k, "");
    }
}

void TSettings::SaveCwMessages(const TGenCwMessages& messages)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int n = 1; n <= 10; ++n) {
        const QString k = QString::number(n);
        ini.WriteString("GenCwMsgs", "Message" + k, messages[size_t(n - 1)].Text);
        ini.WriteString("GenCwMsgs", "MessageName" + k, messages[size_t(n - 1)].Name);
    }
    Finish(ini);
    LoadCwMessages();
}

void TSettings::ShowCwMessages()
{
    // Shows nothing unless an opener for the CW messages is installed.
    OpenInstalled(dlgCwMessages);
}

// --- radio ports -------------------------------------------------------------------------------------

void TSettings::LoadRadioOptions()
{
    TIniFile ini(SettingsFileName());
    radioPorts_.BandPort = ini.ReadInteger("RadioOptions", "BandPort", 0);
    radioPorts_.SO2RPort = ini.ReadInteger("RadioOptions", "SO2RPort", 0);
}

void TSettings::SaveRadioOptions(const TRadioPorts& ports)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("RadioOptions", "BandPort", ports.BandPort);
    ini.WriteInteger("RadioOptions", "SO2RPort", ports.SO2RPort);
    Finish(ini);
    LoadRadioOptions();
}

void TSettings::ShowRadioOptions()
{
    OpenInstalled(dlgRadioOptions);
}

// --- ADIF names of the user fields -------------------------------------------------------------------

QString TSettings::GetAdifFieldName(int index) const
{
    // Any index outside 1..5 gives an empty name: 0 and 6 both return an empty QString.
    return index >= 1 && index <= 5 ? adifNames_[size_t(index - 1)] : QString();
}

void TSettings::LoadAdifFieldNames()
{
    TIniFile ini(SettingsFileName());
    for (int n = 1; n <= 5; ++n)
        adifNames_[size_t(n - 1)] = ini.ReadString("Adif", "Field" + QString::number(n), "");
}

void TSettings::SaveAdifFieldNames(const TAdifFieldNames& names)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int n = 1; n <= 5; ++n)
        ini.WriteString("Adif", "Field" + QString::number(n), names[size_t(n - 1)]);
    Finish(ini);
    LoadAdifFieldNames();
}

void TSettings::ShowAdifSetup()
{
    if (OpenInstalled(dlgAdif))
        return;
    TAdifFieldSetup dialog(*this, this->isVisible() ? this : nullptr);
    dialog.exec();
}

// --- station position --------------------------------------------------------------------------------

void TSettings::LoadStationCoords()
{
    TIniFile ini(SettingsFileName());
    // Missing keys give 39 degrees latitude and 95 degrees longitude, both with zero minutes and
    // seconds.
    coords_.LatDegrees = ini.ReadInteger("Coords", "LatDegrees", 39);
    coords_.LatMinutes = ini.ReadInteger("Coords", "LatMinutes", 0);
    coords_.LatSeconds = ini.ReadInteger("Coords", "LatSeconds", 0);
    coords_.LongDegrees = ini.ReadInteger("Coords", "LongDegrees", 95);
    coords_.LongMinutes = ini.ReadInteger("Coords", "LongMinutes", 0);
    coords_.LongSeconds = ini.ReadInteger("Coords", "LongSeconds", 0);
    // The sign of non-zero degrees decides, so every reader of the file agrees; the hemisphere keys
    // matter only at 0 degrees, and a file without them reads by the sign alone.
    const QString lat = ini.ReadString("Coords", "LatHemisphere", "").toUpper();
    const QString lon = ini.ReadString("Coords", "LongHemisphere", "").toUpper();
    // Degrees -12 sets LatSouth whatever the key says; degrees 0 with a stored "s" becomes "S"
    // after toUpper and sets it.
    coords_.LatSouth = coords_.LatDegrees != 0 ? coords_.LatDegrees < 0 : lat == "S";
    coords_.LongEast = coords_.LongDegrees != 0 ? coords_.LongDegrees < 0 : lon == "E";
}

void TSettings::SaveStationCoords(const TStationCoords& c)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("Coords", "LatDegrees", c.LatDegrees);
    ini.WriteInteger("Coords", "LatMinutes", c.LatMinutes);
    ini.WriteInteger("Coords", "LatSeconds", c.LatSeconds);
    ini.WriteInteger("Coords", "LongDegrees", c.LongDegrees);
    ini.WriteInteger("Coords", "LongMinutes", c.LongMinutes);
    ini.WriteInteger("Coords", "LongSeconds", c.LongSeconds);
    // Same rule as the loader: degrees -5 with LatSouth false is still written as "S", so the keys
    // never contradict the sign.
    const bool south = c.LatDegrees != 0 ? c.LatDegrees < 0 : c.LatSouth;
    const bool east = c.LongDegrees != 0 ? c.LongDegrees < 0 : c.LongEast;
    ini.WriteString("Coords", "LatHemisphere", south ? "S" : "N");
    ini.WriteString("Coords", "LongHemisphere", east ? "E" : "W");
    Finish(ini);
    LoadStationCoords();
}

void TSettings::ShowStationLocation()
{
    // Always the built-in dialog; no opener is looked up for the station position.
    TSetCoordinates dialog(*this, this->isVisible() ? this : nullptr);
    dialog.exec();
}

// --- band-map spot time-out --------------------------------------------------------------------------

void TSettings::LoadSpotTimeout()
{
    // Minutes, 15 when missing; GetSpotTimeoutDays turns 15 into 15 / 1440, about 0.0104 of a day.
    spotTimeout_ = TIniFile(SettingsFileName()).ReadInteger("BandMap", "Timeout", 15);
}

void TSettings::SaveSpotTimeout(int minutes)
{
    TIniFile ini(SettingsFileName());
    // A single write without BeginUpdate, so its own return value carries the failure that Finish
    // reports for the other groups.
    if (!ini.WriteInteger("BandMap", "Timeout", minutes))
        ShowError("Cannot write the settings file " + ini.FileName() + ": " + ini.LastError());
    LoadSpotTimeout();
}

void TSettings::ShowSpotTimeout()
{
    // Shows nothing unless an opener for the spot time-out is installed.
    OpenInstalled(dlgSpotTimeout);
}

// --- QSL print offsets -------------------------------------------------------------------------------

void TSettings::LoadMarginOffsets()
{
    TIniFile ini(SettingsFileName());
    margins_.TopText = ini.ReadString("QSL", "TopMargin", "0");
    margins_.LeftText = ini.ReadString("QSL", "LeftMargin", "0");
    bool ok = false;
    // Parsed with the C locale, so "1.5" gives 1.5 while "1,5" fails and the offset becomes 0.
    margins_.Top = QLocale::c().toDouble(margins_.TopText, &ok);
    if (!ok)
        margins_.Top = 0;
    margins_.Left = QLocale::c().toDouble(margins_.LeftText, &ok);
    if (!ok)
        margins_.Left = 0;
}

void TSettings::SaveMarginOffsets(const TMarginOffsets& offsets)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    // Only the texts are written; the Top and Left numbers of offsets are ignored and come back
    // from the reload's parse.
    ini.WriteString("QSL", "TopMargin", offsets.TopText);
    ini.WriteString("QSL", "LeftMargin", offsets.LeftText);
    Finish(ini);
    LoadMarginOffsets();
}

}  // namespace vexta
