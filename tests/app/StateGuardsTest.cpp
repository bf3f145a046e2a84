// The guards the tests keep process-wide state with: whatever way a scope is
// left, the preferences and hooks are as they were before it.
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "common/StateGuards.h"
#include "dialogs/DialogRunner.h"

using testing_support::FlagPreferenceGuard;
using testing_support::HookGuard;
using testing_support::IntPreferenceGuard;
using testing_support::PreferencesGuard;

namespace {

std::vector<std::vector<uint8_t>> allPreferenceBytes()
{
    prefValueTable& values = getPrefMgr().values();
    std::vector<std::vector<uint8_t>> bytes;
    for (int i = 0; i < values.size(); ++i) {
        bytes.push_back(values.buffer(i));
    }
    return bytes;
}

} // namespace

TEST(StateGuards, PreferencesComeBackByteForByteWhenAnExceptionLeaves)
{
    // Reading a flag brings its buffer to one byte: read before the bytes are kept.
    const bool drawTime = getPrefMgr().getFlag(kPrefShowDrawTime);
    const auto before = allPreferenceBytes();
    EXPECT_THROW(
        {
            PreferencesGuard guard;
            getPrefMgr().setFlag(kPrefShowDrawTime, !drawTime);
            getPrefMgr().values().setInt(kPrefUseSpacePartitioning, 0x01020304);
            getPrefMgr().values().buffer(kPrefUserSettingsFolder).assign(300, 'x');
            EXPECT_NE(allPreferenceBytes(), before);
            throw std::runtime_error("leaves the scope");
        },
        std::runtime_error);
    EXPECT_EQ(allPreferenceBytes(), before);
}

TEST(StateGuards, OnePreferenceIsSetAndKeepsItsStoredWidth)
{
    // Reading a flag brings its buffer to one byte: read before the bytes are kept.
    const bool drawTime = getPrefMgr().getFlag(kPrefShowDrawTime);
    const auto before = allPreferenceBytes();
    {
        FlagPreferenceGuard flag(kPrefShowDrawTime, !drawTime);
        IntPreferenceGuard number(kPrefUseSpacePartitioning, 77);
        EXPECT_EQ(getPrefMgr().getFlag(kPrefShowDrawTime), !drawTime);
        EXPECT_EQ(getPrefMgr().values().getInt(kPrefUseSpacePartitioning), 77);
        EXPECT_EQ(getPrefMgr().values().buffer(kPrefUseSpacePartitioning).size(), 4u);
    }
    EXPECT_EQ(allPreferenceBytes(), before);
}

TEST(StateGuards, AHookGuardPutsThePreviousHookBack)
{
    HookGuard outer(setDialogRunner, [](const DialogRequest&) { return 7; });
    {
        HookGuard inner(setDialogRunner, [](const DialogRequest&) { return 8; });
        ASSERT_TRUE(static_cast<bool>(inner.previous()));
        EXPECT_EQ(inner.previous()(DialogRequest{}), 7);
        EXPECT_EQ(runDialog(DialogRequest{}, 0), 8);
        try {
            HookGuard none(setDialogRunner, {});
            EXPECT_FALSE(hasDialogRunner());
            throw std::runtime_error("leaves the scope");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(runDialog(DialogRequest{}, 0), 8);
    }
    EXPECT_EQ(runDialog(DialogRequest{}, 0), 7);
}
