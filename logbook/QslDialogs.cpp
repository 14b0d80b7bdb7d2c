#include "logbook/QslDialogs.h"

#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/WindowUtils.h"
#include "platform/MessageService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TMarginSet::TMarginSet(QWidget* parent) : QDialog(parent), top_(new QLineEdit(this)), left_(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("MarginSet"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Top Margin:"), top_);
    form->addRow(QStringLiteral("Left Margin: "), left_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        TMarginOffsets offsets;
        if (Check(offsets))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    RouteFocusColouring(this);
}

void TMarginSet::SetOffsets(const TMarginOffsets& offsets)
{
    top_->setText(offsets.TopText);
    left_->setText(offsets.LeftText);
}

bool TMarginSet::IsMarginText(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("."))
        return false;
    int points = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (!c.isDigit())
            return false;
    }
    return points <= 1;
}

bool TMarginSet::Check(TMarginOffsets& offsets)
{
    for (QLineEdit* edit : {top_, left_}) {
        if (edit->text().trimmed().isEmpty())
            edit->setText(QStringLiteral("0.0"));
    }
    if (!IsMarginText(top_->text().trimmed())) {
        ShowError(QStringLiteral("Invalid Top Margin value"));
        return false;
    }
    if (!IsMarginText(left_->text().trimmed())) {
        ShowError(QStringLiteral("Invalid Left Margin value"));
        return false;
    }
    offsets.TopText = top_->text().trimmed();
    offsets.LeftText = left_->text().trimmed();
    offsets.Top = QLocale::c().toDouble(offsets.TopText);
    offsets.Left = QLocale::c().toDouble(offsets.LeftText);
    return true;
}

TLabelSelect::TLabelSelect(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Label Select"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select label type"), this));
    const std::pair<const char*, int> kinds[] = {{"1 X 4 (Sheet)", cmd::label_select::Sheet1x4},
                                                 {"1 X 4 (Tractor)", cmd::label_select::Tractor1x4},
                                                 {"1 X 2 5/8", cmd::label_select::Sheet1x258}};
    for (const auto& [caption, kind] : kinds) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        connect(button, &QPushButton::clicked, this, [this, kind = kind] {
            kind_ = kind;
            accept();
        });
        layout->addWidget(button);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
}

TPickLabel::TPickLabel(QWidget* parent) : QDialog(parent), ok_(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Pick Label"));
    auto* caption = new QLabel(QStringLiteral("Select Starting  Label"), this);
    caption->setGeometry(16, 12, 200, 20);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void TPickLabel::SetLabelCount(int count)
{
    for (QPushButton* b : buttons_)
        delete b;
    buttons_.clear();
    const int columns = count == 30 ? 3 : 2;
    const int width = count == 30 ? 64 : 96;
    for (int k = 0; k < count; ++k) {
        auto* button = new QPushButton(QString::number(k + 1), this);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setGeometry(16 + (k % columns) * width, 40 + (k / columns) * 24, width, 24);
        connect(button, &QPushButton::clicked, this, [this, k] { start_ = k + 1; });
        buttons_.push_back(button);
    }
    if (!buttons_.empty())
        buttons_.front()->setChecked(true);
    start_ = 1;
    const int rows = (count + columns - 1) / columns;
    ok_->setGeometry(16, 48 + rows * 24, 80, 26);
    ok_->setDefault(true);
    setFixedSize(32 + columns * width, 88 + rows * 24);
}

}  // namespace vexta
