// The socket on which a second start hands its file to the running copy.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "host/HandOverSocket.h"

namespace fs = std::filesystem;
using host::HandOverResult;

namespace {

class HandOverSocket : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "handover-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        mFolder = (mRoot / "run").string();
        ASSERT_TRUE(host::ensurePrivateFolder(mFolder));
        mSocket = mFolder + "/handover";
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(mRoot, error);
    }

    // Sends the path from another thread while this one takes it.
    std::pair<HandOverResult, std::optional<std::string>> exchange(host::HandOverListener& listener,
                                                                  const std::string& path,
                                                                  std::string* refusal = nullptr)
    {
        auto sent = std::async(std::launch::async, [&] { return host::sendHandOver(mSocket, path, 3000); });
        std::optional<std::string> taken;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (sent.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
               std::chrono::steady_clock::now() < end) {
            if (!taken) {
                taken = listener.acceptOne(refusal);
            }
        }
        return {sent.get(), taken};
    }

    fs::path mRoot;
    std::string mFolder;
    std::string mSocket;
};

} // namespace

TEST_F(HandOverSocket, CarriesOnePathUpToThePlatformLimit)
{
    host::HandOverListener listener;
    ASSERT_TRUE(listener.listen(mSocket));
    struct stat info {};
    ASSERT_EQ(::stat(mSocket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    struct Case {
        std::string path;
        bool accepted;
    };
    const Case cases[] = {
        {"/plans/My House.plan", true},
        // Long paths are handed over whole, not dropped.
        {"/" + std::string(300, 'a') + ".plan", true},
        {"/" + std::string(host::kMaxHandOverPathBytes - 1, 'b'), true},
        {"/" + std::string(host::kMaxHandOverPathBytes, 'c'), false},
        {"/plans/H\xC3\xA4us.plan", true},
        {"/plans/bad\xC3(.plan", false},
        {"/plans/over\xC0\xAF.plan", false},
        {"/plans/line\nbreak.plan", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string refusal;
        const auto [result, taken] = exchange(listener, c.path, &refusal);
        const std::string label = c.path.substr(0, 40);
        EXPECT_EQ(result, c.accepted ? HandOverResult::accepted : HandOverResult::refused) << label;
        EXPECT_EQ(taken.has_value(), c.accepted) << label;
        if (c.accepted && taken) {
            EXPECT_EQ(*taken, c.path);
        }
        if (!c.accepted) {
            EXPECT_FALSE(refusal.empty()) << label;
        }
    }
}

TEST_F(HandOverSocket, OneListenerPerSocketAndLeftOverFilesAreReplaced)
{
    EXPECT_EQ(host::sendHandOver(mSocket, "/a.plan", 500), HandOverResult::noListener);
    {
        host::HandOverListener first;
        ASSERT_TRUE(first.listen(mSocket));
        host::HandOverListener second;
        EXPECT_FALSE(second.listen(mSocket)) << "a live listener was replaced";
        EXPECT_TRUE(first.isListening());
    }
    // The listener removed its socket when it ended.
    EXPECT_FALSE(fs::exists(mSocket));
    // A socket file that nobody answers on (a copy that crashed) is taken over.
    {
        host::HandOverListener crashed;
        ASSERT_TRUE(crashed.listen(mSocket));
        const std::string kept = mSocket + ".kept";
        fs::rename(mSocket, kept);
        crashed.close();
        fs::rename(kept, mSocket);
    }
    ASSERT_TRUE(fs::exists(mSocket));
    host::HandOverListener next;
    ASSERT_TRUE(next.listen(mSocket));
    EXPECT_EQ(exchange(next, "/b.plan").first, HandOverResult::accepted);
}

TEST_F(HandOverSocket, OnlyAPrivateFolderOfThisUserServes)
{
    const std::string open = (mRoot / "open").string();
    ASSERT_TRUE(fs::create_directory(open));
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    EXPECT_FALSE(host::ensurePrivateFolder(open));
    const std::string link = (mRoot / "link").string();
    fs::create_directory_symlink(mFolder, link);
    EXPECT_FALSE(host::ensurePrivateFolder(link));
    EXPECT_FALSE(host::ensurePrivateFolder(""));
    EXPECT_TRUE(host::ensurePrivateFolder(mFolder));
}

TEST_F(HandOverSocket, ASenderOfAnotherUserIsRefused)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another user's process can only be made by root";
    }
    host::HandOverListener listener;
    ASSERT_TRUE(listener.listen(mSocket));
    // Let the other user reach the socket at all, so that the listener's
    // own check is what refuses it.
    fs::permissions(mRoot, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(mFolder, fs::perms::owner_all | fs::perms::others_exec);
    fs::permissions(mSocket, fs::perms::all);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            _exit(90);
        }
        const HandOverResult result = host::sendHandOver(mSocket, "/etc/shadow", 3000);
        _exit(static_cast<int>(result));
    }
    std::string refusal;
    std::optional<std::string> taken;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end) {
        if (!taken && refusal.empty()) {
            taken = listener.acceptOne(&refusal);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(HandOverResult::refused));
    EXPECT_FALSE(taken.has_value());
    EXPECT_EQ(refusal, "the sender is another user");
}
