// TenTec Pegasus: the Pegasus control software reads "PEGASUS.IN" (frequency in MHz and mode text, one a
// line) to tune and writes "Pegasus.out" with what the radio shows, both in its folder.
#pragma once

#include "station/cat/PortlessRadio.h"

namespace vexta {

class TPegasusRadio : public TPortlessRadio {
public:
    explicit TPegasusRadio(QString folder) : folder_(std::move(folder)) {}

    void Poll() override;
    void Tune(const QString& freqHz, int mode) override;

    // The exchange file's text for a tune: "14.1950" CR LF "USB" CR LF.
    static QByteArray TuneText(const QString& freqHz, int mode);
    // The reply file in the folder, its name matched without regard to case; empty when none.
    QString ReplyFile() const;

private:
    QString folder_;
};

}  // namespace vexta
