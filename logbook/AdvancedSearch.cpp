#include "logbook/AdvancedSearch.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/PickCountry.h"
#include "core/PickState.h"
#include "core/UserConfig.h"
#include "core/UsStates.h"
#include "core/WindowUtils.h"
#include "logbook/LogSearch.h"
#include "logbook/Logbook2.h"
#include "platform/Help.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

namespace {

// The log's texts of each searchable mode family; "Other" is every mode outside them all.
struct TSearchModeFamily {
    const char* item;
    std::initializer_list<const char*> texts;
};
const TSearchModeFamily kAdvancedModeFamilies[] = {
    {"CW", {"CW"}},
    {"SSB", {"SSB", "USB", "LSB"}},
    {"RTTY", {"RTTY"}},
    {"PSK", {"PSK31", "PSK63", "PSK125"}},
    {"SSTV", {"SSTV"}},
};

QString AdvancedModeTerms(const TSearchModeFamily& family)
{
    QStringList terms;
    for (const char* text : family.texts)
        terms << "Mode = " + TLogSearch::Quoted(QString::fromLatin1(text));
    return terms.size() == 1 ? terms.front() : "(" + terms.join(QLatin1String(" or ")) + ")";
}

QString AdvancedModeExpression(const QString& item)
{
    if (item == QLatin1String("Other")) {
        QStringList all;
        for (const TSearchModeFamily& family : kAdvancedModeFamilies)
            for (const char* text : family.texts)
                all << "Mode = " + TLogSearch::Quoted(QString::fromLatin1(text));
        // A QSO without a mode is in no family, and is no other mode either.
        return "(Mode <> '' and not (" + all.join(QLatin1String(" or ")) + "))";
    }
    for (const TSearchModeFamily& family : kAdvancedModeFamilies) {
        if (item == QLatin1String(family.item))
            return AdvancedModeTerms(family);
    }
    return "Mode = " + TLogSearch::Quoted(item);
}

QString QslTerm(const char* field, int choice)
{
    if (choice == 1)
        return QString::fromLatin1(field) + " = 'true'";
    if (choice == 2)
        return QString::fromLatin1(field) + " = 'false'";
    return {};
}

}  // namespace

const QStringList& AdvancedSearchBands()
{
    static const QStringList bands = {"160",  "80",   "60",   "40",    "30",    "20",    "17",    "15",    "12",
                                      "10",   "50",   "144",  "222",   "432",   "902",   "1296",  "2304",  "3456",
                                      "5760", "10GHz", "24GHz", "SAT", "USER1", "USER2", "USER3", "USER4", "USER5"};
    return bands;
}

const QStringList& AdvancedSearchModes()
{
    static const QStringList modes = {"CW", "SSB", "RTTY", "PSK", "SSTV", "Other"};
    return modes;
}

int AdvancedSearchBandNumber(const QString& item)
{
    if (item == QLatin1String("10GHz"))
        return 10000;
    if (item == QLatin1String("24GHz"))
        return 24000;
    if (item == QLatin1String("SAT"))
        return 10001;
    if (item.startsWith(QLatin1String("USER")) && item.size() == 5) {
        const int n = item.at(4).digitValue();
        return n >= 1 && n <= 5 ? 10001 + n : 0;
    }
    bool ok = false;
    const int number = item.toInt(&ok);
    return ok && AdvancedSearchBands().contains(item) ? number : 0;
}

