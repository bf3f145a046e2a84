// Dumps: where they go and with which rights, what they hold, how many are
// kept, and the dump a crashing process leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "error/MiniDump.h"

namespace fs = std::filesystem;

namespace {

// Redirects the process-wide dump settings for one test and sets them again in the destructor, so
// a later test does not inherit this folder or the zero interval. The constructor only names the
// "private" subfolder and does not create it.
class DumpFolder {
public:
    DumpFolder() : mPath(testing_support::makeTempFolder("dumps") / "private")
    {
        setDumpFolder(mPath.string());
        // With no minimum interval a test can write several dumps in quick succession, as the test
        // of the kept dumps does in its loop.
        setMinimumDumpInterval(0);
    }
    ~DumpFolder()
    {
        setDumpFolder("");
        setMinimumDumpInterval(1000);
    }
    const fs::path& path() const { return mPath; }
    std::vector<fs::path> dumps() const
    {
        std::vector<fs::path> out;
        std::error_code ec;
        // The error code overload yields an empty range when the folder cannot be opened, so a
        // folder that does not exist counts as holding no dumps instead of throwing.
        for (const auto& entry : fs::directory_iterator(mPath, ec)) {
            out.push_back(entry.path());
        }
        return out;
    }

private:
    fs::path mPath;
};

mode_t modeOf(const fs::path& path)
{
    struct stat info {};
    // lstat does not follow a symbolic link, so a link in place of the dump would show its own
    // mode and not that of its target.
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    // The mask drops the file type bits: a regular file with st_mode 0100600 gives 0600.
    return info.st_mode & 07777;
}

// The lines of the section that starts with the heading.
std::vector<std::string> section(const std::string& text, const std::string& heading)
{
    std::vector<std::string> lines;
    // The newlines on both sides make the heading match as a whole line, so the word inside a
    // longer line is not taken for it.
    const size_t at = text.find("\n" + heading + "\n");
    if (at == std::string::npos) {
        return lines;
    }
    // Skips the heading and its two newlines: "modules:" has 8 characters, so the first line
    // starts at + 10.
    size_t pos = at + heading.size() + 2;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        const std::string line = text.substr(pos, end - pos);
        // Lines of a section are indented, so the first empty or unindented line ends it.
        if (line.empty() || line[0] != ' ') {
            break;
        }
        lines.push_back(line);
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

} // namespace

TEST(MiniDump, ADumpOfTheCurrentStateIsAPrivateFileWithTheCallersStack)
{
    DumpFolder folder;
    MiniDumpWriter writer;
    const std::string path = writer.write(nullptr);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(writer.getDumpPath(), path);
    EXPECT_EQ(fs::path(path).parent_path(), folder.path());
    EXPECT_EQ(modeOf(folder.path()), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    const std::string text = testing_support::readFile(path);
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("OLVARO-DUMP 1\nprogram: Olvaro 9.6.1.1\n", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\nreason: requested\n"), std::string::npos);
    const size_t frames = text.find("\nbacktrace:\n");
    const size_t modules = text.find("\nmodules:\n");
    ASSERT_NE(frames, std::string::npos);
    ASSERT_NE(modules, std::string::npos);
    // "\nbacktrace:\n" is 12 characters long. With no frames the two headings would share a
    // newline and modules would be frames + 11.
    EXPECT_GT(modules, frames + 12) << "at least one frame";
    EXPECT_FALSE(section(text, "modules:").empty());
    EXPECT_EQ(text.substr(text.size() - 4), "end\n");

    // A second dump never reuses the first one's file.
    MiniDumpWriter again;
    EXPECT_NE(again.write(nullptr), path);
}

TEST(MiniDump, OnlyTheNewestDumpsAreKept)
{
    DumpFolder folder;
    for (int i = 0; i < kMaxKeptDumps + 3; ++i) {
        MiniDumpWriter writer;
        ASSERT_FALSE(writer.write(nullptr).empty());
    }
    EXPECT_EQ(folder.dumps().size(), size_t(kMaxKeptDumps));
}

TEST(MiniDump, ABurstOfRequestsWritesOneDump)
{
    DumpFolder folder;
    MiniDumpWriter first;
    EXPECT_FALSE(first.write(nullptr).empty());
    // Within the interval after it, no second dump.
    setMinimumDumpInterval(60000);
    // A new writer object shows that the interval holds across writers and is not counted for each
    // object.
    MiniDumpWriter second;
    EXPECT_TRUE(second.write(nullptr).empty());
    EXPECT_EQ(folder.dumps().size(), 1u);
}

TEST(MiniDump, AFolderOfSomeoneElseOrALinkIsRefused)
{
    setMinimumDumpInterval(0);
    const fs::path root = testing_support::makeTempFolder("dump-link");
    fs::create_directory(root / "real");
    fs::create_directory_symlink(root / "real", root / "link");
    setDumpFolder((root / "link").string());
    MiniDumpWriter writer;
    EXPECT_TRUE(writer.write(nullptr).empty());
    setDumpFolder("");
    setMinimumDumpInterval(1000);
    // The link's target must stay empty too: a refusal that came after the file was created would
    // show here.
    EXPECT_TRUE(fs::is_empty(root / "real"));
}

TEST(MiniDump, ACrashingProcessLeavesAReadableDumpWithItsBacktrace)
{
    DumpFolder folder;
    // create_directories returns false when the folder already exists, hence the second condition.
    // The folder is in place before the fork.
    ASSERT_TRUE(fs::create_directories(folder.path()) || fs::is_directory(folder.path()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Installed in the child alone, so the test process keeps its own signal handling.
        installCrashHandler();
        ::raise(SIGSEGV);
        ::_exit(0); // not reached: the handler ends the process by the signal
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WTERMSIG has a meaning only for a process that a signal ended, so this check comes first and
    // stops the test.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::vector<fs::path> dumps = folder.dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(modeOf(dumps[0]), 0600u);
    const std::string text = testing_support::readFile(dumps[0]);
    EXPECT_NE(text.find("\npid: " + std::to_string(child) + "\n"), std::string::npos);
    EXPECT_NE(text.find("\nreason: signal 11 (SIGSEGV)\n"), std::string::npos);
#if defined(__x86_64__)
    EXPECT_NE(text.find("\n rip 0x"), std::string::npos);
#endif
    // The frames name the test program, which raised the signal.
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    const size_t frames = text.find("\nbacktrace:\n");
    const size_t modules = text.find("\nmodules:\n");
    ASSERT_NE(frames, std::string::npos);
    ASSERT_NE(modules, std::string::npos);
    // Cut off before the modules, because the program is listed there as well and would satisfy
    // the search without any frame naming it.
    const std::string backtrace = text.substr(frames, modules - frames);
    EXPECT_NE(backtrace.find(program), std::string::npos) << backtrace;
    EXPECT_NE(text.find(program, modules), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "end\n");
}
