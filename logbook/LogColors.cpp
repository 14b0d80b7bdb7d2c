#include "logbook/LogColors.h"

#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TLogColors::TLogColors(TPicker picker, QWidget* parent) : QDialog(parent), picker_(std::move(picker))
{
    setWindowTitle(QStringLiteral("Set Log Colors"));
    setModal(true);
    if (!picker_) {
        picker_ = [this](const QColor& color) {
            const QColor chosen = QColorDialog::getColor(color, this);
            return chosen.isValid() ? chosen : color;
        };
    }
    TIniFile ini(SettingsFileName());
    auto* grid = new QGridLayout;
    for (int n = 1; n <= 6; ++n) {
        const size_t i = size_t(n - 1);
        back_[i] = ini.ReadInteger(Section(n), QStringLiteral("GridColor"), clWindow);
        text_[i] = ini.ReadInteger(Section(n), QStringLiteral("GridFontColor"), clWindowText);
        samples_[i] = new QLineEdit(QStringLiteral("  Log ") + QString::number(n) + QStringLiteral(" Colors"), this);
        samples_[i]->setReadOnly(true);
        samples_[i]->setFocusPolicy(Qt::NoFocus);
        textButtons_[i] = new QPushButton(QStringLiteral("Text Color"), this);
        backButtons_[i] = new QPushButton(QStringLiteral("Background Color"), this);
        grid->addWidget(samples_[i], n - 1, 0);
        grid->addWidget(textButtons_[i], n - 1, 1);
        grid->addWidget(backButtons_[i], n - 1, 2);
        connect(textButtons_[i], &QPushButton::clicked, this, [this, n] { Pick(n, false); });
        connect(backButtons_[i], &QPushButton::clicked, this, [this, n] { Pick(n, true); });
        ShowSample(n);
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(box);
}

void TLogColors::Pick(int n, bool background)
{
    int& stored = background ? back_[size_t(n - 1)] : text_[size_t(n - 1)];
    const QColor chosen = picker_(WinColorToQColor(stored, palette()));
    if (chosen.isValid() && chosen != WinColorToQColor(stored, palette()))
        stored = QColorToWinColor(chosen);
    ShowSample(n);
}

void TLogColors::ShowSample(int n)
{
    QLineEdit* sample = samples_[size_t(n - 1)];
    QPalette pal = sample->palette();
    pal.setColor(QPalette::Base, WinColorToQColor(GridColor(n), palette()));
    pal.setColor(QPalette::Text, WinColorToQColor(GridFontColor(n), palette()));
    sample->setPalette(pal);
}

void TLogColors::SaveColors()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int n = 1; n <= 6; ++n) {
        ini.WriteInteger(Section(n), QStringLiteral("GridColor"), GridColor(n));
        ini.WriteInteger(Section(n), QStringLiteral("GridFontColor"), GridFontColor(n));
    }
    if (!ini.Commit())
        ShowError("Unable to save the log colours: " + ini.LastError());
}

void TLogColors::accept()
{
    SaveColors();
    QDialog::accept();
}

}  // namespace vexta
