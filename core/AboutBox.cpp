/*
 * Builds the about dialog: a product label at double size in bold, version and build labels, and a
 * default OK button. ShowSplash starts a 3-second timer and shows the dialog non-modally. The
 * first timeout stops the timer and closes the dialog. ShowModalBox stops the timer first so that
 * a running splash timer cannot close the modal dialog.
 */
#include "core/AboutBox.h"

#include "platform/Skin.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle("About");
    // This tag keeps the skin from restyling the dialog.
    SetTag(this, kNoSkinTag);
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel("Vexta", this);
    product->setObjectName("ProductName");
    QFont big = product->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    product->setFont(big);
    auto* version = new QLabel("Version 10.0 Beta", this);
    version->setObjectName("Version");
    auto* built = new QLabel("22 Dec 2009", this);
    built->setObjectName("BuildDate");
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    for (QLabel* label : {product, version, built}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addWidget(ok, 0, Qt::AlignCenter);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    timer_.setInterval(3000);
    // The timer repeats, but its handler stops it, so each start leads to at most one close.
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, [this] {
        timer_.stop();
        close();
    });
}

void TAboutBox::ShowSplash()
{
    timer_.start();
    setModal(false);
    show();
}

int TAboutBox::ShowModalBox()
{
    timer_.stop();
    return exec();
}

}  // namespace vexta
