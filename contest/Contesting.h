// "Contest Defaults": the own station as the contest engine knows it (TContestDefaults), edited in a
// dialog created at start (slot Contesting). Rule modules read it through the getters.
#pragma once

#include "contest/ContestDefaults.h"
#include "core/WindowRegistry.h"
#include "platform/DeferredWindow.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vexta {

class TContesting : public TDeferredWindow<QDialog>, public IBusWindow {
    Q_OBJECT
public:
    explicit TContesting(TContestDefaults::TCountryLookup lookup = {}, QWidget* parent = nullptr);

    // The Select Country dialog; the program's wiring puts the shared picker here. Returns the name
    // picked, empty on Cancel.
    std::function<QString()> PickCountry;

    // Reads the settings into the boxes.
    void LoadDefaults();
    // The tests of a contest start on what the boxes hold; failing boxes turn aqua.
    bool ValidateDefaults();

    const TContestDefaults& Defaults() const { return defaults_; }
    int GetMyDxccNumber() const { return defaults_.GetMyDxccNumber(); }
    ContinentCode GetMyContinent() const { return defaults_.GetMyContinent(); }
    QString GetMyState() const { return defaults_.GetMyState(); }
    QString GetMySection() const { return defaults_.GetMySection(); }
    int GetMyCqZone() const { return defaults_.GetMyCqZone(); }
    int GetMyItuZone() const { return defaults_.GetMyItuZone(); }
    int GetPositionNumber() const { return defaults_.GetPositionNumber(); }
    static QString SectionToState(const QString& section) { return TContestDefaults::SectionToState(section); }

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    void accept() override;
    void reject() override;

    // Widgets, for the tests (made on the first ask).
    QLineEdit* Box(TContestDefaults::TBox box) const { return Built(boxes_)[size_t(box)]; }
    QLineEdit* NameEdit() const { return Built(name_); }
    QLineEdit* AddressEdit() const { return Built(address_); }
    QLineEdit* ClubEdit() const { return Built(club_); }
    QLineEdit* ServerAddressEdit() const { return Built(server_); }
    QLineEdit* ListenAddressEdit() const { return Built(listen_); }
    QLineEdit* PositionAddressesEdit() const { return Built(positionsFrom_); }
    QComboBox* NetworkModeBox() const { return Built(mode_); }
    QSpinBox* PositionNumberBox() const { return Built(position_); }
    QSpinBox* PositionCountBox() const { return Built(count_); }
    QPushButton* SetCountryButton() const { return Built(setCountry_); }
    static bool IsMarked(const QLineEdit* box);

private:
    // The boxes are made as the dialog first shows (or a check or a test needs them), and filled from the
    // defaults then.
    void BuildControls() override;
    TContestDefaults::TValidation Check();
    void BoxesFromDefaults();
    void DefaultsFromBoxes();
    void MarkBoxes(const QSet<int>& failed);
    void OnSetCountry();
    void OnPositionChanged();
    void OnCountChanged();
    // Shows the position rule's message and puts the box back to the value it allows.
    void KeepInBounds(QSpinBox* box, const QString& message, int value);

    TContestDefaults defaults_;
    std::array<QLineEdit*, 7> boxes_{};
    QLineEdit *name_ = nullptr, *address_ = nullptr, *club_ = nullptr, *server_ = nullptr, *listen_ = nullptr;
    QLineEdit* positionsFrom_ = nullptr;
    QComboBox* mode_ = nullptr;
    QSpinBox *position_ = nullptr, *count_ = nullptr;
    QPushButton* setCountry_ = nullptr;
    bool filling_ = false;
};

}  // namespace vexta
