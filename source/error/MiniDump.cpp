#include "error/MiniDump.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>
#include <vector>

#include "shell/AppPaths.h"
#include "shell/ProgramVersion.h"

namespace fs = std::filesystem;

namespace {

// Everything below that the crash handler runs is async-signal-safe: plain
// system calls on buffers made beforehand.

constexpr size_t kPathCapacity = 4096;
constexpr int kMaxFrames = 64;

std::mutex gFolderMutex;
std::string gFolderOverride;
// The folder the crash handler writes into, fixed when it is installed.
char gCrashFolder[kPathCapacity] = {};
char gProgramLine[128] = {};
std::atomic<unsigned> gDumpCounter{0};
std::atomic<int> gMinimumIntervalMs{1000};
std::atomic<int64_t> gLastDumpMs{INT64_MIN / 2};

int64_t nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class DumpOut {
public:
    explicit DumpOut(int fd) : mFd(fd) {}
    ~DumpOut() { flush(); }
    void put(const char* text)
    {
        while (*text != '\0') {
            putChar(*text++);
        }
    }
    void putBytes(const char* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            putChar(data[i]);
        }
    }
    void putChar(char c)
    {
        if (mUsed == sizeof mBuffer) {
            flush();
        }
        mBuffer[mUsed++] = c;
    }
    void putHex(uint64_t value)
    {
        char digits[17];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        put("0x");
        while (n > 0) {
            putChar(digits[--n]);
        }
    }
    void putDecimal(long long value)
    {
        char digits[24];
        int n = 0;
        const bool negative = value < 0;
        unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                                : static_cast<unsigned long long>(value);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) {
            putChar('-');
        }
        while (n > 0) {
            putChar(digits[--n]);
        }
    }
    void flush()
    {
        size_t done = 0;
        while (done < mUsed) {
            const ssize_t n = ::write(mFd, mBuffer + done, mUsed - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<size_t>(n);
        }
        mUsed = 0;
    }
    int fd() const { return mFd; }

private:
    int mFd;
    char mBuffer[1024] = {};
    size_t mUsed = 0;
};

const char* signalName(int number)
{
    switch (number) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Joins folder and a fresh name into out; false when it does not fit.
bool makeDumpName(const char* folder, char* out, size_t capacity)
{
    char name[96];
    size_t n = 0;
    const auto add = [&](const char* text) {
        while (*text != '\0' && n + 1 < sizeof name) {
            name[n++] = *text++;
        }
    };
    const auto addNumber = [&](unsigned long long value) {
        char digits[24];
        int d = 0;
        do {
            digits[d++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (d > 0 && n + 1 < sizeof name) {
            name[n++] = digits[--d];
        }
    };
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    add("dump-");
    addNumber(static_cast<unsigned long long>(now.tv_sec));
    add("-");
    addNumber(static_cast<unsigned long long>(::getpid()));
    add("-");
    addNumber(gDumpCounter.fetch_add(1));
    add(".txt");
    name[n] = '\0';
    const size_t folderLength = std::strlen(folder);
    if (folderLength == 0 || folderLength + n + 1 > capacity) {
        return false;
    }
    std::memcpy(out, folder, folderLength);
    std::memcpy(out + folderLength, name, n + 1);
    return true;
}

// A new file of mode 0600 that did not exist before; -1 when none can be made.
int createDumpFile(const char* folder, char* path, size_t capacity)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (!makeDumpName(folder, path, capacity)) {
            return -1;
        }
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
}

void writeRegisters(DumpOut& out, const void* context)
{
    if (context == nullptr) {
        return;
    }
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    static const struct {
        const char* name;
        int index;
    } kRegisters[] = {{"rip", REG_RIP}, {"rsp", REG_RSP}, {"rbp", REG_RBP}, {"rax", REG_RAX}, {"rbx", REG_RBX},
                      {"rcx", REG_RCX}, {"rdx", REG_RDX}, {"rsi", REG_RSI}, {"rdi", REG_RDI}, {"r8", REG_R8},
                      {"r9", REG_R9},   {"r10", REG_R10}, {"r11", REG_R11}, {"r12", REG_R12}, {"r13", REG_R13},
                      {"r14", REG_R14}, {"r15", REG_R15}, {"eflags", REG_EFL}};
    out.put("registers:\n");
    for (const auto& reg : kRegisters) {
        out.put(" ");
        out.put(reg.name);
        out.put(" ");
        out.putHex(static_cast<uint64_t>(uc->uc_mcontext.gregs[reg.index]));
        out.put("\n");
    }
#else
    (void)out;
#endif
}

// The mappings that hold code: the loaded modules.
void writeModules(DumpOut& out)
{
    out.put("modules:\n");
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) {
        return;
    }
    char line[1024];
    size_t used = 0;
    bool overlong = false;
    const auto emit = [&] {
        // "start-end rwxp offset dev inode path": the rights' third letter.
        const char* space = static_cast<const char*>(std::memchr(line, ' ', used));
        if (!overlong && space != nullptr && static_cast<size_t>(space - line) + 4 < used && space[3] == 'x') {
            out.put(" ");
            out.putBytes(line, used);
            out.put("\n");
        }
        used = 0;
        overlong = false;
    };
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(maps, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (chunk[i] == '\n') {
                emit();
            } else if (used < sizeof line) {
                line[used++] = chunk[i];
            } else {
                overlong = true;
            }
        }
    }
    if (used > 0) {
        emit();
    }
    ::close(maps);
}

