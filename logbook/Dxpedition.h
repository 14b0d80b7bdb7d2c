// "Dxpedition Entry": fast QSO entry for a high-rate operation. A call and Enter make a complete QSO
// (UTC now, band, mode, default reports and power) in the logbook's current log, then the CW thank-you
// goes out. Band, mode and frequency follow the radio while "Auto Band/Mode" is ticked.
#pragma once

#include "core/CommandBusSender.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "logbook/LogServices.h"
#include "logbook/QsoData.h"

#include <QMainWindow>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vexta {

class IKeyerLink;
class IVoiceKeyerLink;
class TLogbook2;

class TDxpedition : public QMainWindow, public IBusWindow, public IDxpeditionRadioFollower {
    Q_OBJECT
public:
    explicit TDxpedition(QWidget* parent = nullptr);

    // The window's own menu codes (1601 ... 1870); others are ignored.
    bool ExecuteAction(TCommandAction& action) override;
    QWidget* Form() override { return this; }
    void SendMsg(int code) { sender_.SendMsg(code); }

    // IDxpeditionRadioFollower: only while "Auto Band/Mode" is ticked.
    void UpdateFromRadio(const QString& freqText, const QString& modeText, int band) override;

    // Enter: true when the QSO was saved.
    bool EnterBtnClick();
    void CancelBtnClick();
    // Space in the call: the call and the exchange by CW (on CW only).
    void SendExchange();
    void LookupAddress(TQsoData& qso);
    void NextBand();
    void NextMode();
    void UpdateClock();

    // Links; without them the window registry is asked.
    struct TLinks {
        TLogbook2* Logbook = nullptr;
        IKeyerLink* Keyer = nullptr;
        IVoiceKeyerLink* Voice = nullptr;
        IAddressLookup* Address = nullptr;
        std::function<QString()> Power;       // the user configuration's default power
        std::function<QString()> DateFormat;  // the program options' date pattern (Qt)
    };
    void SetLinks(TLinks links) { links_ = std::move(links); }

    static const QStringList& BandItems();
    static const QStringList& ModeItems();
    static int BandItemCode(const QString& item);  // BandCode; 0 for none

    QLineEdit* CallEdit() const { return call_; }
    QComboBox* BandList() const { return band_; }
    QComboBox* ModeList() const { return mode_; }
    QLineEdit* FreqEdit() const { return freq_; }
    QLineEdit* QsoNotes() const { return qsoNotes_; }
    QLineEdit* OperationNotes() const { return opNotes_; }
    QComboBox* SatName() const { return satName_; }
    QComboBox* SatMode() const { return satMode_; }
    QLineEdit* ExchangeEdit() const { return exchange_; }
    QLineEdit* TuEdit() const { return tu_; }
    QCheckBox* AutoBandMode() const { return auto_; }
    QAction* AutoLookupAction() const { return autoLookup_; }
    QLabel* DateLabel() const { return date_; }
    QLabel* TimeLabel() const { return time_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool IsWindowKey(const QKeyEvent& key) const;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    TLogbook2* Logbook() const;
    IKeyerLink* Keyer() const;
    IVoiceKeyerLink* Voice() const;
    bool OnCw() const;

    TWindowSender sender_;
    TLinks links_;
    QLineEdit* call_;
    QComboBox* band_;
    QComboBox* mode_;
    QLineEdit* freq_;
    QLineEdit* qsoNotes_;
    QLineEdit* opNotes_;
    QComboBox* satName_;
    QComboBox* satMode_;
    QLineEdit* exchange_;
    QLineEdit* tu_;
    QCheckBox* auto_;
    QLabel* date_;
    QLabel* time_;
    QAction* autoLookup_ = nullptr;
    QTimer* clock_;
};

}  // namespace vexta
