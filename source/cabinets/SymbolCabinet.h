#pragma once
// Symbol cabinets: a cabinet whose body is a library symbol drawn scaled into
// the cabinet's box instead of the generated box. The cabinet keeps its
// countertop, hardware, styles and materials; doors, drawers and appliances
// are built into the front openings the symbol came with.
#include <cstdint>
#include <memory>
#include <vector>

#include "cabinets/cabinet.h"
#include "foundation/Location3.h"
#include "symbols/SymbolLink.h"

class baseSymbol;

class SymbolCabinet : public cabinet {
public:
    static constexpr const char* kClassName = "SymbolCabinet";
    static constexpr int16_t kType = 125;

    // One front opening, in the symbol's own coordinates: its bottom edge
    // runs from the start along the offset; the kind is a section kind.
    struct Opening {
        Location3 offset;
        Location3 start;
        double height = 0.0;
        int16_t kind = 0;
        bool operator==(const Opening& other) const
        {
            auto same = [](const Location3& a, const Location3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
            return same(offset, other.offset) && same(start, other.start) && height == other.height &&
                   kind == other.kind;
        }
    };

    // No body symbol, no openings, no toe-kick outline.
    SymbolCabinet();
    using cabinet::cabinet;
    // The cabinet part, a deep copy of the toe-kick outline, a clone of
    // the body symbol and the openings.
    SymbolCabinet(const SymbolCabinet& other);
    SymbolCabinet& operator=(const SymbolCabinet&) = delete;
    ~SymbolCabinet() override;

    VISITABLE_AS(SymbolCabinet, cabinet)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new SymbolCabinet(*this); }

    // --- Stored form ---------------------------------------------------------------
    // After the cabinet's data: the body symbol as a tagged object (an empty
    // symbol when there is none), from 1271 the openings, from 1279 a
    // presence byte and the toe-kick outline.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The part after the cabinet's data.
    void readSymbolPart(baseIOStream& stream);
    void writeSymbolPart(baseIOStream& stream);

    // --- The body symbol ---------------------------------------------------------------
    baseSymbol* getBodySymbol() const;
    // Takes the symbol over; a different previous one is deleted.
    void setBodySymbol(baseSymbol* symbol);
    void deleteBodySymbol() { setBodySymbol(nullptr); }
    const std::vector<Opening>& getOpenings() const { return mOpenings; }
    void setOpenings(const std::vector<Opening>& openings) { mOpenings = openings; }
    // The outline of the toe-kick area, in the symbol's own coordinates.
    const polyLineS2* getToeKickOutline() const { return mToeKickOutline.get(); }
    void setToeKickOutline(std::unique_ptr<polyLineS2> outline) { mToeKickOutline = std::move(outline); }
    // The toe-kick outline where the cabinet stands (a new polygon the
    // caller owns); null without one.
    std::unique_ptr<CounterTop> getPlacedToeKickOutline() const;

    // --- The outline it was given -----------------------------------------------------------
    // A plan outline of its own (read with the cabinet, or given here) that
    // the cabinet keeps through its changes instead of building its box
    // outline; the 3D outlines follow it. Null gives the box outline back.
    bool hasCustomOutline() const;
    void setCustomOutline(std::unique_ptr<polyLine> outline);
    // With an outline of its own the outline is kept as it is.
    void invalidateOutline() override;
    // The outline of its own moves with the cabinet.
    void move(const Location3& offset) override;
    // The toe kick (33) from the toe-kick outline when there is one, the
    // others from the outline of its own with its edges tagged by the
    // sides they lie on, the countertop (34) offset by the overhang; the
    // box outline otherwise.
    using cabinet::getOutline;
    std::unique_ptr<CounterTop> getOutline(int32_t kind, int32_t& frontStart, int32_t& frontCount,
                                           std::vector<std::unique_ptr<CounterTop>>* pieces) const override;
    // Tags the first edge lying on each side's line with that side, hidden
    // where the side is not exposed for the kind, marked where a wall stands
    // against it.
    void tagOutlineEdges(polyLine& outline, int32_t kind) const;

    // --- Sizes: each change rescales the body symbol into the box -----------------------
    void resizeWidth(int32_t width) override;
    void resizeDepth(double depth) override;
    void setTopAndBottom(int32_t top, int32_t bottom) override;
    // The top the cabinet reports: its top height and its countertop, in
    // plan units.
    double getReportedTop() const;

    // --- Bounds ----------------------------------------------------------------------------------
    // Where the body stands: the reference line.
    pvector getSymbolBox() const override;
    // The body at its place, topped (beyond plan bounds) by the countertop
    // and the backsplash; the cabinet's own box while it has no body.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // --- Symbols and members -------------------------------------------------------------
    // The cabinet's symbols, then the body symbol.
    int32_t numSymbols() const override;
    baseSymbol* getSymbol(int32_t index) const override;
    void collectMembers(std::vector<lobject*>& members) override;
    // The body symbol is held with the cabinet's own.
    void collectHeldSymbols(std::vector<baseSymbol*>& symbols) const override;
    // Only another symbol cabinet whose body symbol is the same.
    bool isSameAs(const lobject* other) const override;

    // --- 3D ------------------------------------------------------------------------------------
    // The body symbol placed into the box, the leaves and appliances of the
    // openings, then the countertop.
    void build3DFaces(plan3D& model) override;
    void placeBodySymbol(plan3D& model);
    // One leaf per door or drawer opening (never a double), the style's
    // symbol in an appliance opening; answers the front faces built.
    int32_t buildOpenings(plan3D& model);

private:
    // The symbol the queries use: the body symbol, else a shared empty one.
    const baseSymbol& querySymbol() const;

    std::unique_ptr<polyLineS2> mToeKickOutline;
    // Whether the cabinet's stored outline is one it was given rather than
    // its built box outline.
    bool mOutlineIsCustom = false;
    SymbolLink mBody;
    std::vector<Opening> mOpenings;
};