QString AdvancedSearchExpression(TAdvancedCriteria& c)
{
    for (TAdvancedCriteria::TText* text : {&c.Call, &c.State, &c.Country, &c.Grid, &c.County}) {
        if (text->Text.isEmpty())
            text->Apply = false;
    }
    QStringList terms;
    auto textTerm = [&](const char* field, const TAdvancedCriteria::TText& text) {
        if (text.Apply)
            terms << QString::fromLatin1(field) + " = " + TLogSearch::Quoted(text.Text);
    };
    if (c.NewBandModes)
        terms << QStringLiteral("NewBandMode = 'true'");
    textTerm("Call", c.Call);
    textTerm("State", c.State);
    if (c.Country.Apply)
        terms << "DxccNumber = " + TLogSearch::Quoted(QString::number(c.CountryDxcc));
    textTerm("Grid", c.Grid);
    textTerm("County", c.County);
    for (int n = 0; n < 5; ++n) {
        if (c.User[size_t(n)].Apply)
            terms << "User" + QString::number(n + 1) + " = " + TLogSearch::Quoted(c.User[size_t(n)].Text);
    }
    textTerm("Power", c.Power);
    for (int n = 0; n < 3; ++n) {
        if (c.GroupApply[size_t(n)] && c.GroupItem[size_t(n)] >= 0)
            terms << "OptionButtons" + QString::number(n + 1) + " = " +
                         TLogSearch::Quoted(QString::number(c.GroupItem[size_t(n)]));
    }
    if (c.BoxesApply) {
        for (int n = 0; n < 16; ++n) {
            if (c.Boxes[size_t(n)])
                terms << "OptionBox" + QString::number(n + 1) + " = true";
        }
    }
    if (const int band = AdvancedSearchBandNumber(c.Band); band > 0)
        terms << "Band = " + TLogSearch::Quoted(QString::number(band));
    if (!c.Mode.isEmpty() && c.Mode != QLatin1String("All Modes"))
        terms << AdvancedModeExpression(c.Mode);
    for (const QString& term : {QslTerm("QSent", c.QslSent), QslTerm("QRcvd", c.QslRcvd),
                                QslTerm("LotwSent", c.LotwSent), QslTerm("LotwRcvd", c.LotwRcvd)}) {
        if (!term.isEmpty())
            terms << term;
    }
    return terms.join(QLatin1String(" and "));
}

// --- The window ----------------------------------------------------------------------------------------

TAdvancedSearch::TAdvancedSearch(QWidget* parent) : TDeferredWindow(parent), sender_(TSenderKind::Local, this)
{
    setObjectName(QStringLiteral("AdvancedSearch"));
    setWindowTitle(QStringLiteral("Advanced Search Parameters"));
    criteria_.Band = QStringLiteral("All Bands");  // what the lists show when they are made
    criteria_.Mode = QStringLiteral("All Modes");
    SetPickers({}, {});
}

