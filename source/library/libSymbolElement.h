#pragma once
// A library symbol: the library item of a placeable 3D object, with its plot
// lines, the 3D mesh and 2D block its symbol uses, its plot data and, for
// electrical fixtures, its light sources.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "library/LibMgr.h"

class ArchitecturalBlock;
class cabinet;
class opening;
class PlotLineArray;
class baseSymbol;
class drawingContext;
struct IntRect;
class cadBlock;
class plight;
class privilegedObject;
class sym3DDxf;

class libSymbolElement : public libObjectElement {
public:
    static constexpr int16_t kTypeCode = 100;
    // The library kind whose records carry light sources.
    static constexpr int32_t kElectricalKind = 2;
    // The kinds whose object is a cabinet: cabinet modules and
    // architectural blocks.
    static constexpr int32_t kCabinetModuleKind = 6;
    static constexpr int32_t kArchitecturalBlockKind = 19;

    explicit libSymbolElement(std::shared_ptr<lobject> object);
    // The element of a plan object added to the library: the owner (null
    // for none) stands in for a kind of -1; the element keeps a copy of the
    // object made ready by kind to live outside any plan (its materials
    // from its owner, out of its plan, an opening out of its wall, an
    // opening or cabinet without the parts that follow plan defaults), and
    // takes over the plot lines with the plot data when given.
    libSymbolElement(const libElement* owner, const lobject* object, bool isItem, int32_t kind,
                     std::unique_ptr<PlotLineArray> plotLines, const libSymbolDrawInfo* drawInfo);
    // The same without plot lines.
    libSymbolElement(const libElement* owner, const lobject* object, bool isItem, int32_t kind);
    libSymbolElement(const libSymbolElement& other);
    ~libSymbolElement() override;

