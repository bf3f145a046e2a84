#pragma once
// The library tree in memory: folders and items, each a plan object of its
// own with the record form that library module files and tagged objects hold
// (name, kind, copyright, units, symbol data, product set).
#include <bitset>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/lobject.h"

class LibraryRender;
class SymbolSet;
class TovelView;
class pictIO;

class libElement;

// The 128-bit product set of library records: 16 bytes, bit i of the set in
// bit i % 8 of byte i / 8.
std::bitset<128> readProductSetBytes(baseIOStream& stream);
void writeProductSetBytes(baseIOStream& stream, const std::bitset<128>& set);

class libElement : public lobject {
public:
    using ProductSet = std::bitset<128>;
    static constexpr int16_t kTypeCode = 105;

    // An element with no name, the kind given and the current units.
    libElement(bool isItem, int32_t kind);
    // Copies name, kind, flags, copyright, units, product set and symbol
    // data; children and keywords are not copied.
    libElement(const libElement& other);
    libElement& operator=(const libElement&) = delete;
    ~libElement() override;

    int16_t which() const override { return kTypeCode; }
    lobject* clone() const override { return new libElement(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Offered to a visitor of library elements first, else as a plan object.
    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;

    // The name as shown; the raw flag is for the symbol elements.
    virtual std::string getName(bool raw = false) const;
    virtual bool setName(const std::string& name);
    // Appends "_1", "_2" ... while a sibling has the same name.
    void makeNameUnique();

    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }
    bool isItem() const { return mIsItem; }
    bool isMetric() const { return mMetric; }
    void setMetric(bool metric) { mMetric = metric; }
    const std::string& getCopyright() const { return mCopyright; }
    // The element's copyright; object elements also give it to their object.
    virtual void setCopyright(const std::string& copyright) { mCopyright = copyright; }
    // The copyright becomes that of the element's object (nothing to take
    // for an element without object).
    virtual void refreshCopyright() {}
    const std::set<std::string>& getKeywords() const { return mKeywords; }
    void setKeywords(const std::set<std::string>& keywords) { mKeywords = keywords; }
    const ProductSet& getProductSet() const { return mProductSet; }
    void setProductSet(const ProductSet& set) { mProductSet = set; }
    // The set as 128 characters '0' and '1', highest bit first.
    std::string getProductSetText() const { return mProductSet.to_string(); }

    // Owned; null when the element has none (an empty set is never kept).
    const SymbolSet* getSymbolData() const { return mSymbolData.get(); }
    // Hands the symbol data over to the caller; the element keeps none.
    std::unique_ptr<SymbolSet> takeSymbolData();
    void setSymbolData(std::unique_ptr<SymbolSet> data);

    libElement* getParent() const { return mParent; }
    // Appends the child (not owned); a child of this system has no owner
    // module, so it keeps no parent link unless attach is asked.
    virtual void addChild(libElement* child, bool attach);
    virtual void removeChild(libElement* child);
    const std::vector<libElement*>& getChildren() const { return mChildren; }

    // --- Choosing the element in the browser -------------------------------------
    // Starts the command that places the element in the front plan window;
    // false when the element places nothing or no plan window is open.
    virtual bool activate() { return false; }
    // A new object of the element placed at the point in the view's plan;
    // an element of no placing kind reports an internal error and makes none.
    virtual lobject* createInstance(TovelView& view, const Location2& point);
    // Whether the browser's preview may be turned about the element by
    // dragging in it.
    virtual bool isPreviewOrbitable() const { return false; }
    // The cursor resource the preview shows over the element; empty for the
    // standard arrow.
    virtual std::string getCursor() const { return {}; }
    // Whether the element has a preview to draw in a window of that many
    // pixels high.
    virtual bool drawsPreviewAt(int32_t height) const { return height > 0; }
    // The element's 3D picture drawn by the renderer into a width x height
    // frame of the front view's plan, turned by the orbit angle round the
    // vertical and by the tilt (both radians), the camera's distance divided
    // by the zoom; false when nothing was drawn (the pane then shows the
    // element's own 2D drawing).
    virtual bool drawWindowPreview(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height,
                                   double orbit, double tilt, double zoom);

    // --- Paths in the tree ----------------------------------------------------------
    // The ancestors' names from the top down, each followed by "/"; empty at
    // the top.
    std::string getParentPath() const;
    // The parent path followed by the name.
    std::string getQualifiedName() const;
    // An element of this system has no owning module: the qualified name.
    std::string getPath() const { return getQualifiedName(); }
    // Items can be written to; no module of this system is read-only.
    bool isWritableItem() const { return isItem(); }
    // Whether the library's "Open" edits the element's object: never for a
    // folder or a plain element.
    virtual bool canOpenFromLibrary() const { return false; }
    // Takes the units the program works in now.
    void updateMetricFlag();
    // The records of the subtree as a library module file holds them: a
    // folder's own, then each child's subtree in order; an item's record.
    virtual void writeTree(pictIO& file);

protected:
    // Folders of the derived classes hold no object.
    void markAsFolder() { mIsItem = false; mKind = -1; }

    std::string mName;

private:
    std::string mCopyright;
    libElement* mParent = nullptr;
    int32_t mKind;
    bool mMetric;
    bool mIsItem;
    bool mSpareFlag = false;
    std::unique_ptr<SymbolSet> mSymbolData;
    std::vector<libElement*> mChildren;
    std::set<std::string> mKeywords;
    int32_t mDataOffsets[2] = {-1, -1};
    ProductSet mProductSet;
};

// The folders' shared steps: a copy adds a clone of each child of the
// source; the count written is that of the children, or the count read when
// the folder was read without them.
void cloneChildrenInto(const libElement& source, libElement& folder);
int32_t folderCountToWrite(const libElement& folder, int32_t storedCount);

// A folder: its record also holds the number of child records that follow.
class libFolder : public libElement {
public:
    static constexpr int16_t kTypeCode = 106;

