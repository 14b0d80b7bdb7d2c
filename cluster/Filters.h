// The "Filters" window (command 20005, not modal): hosts the spot filter controls and answers the
// pipeline's five filter questions.
#pragma once

#include "core/WindowRegistry.h"

#include <QDialog>

namespace vexta {

class TSpotFilterFrame;
class TSpotFilters;

class TFilters : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TFilters(QWidget* parent = nullptr);

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    TSpotFilterFrame* Frame() const { return frame_; }
    const TSpotFilters& Logic() const;

private:
    TSpotFilterFrame* frame_;
};

}  // namespace vexta
