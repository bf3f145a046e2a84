#pragma once
// The clipboard kinds the copy and paste commands know, the order in which a
// paste prefers them, and the one place through which copy data reaches the
// clipboard. The clipboard itself sits behind a small interface: the program
// installs the system clipboard at start-up; until then (and in tests) a
// clipboard held in memory serves.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum ClipboardKind : int32_t {
    kClipUnknown = 0,
    kClipModelObjects = 1,
    kClipBitmap = 2,
    kClipText = 3,
    kClipEditAreaModelObjects = 4,
    kClipEnhMetafile = 5,
    kClipFileNames = 6,
    kClipHtml = 7,
    kClipRichText = 8,
};

// The formats the program registers for its own data.
inline constexpr const char* kPlanClipboardFormat = "Tovel Wendmark Plan";
inline constexpr const char* kEditAreaPlanClipboardFormat = "Tovel Wendmark Edit Area Plan";
inline constexpr const char* kRichTextClipboardFormat = "Rich Text Format";
// Pictures travel as SVG documents here (the program's metafile form).
inline constexpr const char* kMetafileClipboardFormat = "image/svg+xml";

// A picture's pixels, 0x00RRGGBB rows top-down.
struct ClipboardBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    bool isValid() const
    {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    }
};

// Everything one copy offers: the plan bytes in one of the two plan formats
// and, for a single object, one standard form other programs can paste.
// The same record describes what the clipboard offers when it is read.
struct ClipboardContent {
    std::optional<std::vector<uint8_t>> planBytes;
    // The plan bytes are offered as "Tovel Wendmark Edit Area Plan".
    bool editArea = false;
    std::optional<ClipboardBitmap> bitmap;
    std::optional<std::string> text;
    // RTF source.
    std::optional<std::string> richText;
    // SVG source.
    std::optional<std::string> metafile;
    std::optional<std::vector<std::string>> fileNames;
    std::optional<std::string> html;

    // Whether the content offers the kind (codes outside 1-8: never).
    bool offers(int32_t kind) const;
};

// The clipboard the program talks to.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Whether the clipboard now offers the format of the kind.
    virtual bool offers(int32_t kind) = 0;
    // Replaces the clipboard's content; false when the clipboard refused it.
    virtual bool put(const ClipboardContent& content) = 0;
    // Reads the representation of one kind into the content's matching
    // member (both plan kinds fill planBytes); false when the clipboard
    // refused or does not offer it.
    virtual bool read(int32_t kind, ClipboardContent& content) = 0;
    // Empties the clipboard.
    virtual void clear() = 0;
    // Leaves the data with the system when the program ends.
    virtual void flush() {}
};

// A clipboard of this process alone.
class MemoryClipboard : public ClipboardBackend {
public:
    bool offers(int32_t kind) override { return mContent.offers(kind); }
    bool put(const ClipboardContent& content) override;
    bool read(int32_t kind, ClipboardContent& content) override;
    void clear() override { mContent = ClipboardContent(); }
    // What the clipboard holds, to set or inspect directly.
    ClipboardContent& content() { return mContent; }
    // While set, put refuses.
    void setRefusing(bool refusing) { mRefusing = refusing; }

private:
    ClipboardContent mContent;
    bool mRefusing = false;
};

class ClipboardAccess {
public:
    static ClipboardAccess& getInstance();

    // Installs the clipboard to use and returns the one it replaces.
    std::unique_ptr<ClipboardBackend> setBackend(std::unique_ptr<ClipboardBackend> backend);
    ClipboardBackend& getBackend() { return *mBackend; }

    bool isKindAvailable(int32_t kind);
    // The kind a paste uses when the user has not chosen one: plan, edit-area
    // plan, rich text, bitmap, metafile, text, HTML, file names; 0 for none.
    int32_t getBestKind();
    bool put(const ClipboardContent& content) { return mBackend->put(content); }
    // Fills the bytes from whichever plan format the clipboard offers.
    bool readPlanBytes(std::vector<uint8_t>& bytes);
    bool read(int32_t kind, ClipboardContent& content);
    void clear() { mBackend->clear(); }
    void flush() { mBackend->flush(); }

private:
    ClipboardAccess();
    std::unique_ptr<ClipboardBackend> mBackend;
};

// The order in which a paste prefers the kinds.
const std::vector<int32_t>& clipboardKindPreference();
// The best kind among those the test says are offered; 0 for none.
int32_t chooseBestKind(const std::function<bool(int32_t)>& offered);

// Fills the map from kind code to display name with the nine kinds.
void getKindNames(std::map<int32_t, std::string>& names);

// What Paste Special lists: the names of the kinds the clipboard offers now,
// in alphabetical order as the list shows them, and the entry selected at
// first (the lowest kind's; -1 when none is offered).
struct PasteSpecialChoices {
    std::vector<std::pair<int32_t, std::string>> entries;
    int selected = -1;
};
PasteSpecialChoices getPasteSpecialChoices();
