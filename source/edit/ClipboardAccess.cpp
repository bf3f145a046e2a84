#include "edit/ClipboardAccess.h"

#include <algorithm>

#include "shell/StringTable.h"

bool ClipboardContent::offers(int32_t kind) const
{
    switch (kind) {
    case kClipModelObjects:
        return planBytes.has_value() && !editArea;
    case kClipEditAreaModelObjects:
        return planBytes.has_value() && editArea;
    case kClipBitmap:
        return bitmap.has_value();
    case kClipText:
        return text.has_value();
    case kClipEnhMetafile:
        return metafile.has_value();
    case kClipFileNames:
        return fileNames.has_value();
    case kClipHtml:
        return html.has_value();
    case kClipRichText:
        return richText.has_value();
    default:
        return false;
    }
}

bool MemoryClipboard::put(const ClipboardContent& content)
{
    if (mRefusing) {
        return false;
    }
    mContent = content;
    return true;
}

bool MemoryClipboard::read(int32_t kind, ClipboardContent& content)
{
    if (!mContent.offers(kind)) {
        return false;
    }
    switch (kind) {
    case kClipModelObjects:
    case kClipEditAreaModelObjects:
        content.planBytes = mContent.planBytes;
        content.editArea = mContent.editArea;
        break;
    case kClipBitmap:
        content.bitmap = mContent.bitmap;
        break;
    case kClipText:
        content.text = mContent.text;
        break;
    case kClipEnhMetafile:
        content.metafile = mContent.metafile;
        break;
    case kClipFileNames:
        content.fileNames = mContent.fileNames;
        break;
    case kClipHtml:
        content.html = mContent.html;
        break;
    case kClipRichText:
        content.richText = mContent.richText;
        break;
    default:
        return false;
    }
    return true;
}

ClipboardAccess& ClipboardAccess::getInstance()
{
    static ClipboardAccess access;
    return access;
}

ClipboardAccess::ClipboardAccess() : mBackend(std::make_unique<MemoryClipboard>()) {}

std::unique_ptr<ClipboardBackend> ClipboardAccess::setBackend(std::unique_ptr<ClipboardBackend> backend)
{
    if (!backend) {
        backend = std::make_unique<MemoryClipboard>();
    }
    std::swap(backend, mBackend);
    return backend;
}

bool ClipboardAccess::isKindAvailable(int32_t kind)
{
    return kind >= kClipModelObjects && kind <= kClipRichText && mBackend->offers(kind);
}

const std::vector<int32_t>& clipboardKindPreference()
{
    static const std::vector<int32_t> order{kClipModelObjects, kClipEditAreaModelObjects, kClipRichText,
                                            kClipBitmap,       kClipEnhMetafile,          kClipText,
                                            kClipHtml,         kClipFileNames};
    return order;
}

int32_t chooseBestKind(const std::function<bool(int32_t)>& offered)
{
    for (const int32_t kind : clipboardKindPreference()) {
        if (offered(kind)) {
            return kind;
        }
    }
    return kClipUnknown;
}

int32_t ClipboardAccess::getBestKind()
{
    return chooseBestKind([this](int32_t kind) { return isKindAvailable(kind); });
}

bool ClipboardAccess::readPlanBytes(std::vector<uint8_t>& bytes)
{
    bytes.clear();
    ClipboardContent content;
    const bool read = (isKindAvailable(kClipModelObjects) && mBackend->read(kClipModelObjects, content)) ||
                      (isKindAvailable(kClipEditAreaModelObjects) && mBackend->read(kClipEditAreaModelObjects, content));
    if (!read || !content.planBytes) {
        return false;
    }
    bytes = std::move(*content.planBytes);
    return true;
}

bool ClipboardAccess::read(int32_t kind, ClipboardContent& content)
{
    return isKindAvailable(kind) && mBackend->read(kind, content);
}

void getKindNames(std::map<int32_t, std::string>& names)
{
    static constexpr int32_t kNameIds[] = {2634, 2633, 2637, 2638, 2635, 2636, 2647, 2639, 2648};
    for (int32_t kind = kClipUnknown; kind <= kClipRichText; ++kind) {
        names[kind] = loadResourceString(kNameIds[kind]);
    }
}

PasteSpecialChoices getPasteSpecialChoices()
{
    std::map<int32_t, std::string> names;
    getKindNames(names);
    PasteSpecialChoices choices;
    ClipboardAccess& clipboard = ClipboardAccess::getInstance();
    std::string lowest;
    for (const auto& [kind, name] : names) {
        if (clipboard.isKindAvailable(kind)) {
            if (choices.entries.empty()) {
                lowest = name;
            }
            choices.entries.emplace_back(kind, name);
        }
    }
    // The list keeps its entries sorted by name (ties by kind, so the order
    // never depends on anything else).
    std::sort(choices.entries.begin(), choices.entries.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    // The first entry from the top that begins with the lowest kind's name.
    for (size_t i = 0; i < choices.entries.size(); ++i) {
        if (!lowest.empty() && choices.entries[i].second.compare(0, lowest.size(), lowest) == 0) {
            choices.selected = static_cast<int>(i);
            break;
        }
    }
    return choices;
}
