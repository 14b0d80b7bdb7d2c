// The CW keying engine: a thread of its own that ticks once per Morse unit on an absolute-time periodic
// sleep, keys the key line from the element queue, reads the iambic paddles and keys their elements.
//
// The GUI thread is the only producer of the element queue and the thread its only consumer: the queue
// is a single-producer single-consumer ring of bytes, and every flag is an atomic, so neither thread
// ever waits for the other. Emptying the queue (abort, paddle break-in) is done by the consumer alone:
// an abort marks how far the queue then reached, and the thread drops exactly that much, so text queued
// after the abort is kept.
//
// The key and PTT lines are a serial port's descriptor (DTR keys, RTS is PTT) or a printer port through
// its shared ppdev handle. The GUI thread changes them with SetLines, which returns only once the thread
// no longer uses the old ones: a port may close right after.
#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace vexta {

// The keyer's PTT reasons as the thread sets and clears them; callable from the keying thread.
class IKeyerPtt {
public:
    virtual ~IKeyerPtt() = default;
    virtual void SetPttFlag(int reason, bool on) = 0;
};

class TKeyerThread {
public:
    struct TLine {
        enum TKind : std::uint8_t { None = 0, Serial = 1, Printer = 2 };
        TKind Kind = None;
        int Handle = -1;  // the serial port's descriptor, or the printer port number 1 or 2
        bool operator==(const TLine&) const = default;
    };
    static constexpr int kQueueSize = 1 << 16;
    static constexpr int kMinWpm = 5, kMaxWpm = 63;

    explicit TKeyerThread(IKeyerPtt& ptt);
    ~TKeyerThread();
    TKeyerThread(const TKeyerThread&) = delete;
    TKeyerThread& operator=(const TKeyerThread&) = delete;

    // Starts ticking at that speed. With realTime the thread asks for real-time scheduling and runs
    // without it when the system refuses.
    void Start(int wpm, bool realTime = true);
    // Stops ticking and releases the key.
    void Stop();
    bool Running() const { return worker_.joinable(); }
    bool RealTime() const { return realTime_; }

    // 5..63 WPM (clamped): one tick is 1.2 s / WPM. Takes effect from the next tick.
    void SetSpeed(int wpm);
    std::int64_t PeriodNs() const { return periodNs_; }

    void SetLines(TLine key, TLine ptt);
    TLine KeyLine() const;
    TLine PttLine() const;
    // The printer port whose status register carries the paddles (1 or 2), 0 for none.
    void SetPaddlePort(int lpt) { paddlePort_ = lpt; }

    // Queues the elements of text (GUI thread). leadInMs above 0 holds the first element back that
    // long and then clears the lead-in PTT reason. False when the queue could not take the whole text.
    bool QueueText(const QString& text, int leadInMs = 0);
    // Served by the next tick: the key is released, what was queued so far is dropped.
    void Abort();
    bool IsBusy() const;
    bool KeyDown() const { return keyDown_; }
    // The key state for the sidetone, read on the audio thread.
    const std::atomic<bool>& KeyDownFlag() const { return keyDown_; }

    // Drives the PTT line from either thread.
    void DrivePtt(bool on);
    // Releases the key from the GUI thread (the thread may key again on its next element).
    void ReleaseKey();

    // One tick; the thread calls it every period, tests call it directly.
    void Tick();

private:
    struct TLines {
        TLine key, ptt;
    };
    static std::uint64_t Pack(TLine key, TLine ptt);
    static TLines Unpack(std::uint64_t packed);
    bool OnWorker() const { return std::this_thread::get_id() == workerId_.load(); }
    // The lines as the caller may use them; on the keying thread they are held until Release.
    TLines Acquire();
    void Release();
    void SetKey(const TLine& line, bool down);
    void PaddleStep(const TLine& line);
    void KeyPaddle(const TLine& line, bool dot);
    void DropText();
    void Run();

    IKeyerPtt& ptt_;
    std::array<std::uint8_t, kQueueSize> ring_{};
    std::atomic<std::uint64_t> write_{0};    // producer
    std::atomic<std::uint64_t> read_{0};     // consumer
    std::atomic<std::uint64_t> discard_{0};  // an abort drops up to here
    std::atomic<bool> abort_{false};
    std::atomic<bool> textActive_{false};
    std::atomic<bool> keyDown_{false};
    std::atomic<bool> leadInPending_{false};
    std::atomic<std::int64_t> leadInUntil_{0};
    std::atomic<std::int64_t> periodNs_{1'200'000'000 / 25};
    std::atomic<int> paddlePort_{0};

    std::atomic<std::uint64_t> lines_{0};
    std::atomic<std::uint32_t> linesGen_{1};
    std::atomic<std::uint32_t> inUseGen_{0};  // the generation the keying thread holds, 0 none

    // Keying thread only.
    int countdown_ = 0;
    int paddleCountdown_ = 0;
    bool dotMemory_ = false, dashMemory_ = false, lastDot_ = false, lastDash_ = false;
    bool pttLinger_ = false;  // a text ended while the paddles were in use

    std::thread worker_;
    std::atomic<std::thread::id> workerId_{};
    std::atomic<bool> running_{false};
    std::atomic<bool> realTime_{false};
};

}  // namespace vexta
