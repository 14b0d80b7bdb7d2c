#include "station/RttyColors.h"

#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vexta {

TRttyColors::TRttyColors(const QString& section, QWidget* parent)
    : QDialog(parent), section_(section), incoming_(new QLabel("Incoming Colors")), outgoing_(new QLabel("Outgoing Colors"))
{
    setWindowTitle("Set " + section + " Colors");
    colors_ = Load(section, section == "RTTY" ? WinColorToQColor(clYellow) : WinColorToQColor(clWhite));
    auto* grid = new QGridLayout(this);
    for (QLabel* sample : {incoming_, outgoing_}) {
        sample->setAutoFillBackground(true);
        sample->setMinimumHeight(40);
        sample->setAlignment(Qt::AlignCenter);
    }
    grid->addWidget(incoming_, 0, 0, 1, 2);
    grid->addWidget(outgoing_, 2, 0, 1, 2);
    const std::array<std::pair<TColor, QString>, 4> buttons{
        {{RxText, "Text Color"}, {RxBack, "Background Color"}, {TxText, "Text Color"}, {TxBack, "Background Color"}}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons[i].second);
        grid->addWidget(button, i < 2 ? 1 : 3, int(i % 2));
        connect(button, &QPushButton::clicked, this, [this, which = buttons[i].first] { Pick(which); });
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (Save())
            accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(box, 4, 0, 1, 2);
    ShowSamples();
}

std::array<QColor, 4> TRttyColors::Load(const QString& section, const QColor& rxDefault)
{
    TIniFile ini(SettingsFileName());
    const QPalette palette = QApplication::palette();
    auto read = [&](const char* key, int def) { return WinColorToQColor(ini.ReadInteger(section, key, def), palette); };
    std::array<QColor, 4> c;
    c[RxText] = read("RxTextColor", clBlack);
    c[RxBack] = read("RxColor", QColorToWinColor(rxDefault));
    c[TxText] = read("TxTextColor", clBlack);
    c[TxBack] = read("TxColor", clWindow);
    return c;
}

void TRttyColors::SetColor(TColor which, const QColor& color)
{
    colors_[which] = color;
    ShowSamples();
}

void TRttyColors::Pick(TColor which)
{
    QColor chosen = colors_[which];
    if (auto* settings = Windows().As<TSettings>(TWindowId::Settings))
        chosen = settings->PickColor(chosen);
    else
        chosen = QColorDialog::getColor(chosen, this);
    if (chosen.isValid())
        SetColor(which, chosen);
}

void TRttyColors::ShowSamples()
{
    auto paint = [](QLabel* sample, const QColor& text, const QColor& back) {
        QPalette p = sample->palette();
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Window, back);
        sample->setPalette(p);
    };
    paint(incoming_, colors_[RxText], colors_[RxBack]);
    paint(outgoing_, colors_[TxText], colors_[TxBack]);
}

bool TRttyColors::Save()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(section_, "RxColor", QColorToWinColor(colors_[RxBack]));
    ini.WriteInteger(section_, "RxTextColor", QColorToWinColor(colors_[RxText]));
    ini.WriteInteger(section_, "TxColor", QColorToWinColor(colors_[TxBack]));
    ini.WriteInteger(section_, "TxTextColor", QColorToWinColor(colors_[TxText]));
    if (ini.Commit())
        return true;
    ShowError("Cannot write the settings file: " + ini.LastError());
    return false;
}

}  // namespace vexta
