#include "cluster/SpotTimeout.h"

#include "core/Settings.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexta {

TSpotTimeout::TSpotTimeout(TSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), minutes_(new QSpinBox(this))
{
    setWindowTitle("Band Map Spot Timeout");
    minutes_->setRange(1, 60);
    minutes_->setValue(settings_.GetSpotTimeout());
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Remove spot after ", this));
    row->addWidget(minutes_);
    row->addWidget(new QLabel(" minutes", this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSpotTimeout::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSpotTimeout::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void TSpotTimeout::accept()
{
    settings_.SaveSpotTimeout(minutes_->value());
    QDialog::accept();
}

void TSpotTimeout::Install()
{
    TSettings::SetDialogOpener(TSettings::dlgSpotTimeout, [](TSettings& settings) {
        TSpotTimeout dialog(settings, settings.isVisible() ? &settings : nullptr);
        dialog.exec();
    });
}

}  // namespace vexta
