// "Send Dx Spot": the operator types a spot and it goes to the clusters. The program-wide dialog
// (command 22208) sends it itself through its sender; a window that makes its own dialog (the contest
// window) takes the text with GetSpotText and sends it its own way.
#pragma once

#include "core/WindowRegistry.h"
#include "core/WindowRegistryFacades.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace vexta {

class IRadioLink;

class TSendDxSpot : public QDialog, public IBusWindow, public ISendDxSpotFacade {
    Q_OBJECT
public:
    explicit TSendDxSpot(QWidget* parent = nullptr);

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    // Empties call and comment, takes the current radio's frequency when it answers, shows the dialog
    // modally and on OK hands the spot text to the sender.
    void Execute() override;
    // Empties call and comment and fills the frequency from the radio, as Execute does before showing.
    void Prepare();
    // "DX " + call + " " + frequency + " " + comment.
    void GetSpotText(QString& text) const;

    // The sender of Execute (the cluster window's SendSpot unless replaced) and the radio hub to ask.
    void SetSpotSender(std::function<void(const QString&)> send) { send_ = std::move(send); }
    void SetRadio(std::function<IRadioLink*()> radio) { radio_ = std::move(radio); }

    QLineEdit* FreqEdit() const { return freq_; }
    QLineEdit* CallEdit() const { return call_; }
    QLineEdit* NotesEdit() const { return notes_; }

    void accept() override;

private:
    QLineEdit *freq_, *call_, *notes_;
    std::function<void(const QString&)> send_;
    std::function<IRadioLink*()> radio_;
};

}  // namespace vexta
