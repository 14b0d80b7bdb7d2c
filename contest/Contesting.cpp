/*
 * Edits the station's contest defaults in a dialog whose widgets are built only when first needed,
 * while the settings themselves live in defaults_ from construction on. LoadDefaults reads the
 * stored settings into defaults_ and, once the widgets exist, into the boxes. On OK, Check copies
 * the boxes into defaults_, runs Validate and marks failing boxes aqua. Accept then checks the
 * Positions From list, saves, and reloads. Cancel clears the marks and reloads, which drops every
 * unsaved change. The position and count spin boxes write to defaults_ on each change, except
 * while filling_ is set during BoxesFromDefaults.
 */
#include "contest/Contesting.h"

#include "contest/ContestNetwork.h"
#include "contest/UpperCaseValidator.h"
#include "core/AppState.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/MessageService.h"
#include "platform/WinColor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexta {

namespace {

// The mark is kept only in each box's Base palette colour, with no separate flag. IsMarked
// compares against this colour, and MarkBoxes sets or clears it.
const QColor kMarkColor = WinColorToQColor(clAqua);

// What a box marked blue must hold, for the message of a refused OK.
QString WhatTheBoxNeeds(int box)
{
    using B = TContestDefaults;
    switch (box) {
    case B::bxCall: return QStringLiteral("Callsign: your call, at least 3 characters");
    case B::bxState: return QStringLiteral("State: a US state abbreviation (such as CT), as your country is in the USA");
    case B::bxSection: return QStringLiteral("Section: an ARRL section of Section.lst (such as CT, EMA, SDG)");
    case B::bxStation:
        return QStringLiteral("Station: the station's call that the contest summaries print, at least 3 characters");
    case B::bxCqZone: return QStringLiteral("CQ Zone: a whole number from 1 to 40");
    case B::bxItuZone: return QStringLiteral("ITU Zone: a whole number from 1 to 90");
    case B::bxCountry: return QStringLiteral("Country: choose yours with Set Country");
    // Any index outside the seven marked boxes gets an empty text.
    default: return QString();
    }
}

}  // namespace

// LoadDefaults runs before any widget exists, so it fills only defaults_. BuildControls copies
// those values into the boxes later, when the widgets are made.
TContesting::TContesting(TContestDefaults::TCountryLookup lookup, QWidget* parent)
    : TDeferredWindow(parent), defaults_(std::move(lookup))
{
    setObjectName("Contesting");
    setWindowTitle("Contest Defaults");
    LoadDefaults();
}