void TAdvancedSearch::BuildControls()
{
    auto* layout = new QVBoxLayout(this);

    newBandModes_ = new QCheckBox(QStringLiteral("New Band/Modes Only"), this);
    layout->addWidget(newBandModes_);

    auto* texts = new QGridLayout;
    static const char* const captions[EditCount] = {"Call",   "State",  "Country", "Grid",   "County", "User 1",
                                                    "User 2", "User 3", "User 4",  "User 5", "Power"};
    for (int n = 0; n < EditCount; ++n) {
        auto* label = new QLabel(QString::fromLatin1(captions[n]), this);
        auto* edit = new QLineEdit(this);
        auto* apply = new QCheckBox(QStringLiteral("Apply"), this);
        edits_[size_t(n)] = edit;
        applies_[size_t(n)] = apply;
        if (n >= eUser1 && n <= eUser5)
            userLabels_[size_t(n - eUser1)] = label;
        const bool upper = n == eCall || n == eGrid || (n >= eUser1 && n <= eUser5);
        if (upper) {
            connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
                const int at = edit->cursorPosition();
                edit->setText(text.toUpper());
                edit->setCursorPosition(at);
            });
        }
        if (n == eState || n == eCountry) {
            edit->setReadOnly(true);
            edit->installEventFilter(this);
        }
        texts->addWidget(label, n % 6, (n / 6) * 3);
        texts->addWidget(edit, n % 6, (n / 6) * 3 + 1);
        texts->addWidget(apply, n % 6, (n / 6) * 3 + 2);
    }
    layout->addLayout(texts);

    auto* groupRow = new QHBoxLayout;
    for (int g = 0; g < 3; ++g) {
        auto* frame = new QGroupBox(QStringLiteral("User Group %1").arg(g + 1), this);
        auto* inner = new QVBoxLayout(frame);
        groups_[size_t(g)] = new QListWidget(frame);
        groupApplies_[size_t(g)] = new QCheckBox(QStringLiteral("Apply"), frame);
        inner->addWidget(groups_[size_t(g)]);
        inner->addWidget(groupApplies_[size_t(g)]);
        groupFrames_[size_t(g)] = frame;
        groupRow->addWidget(frame);
    }
    layout->addLayout(groupRow);

    boxesFrame_ = new QGroupBox(QStringLiteral("User Options"), this);
    auto* boxGrid = new QGridLayout(boxesFrame_);
    for (int n = 0; n < 16; ++n) {
        boxes_[size_t(n)] = new QCheckBox(QStringLiteral("Option %1").arg(n + 1), boxesFrame_);
        boxGrid->addWidget(boxes_[size_t(n)], n % 4, n / 4);
    }
    boxesApply_ = new QCheckBox(QStringLiteral("Apply"), boxesFrame_);
    boxGrid->addWidget(boxesApply_, 4, 0);
    layout->addWidget(boxesFrame_);

    auto* lists = new QGridLayout;
    band_ = new QComboBox(this);
    band_->addItem(QStringLiteral("All Bands"));
    band_->addItems(AdvancedSearchBands());
    mode_ = new QComboBox(this);
    mode_->addItem(QStringLiteral("All Modes"));
    mode_->addItems(AdvancedSearchModes());
    lists->addWidget(new QLabel(QStringLiteral("Band:"), this), 0, 0);
    lists->addWidget(band_, 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Mode:"), this), 0, 2);
    lists->addWidget(mode_, 0, 3);
    static const char* const qslCaptions[] = {"QSL Sent", "QSL Rcvd", "LoTW Sent", "LotW Rcvd"};
    for (int n = 0; n < 4; ++n) {
        auto* box = new QComboBox(this);
        const bool sent = n % 2 == 0;
        box->addItems({QStringLiteral("N/A"), sent ? QStringLiteral("Sent") : QStringLiteral("Rcvd"),
                       sent ? QStringLiteral("Unsent") : QStringLiteral("Unrcvd")});
        qsl_[size_t(n)] = box;
        lists->addWidget(new QLabel(QString::fromLatin1(qslCaptions[n]), this), 1 + n / 2, (n % 2) * 2);
        lists->addWidget(box, 1 + n / 2, (n % 2) * 2 + 1);
    }
    layout->addLayout(lists);

    auto* buttons = new QHBoxLayout;
    search_ = new QPushButton(QStringLiteral("Search"), this);
    search_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    buttons->addStretch();
    buttons->addWidget(search_);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(search_, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("LogSearch")); });

    RouteFocusColouring(this);
    LoadUserConfig();
    // The window has no OK: the criteria follow the controls as they change.
    WriteBackOnChange([this] { TakeControls(); });
}

void TAdvancedSearch::SetPickers(TStatePicker state, TCountryPicker country)
{
    statePicker_ = state ? std::move(state) : TStatePicker([this]() -> std::optional<QString> {
        TPickState picker(this);
        if (picker.exec() != QDialog::Accepted || picker.GetStateName().isEmpty())
            return std::nullopt;
        return picker.GetStateName();
    });
    countryPicker_ = country ? std::move(country) : TCountryPicker([this]() -> std::optional<TPickedCountry> {
        if (!CountryInfo)
            return std::nullopt;
        TPickCountry picker(*CountryInfo, this);
        if (picker.exec() != QDialog::Accepted || picker.GetCountryName().isEmpty())
            return std::nullopt;
        TCountryData data;
        if (!CountryInfo->LookupCountryName(picker.GetCountryName(), data))
            return std::nullopt;
        return TPickedCountry{data.Country, data.DxccNumber};
    });
}

bool TAdvancedSearch::ExecuteAction(TCommandAction& action)
{
    if (action.Tag == cmd::UserConfigChanged)
        LoadUserConfig();
    return false;
}

void TAdvancedSearch::SendMsg(int code)
{
    sender_.SendMsg(code);
}

