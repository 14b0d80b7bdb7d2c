// "Contest Band Map <Ctrl-A>": the contest band map in a window of its own, beside the contest window.
// Created with the contest window and freed with it; the list is a TBandMapFrame that fills the window,
// filtered and driven by the window's own menu. Settings in INI section [BandMap] (shared with the
// spot time-out).
#pragma once

#include "contest/BandMapFrame.h"

#include <QMainWindow>

#include <map>

class QAction;

namespace vexta {

class TBandMap : public QMainWindow, public IContestBandMap {
    Q_OBJECT
public:
    TBandMap(const TContestSpotColors& colors, QWidget* parent = nullptr);

    void SetLinks(TContestViewLinks links);
    TBandMapFrame* Frame() const { return frame_; }

    // The spot through the window's own filter ("&All Stations", "New &Stations Only", "New &Mults Only").
    void AddFilteredSpot(const TCallBandMode& spot, int kind, int bandIndex);

    // --- IContestBandMap ------------------------------------------------------------------------------
    void AddSpot(const TCallBandMode& spot, int kind, int bandIndex) override { AddFilteredSpot(spot, kind, bandIndex); }
    void LearnQso(const TContestData& data) override { frame_->LearnQso(data); }
    void SetRadioBand(int radio, int bandIndex) override { frame_->SetRadioBand(radio, bandIndex); }
    void SetBandMapRadio(int radio) override { frame_->SetBandMapRadio(radio); }
    void SetRadioFrequency(const TRadioData& data) override { frame_->SetRadioFrequency(data); }
    void Refresh() override { frame_->Redisplay(); }
    void ClearDisplay() override { frame_->ClearDisplay(); }
    void WorkSelectedSpot() override { frame_->StartQso(3); }
    void ShowView() override;
    void CloseView() override { close(); }
    QWidget* FrameWidget() override { return nullptr; }
    QWidget* FocusTarget() override { return nullptr; }

    // The menu's codes (below 10000 the window's own; from 10000 up the control panel's).
    void MenuDispatcher(int code);
    QAction* MenuItem(int code) const;
    bool Ticked(int code) const;
    TBandMapOptions Options() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QAction* AddItem(class QMenu* menu, const QString& caption, int code, const QString& shortcut = {},
                     bool checkable = false);
    void ReadSettings();
    void SaveOptions();

    TBandMapFrame* frame_;
    TContestViewLinks links_;
    std::map<int, QAction*> items_;
};

}  // namespace vexta
