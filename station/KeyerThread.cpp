/*
 * Runs the keying worker, a thread that wakes once per Morse unit on an absolute-time grid and, on
 * each tick, polls the iambic paddles and steps through the queued text. Text reaches it through a
 * ring of element bytes that a single producer fills with QueueText and the worker drains. The key
 * and PTT lines reach it as one packed atomic value, which SetLines replaces and the worker pins
 * with Acquire and Release for the length of a tick. PTT needs go back as reasons through the
 * IKeyerPtt the thread was built with, and both Abort and Stop end with the key up.
 */
#include "station/KeyerThread.h"

#include "core/KeyingLinks.h"
#include "station/Morse.h"
#include "station/ParallelPort.h"
#include "station/SerialDevice.h"

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <future>

namespace vexta {

namespace {

constexpr int kPttCw = IKeyerLink::kPttCw;
constexpr int kPttLeadIn = IKeyerLink::kPttLeadIn;
// Above every ordinary thread, below the kernel's own real-time work.
constexpr int kRealTimePriority = 20;

std::int64_t NowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::uint32_t PackLine(TKeyerThread::TLine line)
{
    // The kind goes in the top two bits and the handle in the low 30, so one line fits in 32 bits;
    // a line with no kind or with a negative handle packs as 0.
    if (line.Kind == TKeyerThread::TLine::None || line.Handle < 0)
        return 0;
    return (std::uint32_t(line.Kind) << 30) | (std::uint32_t(line.Handle) & 0x3FFFFFFF);
}

TKeyerThread::TLine UnpackLine(std::uint32_t packed)
{
    TKeyerThread::TLine line;
    line.Kind = TKeyerThread::TLine::TKind(packed >> 30);
    line.Handle = line.Kind == TKeyerThread::TLine::None ? -1 : int(packed & 0x3FFFFFFF);
    return line;
}

// Nesting of Acquire on the thread that ticks (a PTT change from inside a tick acquires again).
thread_local int holdDepth = 0;

}  // namespace

TKeyerThread::TKeyerThread(IKeyerPtt& ptt) : ptt_(ptt) {}

TKeyerThread::~TKeyerThread()
{
    Stop();
}

std::uint64_t TKeyerThread::Pack(TLine key, TLine ptt)
{
    // The key goes in the low half and PTT in the high half, so both lines change together in one
    // atomic store.
    return (std::uint64_t(PackLine(ptt)) << 32) | PackLine(key);
}

TKeyerThread::TLines TKeyerThread::Unpack(std::uint64_t packed)
{
    return {UnpackLine(std::uint32_t(packed)), UnpackLine(std::uint32_t(packed >> 32))};
}

void TKeyerThread::Start(int wpm, bool realTime)
{
    Stop();
    SetSpeed(wpm);
    running_ = true;
    // Start blocks on this future until the worker has tried for SCHED_FIFO; if the call is
    // refused, the thread still runs under normal scheduling and realTime_ is false.
    std::promise<bool> scheduled;
    std::future<bool> granted = scheduled.get_future();
    worker_ = std::thread([this, realTime, &scheduled] {
        workerId_ = std::this_thread::get_id();
        bool rt = false;
        if (realTime) {
            sched_param param{};
            param.sched_priority = kRealTimePriority;
            rt = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
        }
        scheduled.set_value(rt);
        Run();
    });
    realTime_ = granted.get();
}

void TKeyerThread::Stop()
{
    if (!worker_.joinable())
        return;
    running_ = false;
    worker_.join();
    workerId_ = std::thread::id();
    realTime_ = false;
    // After the join no tick can key again, so the key is released here using the lines as they
    // currently stand.
    ReleaseKey();
}

void TKeyerThread::Run()
{
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    while (running_) {
        const std::int64_t period = periodNs_;
        const std::int64_t ns = next.tv_nsec + period;
        next.tv_sec += time_t(ns / 1'000'000'000);
        next.tv_nsec = long(ns % 1'000'000'000);
        // Deadlines are absolute, so the time a tick's work takes adds no drift; a sleep cut short
        // by a signal resumes toward the same deadline.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
        if (!running_)
            break;
        Tick();
        // Fallen behind by more than a period (a stalled or suspended machine): the ticks missed are
        // skipped, never caught up in a burst, and the grid keeps its phase, so every later edge is
        // again a whole number of units from the first.
        const std::int64_t now = NowNs();
        std::int64_t at = std::int64_t(next.tv_sec) * 1'000'000'000 + next.tv_nsec;
        if (now - at > period) {
            // At 20 wpm, a 60 ms period, a deadline missed by 250 ms moves on by 240 ms (four
            // whole periods); the next pass adds one more period, which lands 50 ms in the future.
            at += (now - at) / period * period;
            next.tv_sec = time_t(at / 1'000'000'000);
            next.tv_nsec = long(at % 1'000'000'000);
        }
    }
}

void TKeyerThread::SetSpeed(int wpm)
{
    wpm = std::clamp(wpm, kMinWpm, kMaxWpm);
    // One unit, the length of a dot, is 1.2 s divided by the speed: 20 wpm gives 60 ms.
    periodNs_ = 1'200'000'000 / wpm;
}

void TKeyerThread::SetLines(TLine key, TLine ptt)
{
    const std::uint32_t old = linesGen_.load();
    lines_.store(Pack(key, ptt));
    // Generation 0 is kept to mean that no one holds the lines, which is what Release stores, so
    // the counter skips 0 when it wraps.
    std::uint32_t next = old + 1;
    if (next == 0)
        next = 1;
    linesGen_.store(next);
    // The thread holds the old lines at most for the rest of one tick's work.
    while (inUseGen_.load() == old)
        std::this_thread::yield();
}

TKeyerThread::TLine TKeyerThread::KeyLine() const
{
    return Unpack(lines_.load()).key;
}

TKeyerThread::TLine TKeyerThread::PttLine() const
{
    return Unpack(lines_.load()).ptt;
}

TKeyerThread::TLines TKeyerThread::Acquire()
{
    if (holdDepth++ == 0) {
        // The generation is published as in use and then read again; if SetLines bumped it in
        // between, the loop retries, so the lines loaded below always match the generation that
        // SetLines sees held.
        for (;;) {
            const std::uint32_t gen = linesGen_.load();
            inUseGen_.store(gen);
            if (linesGen_.load() == gen)
                break;
        }
    }
    return Unpack(lines_.load());
}

void TKeyerThread::Release()
{
    if (--holdDepth == 0)
        inUseGen_.store(0);
}

bool TKeyerThread::QueueText(const QString& text, int leadInMs)
{
    if (leadInMs > 0) {
        // The lead-in is a wall-clock deadline, not a tick count, so its length does not depend on
        // the speed.
        leadInUntil_ = NowNs() + std::int64_t(leadInMs) * 1'000'000;
        leadInPending_ = true;
    }
    std::uint64_t w = write_.load(std::memory_order_relaxed);
    bool whole = true;
    std::string elements;
    for (QChar c : text) {
        elements.clear();
        AppendMorse(c, elements);
        // The counters only grow and a slot is the counter modulo kQueueSize, so write minus read
        // is the number of bytes waiting. A character is stored whole or not at all, and the first
        // one that does not fit ends queueing with a false result.
        const std::uint64_t used = w - read_.load(std::memory_order_acquire);
        if (used + elements.size() > kQueueSize) {
            whole = false;
            break;
        }
        for (char b : elements)
            ring_[w++ % kQueueSize] = std::uint8_t(b);
    }
    write_.store(w, std::memory_order_release);
    return whole;
}

void TKeyerThread::Abort()
{
    // Only bytes queued before this mark are discarded, and the worker does the discarding on its
    // next tick, so text queued after Abort is still sent.
    discard_ = write_.load();
    abort_ = true;
}

bool TKeyerThread::IsBusy() const
{
    return textActive_ || read_.load() != write_.load();
}

void TKeyerThread::SetKey(const TLine& line, bool down)
{
    keyDown_ = down;
    if (line.Kind == TLine::Serial)
        ControlLines().SetLine(line.Handle, TControlLine::Dtr, down);
    else if (line.Kind == TLine::Printer)
        ParallelPort(line.Handle).SetControlBits(0xF8, down ? 0x00 : 0x08);  // bit 3 clear keys down
}

void TKeyerThread::ReleaseKey()
{
    const TLines lines = OnWorker() ? Acquire() : Unpack(lines_.load());
    SetKey(lines.key, false);
    if (OnWorker())
        Release();
}

void TKeyerThread::DrivePtt(bool on)
{
    const bool worker = OnWorker();
    const TLines lines = worker ? Acquire() : Unpack(lines_.load());
    if (lines.ptt.Kind == TLine::Serial) {
        ControlLines().SetLine(lines.ptt.Handle, TControlLine::Rts, on);
    } else if (lines.ptt.Kind == TLine::Printer) {
        // Bit 2 is PTT; bit 3 set is key up, so a PTT change also releases a key on that port.
        ParallelPort(lines.ptt.Handle).SetControlBits(on ? 0xFD : 0xFC, on ? 0x0D : 0x08);
        // When key and PTT share a printer port, the write above has also raised the key, so the
        // recorded key state follows.
        if (lines.key == lines.ptt)
            keyDown_ = false;
    }
    if (worker)
        Release();
}

void TKeyerThread::DropText()
{
    read_.store(write_.load(std::memory_order_acquire), std::memory_order_release);
    countdown_ = 0;
}

void TKeyerThread::KeyPaddle(const TLine& line, bool dot)
{
    SetKey(line, true);
    paddleCountdown_ = dot ? 2 : 4;
    lastDot_ = dot;
    lastDash_ = !dot;
    DropText();  // break-in: the paddle wins over queued text
}

void TKeyerThread::PaddleStep(const TLine& line)
{
    const int lpt = paddlePort_;
    if (lpt == 0)
        return;
    std::uint8_t status = 0xFF;
    if (!ParallelPort(lpt).ReadStatus(status))
        status = 0xFF;  // an unreadable port reads as both paddles open
    const bool dot = (status & 0x20) == 0, dash = (status & 0x10) == 0;
    auto remember = [&] {
        // Iambic memory: the element just sent clears its own memory, and a paddle held closed
        // sets its memory again, so holding both paddles alternates dots and dashes.
        if (lastDash_)
            dashMemory_ = false;
        if (lastDot_)
            dotMemory_ = false;
        if (dot)
            dotMemory_ = true;
        if (dash)
            dashMemory_ = true;
    };

    if (paddleCountdown_ > 0) {
        --paddleCountdown_;
    } else {
        if (!textActive_ && keyDown_)
            SetKey(line, false);
        paddleCountdown_ = 0;
    }
    bool alternated = false;
    if (paddleCountdown_ == 0) {
        remember();
        // After a dash, a remembered dot goes next, and after a dot, a remembered dash; when there
        // is no alternation, a dot wins over a dash.
        if (lastDash_) {
            lastDash_ = false;
            if (dotMemory_) {
                KeyPaddle(line, true);
                alternated = true;
            }
        } else if (lastDot_) {
            lastDot_ = false;
            if (dashMemory_) {
                KeyPaddle(line, false);
                alternated = true;
            }
        }
        if (!alternated) {
            if (dotMemory_)
                KeyPaddle(line, true);
            else if (dashMemory_)
                KeyPaddle(line, false);
        }
    }
    if (paddleCountdown_ == 1 && !textActive_)
        SetKey(line, false);  // a dot is down 1 tick and a dash 3, each followed by 1 tick up
    // This also runs on ticks in the middle of an element, so a paddle touched while an element
    // sounds is still remembered.
    if (!alternated)
        remember();
}

void TKeyerThread::Tick()
{
    // The lines are pinned once for the whole tick, and every return below releases them.
    const TLines lines = Acquire();
    std::uint64_t read = read_.load(std::memory_order_relaxed);
    if (abort_.exchange(false)) {
        // Example: with 40 bytes written and the worker at 10, Abort marks 40; read then jumps to
        // 40, and any bytes queued after the mark remain.
        const std::uint64_t upTo = discard_.load();
        if (read < upTo) {
            read = upTo;
            read_.store(read, std::memory_order_release);
        }
        countdown_ = 0;
        textActive_ = false;
        pttLinger_ = false;
        SetKey(lines.key, false);
        if (leadInPending_.exchange(false))
            ptt_.SetPttFlag(kPttLeadIn, false);
        // Text queued after the abort keeps its PTT; set again should the producer have just queued.
        if (write_.load() == read) {
            ptt_.SetPttFlag(kPttCw, false);
            if (write_.load() != read)
                ptt_.SetPttFlag(kPttCw, true);
        }
        Release();
        return;
    }

    PaddleStep(lines.key);
    // Read is loaded again because a paddle element started in PaddleStep may have emptied the
    // queue.
    read = read_.load(std::memory_order_relaxed);
    if (countdown_ > 0) {
        --countdown_;
        Release();
        return;
    }
    const std::uint64_t write = write_.load(std::memory_order_acquire);
    if (read < write) {
        // Only the first byte of new text waits for the lead-in; until then the tick returns
        // without keying.
        if (!textActive_ && leadInPending_) {
            if (NowNs() < leadInUntil_) {
                Release();
                return;
            }
            leadInPending_ = false;
            ptt_.SetPttFlag(kPttLeadIn, false);
        }
        const std::uint8_t b = ring_[read % kQueueSize];
        read_.store(read + 1, std::memory_order_release);
        textActive_ = true;
        // Bit 7 of an element byte means key down and the low three bits are its extra ticks, so
        // 0x82 holds the key down for 3 ticks: this one and two counted down above.
        SetKey(lines.key, (b & 0x80) != 0);
        countdown_ = b & 7;
    } else if (textActive_) {
        // The text has ended; while the paddles are in use its PTT stays, to drop once they rest.
        textActive_ = false;
        pttLinger_ = dotMemory_ || dashMemory_;
        if (!pttLinger_) {
            ptt_.SetPttFlag(kPttCw, false);
            if (write_.load() != read)
                ptt_.SetPttFlag(kPttCw, true);
        }
    } else if (pttLinger_ && !dotMemory_ && !dashMemory_ && paddleCountdown_ == 0) {
        pttLinger_ = false;
        ptt_.SetPttFlag(kPttCw, false);
        if (write_.load() != read)
            ptt_.SetPttFlag(kPttCw, true);
    }
    Release();
}

}  // namespace vexta
