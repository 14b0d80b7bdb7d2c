#include "platform/AudioBackend.h"

#include "tests/support/FreshProcess.h"
#include "tests/support/LoadedLibraries.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

TEST(AudioBackendTest, QtMultimediaIsLoadedBySoundsFirstUseNotByTheStart)
{
    if (test::LibraryLoaded("libvexta_qtaudio.so") && !test::InFreshProcess()) {
        EXPECT_TRUE(test::RunAlone()) << "an earlier test of this process opened it: the check needs a fresh one";
        return;
    }
    EXPECT_FALSE(test::LibraryLoaded("libQt6Multimedia.so"));
    EXPECT_FALSE(test::LibraryLoaded("libvexta_qtaudio.so"));
    IAudioBackend& backend = AudioBackend();
    EXPECT_FALSE(backend.IsPlaying());
    EXPECT_FALSE(backend.IsRecording());
    EXPECT_TRUE(test::LibraryLoaded("libvexta_qtaudio.so"));
    EXPECT_TRUE(test::LibraryLoaded("libQt6Multimedia.so"));
    EXPECT_EQ(&AudioBackend(), &backend);  // loaded once
}

}  // namespace
}  // namespace vexta
