// What the keying tests share: the key state of a run of ticks as a picture ("#" down, "_" up), the
// element queue drawn the same way, a printer port whose status register the test sets, and a record of
// PTT reasons.
#pragma once

#include "core/KeyingLinks.h"
#include "core/WindowRegistry.h"
#include "station/KeyerThread.h"
#include "station/Morse.h"
#include "station/ParallelPort.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace vexta::test {

// The ticks the elements key, drawn.
inline QString Timeline(const std::string& elements)
{
    QString out;
    for (char b : elements)
        out += QString(1 + (std::uint8_t(b) & 7), (std::uint8_t(b) & 0x80) ? '#' : '_');
    return out;
}

// The key after each of ticks ticks, drawn.
inline QString TickKey(TKeyerThread& engine, int ticks)
{
    QString out;
    for (int i = 0; i < ticks; ++i) {
        engine.Tick();
        out += engine.KeyDown() ? '#' : '_';
    }
    return out;
}

// The PTT reasons as the engine sets and clears them.
struct TPttRecord : IKeyerPtt {
    void SetPttFlag(int reason, bool on) override
    {
        std::lock_guard lock(mutex);
        reasons = on ? (reasons | reason) : (reasons & ~reason);
        changes.emplace_back(reason, on);
    }
    int Reasons()
    {
        std::lock_guard lock(mutex);
        return reasons;
    }
    std::mutex mutex;
    int reasons = 0;
    std::vector<std::pair<int, bool>> changes;
};

// The keyer's slot as the voice keyer and the digital terminals see it: the PTT reasons they set.
struct TKeyerDouble : IBusWindow, IKeyerLink {
    bool ExecuteAction(TCommandAction&) override { return false; }
    void SendCw(QObject*, const QString& text) override { cwSent += text; }
    bool AbortCw(bool) override { return false; }
    void SetPttFlag(int reason, bool on) override { reasons = on ? reasons | reason : reasons & ~reason; }
    void SendCwMessage(int, const QString&) override {}
    int CwSpeed() override { return 20; }
    QString cwSent;  // what SendCw was given, in order
    int GetRepeatDelay() override { return 0; }
    bool IsSending() override { return false; }
    void StepSpeed(int) override {}
    void StepRepeatDelay(int) override {}
    int reasons = 0;
};

// Printer ports whose control writes are kept and whose status register (the paddles) the test sets.
struct TFakeLpt {
    struct TDevice : IParallelDevice {
        explicit TDevice(TFakeLpt& lpt) : lpt_(lpt) {}
        bool WriteData(std::uint8_t) override { return true; }
        bool ReadControl(std::uint8_t& v) override
        {
            v = lpt_.control;
            return true;
        }
        bool WriteControl(std::uint8_t v) override
        {
            lpt_.control = v;
            lpt_.writes.push_back(v);
            return true;
        }
        bool ReadStatus(std::uint8_t& v) override
        {
            v = lpt_.status;
            return true;
        }
        TFakeLpt& lpt_;
    };
    TFakeLpt()
    {
        SetParallelOpener([this](const QString&, QString*) { return std::make_unique<TDevice>(*this); });
    }
    ~TFakeLpt() { SetParallelOpener({}); }
    // Paddles: 0 = pressed; bit 5 the dot paddle, bit 4 the dash paddle.
    void Paddles(bool dot, bool dash) { status = std::uint8_t(0xFF & ~((dot ? 0x20 : 0) | (dash ? 0x10 : 0))); }

    std::atomic<std::uint8_t> control{0};
    std::atomic<std::uint8_t> status{0xFF};
    std::vector<std::uint8_t> writes;
};

}  // namespace vexta::test
