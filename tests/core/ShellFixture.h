// Common ground of the shell tests: program-wide state reset, a private runtime folder for the local
// sockets, a registry with recording windows, and a peer transport that records instead of sending.
#pragma once

#include "tests/core/RecordingWindow.h"

#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/PeerLink.h"
#include "core/WindowRegistry.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>

#include <map>
#include <vector>

namespace vexta::test {

struct TRecordingTransport : IPeerTransport {
    struct TFrame {
        bool broadcast;
        qint32 wParam;
        qint64 lParam;
    };
    std::vector<TFrame> frames;
    void Broadcast(qint32 w, qint64 l, bool) override { frames.push_back({true, w, l}); }
    void Post(qint64, qint32 w, qint64 l) override { frames.push_back({false, w, l}); }
    qint64 AppWindowHandle() const override { return 4242; }
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(ProgramDir() + "/run");
        qputenv("XDG_RUNTIME_DIR", (ProgramDir() + "/run").toUtf8());
        AppRunning = false;
        ContestActive = false;
        AtlasActive = false;
        DigitalMode = 0;
        PanelColor = QColor();
        SetMainWindow(nullptr);
    }
    void TearDown() override { SetMainWindow(nullptr); }

    // Plugs a recording window into a slot and creates it now.
    TRecordingWindow* Plug(TWindowId id, bool withForm = false)
    {
        Expect(id, withForm);
        registry.Create(id);
        return windows[id];
    }
    // Sets the creator of a recording window without creating it.
    void Expect(TWindowId id, bool withForm = false)
    {
        registry.SetCreator(id, [this, id, withForm] {
            auto window = std::make_unique<TRecordingWindow>(WindowName(id), log, withForm);
            windows[id] = window.get();
            return window;
        });
    }

    QStringList log;
    TWindowRegistry registry;
    std::map<TWindowId, TRecordingWindow*> windows;
};

}  // namespace vexta::test
