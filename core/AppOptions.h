// The program options, "Vexta Options": focus highlighting, dual monitors, skins, the date display
// format and whether the control panel stays on top. Created at start, shown modally on command 20026.
#pragma once

#include "core/CommandBusSender.h"
#include "core/WindowRegistry.h"
#include "platform/DeferredWindow.h"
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

// The program options dialog (command 20026). Its controls, the list of drives and the skin folder's
// files are made as it first shows (or a test asks for a control). It answers from its values: read from
// the settings, following a change in the open dialog, written on OK and read again on Cancel.
class TAppOptions : public TDeferredWindow<QDialog>, public IBusWindow, public IAppOptionsFacade {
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

    // Controls, for the tests (made on the first ask).
    QPushButton* HighlightSample() const { return Built(sample_); }
    QCheckBox* DoHighlightingBox() const { return Built(doHighlighting_); }
    QCheckBox* DualMonitorsBox() const { return Built(dualMonitors_); }
    QCheckBox* StayOnTopBox() const { return Built(stayOnTop_); }
    QCheckBox* UseSkinsBox() const { return Built(useSkins_); }
    QButtonGroup* DateFormats() const { return Built(dateFormats_); }
    QComboBox* Drives() const { return Built(drives_); }
    QListWidget* Folders() const { return Built(folders_); }
    QListWidget* SkinFiles() const { return Built(files_); }

    void accept() override;
    void reject() override;

private:
    // The answers: what the settings hold, read by LoadOptions, and the changes of the open dialog.
    struct TValues {
        bool DoHighlighting = true, DualMonitors = false, UseSkins = false, StayOnTop = false;
        int DateFormat = -1;  // the ticked format; -1 for none
    };

    // Makes the controls (once) and shows the values in them.
    void BuildControls() override;
    void ShowValues();
    void TakeControls();
    bool UseSkins() const;
    void ShowSample();
    void PickHighlight();
    void SkinSwitch();
    void SkinPicked(QListWidgetItem* item);

    TValues values_;
    QPushButton* sample_ = nullptr;
    QCheckBox *doHighlighting_ = nullptr, *dualMonitors_ = nullptr, *stayOnTop_ = nullptr, *useSkins_ = nullptr;
    QButtonGroup* dateFormats_ = nullptr;
    QComboBox* drives_ = nullptr;
    QListWidget *folders_ = nullptr, *files_ = nullptr;
    QString folder_;
    QString skinFileName_;
    QColor highlight_;
    std::function<QColor(const QColor&)> picker_;
    TWindowSender sender_{TSenderKind::Local, this};
};

}  // namespace vexta