// The whole dump into an open file.
void writeDump(int fd, int signalNumber, const void* faultAddress, const void* context)
{
    DumpOut out(fd);
    out.put("OLVARO-DUMP 1\n");
    out.put("program: ");
    out.put(gProgramLine);
    out.put("\npid: ");
    out.putDecimal(::getpid());
    out.put("\nreason: ");
    if (signalNumber == 0) {
        out.put("requested\n");
    } else {
        out.put("signal ");
        out.putDecimal(signalNumber);
        out.put(" (");
        out.put(signalName(signalNumber));
        out.put(")\nfault-address: ");
        out.putHex(reinterpret_cast<uintptr_t>(faultAddress));
        out.put("\n");
    }
    writeRegisters(out, context);
    out.put("backtrace:\n");
    out.flush();
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    if (count > 0) {
        ::backtrace_symbols_fd(frames, count, fd);
    }
    writeModules(out);
    out.put("end\n");
}

void fixProgramLine()
{
    if (gProgramLine[0] != '\0') {
        return;
    }
    const std::string line = "Olvaro " + getProgramVersionText() + "." + getProgramBuildText();
    std::strncpy(gProgramLine, line.c_str(), sizeof gProgramLine - 1);
}

// Keeps the newest dumps of the folder, oldest removed first.
void pruneDumps(const std::string& folder)
{
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, std::string>> dumps;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("dump-", 0) == 0 && entry.is_regular_file(ec)) {
            dumps.emplace_back(entry.last_write_time(ec), entry.path().string());
        }
    }
    if (dumps.size() <= static_cast<size_t>(kMaxKeptDumps)) {
        return;
    }
    std::sort(dumps.begin(), dumps.end());
    for (size_t i = 0; i + kMaxKeptDumps < dumps.size(); ++i) {
        fs::remove(dumps[i].second, ec);
    }
}

// A folder that is this user's alone: made with mode 0700, refused when it
// is a link or someone else's, its rights narrowed when they are wider.
bool ensurePrivateFolder(std::string folder)
{
    // Without the trailing separator, so that a link is seen as a link.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        return false;
    }
    return (info.st_mode & 0077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::atomic<bool> gInCrash{false};
std::vector<char> gAltStack;

void onFatalSignal(int number, siginfo_t* info, void* context)
{
    if (!gInCrash.exchange(true)) {
        char path[kPathCapacity];
        const int fd = createDumpFile(gCrashFolder, path, sizeof path);
        if (fd >= 0) {
            writeDump(fd, number, info != nullptr ? info->si_addr : nullptr, context);
            ::close(fd);
        }
    }
    // The program ends by the signal, as it would have without the handler.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(number, &plain, nullptr);
    ::raise(number);
}

} // namespace

std::string getDumpFolder()
{
    std::string folder;
    {
        const std::lock_guard<std::mutex> lock(gFolderMutex);
        folder = gFolderOverride;
    }
    if (folder.empty()) {
        const std::string temp = getSystemTempFolder();
        if (temp.empty()) {
            return {};
        }
        folder = temp + "dumps/";
    }
    if (folder.back() != '/') {
        folder.push_back('/');
    }
    return ensurePrivateFolder(folder) ? folder : std::string();
}

void setMinimumDumpInterval(int milliseconds)
{
    gMinimumIntervalMs = milliseconds;
}

void setDumpFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(gFolderMutex);
    gFolderOverride = folder;
}

MiniDumpWriter::MiniDumpWriter() = default;
MiniDumpWriter::~MiniDumpWriter() = default;

std::string MiniDumpWriter::write(void* context)
{
    mDumpPath.clear();
    // A burst of reports (a damaged file read piece by piece) shows one state
    // of the program: one dump stands for the burst.
    const int64_t now = nowMs();
    if (context == nullptr && now - gLastDumpMs.load() < gMinimumIntervalMs.load()) {
        return mDumpPath;
    }
    gLastDumpMs = now;
    const std::string folder = getDumpFolder();
    if (folder.empty()) {
        return mDumpPath;
    }
    fixProgramLine();
    char path[kPathCapacity];
    const int fd = createDumpFile(folder.c_str(), path, sizeof path);
    if (fd < 0) {
        return mDumpPath;
    }
    writeDump(fd, 0, nullptr, context);
    const bool written = ::close(fd) == 0;
    if (written) {
        mDumpPath = path;
    }
    pruneDumps(folder);
    return mDumpPath;
}

void installCrashHandler()
{
    fixProgramLine();
    const std::string folder = getDumpFolder();
    if (folder.empty() || folder.size() >= sizeof gCrashFolder) {
        return;
    }
    std::memcpy(gCrashFolder, folder.c_str(), folder.size() + 1);
    pruneDumps(folder);
    // The first backtrace loads the unwinder; that must not happen inside the
    // handler.
    void* frames[2];
    ::backtrace(frames, 2);
    // A stack overflow leaves no stack for the handler: it gets its own.
    if (gAltStack.empty()) {
        gAltStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
        stack_t stack{};
        stack.ss_sp = gAltStack.data();
        stack.ss_size = gAltStack.size();
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int number : kFatalSignals) {
        ::sigaction(number, &action, nullptr);
    }
}