void TContesting::BuildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* station = new QGroupBox("Own Station", this);
    auto* form = new QFormLayout(station);
    // Makes one row of the Own Station form. A maxLength of 0 or less leaves the box without a
    // length limit.
    auto edit = [&](const char* caption, bool upper, int maxLength = 0) {
        auto* e = new QLineEdit(station);
        if (upper)
            TUpperCaseValidator::Install(e);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        form->addRow(caption, e);
        return e;
    };
    using B = TContestDefaults;
    boxes_[B::bxCall] = edit("Callsign", true);
    boxes_[B::bxState] = edit("State", true);
    boxes_[B::bxSection] = edit("Section", true);
    boxes_[B::bxStation] = edit("Station", true);
    // The tooltip is the message text after its first ": ", so it reads "the station's call that
    // the contest summaries print, at least 3 characters".
    boxes_[B::bxStation]->setToolTip(WhatTheBoxNeeds(B::bxStation).section(QStringLiteral(": "), 1));
    // Two characters are enough for both zone ranges, 1–40 for CQ and 1–90 for ITU.
    boxes_[B::bxCqZone] = edit("CQ Zone", false, 2);
    boxes_[B::bxItuZone] = edit("ITU Zone", false, 2);
    name_ = edit("Name:", false);
    address_ = edit("Address:", false);
    club_ = edit("Club:", false);
    auto* countryRow = new QHBoxLayout;
    // The country box is read-only. It changes only through Set Country (OnSetCountry) or
    // BoxesFromDefaults, and DefaultsFromBoxes never reads it back.
    boxes_[B::bxCountry] = new QLineEdit(station);
    boxes_[B::bxCountry]->setReadOnly(true);
    // Wide enough for the sample country name, plus 12 pixels for the frame and margins.
    boxes_[B::bxCountry]->setMinimumWidth(
        boxes_[B::bxCountry]->fontMetrics().horizontalAdvance(QStringLiteral("Fed. Rep. of Germany")) + 12);
    setCountry_ = new QPushButton("Set Country", station);
    countryRow->addWidget(boxes_[B::bxCountry]);
    countryRow->addWidget(setCountry_);
    form->addRow("Country:", countryRow);
    boxes_[B::bxCall]->setObjectName("MyCall");
    boxes_[B::bxState]->setObjectName("MyState");
    boxes_[B::bxSection]->setObjectName("MySection");
    boxes_[B::bxCqZone]->setObjectName("MyCQZone");
    boxes_[B::bxItuZone]->setObjectName("MyITUZone");
    boxes_[B::bxCountry]->setObjectName("MyCountry");
    layout->addWidget(station);

    auto* network = new QGroupBox("Network", this);
    auto* netForm = new QFormLayout(network);
    mode_ = new QComboBox(network);
    // The item index is the stored NetworkMode (0 Normal, 1 Slave, 2 Master). DefaultsFromBoxes
    // saves currentIndex, so reordering these items changes the meaning of saved settings.
    mode_->addItems({"Normal", "Slave", "Master"});
    position_ = new QSpinBox(network);
    // The spin range only bounds what can be typed. SetPositionNumber may still refuse a value,
    // and KeepInBounds then puts the box back.
    position_->setRange(1, TContestDefaults::MaxPositions);
    server_ = new QLineEdit(network);
    count_ = new QSpinBox(network);
    count_->setRange(1, TContestDefaults::MaxPositions);
    netForm->addRow("Mode:", mode_);
    netForm->addRow("Position Nr:", position_);
    netForm->addRow("Master Address:", server_);
    listen_ = new QLineEdit(network);
    listen_->setObjectName("ListenAddress");
    listen_->setToolTip("The address of this computer a master listens on (empty: the master address)");
    netForm->addRow("Listen Address:", listen_);
    positionsFrom_ = new QLineEdit(network);
    positionsFrom_->setObjectName("PositionAddresses");
    positionsFrom_->setToolTip("The addresses and subnets a master takes positions from, e.g. 192.168.1.0/24 "
                               "(empty: the master address's own subnet)");
    netForm->addRow("Positions From:", positionsFrom_);
    netForm->addRow("Total Positions:", count_);
    layout->addWidget(network);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TContesting::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TContesting::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("ContestDefaults"); });
    layout->addWidget(buttons);

    connect(setCountry_, &QPushButton::clicked, this, &TContesting::OnSetCountry);
    // Each change goes straight into defaults_ through the position setters, so these values never
    // pass through DefaultsFromBoxes.
    connect(position_, &QSpinBox::valueChanged, this, &TContesting::OnPositionChanged);
    connect(count_, &QSpinBox::valueChanged, this, &TContesting::OnCountChanged);
    RouteFocusColouring(this);
    // Shows the values that LoadDefaults put in defaults_ at construction.
    BoxesFromDefaults();
}

void TContesting::LoadDefaults()
{
    defaults_.Load();
    // Before the widgets exist only defaults_ is refreshed. BuildControls fills the boxes later.
    if (IsBuilt())
        BoxesFromDefaults();
}

