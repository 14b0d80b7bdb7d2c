// The radio hub's rules without a window: the two radios' latest records, the current radio, the fan-out
// of every report to the windows that follow the radios, tuning on request, and the band-data and SO2R
// outputs on the printer ports. The "Radio Control" window (TRadioControl) shows it and owns the links.
#pragma once

#include "core/CallBandMode.h"
#include "core/RadioData.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace vexta {

class TRadioLink;
class TSerialDevice;
class TWindowRegistry;

// One radio's panel: the frequency display (text and colour) and the mode display.
struct TRadioPanel {
    QString FreqText, ModeText;
    QColor FreqColor = Qt::red;
};

class TRadioHub : public QObject {
    Q_OBJECT
public:
    explicit TRadioHub(TWindowRegistry& windows, QObject* parent = nullptr);

    // The links of radio 1 and 2 (nullptr: not installed, or removed).
    void SetLink(int n, TRadioLink* link);
    TRadioLink* Link(int n) const { return n == 1 || n == 2 ? links_[n] : nullptr; }
    bool RadioInstalled(int n) const { return Link(n) != nullptr; }
    // The bus sender of the window (which radio became current).
    void SetSender(std::function<void(int)> send) { send_ = std::move(send); }

    // A link's report: the fan-out.
    void RadioDataChanged(const TRadioData& data);
    int CurrentRadio() const { return current_; }
    void CurrentRadioData(TRadioData& data) const;
    void GetRadioData(int which, TRadioData& data) const;
    const TRadioData& Record(int n) const { return records_[n == 2 ? 2 : 1]; }
    const TRadioPanel& Panel(int n) const { return panels_[n == 2 ? 2 : 1]; }

    void SelectRadio(int which);
    void ToggleRadio() { SelectRadio(current_ == 1 ? 2 : 1); }
    void FlipRadios();
    void RestoreFrequency();
    void TuneRadio(const TCallBandMode& request, int which);
    int TuneBandRadio(const TCallBandMode& request, bool autoRoute);
    bool TuneToText(const QString& text, int mode);
    // Set Frequency: asks for a frequency in kHz and tunes the current radio by the sub-band table.
    void EnterFrequency();
    void SetTransmit(bool on);

    void SetBandOutputs(int n, int band);
    void SetSo2rRadio(int which);
    std::uint8_t BandDataByte() const { return bandData_; }
    // Band index of the band-data outputs: 160 m 1 .. 6 m 10, every other band 0.
    static int BandDataIndex(int band);
    // Typed kHz to Hz digits: "14195.5" -> "14195500"; empty for a text that is no frequency.
    static QString TypedKHzToHz(const QString& text);

    // The keyer's access to radio n; neutral values when it is not installed.
    int RadioUnit(int n) const;
    TSerialDevice* RadioKeyPort(int n) const;
    int RadioDtrMode(int n) const;
    int RadioRtsMode(int n) const;
    void SetRadioDtr(int n, bool on);
    void SetRadioRts(int n, bool on);
    void SendKeyerBytes(int n, const QByteArray& bytes);

signals:
    void PanelsChanged();
    void Message(const QString& text);

private:
    void UpdateDisplayColors();
    void FanOut(int n, const TRadioData& data);

    TWindowRegistry& windows_;
    std::array<TRadioLink*, 3> links_{nullptr, nullptr, nullptr};
    std::array<TRadioData, 3> records_;
    std::array<TRadioPanel, 3> panels_;
    int current_ = 0;
    std::uint8_t bandData_ = 0;
    std::array<bool, 3> lptReported_{false, false, false};
    std::function<void(int)> send_;
};

}  // namespace vexta