    libFolder() : libElement(false, -1) {}
    libFolder(const libFolder& other);

    int16_t which() const override { return kTypeCode; }
    lobject* clone() const override { return new libFolder(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    int32_t getChildCount() const { return mChildCount; }

private:
    int32_t mChildCount = 0;
};

// The plot data of a symbol element: 12 bytes when stored (line count, plot
// divisor, plot scale, a value kept unchanged); width and height are derived.
class libSymbolDrawInfo {
public:
    static constexpr int16_t kTypeCode = 113;

    virtual ~libSymbolDrawInfo() = default;
    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream) const;
    virtual int16_t which() const { return kTypeCode; }

    int32_t lineCount = 0;
    int16_t plotDivisor = 1;
    float plotScale = 1.0f;
    double width = 0.0;
    double height = 0.0;
    int16_t extra = 0;
};

// --- Thumbnails ---------------------------------------------------------------
// What libElement and libObjectElement draw into a thumbnail cell (device
// pixels of a drawing context).
class drawingContext;
class LibraryRender;
class genPlanInfo;
class lobject;
class plan;
class plan3D;
class BoundingBox;
namespace host {
class Bitmap;
}

namespace library_thumbnails {
// The grey behind a generated thumbnail bitmap.
constexpr uint32_t kThumbnailBackground = 0x00C0C0C0;
// Cells lower than this draw no label.
constexpr int32_t kMinimumLabelCellHeight = 45;

// The element's name under the picture: nothing (and labelTop unchanged)
// for a cell under 45 pixels high, without width, or while the browser's
// labels are off; else labelTop is the top of the drawn label.
void drawLabel(const libElement& element, drawingContext& context, int32_t left, int32_t top, int32_t right,
               int32_t bottom, int32_t& labelTop);
// A folder draws the folder picture in the largest centred square, an
// object element its object's preview, any other item nothing.
void drawThumbnail(const libElement& element, drawingContext& context, IntRect rectangle, bool withLabel,
                   int32_t extra);
// The element drawn into a new width x height bitmap over the grey
// background, without label; null for a width or height under 1.
std::unique_ptr<host::Bitmap> generateBitmap(const libElement& element, int32_t width, int32_t height);
// The library label at the bottom of the box (15 pixels high text, a second
// line after '@'), each line cut to fit and centred; the box bottom moves
// up to the label's top.
void drawThumbnailLabel(drawingContext& context, const std::string& text, IntRect& box);

// How the 3D picture of an object is turned and zoomed: degrees round the
// vertical and up from the usual look, and a factor on the fitted size.
struct PictureView {
    double spin = 0.0;
    double tilt = 0.0;
    double zoom = 1.0;
};
// Builds the object's 3D faces in a model of its own on the floor plan and
// lets the renderer draw them into a width x height picture, seen from the
// front left and above, fitted to the picture. False, with nothing drawn,
// when the object builds no face or its build fails.
bool renderObjectPicture(LibraryRender& renderer, lobject& object, plan* floorPlan, genPlanInfo* defaults,
                         int32_t width, int32_t height, const PictureView& view);
// Builds the object's 3D faces into the model and grows the box by their
// vertices; false when the build fails or gives no face.
bool buildPictureFaces(lobject& object, plan3D& model, BoundingBox& box);
} // namespace library_thumbnails
