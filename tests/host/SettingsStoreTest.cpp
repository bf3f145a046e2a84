// The settings store: named values under a key in one SQLite file.
#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "host/SettingsStore.h"

namespace {
std::string freshPath()
{
    return (testing_support::makeTempFolder("store") / "settings.sqlite").string();
}
} // namespace

TEST(SettingsStore, TellsMissingFromEmptyAndKeepsKindsAndSizes)
{
    host::SettingsStore store(freshPath());
    ASSERT_TRUE(store.isOpen());
    EXPECT_FALSE(store.query("K", "missing").has_value());
    ASSERT_TRUE(store.set("K", "empty", {host::StoredKind::binary, {}}));
    ASSERT_TRUE(store.set("K", "text", {host::StoredKind::text, {'a', 0}}));
    ASSERT_TRUE(store.set("Other", "text", {host::StoredKind::binary, {1, 2, 3}}));
    const auto empty = store.query("K", "empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->bytes.empty());
    const auto text = store.query("K", "text");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->kind, host::StoredKind::text);
    EXPECT_EQ(text->bytes, (std::vector<uint8_t>{'a', 0}));
    EXPECT_EQ(store.query("Other", "text")->bytes.size(), 3u);
    EXPECT_EQ(store.names("K"), (std::vector<std::string>{"empty", "text"}));
}

TEST(SettingsStore, NamesAreDataNotStatements)
{
    host::SettingsStore store(freshPath());
    const std::string name = "x'); DROP TABLE settings_value; --";
    ASSERT_TRUE(store.set("K", name, {host::StoredKind::binary, {7}}));
    ASSERT_TRUE(store.set("K", "after", {host::StoredKind::binary, {8}}));
    EXPECT_EQ(store.query("K", name)->bytes, (std::vector<uint8_t>{7}));
    EXPECT_EQ(store.names("K").size(), 2u);
}

TEST(SettingsStore, APassLandsWholeOrNotAtAll)
{
    const std::string path = freshPath();
    {
        host::SettingsStore store(path);
        ASSERT_TRUE(store.begin());
        store.set("K", "a", {host::StoredKind::binary, {1}});
        store.rollback();
        ASSERT_TRUE(store.begin());
        store.set("K", "b", {host::StoredKind::binary, {2}});
        ASSERT_TRUE(store.commit());
        ASSERT_TRUE(store.begin());
        store.set("K", "c", {host::StoredKind::binary, {3}});
        // Closed in the middle of a pass: the pass is dropped.
    }
    host::SettingsStore again(path);
    EXPECT_FALSE(again.query("K", "a").has_value());
    EXPECT_TRUE(again.query("K", "b").has_value());
    EXPECT_FALSE(again.query("K", "c").has_value());
}