void TContesting::BoxesFromDefaults()
{
    // Setting the spin boxes below fires valueChanged. filling_ makes OnPositionChanged and
    // OnCountChanged ignore it, so loaded values are not pushed back through the setters.
    filling_ = true;
    using B = TContestDefaults;
    boxes_[B::bxCall]->setText(defaults_.Call);
    boxes_[B::bxState]->setText(defaults_.State);
    boxes_[B::bxSection]->setText(defaults_.Section);
    boxes_[B::bxStation]->setText(defaults_.Station);
    boxes_[B::bxCqZone]->setText(defaults_.CqZone);
    boxes_[B::bxItuZone]->setText(defaults_.ItuZone);
    boxes_[B::bxCountry]->setText(defaults_.Country);
    boxes_[B::bxCountry]->setCursorPosition(0);  // a long name shows its beginning
    name_->setText(defaults_.Name);
    address_->setText(defaults_.Address);
    club_->setText(defaults_.Club);
    server_->setText(defaults_.ServerAddress);
    listen_->setText(defaults_.ListenAddress);
    positionsFrom_->setText(defaults_.PositionAddresses);
    mode_->setCurrentIndex(defaults_.NetworkMode);
    count_->setValue(defaults_.GetPositionCount());
    position_->setValue(defaults_.GetPositionNumber());
    filling_ = false;
}

// Copies only the typed fields. Country, position number and position count are not copied: they
// reach defaults_ through SetCountry and the position setters instead.
void TContesting::DefaultsFromBoxes()
{
    using B = TContestDefaults;
    defaults_.Call = boxes_[B::bxCall]->text();
    defaults_.State = boxes_[B::bxState]->text();
    defaults_.Section = boxes_[B::bxSection]->text();
    defaults_.Station = boxes_[B::bxStation]->text();
    defaults_.CqZone = boxes_[B::bxCqZone]->text();
    defaults_.ItuZone = boxes_[B::bxItuZone]->text();
    defaults_.Name = name_->text();
    defaults_.Address = address_->text();
    defaults_.Club = club_->text();
    defaults_.ServerAddress = server_->text();
    // Listen and Positions From are trimmed here. The master address is trimmed only where accept
    // parses it.
    defaults_.ListenAddress = listen_->text().trimmed();
    defaults_.PositionAddresses = positionsFrom_->text().trimmed();
    // currentIndex is -1 when the combo has no current item; that is saved as 0 (Normal).
    defaults_.NetworkMode = std::max(0, mode_->currentIndex());
}

bool TContesting::IsMarked(const QLineEdit* box)
{
    return box->palette().color(QPalette::Base) == kMarkColor;
}

void TContesting::MarkBoxes(const QSet<int>& failed)
{
    // Walks all seven boxes, so every box not in failed gets the application's Base colour back.
    // An empty set therefore clears every mark.
    for (int b = 0; b < int(boxes_.size()); ++b) {
        QLineEdit* box = boxes_[size_t(b)];
        QPalette palette = box->palette();
        palette.setColor(QPalette::Base, failed.contains(b) ? kMarkColor : QApplication::palette().color(QPalette::Base));
        box->setPalette(palette);
    }
}

TContestDefaults::TValidation TContesting::Check()
{
    // Builds the widgets if needed, so ValidateDefaults works before the dialog is ever shown.
    EnsureBuilt();
    DefaultsFromBoxes();
    const TContestDefaults::TValidation result = defaults_.Validate();
    // With an error text, the message is shown and the marks are left as they were.
    if (!result.Error.isEmpty()) {
        ShowError(result.Error);
        return result;
    }
    // Writes back the Section that Validate left in defaults_, so the box and defaults_ agree.
    boxes_[TContestDefaults::bxSection]->setText(defaults_.Section);
    MarkBoxes(result.Failed);
    return result;
}

bool TContesting::ValidateDefaults()
{
    // Also marks or unmarks the boxes as a side effect, through Check.
    return Check().Ok;
}

