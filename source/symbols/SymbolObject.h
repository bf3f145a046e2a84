#pragma once
// Placed library symbols: a fixture, a piece of furniture, millwork, a shape,
// a plant or a sprinkler standing in a plan by itself. The cabinet part
// holds the place and the size; the owned library symbol everything else
// (plan block, mesh, materials, names, kind). Whenever the cabinet part is
// resized, the symbol's scales follow, so that the symbol's sizes times its
// scales stay equal to the object's size.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cabinets/cabinet.h"
#include "materials/MaterialPartOptions.h"
#include "symbols/SymbolLink.h"

class baseSymbol;
class transform;
class transform3;
class plan3D;

class SymbolObject : public cabinet, public MaterialPartOptions {
public:
    static constexpr const char* kClassName = "SymbolObject";
    static constexpr int16_t kType = 123;

    // No symbol: the object factory's object before it reads.
    SymbolObject();
    // A duplicate of the symbol, sized to it and attached to the plan.
    SymbolObject(const baseSymbol& symbol, basePlan* plan);
    SymbolObject(const SymbolObject& other);
    // The cabinet part of a cabinet, with a duplicate of a fixture symbol.
    SymbolObject(const cabinet& source, const baseSymbol& fixture);
    SymbolObject& operator=(const SymbolObject&) = delete;
    ~SymbolObject() override;

