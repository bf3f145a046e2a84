#pragma once
// Stair junctions and landings. A junction is the closed polygon where stair
// sections meet: every edge carries a landEdge that may name one end of one
// section, and that section names the junction at that end in turn. The
// landing is the junction the program builds, with its elevations and its
// order number in its staircase.
#include <cstdint>
#include <vector>

#include "cad/polyLine.h"
#include "materials/materialListAPI.h"

class BoundingBox;
class drawingContext;
class TovelView;
class edit;
class landEdge;
class matList;
class plan;
class plan3D;
class path;
class pvector;

class intersection : public polyLineS2 {
public:
    intersection();
    // Edges copied with new, unlinked edge records; holes only when asked.
    intersection(const intersection& other, bool withHoles, bool withEdges);
    intersection& operator=(const intersection&) = delete;
    ~intersection() override;

    VISITABLE_AS(intersection, polyLineS2)

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The outline's bounds with no height range: the landing gives it.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // After a move in the floor's object list, the sections the edges name
    // name the junction's new index.
    void ownerChanged() override;
    // The polyline's update, then, in a floor, every stair section whose end
    // cap lies on an edge is linked to it, and the links of sections whose
    // caps left their edges are undone.
    int32_t update(int32_t flags) override;
    using polyLineS2::update;

    // Links edge edgeIndex to the section's end: both sides name each other.
    // 0 when the edge does not exist.
    virtual int32_t linkEdge(path* section, int16_t end, int32_t edgeIndex);
    // Undoes the link of an edge (every edge for a negative index); whether
    // a link was undone.
    virtual bool unlinkEdge(int32_t edgeIndex);
    // The first edge naming the section's index; -1 when none.
    int32_t findEdgeLinkedTo(int32_t sectionIndex) const;
    // The edge's record, or null when it carries none.
    landEdge* getEdgeRecord(int32_t edgeIndex) const;
    // The outline becomes the segments, closed, each edge with a new record.
    void setOutlineFromSegments(const pvector* segments, int32_t count);
    // Gives the edge a new record unless it carries one.
    static void resetEdgeRecord(Line& edge);

    materialListComponentObj& getListComponent() { return mListComponent; }

private:
    materialListComponentObj mListComponent;
};

class stairSection;

class landing : public intersection {
public:
    static constexpr int16_t kWhich = 47;
    // The landing is left and entered by every walk over its staircase.
    static constexpr uint8_t kConnecting = 0x01;

    landing() = default;
    landing(const landing& other, bool withHoles, bool withEdges);
    landing(const landing& other) : landing(other, true, true) {}
    ~landing() override;

    VISITABLE_AS(landing, intersection)
    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }
    int32_t getTypeNameStringId() const override { return 6047; }
    int32_t getTypeNameStringId2() const override { return 6047; }
    lobject* clone() const override { return new landing(*this, true, true); }
    polyLine* cloneEmpty() const override { return new landing(*this, false, false); }

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The landing dialog (dialogs/landingDlg.cpp).
    int32_t openDialog(edit& context) override;

    // Gives the two staircases consistent order numbers, then links.
    int32_t linkEdge(path* section, int16_t end, int32_t edgeIndex) override;
    // Unlinks, then numbers what is left of the staircase from 0.
    bool unlinkEdge(int32_t edgeIndex) override;
    // The section linked at the preferred edge when it touches with that
    // end, else the first linked with that end; null when none.
    path* findSectionWithEnd(int16_t end, int32_t preferredEdge) const;
    // The flight that leaves the landing going up (its start on the
    // landing, by the edge the walk leaves by when that one has it), or null.
    stairSection* getNextSection() const;
    // Every edge takes the other's links (edge by edge, while both have it).
    void copyEdgeLinks(const landing& other);
    void clearEdgeLinks();

    bool isConnecting() const { return (getDefaultBits() & kConnecting) != 0; }
    // The outline's bounds; heights from the underside to 36 nominal inches
    // above the walking surface.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The slab: the walking surface as thick as the stair's treads, and
    // below it a band one riser deep closed underneath.
    void build3DFaces(plan3D& model) override;
    // Its framing, edge and (on a plan) floor rows, in the decks category
    // when its staircase uses exterior materials.
    void addMaterialListItems(matList& list) override;
    // Every visible wall crossing the landing gets a top height segment
    // (kind 1; others only clear) one riser under the landing's top over
    // the stretch inside it; those it made before go first.
    void cutWallsUnder(plan& floor, int32_t kind);
    // Each edge's record names the wall whose face it lies on (tried at its
    // middle, then a fifth from either end), -1 for none; a railing counts
    // only where it spans the landing's height.
    void findEdgeWalls();

    // The outline and fill; an edge a flight opens onto (the flight's end
    // asks for a break) is drawn with a gap as wide as the flight, centred
    // on its end cap.
    void drawObject(drawingContext& context) override;

    // The railings along the landing's free edges, into at most one of the
    // three (the others null): the 3D model, a plan drawing or a materials
    // list. An edge a flight opens onto, an edge along a wall and an edge
    // marked hidden get none; nor does a landing whose stair has neither
    // railing. With none of the three, only the flights' railing pieces at
    // the landing are dropped, to be made again.
    void buildRailings(plan3D* model, drawingContext* context, matList* list);

    // Fine units.
    int32_t getTopElevation() const { return mTopElevation; }
    void setTopElevation(int32_t elevation) { mTopElevation = elevation; }
    int32_t getBottomElevation() const { return mBottomElevation; }
    void setBottomElevation(int32_t elevation) { mBottomElevation = elevation; }
    int16_t getOrder() const { return mOrder; }
    void setOrder(int16_t order) { mOrder = order; }
    int16_t getLastOrder() const { return mLastOrder; }
    void setLastOrder(int16_t order) { mLastOrder = order; }
    int32_t getExitEdgeIndex() const { return mExitEdgeIndex; }
    void setExitEdgeIndex(int32_t edge) { mExitEdgeIndex = edge; }
    uint8_t getRailingByte() const { return mRailingByte; }
    void setRailingByte(uint8_t bits) { mRailingByte = bits; }

    // The height of its walking surface, in integer length steps.
    int32_t getHeight() const { return mTopElevation; }
    void setHeight(int32_t height) { mTopElevation = height; }

private:
    uint8_t mRailingByte = 0x01;
    int32_t mTopElevation = 0;
    int32_t mBottomElevation = 0;
    int32_t mBuiltTop = 0;
    int32_t mBuiltBottom = 0;
    int16_t mOrder = 0;
    int16_t mLastOrder = 0;
    int32_t mExitEdgeIndex = -1;
};

// The railings of every landing of the plan made again (no drawing).
void rebuildLandingRailings(plan& floor);

// The carpet runner across a landing two or three flights open onto, the
// first of them with a runner over closed risers: from where one arrives to
// where the next leaves, into the 3D model (a level face just over the
// landing's top) and the materials list (its length), either may be null.
void buildLandingRunner(plan3D* model, matList* list, landing& platform);

// The landing rows: framing round(area / 16 + perimeter / 2) (45 instead of
// 16 in a metric document), the edge by its perimeter, and on a plan its
// floor by area with the landing's material named.
void addLandingMaterialRows(matList& list, landing& stop, bool exterior);
