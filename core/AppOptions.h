// The program options, "Vexta Options": focus highlighting, dual monitors, skins, the date display
// format and whether the control panel stays on top. Created at start, shown modally on command 20026.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"

#include <QColor>
#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vexta {

// The date format the options store ([Options] DateFormat) as a Qt pattern; what every window shows
// dates in. The options write it before they broadcast a change (21229).
QString StoredQtDateFormat();

class TAppOptions : public QDialog, public IBusWindow, public IAppOptionsFacade {
    Q_OBJECT
public:
    explicit TAppOptions(QWidget* parent = nullptr);

    void LoadOptions();
    QString GetDateFormat() const;    // the classic pattern, e.g. "mm/dd/yy"
    QString GetQtDateFormat() const;  // the same as a Qt pattern
    QString GetSkinFile() override { return skinFileName_; }
    QWidget* Form() override { return this; }

    // Codes below 10000 are this window's own; the others go to the control panel.
    void SendMsg(int code);
    bool ExecuteAction(TCommandAction& action) override;

    // The colour dialog used by the highlight sample (the settings store's PickColor once it exists).
    void SetColorPicker(std::function<QColor(const QColor&)> picker) { picker_ = std::move(picker); }

    // The skin folder shown in the file list.
    void ShowSkinFolder(const QString& folder);

    QPushButton* HighlightSample() const { return sample_; }
    QCheckBox* DoHighlightingBox() const { return doHighlighting_; }
    QCheckBox* DualMonitorsBox() const { return dualMonitors_; }
    QCheckBox* StayOnTopBox() const { return stayOnTop_; }
    QCheckBox* UseSkinsBox() const { return useSkins_; }
    QButtonGroup* DateFormats() const { return dateFormats_; }
    QComboBox* Drives() const { return drives_; }
    QListWidget* Folders() const { return folders_; }
    QListWidget* SkinFiles() const { return files_; }

    void accept() override;
    void reject() override;

private:
    void ShowSample();
    void PickHighlight();
    void SkinSwitch();
    void SkinPicked(QListWidgetItem* item);

    QPushButton* sample_;
    QCheckBox *doHighlighting_, *dualMonitors_, *stayOnTop_, *useSkins_;
    QButtonGroup* dateFormats_;
    QComboBox* drives_;
    QListWidget *folders_, *files_;
    QString folder_;
    QString skinFileName_;
    QColor highlight_;
    std::function<QColor(const QColor&)> picker_;
    TWindowSender sender_{TSenderKind::Local, this};
};

}  // namespace vexta