void TAdvancedSearch::LoadUserConfig()
{
    if (!IsBuilt())
        return;  // the controls read the configuration when they are made
    TConfigList config;
    if (config_)
        config = config_();
    else if (auto* user = Windows().As<TUserConfig>(TWindowId::UserConfig))
        config = user->GetConfigList();
    for (int n = 0; n < 16; ++n) {
        const QString caption = config.Boxes[size_t(n)];
        boxes_[size_t(n)]->setText(caption.isEmpty() ? QStringLiteral("Option %1").arg(n + 1) : caption);
    }
    for (int g = 0; g < 3; ++g) {
        const QString caption = config.Groups[size_t(g)];
        groupFrames_[size_t(g)]->setTitle(caption.isEmpty() ? QStringLiteral("User Group %1").arg(g + 1) : caption);
        groups_[size_t(g)]->clear();
        if (const QStringList* items = config.GroupItems[size_t(g)])
            groups_[size_t(g)]->addItems(*items);
    }
    for (int n = 0; n < 5; ++n) {
        const QString caption = config.UserFields[size_t(n)];
        userLabels_[size_t(n)]->setText(caption.isEmpty() ? QStringLiteral("User %1").arg(n + 1) : caption);
    }
    band_->setCurrentIndex(0);
    mode_->setCurrentIndex(0);
    for (QComboBox* box : qsl_)
        box->setCurrentIndex(0);
}

bool TAdvancedSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == edits_[eState])
            PickState();
        else if (watched == edits_[eCountry])
            PickCountry();
    }
    return QDialog::eventFilter(watched, event);
}

void TAdvancedSearch::PickState()
{
    EnsureBuilt();
    const std::optional<QString> name = statePicker_();
    if (!name)
        return;
    edits_[eState]->setText(StateNameToAbbrev(*name));
    applies_[eState]->setChecked(true);
}

void TAdvancedSearch::PickCountry()
{
    EnsureBuilt();
    const std::optional<TPickedCountry> country = countryPicker_();
    if (!country)
        return;
    criteria_.CountryDxcc = country->Dxcc;
    edits_[eCountry]->setText(country->Name);
    applies_[eCountry]->setChecked(true);
}

void TAdvancedSearch::TakeControls()
{
    TAdvancedCriteria& c = criteria_;
    c.NewBandModes = newBandModes_->isChecked();
    auto text = [this](int n) { return TAdvancedCriteria::TText{edits_[size_t(n)]->text(), applies_[size_t(n)]->isChecked()}; };
    c.Call = text(eCall);
    c.State = text(eState);
    c.Country = text(eCountry);
    c.Grid = text(eGrid);
    c.County = text(eCounty);
    for (int n = 0; n < 5; ++n)
        c.User[size_t(n)] = text(eUser1 + n);
    c.Power = text(ePower);
    for (int g = 0; g < 3; ++g) {
        c.GroupItem[size_t(g)] = groups_[size_t(g)]->currentItem() && groups_[size_t(g)]->currentItem()->isSelected()
                                     ? groups_[size_t(g)]->currentRow()
                                     : -1;
        c.GroupApply[size_t(g)] = groupApplies_[size_t(g)]->isChecked();
    }
    for (int n = 0; n < 16; ++n)
        c.Boxes[size_t(n)] = boxes_[size_t(n)]->isChecked();
    c.BoxesApply = boxesApply_->isChecked();
    c.Band = band_->currentText();
    c.Mode = mode_->currentText();
    c.QslSent = qsl_[0]->currentIndex();
    c.QslRcvd = qsl_[1]->currentIndex();
    c.LotwSent = qsl_[2]->currentIndex();
    c.LotwRcvd = qsl_[3]->currentIndex();
}

int TAdvancedSearch::SearchBtnClick()
{
    EnsureBuilt();
    TAdvancedCriteria criteria = Criteria();
    const QString expression = AdvancedSearchExpression(criteria);
    for (int n : {eCall, eState, eCountry, eGrid, eCounty}) {
        if (edits_[size_t(n)]->text().isEmpty())
            applies_[size_t(n)]->setChecked(false);
    }
    auto* logbook = Windows().As<TLogbook2>(TWindowId::Logbook2);
    if (!logbook)
        return 0;
    int count = 0;
    if (expression.isEmpty()) {
        // Nothing chosen: the whole log.
        logbook->ClearFilter();
        count = logbook->CurrentFrame().GetRecordCount();
    } else {
        count = logbook->ApplyFilter(expression);
    }
    if (count <= 0) {
        ShowMessage(QStringLiteral("No matching qsos found"));
        SendMsg(cmd::ClearFilter);
        count = 0;
    }
    SendMsg(cmd::ShowLogbook);
    return count;
}

}  // namespace vexta
