#include "error/SuppressionStore.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "app/AppPaths.h"
#include "foundation/FileUtils.h"

namespace {

// Lines we write are a code, a blank and a label; anything much longer is damage.
constexpr std::size_t kMaxLineLength = 64;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Writes bytes to a new file beside path and renames it over path once it is
// complete and on disk, so that a failed write leaves the old file as it was.
bool replaceFileContents(const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    bool written = true;
    std::size_t done = 0;
    while (written && done < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        written = count > 0;
        if (written) {
            done += static_cast<std::size_t>(count);
        }
    }
    written = written && ::fsync(descriptor) == 0;
    written = (::close(descriptor) == 0) && written;
    written = written && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
    }
    return written;
}

} // namespace

SuppressionStore::SuppressionStore(int scope)
    : SuppressionStore(scope, scope == 2 ? getUserSettingsFolder() : std::string())
{
}

SuppressionStore::SuppressionStore(int scope, const std::string& folder) : mScope(scope), mFolder(folder)
{
    for (int answer = kAnswerCancel; answer <= kAnswerDebug; ++answer) {
        mLabels[static_cast<std::size_t>(answer - kAnswerCancel)] = getAnswerLabel(answer);
    }
    load();
}

SuppressionStore::~SuppressionStore()
{
    if (mScope == 2 && mChanged) {
        try {
            save();
        } catch (...) {
            // The answers of this session are lost; there is nobody left to tell.
        }
    }
}

std::string SuppressionStore::getFilePath() const
{
    if (mScope != 2) {
        return {};
    }
    return (std::filesystem::path(mFolder) / kSuppressionFileName).string();
}

void SuppressionStore::remember(const MessageRecord& record, int answer)
{
    if (mScope == 0 || answer < kAnswerCancel || answer > kAnswerDebug) {
        return;
    }
    if (mAnswers.emplace(record, answer).second) {
        mChanged = true;
    }
}

int SuppressionStore::lookup(const MessageRecord& record) const
{
    const auto found = mAnswers.find(record);
    return found == mAnswers.end() ? 0 : found->second;
}

void SuppressionStore::clear()
{
    if (!mAnswers.empty()) {
        mAnswers.clear();
        mChanged = true;
    }
}

int SuppressionStore::answerOfLabel(const std::string& label) const
{
    for (std::size_t i = 0; i < mLabels.size(); ++i) {
        if (!mLabels[i].empty() && mLabels[i] == label) {
            return static_cast<int>(i) + kAnswerCancel;
        }
    }
    return kAnswerNone;
}

void SuppressionStore::load()
{
    if (mScope != 2) {
        return;
    }
    std::ifstream in(getFilePath(), std::ios::binary);
    if (!in) {
        return;
    }
    const auto addLine = [this](std::string_view line) {
        line = trimmed(line);
        int code = 0;
        const auto [numberEnd, error] = std::from_chars(line.data(), line.data() + line.size(), code);
        if (error != std::errc() || numberEnd == line.data()) {
            return;
        }
        const std::string_view rest = line.substr(static_cast<std::size_t>(numberEnd - line.data()));
        if (rest.empty() || !isBlank(rest.front())) {
            return;
        }
        const std::string_view word = trimmed(rest);
        if (word.empty() || word.find_first_of(" \t") != std::string_view::npos) {
            return;
        }
        const int answer = answerOfLabel(std::string(word));
        if (answer == kAnswerNone) {
            return;
        }
        mAnswers.emplace(MessageRecord("", 0, kInformation, code, "", kButtonsOK, ""), answer);
    };
    std::string line;
    bool overlong = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        if (c == '\n') {
            if (!overlong) {
                addLine(line);
            }
            line.clear();
            overlong = false;
        } else if (line.size() >= kMaxLineLength) {
            overlong = true;
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    if (!overlong) {
        addLine(line);
    }
}

bool SuppressionStore::save()
{
    if (mScope != 2 || mFolder.empty() || !createDirectories(mFolder)) {
        return false;
    }
    std::string contents;
    for (const auto& [record, answer] : mAnswers) {
        const std::string& label = mLabels[static_cast<std::size_t>(answer - kAnswerCancel)];
        contents += std::to_string(record.code) + ' ' + label + '\n';
    }
    if (!replaceFileContents(getFilePath(), contents)) {
        return false;
    }
    mChanged = false;
    return true;
}
