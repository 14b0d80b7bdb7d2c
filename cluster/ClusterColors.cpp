/*
 * Keeps a working copy of each connection's terminal colours, loaded when the dialog is built. A
 * pick changes only that copy and its sample label; nothing is stored until accept, and accept
 * keeps the dialog open if any write fails.
 */
#include "cluster/ClusterColors.h"

#include "platform/MessageService.h"
#include "platform/WinColor.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TClusterColors::TClusterColors(TPicker picker, QWidget* parent) : QDialog(parent), picker_(std::move(picker))
{
    setWindowTitle("Set Cluster Colors");
    auto* grid = new QGridLayout;
    for (int n = 1; n <= kClusterConnections; ++n) {
        const size_t i = size_t(n - 1);
        colors_[i] = LoadTerminalColors(n);
        samples_[i] = new QLabel("Cluster " + QString::number(n) + " Colors", this);
        samples_[i]->setAutoFillBackground(true);
        samples_[i]->setMinimumWidth(160);
        text_[i] = new QPushButton("Text Color", this);
        background_[i] = new QPushButton("Background Color", this);
        // Row n of the grid holds connection n, so the grid starts at row 1.
        grid->addWidget(samples_[i], n, 0);
        grid->addWidget(text_[i], n, 1);
        grid->addWidget(background_[i], n, 2);
        connect(text_[i], &QPushButton::clicked, this, [this, n] { Pick(n, false); });
        connect(background_[i], &QPushButton::clicked, this, [this, n] { Pick(n, true); });
        ShowSample(n);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TClusterColors::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TClusterColors::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void TClusterColors::Pick(int n, bool background)
{
    TTerminalColors& c = colors_[size_t(n - 1)];
    int& target = background ? c.Background : c.Foreground;
    // When there is no picker, or the pick is cancelled and returns an invalid colour, the stored
    // value is left as it was.
    const QColor chosen = picker_ ? picker_(WinColorToQColor(target, palette())) : QColor();
    if (chosen.isValid())
        target = QColorToWinColor(chosen);
    ShowSample(n);
}

void TClusterColors::ShowSample(int n)
{
    const TTerminalColors& c = colors_[size_t(n - 1)];
    QLabel* sample = samples_[size_t(n - 1)];
    QPalette p = sample->palette();
    p.setColor(QPalette::Window, WinColorToQColor(c.Background, palette()));
    p.setColor(QPalette::WindowText, WinColorToQColor(c.Foreground, palette()));
    sample->setPalette(p);
}

bool TClusterColors::SaveColors()
{
    // The loop stops at the first failed write; connections before it have already been written.
    for (int n = 1; n <= kClusterConnections; ++n) {
        QString error;
        if (!SaveTerminalColors(n, colors_[size_t(n - 1)], &error)) {
            ShowError(error);
            return false;
        }
    }
    return true;
}

void TClusterColors::accept()
{
    // On failure the dialog stays open, so the user can try again or cancel.
    if (SaveColors())
        QDialog::accept();
}

}  // namespace vexta
