#pragma once
// What a paste reads from the clipboard: one payload per clipboard kind the
// program can paste. A payload reads its kind's representation, says how
// far the content reaches around the origin (what the placing tool drags),
// and makes the pasted objects. Plan objects are the plan payload's
// (PlanCopyData); pictures, rich text, plain text, file names and metafiles
// are the small payloads here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edit/ClipboardAccess.h"

class BoundingBox;
class Document;
class lobject;
struct pasteInfo;

class CopyDataBase {
public:
    virtual ~CopyDataBase() = default;
    // Forgets the held data.
    virtual void clear() = 0;
    virtual bool hasData() const = 0;
    // Fills the payload from objects of a document; whether it did.
    virtual bool copyFrom(Document& document, const std::vector<lobject*>& objects) = 0;
    // Makes objects of the held data, appends them to the list and says
    // whether the paste went through.
    virtual bool paste(pasteInfo& info, std::vector<lobject*>& pasted) = 0;
    // Puts the held data on the clipboard; whether the clipboard took it.
    virtual bool putOnClipboard() = 0;
    // Replaces the held data by the clipboard's representation of the kind;
    // nothing held when the clipboard has none.
    virtual void readFromClipboard() = 0;
    // Adds the content's extent, in plan units around the origin.
    virtual void getBounds(BoundingBox& box) const = 0;
    // Whether a paste needs no click to place its result.
    virtual bool pastesWithoutPlacement() const = 0;
};

// A picture: pasted as what the user chooses it to become.
class ImageCopyData : public CopyDataBase {
public:
    void clear() override { mBitmap = ClipboardBitmap(); }
    bool hasData() const override { return mBitmap.isValid(); }
    bool copyFrom(Document&, const std::vector<lobject*>&) override { return false; }
    bool paste(pasteInfo& info, std::vector<lobject*>& pasted) override;
    bool putOnClipboard() override { return false; }
    void readFromClipboard() override;
    // Half the pixel sizes (whole pixels) each way around the origin.
    void getBounds(BoundingBox& box) const override;
    bool pastesWithoutPlacement() const override { return true; }
    const ClipboardBitmap& getBitmap() const { return mBitmap; }

private:
    ClipboardBitmap mBitmap;
};

// What the two text payloads share: the text held, and the extent of a
// text, a box 80 plan units across around the origin.
class HeldTextCopyData : public CopyDataBase {
public:
    void clear() override { mText.clear(); }
    bool hasData() const override { return !mText.empty(); }
    bool copyFrom(Document&, const std::vector<lobject*>&) override { return false; }
    bool putOnClipboard() override { return false; }
    void getBounds(BoundingBox& box) const override;
    bool pastesWithoutPlacement() const override { return true; }
    const std::string& getText() const { return mText; }

protected:
    std::string mText;
};

// The RTF source of a rich text: pasted as a rich text box the user
// confirms in its dialog.
class RichTextCopyData : public HeldTextCopyData {
public:
    bool paste(pasteInfo& info, std::vector<lobject*>& pasted) override;
    void readFromClipboard() override;
};

// A plain text: pasted as a text object in the middle of the view.
class TextCopyData : public HeldTextCopyData {
public:
    bool paste(pasteInfo& info, std::vector<lobject*>& pasted) override;
    void readFromClipboard() override;
};

// File names: each is opened as a file dropped on the frame; nothing is
// placed.
class FilenameCopyData : public CopyDataBase {
public:
    void clear() override { mFileNames.clear(); }
    bool hasData() const override { return !mFileNames.empty(); }
    bool copyFrom(Document&, const std::vector<lobject*>&) override { return true; }
    bool paste(pasteInfo& info, std::vector<lobject*>& pasted) override;
    bool putOnClipboard() override { return false; }
    void readFromClipboard() override;
    void getBounds(BoundingBox&) const override {}
    bool pastesWithoutPlacement() const override { return true; }
    const std::vector<std::string>& getFileNames() const { return mFileNames; }

private:
    std::vector<std::string> mFileNames;
};

// A vector picture (SVG here): pasted as a metafile box fitted to the view.
class MetafileCopyData : public CopyDataBase {
public:
    void clear() override { mMetafile.clear(); }
    bool hasData() const override { return !mMetafile.empty(); }
    bool copyFrom(Document&, const std::vector<lobject*>&) override { return true; }
    bool paste(pasteInfo& info, std::vector<lobject*>& pasted) override;
    bool putOnClipboard() override { return false; }
    void readFromClipboard() override;
    void getBounds(BoundingBox&) const override {}
    bool pastesWithoutPlacement() const override { return true; }

private:
    std::string mMetafile;
};

// The payload of a clipboard kind; none for unknown kinds and HTML.
std::unique_ptr<CopyDataBase> createCopyData(int32_t kind);

// What a pasted picture becomes: the window layer asks the user (the
// "Paste Image" dialog) and answers the object made, if any, and whether
// the user made a valid choice. Without one installed, a picture pastes
// nothing.
using PasteImageChooser = std::function<bool(const ClipboardBitmap& bitmap, pasteInfo& info, lobject*& made)>;
PasteImageChooser setPasteImageChooser(PasteImageChooser chooser);

// Whether the user keeps a pasted rich text box, shown in its dialog by the
// window layer. Without one installed, the box is kept.
using PastedBoxConfirmer = std::function<bool(lobject& box, pasteInfo& info)>;
PastedBoxConfirmer setPastedBoxConfirmer(PastedBoxConfirmer confirmer);
