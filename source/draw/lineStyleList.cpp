/*
 * Keeps the styles of a plan in a list that other code addresses by 16-bit index. Styles enter
 * through addLineStyle, which returns the index of an equal style before it appends, so adding the
 * same pattern twice does not lengthen the list. Loading takes the legacy file first and the
 * built-in styles after it, and that order decides their indexes.
 */
#include "draw/lineStyleList.h"

#include <stdexcept>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/LineStyleNotation.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "shell/AppPaths.h"

namespace {

constexpr const char* kLineStyleListSource = "LineStyle";
constexpr int kLegacyFileMissing = 272001045;
constexpr long long kBuiltInStyleFailed = 314003699;
// The least stored style: a count, two empty strings and the flag.
constexpr size_t kLeastStyleBytes = 4 + 5 + 5 + 1;

} // namespace

void lineStyleList::read(baseIOStream& stream)
{
    // The list is replaced only once the whole of it has been read.
    const int32_t count = stream.readInt32();
    stream.checkCount(count, kLeastStyleBytes);
    std::vector<lineStyle> styles(static_cast<size_t>(count));
    for (lineStyle& style : styles) {
        style.read(stream);
    }
    mStyles = std::move(styles);
}

void lineStyleList::write(baseIOStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(mStyles.size()));
    for (const lineStyle& style : mStyles) {
        // The cast is needed because lineStyle::write is not const, although it only reads the
        // style's members.
        const_cast<lineStyle&>(style).write(stream);
    }
}

const lineStyle& lineStyleList::getLineStyle(int32_t index) const
{
    // The index is cut to 16 bits before the range test: 65537 becomes 1, and -1 becomes 65535,
    // which in a shorter list selects style 0.
    const auto i = static_cast<uint16_t>(index);
    return mStyles[i < mStyles.size() ? i : 0];
}

std::optional<uint16_t> lineStyleList::findLineStyle(const lineStyle& style) const
{
    for (size_t i = 0; i < mStyles.size(); ++i) {
        if (mStyles[i] == style) {
            return static_cast<uint16_t>(i);
        }
    }
    return std::nullopt;
}

uint16_t lineStyleList::addLineStyle(const lineStyle& style)
{
    if (const std::optional<uint16_t> found = findLineStyle(style)) {
        return *found;
    }
    mStyles.push_back(style);
    return static_cast<uint16_t>(mStyles.size() - 1);
}

void lineStyleList::addStylesFromFile(const std::string& path)
{
    for (const lineStyle& style : readLineStyleFile(path)) {
        addLineStyle(style);
    }
}

void lineStyleList::loadLineStyles(int32_t version)
{
    if (version < kVersionLineStylesInPlan) {
        const std::string path = getProgramFolder() + kLegacyFileName;
        if (fileExists(path) && isFileReadable(path)) {
            addStylesFromFile(path);
        } else {
            getMessagingSystem().report(kLineStyleListSource, __LINE__, kWarning, kLegacyFileMissing, nullptr, {}, {path});
        }
    }
    // With one or two styles present all three built-in ones are offered, and those equal to a
    // style in the list are not added again.
    if (mStyles.size() >= 3) {
        return;
    }
    try {
        addLineStyle(makeLineStyle(kSolidHeader, kSolidPattern));
        addLineStyle(makeLineStyle(kDashHeader, kDashPattern));
        addLineStyle(makeCenterline());
    } catch (const std::invalid_argument& error) {
        reportInternalError(kLineStyleListSource, __LINE__, kBuiltInStyleFailed, error.what());
    }
}

lineStyle lineStyleList::makeCenterline()
{
    return makeLineStyle(kCenterlineHeader, kCenterlinePattern);
}
