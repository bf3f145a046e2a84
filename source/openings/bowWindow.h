#pragma once
// Bow windows: from 2 to 20 equal section walls along an arc that leaves the
// host wall at one end of the opening, curves out to the bow's depth and
// comes back at the other end; each section holds a window, the first one's
// the master and the others copies of it.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "openings/BumpOutWindow.h"

class nwindow;

class bowWindow : public BumpOutWindow {
public:
    VISITABLE_AS(bowWindow, BumpOutWindow)

    static constexpr const char* kClassName = "bowWindow";
    static constexpr int16_t kTypeNumber = 12;
    static constexpr int kFewestSections = 2;
    static constexpr int kMostSections = 20;

    // An empty bow for reading: no sections.
    explicit bowWindow(Document* document);
    // A new bow of n sections in the host wall at the position, on the side,
    // as wide as requested up to 14 nominal inches a section. One too narrow
    // (under 8 nominal inches a section), on side 4, in a railing or in a
    // curved wall is reported and keeps width 0. The wall does not list it
    // yet.
    bowWindow(Document* document, double position, double requestedWidth, int16_t side, Wall* host, int sections);
    // A copy has section walls, vertices and windows of its own.
    bowWindow(const bowWindow& other);
    ~bowWindow() override;

    int16_t which() const override { return kTypeNumber; }
    int16_t getRecordType() const override { return kTypeNumber; }
    int32_t getTypeNameStringId() const override { return 6012; }
    int32_t getTypeNameStringId2() const override { return 6012; }
    lobject* clone() const override { return new bowWindow(*this); }

    int getSectionCount() const { return static_cast<int>(mSections.size()); }
    int32_t getElementCount() const { return getSectionCount(); }
    // n default walls (surplus walls go), in a new vertex chain; the
    // geometry is not built again.
    void setSectionCount(int count);
    Wall* getSection(int index) const;
    // The window of section i: its first opening when that is a window;
    // null past the last section. Section 0's is the master window.
    nwindow* getElement(int index) const;
    const Location2& getArcCenter() const { return mArcCenter; }
    double getBowRadius() const { return mBowRadius; }
    double getBowDepth() const { return mBowDepth; }
    void setBowDepth(double depth) { mBowDepth = depth; }
    double getSectionAngle() const { return mSectionAngle; }
    double getMitreFactor() const override { return mMitreFactor; }
    double getReserved() const { return mReserved; }
    void setReserved(double value) { mReserved = value; }

    std::vector<Wall*> getWalls() const override;
    std::vector<opening*> getWindows() const override;
    // Every opening of every section.
    void forEachWindow(const std::function<void(opening&)>& function) const override;

    // --- Arc geometry (bowWindow.cpp) --------------------------------------------------
    // The sections along the arc that width and depth define, the master
    // window fitted to a section and copied into the others; nothing without
    // a host wall or a master window.
    void rebuild() override;
    // The width the master window may take in a section: the length of a
    // full section (section 1, or section 0 when that one is shorter than
    // 0.001) less the clearance at both ends; the second form for a
    // section of the given length.
    double getWindowWidthLimit() const;
    double getWindowWidthLimit(double sectionLength) const;
    // Width edits: under a nominal foot 0 and nothing more; else at least 10
    // a section; a bow whose windows would come out under 6 nominal inches
    // keeps its previous width. Depth edits: the depth, then the rebuild.
    void changeWidth(double width) override;
    void changeDepth(double depth);
    Vector2 getJointMitreVector(int16_t end) const override;
    void getDepthRange(const TovelView* view, double& halfExtent, double& centreOffset) const override;
    void updateWallHeights() override;
    using BumpOutWindow::update;
    int32_t update(int32_t flags) override;
    void setWall(Wall* wall) override;
    void moveAlongWall(double distance) override;
    void collectMembers(std::vector<lobject*>& members) override;
    // The faces round the hole in the host wall on a side (0 or 1), over
    // the bow's floor between the host wall and the sections' surface on
    // that side: the bottom over a bow above the floor, the top under one
    // whose top stays under the ceiling. None in the simplified mode or
    // without a host wall.
    std::vector<HoleFace> getHoleFaces(int16_t side) const override;
    bool cutsHostWall() const override { return !isSimplified(); }
    // In plan: each section wall with its window; nothing under 20 nominal
    // inches.
    void drawObject(drawingContext& context) override;

    // --- Stream record (bowWindowRecord.cpp) ------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    // Record files of 361 to 899 keep the master window in the record after
    // the bow's own; the sections are built again from the bow's values.
    void convertAfterRead(pictIO& file) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    // Consecutive sections share their joints: n sections, n + 1 vertices.
    void makeVertexChain();
    void adoptSections();
    void placeNew(double requestedWidth, int sections);
    void setMasterWindow(std::unique_ptr<nwindow> window);

    Location2 mArcCenter;
    double mBowRadius = 0.0;
    double mBowDepth = 0.0;
    std::vector<std::unique_ptr<Wall>> mSections;
    double mSectionAngle = 0.0;
    double mMitreFactor = 0.0;
    double mReserved = 0.0;
};
