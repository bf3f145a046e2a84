// The recent-file slots in the settings store.
#include <gtest/gtest.h>

#include "PrefTestSupport.h"
#include "shell/PrefMgr.h"
#include "host/SettingsStore.h"

namespace {

// Puts raw recent-file values into a settings store, has the preference manager load or save them,
// and checks the result on the other side. Both tests declare their guard first, so the store they
// fetch lies at a temporary path. The helpers build the stored bytes by hand, so a change of the
// stored format shows up here.
constexpr const char* kRecentFileStoreKey = PrefMgr::kKeyPath;

std::vector<uint8_t> pathBytes(const std::string& path)
{
    std::vector<uint8_t> bytes(path.begin(), path.end());
    // The terminating zero is part of the stored value, so an empty path would be the single byte
    // 0.
    bytes.push_back(0);
    return bytes;
}

std::vector<uint8_t> int32BytesInRecentFileStore(int32_t value)
{
    // Lowest byte first whatever the machine's byte order: 250 becomes 250, 0, 0, 0.
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

} // namespace

TEST(RecentFileStore, AMissingSlotReadsEmptyAndTheOthersKeepTheirPlaces)
{
    testing_support::SettingsGuard settings;
    host::SettingsStore& store = host::getSettingsStore();
    store.set(kRecentFileStoreKey, "File Menu Count", {host::StoredKind::binary, int32BytesInRecentFileStore(5)});
    // Slot 2 is left out although the count of 5 covers it; a load that closed the gap would put
    // slot 3's path there.
    for (int slot : {0, 1, 3, 4}) {
        store.set(kRecentFileStoreKey, "Recent Files " + std::to_string(slot),
                  {host::StoredKind::binary, pathBytes("/plans/" + std::to_string(slot) + ".plan")});
    }
    // Beyond the count nothing is read.
    store.set(kRecentFileStoreKey, "Recent Files 5", {host::StoredKind::binary, pathBytes("/plans/5.plan")});
    PrefMgr& prefs = getPrefMgr();
    prefs.loadAll();
    EXPECT_STREQ(prefs.getRecentFile(0), "/plans/0.plan");
    EXPECT_STREQ(prefs.getRecentFile(1), "/plans/1.plan");
    EXPECT_EQ(prefs.getRecentFile(2), nullptr);
    EXPECT_STREQ(prefs.getRecentFile(3), "/plans/3.plan");
    EXPECT_STREQ(prefs.getRecentFile(4), "/plans/4.plan");
    EXPECT_EQ(prefs.getRecentFile(5), nullptr);
}

TEST(RecentFileStore, CountZeroWritesNoSlotAndAnEmptySlotIsOneZeroByte)
{
    testing_support::SettingsGuard settings;
    PrefMgr& prefs = getPrefMgr();
    prefs.loadAll();
    prefs.values().setInt(kPrefFileMenuCount, 0);
    prefs.saveAll();
    host::SettingsStore& store = host::getSettingsStore();
    EXPECT_FALSE(store.query(kRecentFileStoreKey, "Recent Files 0").has_value());
    EXPECT_EQ(store.query(kRecentFileStoreKey, "File Menu Count")->bytes, int32BytesInRecentFileStore(0));

    prefs.values().setInt(kPrefFileMenuCount, 2);
    prefs.setRecentFile(0, nullptr);
    prefs.setRecentFile(1, nullptr);
    prefs.saveAll();
    EXPECT_EQ(store.query(kRecentFileStoreKey, "Recent Files 0")->bytes, std::vector<uint8_t>{0});
    // The lone zero byte must load back as null, like a missing slot, and not as an empty string.
    prefs.loadAll();
    EXPECT_EQ(prefs.getRecentFile(0), nullptr);

    // A stored count above 100 reads as 100.
    store.set(kRecentFileStoreKey, "File Menu Count", {host::StoredKind::binary, int32BytesInRecentFileStore(250)});
    prefs.loadAll();
    EXPECT_EQ(prefs.getInt(kPrefFileMenuCount), 100);
}
