// The radio-control program, reached through hamlib's rigctld over its TCP protocol: "f" and "m" read
// frequency and mode, "F" and "M" set them. The connection is made on demand and made again after any
// failure; the link state says which (connected, refused, closed, not answering). A tune sets the mode
// first and the frequency four ticks later.
#pragma once

#include "station/cat/PortlessRadio.h"

#include <QObject>
#include <QTcpSocket>

#include <deque>

namespace vexta {

class TRigctldRadio : public QObject, public TPortlessRadio {
    Q_OBJECT
public:
    static constexpr qint64 kMaxLine = 4096;

    TRigctldRadio(QString host, quint16 port, QObject* parent = nullptr);
    ~TRigctldRadio() override;

    void Poll() override;
    void Tune(const QString& freqHz, int mode) override;
    void Tick() override;

    bool IsConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    int PendingStep() const { return step_; }

    // Our mode codes and rigctld's mode names, both ways; "" and 0 where there is none.
    static QString ModeToRig(int mode);
    static int ModeFromRig(const QString& name);

private:
    enum class TExpect { Freq, Mode, Passband, Report };
    bool ConnectIfNeeded();
    // Gives up the connection (the next poll connects again); why is the link state's text.
    void Drop(const QString& why);
    QString Where() const;
    void Send(const QByteArray& line, std::initializer_list<TExpect> replies);
    void OnReadyRead();

    QString host_;
    quint16 port_;
    std::deque<TExpect> expect_;
    int unansweredPolls_ = 0;
    QString readFreq_;
    int readMode_ = 0;
    QString pendingFreq_;
    int pendingMode_ = 0;
    int step_ = 0;  // 2 mode next, 1 frequency next, 0 nothing queued
    int wait_ = 0;
    // Last, so that it goes first: its slots use the members above.
    QTcpSocket socket_;
};

}  // namespace vexta
