#include "error/SuppressionStore.h"

#include <charconv>
#include <exception>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "shell/AppPaths.h"
#include "foundation/FileUtils.h"
#include "host/DebugOutput.h"

namespace {

// Lines we write are a code, a blank and a label; anything much longer is damage.
constexpr std::size_t kMaxLineLength = 64;

bool isBlankInSuppressionStore(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmedInSuppressionStore(std::string_view text)
{
    while (!text.empty() && isBlankInSuppressionStore(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankInSuppressionStore(text.back())) {
        text.remove_suffix(1);
    }
    return text;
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
        std::string why;
        bool saved = false;
        try {
            saved = save();
        } catch (const std::exception& failure) {
            why = failure.what();
        } catch (...) {
            why = "unknown error";
        }
        if (!saved) {
            // The store goes with the messaging system at exit, so the
            // debugger output is what is left to tell that this session's
            // answers are lost.
            host::outputDebugString("The remembered answers could not be saved to " + getFilePath() +
                                    (why.empty() ? std::string() : ": " + why) + "\n");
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
        line = trimmedInSuppressionStore(line);
        int code = 0;
        const auto [numberEnd, error] = std::from_chars(line.data(), line.data() + line.size(), code);
        if (error != std::errc() || numberEnd == line.data()) {
            return;
        }
        const std::string_view rest = line.substr(static_cast<std::size_t>(numberEnd - line.data()));
        if (rest.empty() || !isBlankInSuppressionStore(rest.front())) {
            return;
        }
        const std::string_view word = trimmedInSuppressionStore(rest);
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
    if (!replaceFileAtomically(getFilePath(), contents)) {
        return false;
    }
    mChanged = false;
    return true;
}