    VISITABLE_AS(SymbolObject, cabinet)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new SymbolObject(*this); }
    // The library keeps a placed symbol as a copy of its symbol, for no
    // document; null without a symbol.
    std::unique_ptr<lobject> makeLibrarySymbol(int32_t kind) const override;

    // A new object for a copy of the library symbol at the point; the
    // terrain flag set unless the symbol is hardware or millwork.
    static SymbolObject* createAt(TovelView* view, basePlan* plan, const Location2& point, const baseSymbol& symbol);
    // A new object for a cabinet's fixture symbol that is neither set into
    // a countertop nor built in; null otherwise.
    static SymbolObject* fromCabinetFixture(const cabinet& source);

    // The linked symbol; null without one. setSymbol neither deletes the
    // old symbol nor copies the new one: ownership passes.
    baseSymbol* getLinkedSymbol() const;
    void setSymbol(baseSymbol* symbol);
    // The symbol that read-only answers come from: the linked one, else
    // the shared default.
    const baseSymbol& querySymbol() const;
    // The symbol that a change goes to: the linked one, else a default made
    // afresh for this change, so that a change made on an object without a
    // symbol never shows on another.
    baseSymbol& changeSymbol();

    // Sizes the cabinet part to the symbol.
    void fitToSymbol();

    // --- Stored form ---------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // --- Sizes -------------------------------------------------------------------------
    // Not locked by a manufacturer, and in a floor plan only while the
    // plan lets fixtures and furniture be resized.
    bool canResizeSymbol() const;
    // Limits in plan units: 1 to 32760 fine units while resizable, else
    // 0 to that; the answer is whether it may be resized.
    bool getSizeLimits(double& minimum, double& maximum) const;
    // Width and heights in fine units, depth in plan units; refused (false,
    // nothing changed) when it may not be resized. Heights always apply.
    bool resizeSymbolWidth(int32_t width);
    bool resizeSymbolDepth(double depth);
    void resizeSymbolHeights(int32_t top, int32_t bottom);
    // Turns about the centre by the angle (radians), scaled by the factor;
    // the width, the depth and the symbol's plan scales follow the factor.
    bool rotateSymbol(const Location2& centre, double factor, double angle);
    // The plan's rotate drags and other transforms turn it the same way;
    // nothing changes while it may not be resized.
    void transform(const ::transform& matrix) override;
    // The cabinet's edit sizes go to the symbol's own, so that dragging a
    // handle, the dialog and scaling keep the scales right.
    bool canResize() const override { return canResizeSymbol(); }
    std::pair<double, double> getWidthLimits() const override;
    std::pair<double, double> getDepthLimits() const override { return getWidthLimits(); }
    void resizeWidth(int32_t width) override { resizeSymbolWidth(width); }
    void resizeDepth(double depth) override { resizeSymbolDepth(depth); }
    void setTopAndBottom(int32_t top, int32_t bottom) override { resizeSymbolHeights(top, bottom); }
    // Lengths between imperial and metric; the symbol stays as it is.
    void convertSymbolUnits(bool toMetric);

    // The object converts its own sizes when it comes from a library of the
    // other unit system (index 1 to metric, 0 to imperial).
    void setSizeIndex(int16_t index) override;

    // --- Manufacturer and material locks ---------------------------------------------
    // The symbol's manufacturer: a locked one keeps the object's size and
    // every one of its materials.
    const ManufacturerRef* getManufacturerRef() const override;
    bool isMaterialLocked() const override { return getManufacturerFlag(); }
    bool isPartMaterialLocked(int32_t /*part*/) const override { return isMaterialLocked(); }
    // Its materials come with its symbol: there is no default to offer.
    bool hidesUseDefaultMaterial() const override { return true; }

    // --- Kinds and names ------------------------------------------------------------
    int32_t getSymbolKind() const;
    void setSymbolKind(int32_t kind);
    int32_t getKindNameId() const;
    int32_t getGroupNameId() const;
    int32_t getTypeNameStringId() const override { return getKindNameId(); }
    int32_t getTypeNameStringId2() const override { return getGroupNameId(); }
    std::string getTypeName() const override;
    int32_t getSymbolScheduleKind() const;
    // Whether deleting objects by the kind bits (0x2 fixtures, 0x4
    // furniture, 0x8 millwork) takes this object.
    bool matchesDeleteFilter(uint32_t mask) const;
    bool isDeletedWithKinds(int32_t kinds) const override
    {
        return matchesDeleteFilter(static_cast<uint32_t>(kinds));
    }
    bool isFurnitureSubtype() const;
    bool isPlant() const;
    bool isSameAs(const lobject* other) const override;
    // The label belongs to the symbol's label layer ("Plants, Labels" for
    // a plant), which decides whether it shows.
    LayerID getLabelLayer() const override;
    // The label's automatic text: the name the symbol's row has in the
    // materials list, never a cabinet's code made of the box sizes.
    std::string getLabelDescription() const override;
    // The pictures of the object's materials, then those of its symbol's.
    void collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const override;

    // Its linked symbol, when that matches the schedule's placement class
    // and mask.
    void collectMatchingSymbols(int32_t kindClass, uint32_t mask, std::vector<lobject*>& list) override;

    // --- Drawing and 3D ------------------------------------------------------------------
    void drawObject(drawingContext& context) override;
    // In plan the box of the placed block under the symbol; in 3D the
    // cabinet's selection.
    using cabinet::drawSelected;
    void drawSelected(drawingContext& context, edit& controller) override;
    // The fill and outline of the box the symbol's plan block takes; a
    // context without a view is refused.
    virtual void drawBlockBox(drawingContext& context);
    // The symbol adds what it draws beyond the box (a sprinkler's spray),
    // and answers for it in hit searches.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Automatic dimensions: with the plan's display option 82 the points a
    // cabinet offers; else, with option 88, a symbol of kind 0 offers its
    // position (point 400).
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // Point 400 is the object's position; the other points the cabinet's.
    Location2 getDimensionPoint(int16_t kind) const override;
    // The symbol stands at the placement: its start, front direction and depth.
    pvector getSymbolBox() const override;
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The placement of the symbol's mesh: its front (local minus y) turned
    // to the object's direction, at the insertion point.
    transform3 getMeshPlacement() const;
    // The symbol's faces into the floor's model; false without a target.
    bool buildSymbol3D(plan3D* target);

    void build3DFaces(plan3D& model) override { buildSymbol3D(&model); }
    // The linked symbol is held with the cabinet part's.
    void collectHeldSymbols(std::vector<baseSymbol*>& symbols) const override;
    // The symbol is the one part whose materials the lists show.
    int32_t numMaterialChildren() const override { return 0; }
    lobject* getMaterialChild(int32_t index) override;
    const lobject* getMaterialChild(int32_t index) const override;
    bool hasSymbol() const override { return true; }
    // The materials list sees the symbol: its row, its category and the
    // materials of its parts (nothing without a symbol).
    void addMaterialListItems(matList& list) override;
    // Its parts are its symbol's: it names none of a cabinet's.
    void addMaterialListItems(std::vector<std::string>& items) const override { lobject::addMaterialListItems(items); }
    int32_t getMaterialCategory() const override;
    void collectMaterialIds(std::set<int16_t>& ids) const override;
    void collectMembers(std::vector<lobject*>& members) override;

    // The material parts are the symbol's: their numbers, defaults and
    // names (a change without a symbol goes to a default of its own).
    int16_t getMaterialNumber(int32_t part) const override;
    using cabinet::getMaterialNumber;
    void setMaterialNumber(int32_t part, int16_t number) override;
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    int32_t numMaterialParts() const override;
    std::string getMaterialPartName(int32_t part) const override;
    void setMaterialPartName(int32_t part, const std::string& name) override;
    // A new object goes on the layer of its symbol's kind.
    void getTypeLayerId(LayerID& id) const override;
    // The symbol's keywords, styles and copyright stand for the object's;
    // null without a symbol.
    privilegedObject* getPrivilegedObject() override;
    // A placed symbol has a fill only when its symbol is a sprinkler head:
    // then the head's.
    FillInterface* getFillInterface() override;
    // The object's dialog; with several objects selected it reports an
    // internal error and opens nothing (0).
    int32_t openDialog(edit& controller) override;
    // The symbol keeps the object's own copies of materials: they join a
    // document's table from it and are copied from the table into it.
    void registerMaterials(genPlanInfo& defaults) override;
    void captureMaterials(const genPlanInfo& defaults) override;
    // A symbol set into a countertop has the floor's countertops made
    // again when it changes or goes.
    void noteCountertopChange();

    // A plant symbol takes its height at the document's plant age.
    void growPlant() override;

    // The single-material box query answers of a symbol object.
    bool acceptsSideLinks() const override { return false; }
    bool isPlainCabinet() const override { return false; }
    bool isBoxQuery() const override { return false; }
    bool hasFront() const override { return false; }
    bool hasFrontToo() const override { return true; }
    bool isSingleMaterial() const override { return true; }
    bool takesCounterTop() const override { return false; }

private:
    void setFineWidth(double planUnits);
    // The placement through the matrix (a turn, a uniform scale and a
    // shift), the sizes scaled with it.
    void placeThrough(const ::transform& matrix);

    SymbolLink mSymbol;
};
