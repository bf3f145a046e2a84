#include "error/MessageLog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "shell/AppPaths.h"
#include "foundation/FileUtils.h"
#include "foundation/VixUtil.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<MessageLog>& logSlot()
{
    static std::unique_ptr<MessageLog> log;
    return log;
}

bool gLogDestroyed = false;

void destroyMessageLog()
{
    logSlot().reset();
    gLogDestroyed = true;
}

} // namespace

MessageLog::MessageLog(const std::string& path, bool rotateLog) : mPath(path)
{
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        createDirectories(folder.string());
    }
    if (rotateLog) {
        rotate(mPath);
    }
}

bool MessageLog::appendText(const std::string& text)
{
    const std::string fragment = formatDateTime(static_cast<int64_t>(std::time(nullptr))) + "\t" + text;
    bool written = false;
    if (std::FILE* file = std::fopen(mPath.c_str(), "ab")) {
        written = std::fwrite(fragment.data(), 1, fragment.size(), file) == fragment.size();
        // The close writes what the stream still buffers: it can fail too.
        written = std::fclose(file) == 0 && written;
    }
    if (!written) {
        // The log cannot say that it failed: the fragment goes where a
        // person running the program still sees it.
        std::fwrite(fragment.data(), 1, fragment.size(), stderr);
    }
    return written;
}

void MessageLog::rotate(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return;
    }
    const uint64_t length = fs::file_size(path, ec);
    if (ec || length <= kMaxLength) {
        return;
    }
    // A leftover ".old" from an interrupted run is replaced by this one.
    const std::string old = path + ".old";
    fs::rename(path, old, ec);
    if (ec) {
        return;
    }
    bool copied = false;
    {
        std::ifstream in(old, std::ios::binary);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (in && out) {
            in.seekg(static_cast<std::streamoff>(length - kKeptLength));
            std::string skipped;
            std::getline(in, skipped);
            out << "...\n";
            std::copy(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(),
                      std::ostreambuf_iterator<char>(out));
            out.close();
            copied = !out.fail();
        }
    }
    if (copied) {
        fs::remove(old, ec);
    } else {
        // Keep the whole old log rather than a damaged short one.
        fs::remove(path, ec);
        fs::rename(old, path, ec);
    }
}

MessageLog& getMessageLog()
{
    std::unique_ptr<MessageLog>& log = logSlot();
    if (!log) {
        const bool recreated = gLogDestroyed;
        log = std::make_unique<MessageLog>(getUserDataFolder() + "Message Log.txt", !recreated);
        if (!recreated) {
            std::atexit(destroyMessageLog);
        }
    }
    return *log;
}