    int16_t which() const override { return kTypeCode; }
    lobject* clone() const override { return new libSymbolElement(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // Without the raw flag: the name up to its first character of code 1,
    // then the part before the first "!" in imperial units, the part after it
    // in metric units (the whole text without "!").
    std::string getName(bool raw = false) const override;

    // The element of an object alone (no owner, an item, kind -1) over a
    // copy of it: a symbol's own copy for no document, else a clone; a
    // symbol copied so shows the new element's parts.
    static std::shared_ptr<libSymbolElement> createFromObject(const lobject& object);

    // The symbol the element places; null when its object is not a symbol.
    baseSymbol* getSymbol() const;
    // The symbol's name follows the element's.
    bool setName(const std::string& name) override;
    // The copyright goes to, and comes back from, the library data of what
    // the element places: its symbol, or the cabinet of a cabinet module or
    // an architectural block. Without either the element's copyright is
    // taken back as empty.
    void setCopyright(const std::string& copyright) override;
    void refreshCopyright() override;
    // Copies of the mesh and plan block the symbol shows become the
    // element's own (nothing for an object that is no symbol).
    void adoptSymbolParts();
    // The symbol shows the element's parts from then on.
    void bindSymbol();
    // adoptSymbolParts, then bindSymbol.
    void syncWithSymbol();
    // Deletes the held mesh and block.
    void releaseSymbolParts();

    const libSymbolDrawInfo& getDrawInfo() const { return mDrawInfo; }
    void applyDrawInfo(const libSymbolDrawInfo& info) { mDrawInfo = info; }

    const sym3DDxf* getMesh() const { return mMesh.get(); }
    void setMesh(std::unique_ptr<sym3DDxf> mesh);
    const cadBlock* getBlock() const { return mBlock.get(); }
    void setBlock(std::unique_ptr<cadBlock> block);
    const PlotLineArray* getPlotLines() const { return mPlotLines.get(); }
    // The line drawing the browser shows of the element, asked of the plan
    // object it is made from in the front view, with the drawing's line
    // count, divisor and scale; none without a front view.
    void computePlotLines(lobject& object);
    // The held mesh and block, which stay the element's (the mesh handed
    // out is marked so, the block is named after the element's qualified
    // name); null when none is held (an element has no module file to load
    // them from).
    const sym3DDxf* loadMesh(bool load) const;
    const cadBlock* loadBlock(bool load) const;
    // Before its symbol is used in a plan: the symbol takes the element's
    // kind; a missing mesh, and a missing 2D block of a kind drawn by one
    // (but for cabinet doors and drawers), is an internal error.
    void attachSymbolParts();
    void setPlotLines(std::unique_ptr<PlotLineArray> lines);

    // The light sources (owned); entries may be null.
    const std::vector<std::unique_ptr<plight>>& getLightSources() const { return mLights; }
    void setLightSources(std::vector<std::unique_ptr<plight>> lights);
    bool hasLightSources() const { return !mLights.empty(); }
    // The lights become copies of the given ones; null entries are skipped.
    void copyLightSources(const std::vector<plight*>& lights);
    void clearLightSources();

    // --- Choosing the element in the browser -------------------------------------
    // Starts the placing command of the element's kind in the front plan
    // window (Select Objects in other views, and with a message for kinds
    // that nothing places); false for a folder or without a front view.
    bool activate() override;
    // The placed object for the element's kind: fixtures, furnishings,
    // millwork, shapes, plants and sprinklers through the symbol placing
    // rules, windows, doorways and doors into the wall at the point; null,
    // with an internal error, for a kind nothing places.
    lobject* createInstance(TovelView& view, const Location2& point) override;
    bool isPreviewOrbitable() const override { return mOrbitable; }
    // The orbit cursor ("CURRORBIT") while the preview can be turned.
    std::string getCursor() const override;
    // A symbol's preview needs a window more than 9 pixels high.
    bool drawsPreviewAt(int32_t height) const override { return height > kLowestPreview; }
    static constexpr int32_t kLowestPreview = 9;
    // The preview of what the element places, built for the one picture
    // and seen through the camera of a preview scene of the front view: a
    // symbol as a placed symbol object, a cabinet module or architectural
    // block as a copy of its own at the origin, an opening in a temporary
    // wall; nothing for the kinds that place no object.
    bool drawWindowPreview(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height, double orbit,
                           double tilt, double zoom) override;

    // --- How the element shows itself in the browser --------------------------------
    // Width and height (model units) of what the element places: a symbol's
    // width and height, an opening's width and height, a cabinet's width and
    // height above its bottom; 0, 0 for kinds that have no size.
    std::pair<double, double> getSize() const;
    // The name at the bottom of the cell (with the label flag), then, when
    // the low byte of extra is 0, the plan drawing in the rest of the cell.
    void drawThumbnail(drawingContext& context, IntRect cell, bool withLabel, int32_t extra) const;
    // The plot lines fitted into the cell with a 5-pixel margin and centred,
    // at one pixel width; nothing without a view in the context. A symbol
    // element kept without plot lines draws its symbol's, made in the
    // context's view; plot lines flat in x or y are an internal error.
    void drawPlanThumbnail(drawingContext& context, IntRect cell) const;

protected:
    // The folder's width and height become the largest and its plot scale
    // the smallest of the symbol elements below it.
    void updateFolderSize();
    libSymbolDrawInfo& drawInfo() { return mDrawInfo; }

private:
    // A copy of the block, in the element's unit system, drawn as its
    // preview into the cell.
    void drawBlockThumbnail(ArchitecturalBlock& stored, drawingContext& context, const IntRect& cell) const;
    // The element's plan block placed as an instance turned as the symbol
    // turns it, fitted into the cell below a fifth of its height and
    // between a fifth of its width at either side.
    void drawElectricalThumbnail(drawingContext& context, const IntRect& cell) const;
    // The temporary object of a placed preview: a copy of the cabinet, or
    // an object placed for the symbol, joined to the front view's plan.
    std::unique_ptr<lobject> makePreviewObject(TovelView& front, const cabinet* box, const baseSymbol* symbol) const;
    bool previewPlacedObject(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height,
                             lobject& object, const baseSymbol* symbol, double orbit, double tilt, double zoom) const;
    bool drawOpeningPreview(LibraryRender& renderer, TovelView& front, int32_t width, int32_t height,
                            const opening* hole, double orbit, double tilt, double zoom) const;

    // The library data that holds the copyright of what the element places;
    // null when there is none.
    privilegedObject* getCopyrightHolder() const;
    // The object's line drawing in the context's view, and what the element
    // keeps of it in the draw data (line count, divisor, scale); none when
    // the object shows nothing (a symbol without a mesh).
    std::unique_ptr<PlotLineArray> makePlotLines(lobject& object, drawingContext& context,
                                                 libSymbolDrawInfo& info) const;

    std::unique_ptr<PlotLineArray> mPlotLines;
    std::unique_ptr<sym3DDxf> mMesh;
    std::unique_ptr<cadBlock> mBlock;
    libSymbolDrawInfo mDrawInfo;
    std::vector<std::unique_ptr<plight>> mLights;
    bool mOrbitable = true;
};

// A folder of symbol elements: its record is the element part and the number
// of child records that follow it in a module file.
class libSymbolFolder : public libSymbolElement {
public:
    static constexpr int16_t kTypeCode = 107;

    libSymbolFolder();
    libSymbolFolder(const libSymbolFolder& other);

    int16_t which() const override { return kTypeCode; }
    lobject* clone() const override { return new libSymbolFolder(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    int32_t getChildCount() const { return mChildCount; }

    // As for any element, then the folder's width, height and plot scale
    // follow its children.
    void addChild(libElement* child, bool attach) override;
    void removeChild(libElement* child) override;

private:
    int32_t mChildCount = 0;
};
