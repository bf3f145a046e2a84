#pragma once
// Bay and bow windows.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "openings/BumpOutWindow.h"
#include "openings/bowWindow.h"

class nwindow;

// A bay window: two side walls leaving the host wall at the side angle and
// a front wall parallel to it, each holding one window. The walls belong to
// the bay (their owner is the bay), not to the plan's wall list, and form one
// chain: the start side wall, the front wall, the end side wall.
class bayWindow : public BumpOutWindow {
public:
    VISITABLE_AS(bayWindow, BumpOutWindow)

    static constexpr const char* kClassName = "bayWindow";
    static constexpr int16_t kTypeNumber = 11;
    // The walls (and their windows): the side wall at the opening's start
    // end, the one at its other end, the front wall.
    enum Element { STARTV = 0, ENDV = 1, CENTRAL = 2 };
    static constexpr int kElementCount = 3;

    // An empty bay for reading: three default walls in one chain.
    explicit bayWindow(Document* document);
    // A new bay in the host wall at the position, on the side, as wide as
    // requested up to 50 nominal inches. One too narrow (under 28 nominal
    // inches), on side 4, in a railing or in a curved wall is reported and
    // keeps width 0, neither built nor drawn. The wall does not list it yet.
    bayWindow(Document* document, double position, double requestedWidth, int16_t side, Wall* host);
    // A copy has walls, vertices and windows of its own.
    bayWindow(const bayWindow& other);
    ~bayWindow() override;

    int16_t which() const override { return kTypeNumber; }
    int16_t getRecordType() const override { return kTypeNumber; }
    int32_t getTypeNameStringId() const override { return 6011; }
    int32_t getTypeNameStringId2() const override { return 6011; }
    lobject* clone() const override { return new bayWindow(*this); }
    int32_t getElementCount() const { return kElementCount; }

    // Wall i and window i (null while a bay is read); an index above 2 is
    // reported and answers null.
    Wall* getSideWall(int element) const;
    nwindow* getElement(int element) const;
    double getMitreFactor() const override { return mMitreFactor; }
    double getReserved() const { return mReserved; }
    void setReserved(double value) { mReserved = value; }

    std::vector<Wall*> getWalls() const override;
    std::vector<opening*> getWindows() const override;
    std::vector<Wall*> getWallChain() const override;

    // --- Geometry (bayWindowGeometry.cpp) ------------------------------------------------
    // The three walls from the width, the depth and the side angle. A side
    // angle of 0 or 180 degrees is reported (314013761, 314013762) and the
    // walls stay as they were; a bay never built keeps width 0.
    void buildWalls() override;
    // The walls again, the windows fitted to them, the host's piers.
    void rebuild() override;
    // The walls' ends on their vertices, the host wall's settings on every
    // wall (the auto-fit mark kept), the heights.
    void synchronise();
    // The span wall i leaves its window (trim kind 0 to 2): its middle along
    // the wall and the length available.
    bool getWallSpan(int element, int16_t trimKind, double& centre, double& available) const;
    // The room the trim takes beside a window (model units).
    double getTrimAllowance(int element, int16_t trimKind) const;
    // Each window in the middle of its wall's span, as wide as the span when
    // its wall is marked (or when it is wider than the span).
    void fitWindows(int16_t trimKind);
    // Width edits: under half a nominal foot 0, else at least the width the
    // depth needs at the side angle. Depth edits: within what the width
    // allows at the angle, at most four widths, at least two thirds of a
    // nominal foot. After either each wall keeps room for a unit half an
    // inch wide: the bay widens for its front, comes out for its sides.
    void changeWidth(double width) override;
    void changeDepth(double depth);
    // The depth at which each side wall's span (trim kind 0) is at least
    // the length given; the depth itself when they are already that long.
    double getDepthForSideSpans(double least) const;
    // A new side angle (degrees): kept between 15 and 90. The depth
    // comes within what the width allows, then out as far as each side wall
    // needs to keep a unit a quarter of a nominal foot wide; the bay widens
    // where its front would be too short, or its unit under half an inch.
    void setSideAngle(double degrees);
    // A box window: side walls square to the host wall and one and a half
    // nominal feet deep, built again; a bay of width 0 stays as it is.
    void setBoxStyle();
    Vector2 getJointMitreVector(int16_t end) const override;
    void getDepthRange(const TovelView* view, double& halfExtent, double& centreOffset) const override;
    void updateWallHeights() override;
    using BumpOutWindow::update;
    int32_t update(int32_t flags) override;
    void setWall(Wall* wall) override;
    // Moved along its host wall, the bay builds its walls again there.
    void moveAlongWall(double distance) override;
    void collectMembers(std::vector<lobject*>& members) override;
    // The horizontal faces the bay adds to its host wall's solid on a side
    // (0 or 1), round the hole between the ends of its side walls: the hole's
    // bottom when the bay stands above the floor, its top when the top lies
    // under the ceiling. None without a host wall.
    std::vector<HoleFace> getHoleFaces(int16_t side) const override;
    // The top face's outline under a roof that slopes across the host wall
    // (its level direction along the wall) and comes down below the top on
    // the way to the wall's surface: the part where the roof stands over
    // the top is kept. False when the roof is under the top over the wall
    // line (no top face); the outline unchanged without such a roof.
    bool clipHoleToRoof(std::vector<Location2>& outline, double top, int16_t side) const;
    // In plan: each wall with its window; with a bottom above the floor a
    // line across the host wall's other face.
    void drawObject(drawingContext& context) override;
    // Mirrored with its host wall: the angle's sine changes sign, the walls
    // are reflected and each window faces the other side.
    void mirrorWithHost(const Location2& point, const Vector2& direction);

    // --- Stream record (bayWindowRecord.cpp) --------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Record files of 361 to 899 keep the three windows in the records
    // after the bay's own: each goes into its wall. One missing or of
    // another kind is told and leaves an empty window in its place.
    void convertAfterRead(pictIO& file) override;

private:
    // Four vertices: the start side wall's two ends, the end side wall's two;
    // the front wall shares the inner two.
    void makeVertexChain();
    // The window of wall i given to that wall, which the bay owns.
    void setWindow(int element, std::unique_ptr<nwindow> window);
    void adoptWalls();
    void placeNew(double requestedWidth);
    // Built again, then kept room for a unit in each wall: deeper where a
    // side wall's span is under the least given, at least as wide as a
    // width edit keeps it, wider where the front's span is under half an
    // inch.
    void keepRoomForUnits(double sideLeast);
    // How much the front's span falls short of half an inch; false when it
    // does not (or the bay has no host wall).
    bool getFrontShortfall(double& shortfall) const;

    std::array<std::unique_ptr<Wall>, kElementCount> mWalls;
    double mMitreFactor = 0.0;
    double mReserved = 0.0;
};

