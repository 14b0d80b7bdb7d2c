// The "Address Database Configuration" dialog and the address lookup service of the program: every
// window asks it for a station's address (the QSO entry silently, the QSL list for its labels, the
// Station Info window, the lookup command F2), and it asks the sources in the configured order. Its
// hidden extension (Ctrl+D in the path) holds the tools that make and load the own address database.
#pragma once

#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"
#include "logbook/LogServices.h"
#include "logbook/exchange/AddressSearch.h"
#include "logbook/exchange/FccDatabase.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexta {

class IOnlineCallbook;
class TShowAddress;
struct TCountryData;

class TAddressLookup : public QDialog,
                       public IBusWindow,
                       public IAddressLookup,
                       public IAddressLookupFacade {
    Q_OBJECT
public:
    explicit TAddressLookup(QWidget* parent = nullptr);
    ~TAddressLookup() override;

    // --- IBusWindow -----------------------------------------------------------------------------------
    bool ExecuteAction(TCommandAction&) override { return false; }
    QWidget* Form() override { return this; }

    // --- The service ----------------------------------------------------------------------------------
    bool LookupAddress(const QString& call, Address& address) override;
    bool LookupAddressOrLater(const QString& call, Address& address, TLaterAddress later) override;
    bool LookupHeldAddress(const QString& call, Address& address, bool& askOnline) override;
    TOnlineAsk AskOnline(const QString& call, Address& address, TOnlineAnswer answer) override;
    bool LookupAddress(const QString& call, TAddressData& data);
    // The sources in order, for the QSL list (not interactive): kFound, kLater (answer follows), else
    // not found.
    int SearchAddressDatabases(const QString& call, TAddressData& data, TAddressSearch::TAnswer later);
    void ShowAddressOfCall(const QString& call) override;
    void OpenQrzWebPage(const QString& call) override;
    static QUrl QrzWebPage(const QString& call);

    // --- The dialog -----------------------------------------------------------------------------------
    void LoadSettings();  // into the controls; starts a QRZ login when that is the source
    bool SaveSettings();  // the controls to [Logbook], read back
    void CreateFccTable();
    void LoadFccFile();
    bool LoadFccFile(const QString& fileName);
    void ToggleTools();  // Ctrl+D: 380 <-> 580 pixels wide, the database tools shown in the wider form

    TAddressSearch& Search() { return search_; }
    TFccDatabase& Fcc() { return fcc_; }
    // The online source; the QRZ window in the registry unless one is set.
    void SetOnline(IOnlineCallbook* online) { online_ = online; }
    // Asks for a call when ShowAddressOfCall gets none (the "Lookup Address" input); tests answer it.
    std::function<std::optional<QString>()> AskCall;
    TShowAddress* AddressWindow() const { return show_; }

    QComboBox* SourceBox() const { return source_; }
    QLineEdit* PathEdit() const { return path_; }
    QCheckBox* FccFirstBox() const { return fccFirst_; }
    QLabel* AvailabilityLabel() const { return availability_; }
    QLabel* ProgressLabel() const { return progress_; }
    QPushButton* CreateButton() const { return create_; }
    QPushButton* LoadButton() const { return load_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IOnlineCallbook* Online() const;
    void LoginWhenOnline();
    void ShowFound(const TAddressData& data, TCountryData* country);
    void SourceChanged();
    void SetToolsEnabled(bool enabled);
    static Address ToAddress(const TAddressData& data);

    TFccDatabase fcc_;
    TAddressSearch search_;
    IOnlineCallbook* online_ = nullptr;
    TShowAddress* show_ = nullptr;
    QComboBox* source_;
    QLabel* availability_;
    QLineEdit* path_;
    QCheckBox* fccFirst_;
    QPushButton* create_;
    QPushButton* load_;
    QLabel* progress_;
    QWidget* tools_;
    bool loading_ = false;
};

}  // namespace vexta
