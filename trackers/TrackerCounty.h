// The US county tracker: one row per county and state of "Counties.lst", shown one state at a time.
#pragma once

#include "trackers/TrackerFrame.h"

namespace vexta {

class TCountyTrackerFrame : public TTrackerFrame {
    Q_OBJECT
public:
    using TTrackerFrame::TTrackerFrame;

    bool FillEntities() override;
    QString EntityListName() const override { return QStringLiteral("Counties.lst"); }
    void InitTracker(int index, const QString& name) override;
    // Shows the counties of that state (an abbreviation); nothing for one that is no state.
    void SelectState(const QString& abbrev) override;
    std::uint8_t GetStatus(const QString& key, const QString& key2, int band, int mode, int flags) override;
    QString KeyColumnTitle() const override { return title_; }
    QString NotFoundText(const QString& key, const QString& key2) const override
    {
        return "County not found: " + key + ", " + key2;
    }
    bool KeyHasState() const override { return true; }

    // The state chooser: the table shows the counties of the state of that name.
    void ChooseState(const QString& stateName);
    const QString& ChosenState() const { return stateName_; }

signals:
    void StateChosen(const QString& stateName);

protected:
    QString SecondFieldName() const override { return QStringLiteral("State"); }
    bool CheckLocateKey(QString& key, QString& key2) const override;

private:
    void ApplyState();

    QString stateName_;
    QString title_ = QStringLiteral("US Counties");
};

}  // namespace vexta