void TContesting::accept()
{
    const TContestDefaults::TValidation result = Check();
    if (!result.Ok) {
        // A non-empty Error was already shown by Check. Only a refusal carried by Failed alone is
        // described here, one line per failed box in enum order. Example: Failed {bxCall,
        // bxCqZone} gives the heading, then the Callsign line, then the CQ Zone line.
        if (result.Error.isEmpty()) {
            QString text = QStringLiteral("The blue fields have invalid data:");
            for (int box = 0; box <= TContestDefaults::bxCountry; ++box) {
                if (result.Failed.contains(box))
                    text += "\n" + WhatTheBoxNeeds(box);
            }
            ShowError(text);
        }
        return;
    }
    // The field rules passed, so any old marks go before the remaining checks.
    MarkBoxes({});
    TNetworkSubnets subnets;
    QString part;
    // On failure, ParseNetworkSubnets leaves the offending piece of the list in part. The master
    // address is passed along because an empty list stands for the master address's own subnet.
    if (!ParseNetworkSubnets(defaults_.PositionAddresses, QHostAddress(defaults_.ServerAddress.trimmed()), subnets, &part)) {
        ShowError("Positions From: \"" + part + "\" is not an address or a subnet");
        positionsFrom_->setFocus();
        return;
    }
    QString error;
    // A failed save keeps the dialog open with the edits still in place.
    if (!defaults_.Save(&error)) {
        ShowError(error);
        return;
    }
    // Only a warning: with a contest running, the dialog still closes and the saved values stand.
    if (ContestActive && defaults_.NetworkChanged())
        ShowMessageBox(QStringLiteral("Network settings will be applied until contest module is restarted"), mtWarning,
                       mbOK);
    // Rereads the saved settings so that defaults_ and the boxes hold what is now stored.
    LoadDefaults();
    QDialog::accept();
}

void TContesting::reject()
{
    // Before the widgets exist there are no marks to clear.
    if (IsBuilt())
        MarkBoxes({});
    // Rereading drops edits already written into defaults_, both by the spin-box handlers and by
    // Check or OnSetCountry.
    LoadDefaults();
    QDialog::reject();
}

void TContesting::OnSetCountry()
{
    // Without a picker wired in, the button does nothing.
    if (!PickCountry)
        return;
    // Saves the current typing into defaults_ first. Otherwise BoxesFromDefaults below would
    // overwrite unsaved text with the older values.
    DefaultsFromBoxes();
    // When SetCountry refuses the picked name, the boxes and the marks stay as they were.
    if (!defaults_.SetCountry(PickCountry()))
        return;
    // Marks of a refused OK follow the new country at once (its own box, and the section and state it
    // sets): a mark left on a box that is right now would say the opposite.
    bool marked = false;
    for (const QLineEdit* box : boxes_)
        marked = marked || IsMarked(box);
    // The failures are computed from defaults_ after the new country is set, before the boxes are
    // refilled.
    const QSet<int> failed = marked ? defaults_.Validate().Failed : QSet<int>();
    BoxesFromDefaults();
    // A dialog with no marks gets none, so picking a country never marks boxes that no refused OK
    // marked.
    if (marked)
        MarkBoxes(failed);
}

void TContesting::OnPositionChanged()
{
    // Ignores the valueChanged fired while BoxesFromDefaults fills the box.
    if (filling_)
        return;
    // The setter returns an empty message when it accepts the value, and otherwise the text to
    // show.
    const QString message = defaults_.SetPositionNumber(position_->value());
    KeepInBounds(position_, message, defaults_.GetPositionNumber());
}

void TContesting::OnCountChanged()
{
    if (filling_)
        return;
    const QString message = defaults_.SetPositionCount(count_->value());
    KeepInBounds(count_, message, defaults_.GetPositionCount());
}

void TContesting::KeepInBounds(QSpinBox* box, const QString& message, int value)
{
    // An accepted value stays in the box unchanged.
    if (message.isEmpty())
        return;
    ShowError(message);
    // Blocks valueChanged, so putting the allowed value back does not run the handler and the
    // setter a second time.
    const QSignalBlocker block(box);
    box->setValue(value);
}

}  // namespace vexta
