// Framing members as a person meets them. A plan written by the program's
// writer with three joists, a blocking row across them and a floor truss
// numbered 12 opens with File > Open Plan...; the plan shows the blocks
// between the joists and the truss's label "FTR-12". The truss dragged by
// its move handle and the plan saved with File > Save, the file read back
// holds the truss moved and everything else as it was.
#include <algorithm>
#include <array>
#include <climits>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/drawTextAlongLine.h"
#include "openings/bayWindow.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "platform/frameBox.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"
#include "roof/roofParms.h"
#include "roof/trussInfo.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/wallFrameSpec.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using RoadKind = frameBox::Kind;

// The joists run up the plan at these x, 144 long; the row crosses them at
// y = 72; the truss lies across the plan below them.
constexpr double kJoistX[3] = {0.0, 24.0, 48.0};
constexpr double kJoistLength = 144.0;
constexpr double kRowY = 72.0;
const pvector kTrussAxis(Location2(-24.0, -48.0), Location2(72.0, -48.0));
constexpr double kTrussWidth = 24.0;

// What the test compares of a member read back.
struct MemberSeen {
    int16_t record = 0;
    Location2 start;
    Location2 end;
    double width = 0;
    double depth = 0;
    int32_t number = 0;
    std::array<uint8_t, frameBox::kKindCount> kinds{};
    std::vector<blockEntry> entries;
    bool hasTrussRecord = false;
    int16_t labelAcross = 0;
    int16_t labelAlong = 0;
};

std::vector<MemberSeen> seenMembers(plan& floor)
{
    std::vector<MemberSeen> seen;
    auto objects = floor.getPicture().getObjectList().objects();
    while (lobject* object = objects.next()) {
        const auto* member = dynamic_cast<const frameBox*>(object);
        if (member == nullptr) {
            continue;
        }
        MemberSeen m;
        m.record = member->getRecordType();
        m.start = member->getAxis().getStart();
        m.end = member->getAxis().getEndPoint(ENDV);
        m.width = member->getWidth();
        m.depth = member->getDepth();
        m.number = member->getMemberNumber();
        m.kinds = member->getKinds();
        if (const auto* row = dynamic_cast<const frameBlocking*>(member)) {
            m.entries = row->getEntries();
        }
        if (const auto* label = dynamic_cast<const trussInfo*>(member->getUtility())) {
            m.hasTrussRecord = true;
            m.labelAcross = label->getLabelAcross();
            m.labelAlong = label->getLabelAlong();
        }
        seen.push_back(m);
    }
    return seen;
}

frameBox* addRoadMember(plan& floor, frameBox* member, const pvector& axis, double width)
{
    member->setAxis(axis);
    member->setWidth(width);
    member->setDepth(9.25);
    member->setEndHeights(0.0, 0.0);
    member->setKind(RoadKind::isFloor, true);
    floor.getPicture().addObject(member, floor.getPicture().getObjectList().size(), 1);
    return member;
}

// The plan of the three joists, the row and the truss; the members as
// written, or nothing when the file was not written.
std::optional<std::vector<MemberSeen>> writeFramingPlan(const std::string& path)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    plan& floor = *document->getFloorPlan(1);
    for (const double x : kJoistX) {
        addRoadMember(floor, new frameBox(), pvector(Location2(x, 0.0), Location2(x, kJoistLength)), 1.5);
    }
    auto* row = static_cast<frameBlocking*>(addRoadMember(
        floor, new frameBlocking(), pvector(Location2(kJoistX[0], kRowY), Location2(kJoistX[2], kRowY)), 1.5));
    row->rebuildEntries();
    frameBox* truss = addRoadMember(floor, new frameBox(), kTrussAxis, kTrussWidth);
    truss->setKind(RoadKind::isTruss, true);
    truss->setMemberNumber(12);
    // The label a step off the truss's middle: 1 in along it, 1 in to its
    // left.
    auto* label = new trussInfo();
    label->setLabelOffsets(-16, 16);
    delete truss->setUtility(label);
    // Framing lies on layers of its own, which the floor plan shows.
    for (const frameBox* member : std::vector<const frameBox*>{row, truss}) {
        LayerID layer;
        member->getTypeLayerId(layer);
        floor.setLayerDisplayed(layer, true);
    }
    floor.setLayerDisplayed(truss->getLabelLayer(), true);
    std::vector<MemberSeen> written = seenMembers(floor);
    if (document->saveToFile(path, true) != 0) {
        return std::nullopt;
    }
    return written;
}

bool isInk(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 600;
}

// The columns of the canvas whose longest run of ink down the column is at
// least the length, grouped into runs of neighbouring columns: the long
// sides of members that run up the screen. Each group: first and last
// column, and the rows its longest run spans.
struct ColumnGroup {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

std::vector<ColumnGroup> longInkColumns(const road::Screenshot& shot, const road::Box& canvas, int length)
{
    std::vector<ColumnGroup> groups;
    for (int x = canvas.left; x <= canvas.right; ++x) {
        int bestTop = 0;
        int best = 0;
        for (int y = canvas.top, run = 0; y <= canvas.bottom; ++y) {
            run = isInk(shot.at(x, y)) ? run + 1 : 0;
            if (run > best) {
                best = run;
                bestTop = y - run + 1;
            }
        }
        if (best < length) {
            continue;
        }
        if (!groups.empty() && groups.back().right >= x - 3) {
            groups.back().right = x;
        } else {
            groups.push_back({x, x, bestTop, bestTop + best - 1});
        }
    }
    return groups;
}

// The rows of the column that show ink between the two rows.
std::vector<int> inkRows(const road::Screenshot& shot, int x, int top, int bottom)
{
    std::vector<int> rows;
    for (int y = top; y <= bottom; ++y) {
        if (isInk(shot.at(x, y))) {
            rows.push_back(y);
        }
    }
    return rows;
}

using InkSet = std::set<std::pair<int, int>>;

// The points moved so that their box starts at (0, 0).
InkSet fromCorner(const InkSet& ink)
{
    int left = INT_MAX;
    int top = INT_MAX;
    for (const auto& [x, y] : ink) {
        left = std::min(left, x);
        top = std::min(top, y);
    }
    InkSet out;
    for (const auto& [x, y] : ink) {
        out.emplace(x - left, y - top);
    }
    return out;
}

// The ink of the text as the program draws a label of its height in plan
// units on a device showing pixels per plan unit, from the corner of its box,
// its middle a fraction of a pixel off the pixel grid.
InkSet labelInkOf(const std::string& text, double pixelHeight, double phaseX = 0.0, double phaseY = 0.0)
{
    const int width = static_cast<int>(pixelHeight * 12.0) + 40;
    const int height = static_cast<int>(pixelHeight * 3.0) + 40;
    draw_test::Scene scene(width, height);
    const double reach = 1000.0;
    const double midX = width / 2.0 + phaseX;
    const double midY = height / 2.0 + phaseY;
    const pvector line(Location2(midX - reach, midY), Location2(midX + reach, midY));
    drawTextAlongLine(scene.context, line, reach, 0.0, text, pixelHeight, rgbColor(0, 0, 0));
    InkSet ink;
    for (const auto& point : scene.target.painted()) {
        ink.insert(point);
    }
    return fromCorner(ink);
}

// The points in one set and not in the other.
size_t inkDifference(const InkSet& a, const InkSet& b)
{
    size_t count = 0;
    for (const auto& p : a) {
        count += b.count(p) == 0 ? 1 : 0;
    }
    for (const auto& p : b) {
        count += a.count(p) == 0 ? 1 : 0;
    }
    return count;
}

// The least difference between the ink shown and the text drawn at one of
// the heights, its middle at a quarter-pixel step off the grid: the scale
// read off the screen is good to a pixel of the box's length only, and
// where the label's middle falls between pixels depends on the view's
// scale, so the text is compared as it may be drawn at any of them.
size_t labelDifference(const InkSet& shown, const std::string& text, const std::vector<double>& heights)
{
    size_t best = SIZE_MAX;
    for (const double height : heights) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                best = std::min(best, inkDifference(shown, labelInkOf(text, height, i / 4.0, j / 4.0)));
            }
        }
    }
    return best;
}

// The box of the truss drawn round the point inside it: its top and bottom
// sides the nearest rows above and below the point where ink runs at least
// 60 pixels across the point's column, its ends the first ink left and right
// along a row between its top and its middle, clear of the label at its
// middle. Nothing when no such box is there.
std::optional<road::Box> trussBoxAround(const road::Screenshot& shot, int x, int y)
{
    const auto longRunAt = [&shot, x](int row) {
        int run = 0;
        for (int i = x; shot.contains(i, row) && isInk(shot.at(i, row)); --i) {
            ++run;
        }
        for (int i = x + 1; shot.contains(i, row) && isInk(shot.at(i, row)); ++i) {
            ++run;
        }
        return run >= 60;
    };
    road::Box box{-1, -1, -1, -1};
    for (int row = y - 1; row > 0 && box.top < 0; --row) {
        box.top = longRunAt(row) ? row : -1;
    }
    for (int row = y + 1; row < shot.height && box.bottom < 0; ++row) {
        box.bottom = longRunAt(row) ? row : -1;
    }
    if (box.top < 0 || box.bottom < 0) {
        return std::nullopt;
    }
    const int row = box.top + (y - box.top) / 3;
    for (int i = x; i > 0 && box.left < 0; --i) {
        box.left = isInk(shot.at(i, row)) ? i : -1;
    }
    for (int i = x; i < shot.width && box.right < 0; ++i) {
        box.right = isInk(shot.at(i, row)) ? i : -1;
    }
    if (box.left < 0 || box.right < 0) {
        return std::nullopt;
    }
    return box;
}

// File > Save writes the plan over itself (waited for until the file is
// written again); then the program is stopped.
void saveFramedPlanAndStop(road::RoadSession& session, const fs::path& path)
{
    ASSERT_TRUE(road::saveOverItself(session, path))
        << "File > Save did not write the plan; shown:" << road::otherWindows(session);
    session.settle();
    session.stopProgram();
}

// The plan opened in Select Objects, its first picture kept as the artefact
// and checked to show walls; then File > Save and the program stopped.
void openShowSaveFramedPlanAndStop(road::RoadSession& session, const fs::path& path, const std::string& artifact)
{
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / artifact));
    ASSERT_FALSE(road::drawnBox(*opened).empty()) << "the plan shows no walls";
    ASSERT_NO_FATAL_FAILURE(saveFramedPlanAndStop(session, path));
}

} // namespace

TEST(FramingRoad, BlocksAndTrussLabelShowAndTheTrussMovesByItsHandle)
{
    road::RoadSession session("road-framing");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path path = folder / "framing.plan";
    const auto written = writeFramingPlan(path.string());
    ASSERT_TRUE(written.has_value()) << "the plan was not written";
    ASSERT_EQ(written->size(), 5u);
    ASSERT_EQ((*written)[3].entries.size(), 1u) << "the row crosses the middle joist only";

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "framing-opened.png"));
    road::Box canvas = road::planCanvas(*opened);
    canvas.right -= 30;
    canvas.bottom -= 20;

    // The joists: three pairs of long sides up the screen, the longest ink
    // runs of the plan.
    const auto all = longInkColumns(*opened, canvas, 40);
    ASSERT_FALSE(all.empty()) << "the plan shows no member";
    int longest = 0;
    for (const ColumnGroup& g : all) {
        longest = std::max(longest, g.bottom - g.top);
    }
    const auto joists = longInkColumns(*opened, canvas, longest * 8 / 10);
    ASSERT_EQ(joists.size(), 3u) << "the plan does not show three joists";
    const double scale = ((joists[2].left + joists[2].right) - (joists[0].left + joists[0].right)) / 2.0 /
                         (kJoistX[2] - kJoistX[0]);
    ASSERT_GT(scale, 1.0);
    const int top = joists[1].top;
    const int bottom = joists[1].bottom;
    const int rowY = (top + bottom) / 2;

    // Between each two joists a block at the row: its two long sides close
    // to the row's line and no other ink down the gap.
    for (int gap = 0; gap < 2; ++gap) {
        const int x = (joists[gap].right + joists[gap + 1].left) / 2;
        const std::vector<int> rows = inkRows(*opened, x, top + 4, bottom - 4);
        ASSERT_FALSE(rows.empty()) << "no block between joists " << gap << " and " << gap + 1;
        const int reach = static_cast<int>(std::ceil(1.5 * scale / 2.0)) + 2;
        for (const int y : rows) {
            EXPECT_LE(std::abs(y - rowY), reach) << "ink at row " << y << " between joists " << gap << " and "
                                                   << gap + 1 << ", the row lies at " << rowY;
        }
        EXPECT_GE(rows.size(), 2u) << "the block between joists " << gap << " and " << gap + 1
                                   << " shows fewer than two sides";
    }
    // Inside a joist, across the row, no block: the row's blocks stop at
    // the joists' sides.
    const int insideMiddle = (joists[1].left + joists[1].right) / 2;
    const int centreRows = static_cast<int>(inkRows(*opened, insideMiddle, rowY - 3, rowY + 3).size());
    const int joistRows = static_cast<int>(inkRows(*opened, insideMiddle, top + 10, top + 16).size());
    EXPECT_LE(centreRows, joistRows) << "a block runs across the middle joist";

    // The truss: a box below the joists, where the joists' scale puts it.
    const auto toScreen = [&](const Location2& p) {
        const double midX = (joists[1].left + joists[1].right) / 2.0;
        return road::Point{midX + (p.x - kJoistX[1]) * scale, rowY - (p.y - kRowY) * scale};
    };
    const road::Point trussMiddle = toScreen(kTrussAxis.getMidPoint());
    const int cx = static_cast<int>(std::lround(trussMiddle.x));
    const int cy = static_cast<int>(std::lround(trussMiddle.y));
    ASSERT_TRUE(trussBoxAround(*opened, cx, cy).has_value()) << "no truss box round " << cx << ", " << cy;

    // Zoomed in about the truss's middle with the wheel, its label inside
    // its box reads "FTR-12": its ink has the shape the program gives that
    // text 4 in high at the scale the box shows, and not that of another
    // truss's label.
    session.wheel(cx, cy, true, 8);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto zoomed = session.screenshot();
    ASSERT_TRUE(zoomed.has_value());
    EXPECT_TRUE(zoomed->savePng(road::artifactFolder() / "framing-zoomed.png"));
    const auto box = trussBoxAround(*zoomed, cx, cy);
    ASSERT_TRUE(box.has_value()) << "no truss box round " << cx << ", " << cy << " after the zoom";
    const double trussScale = (box->right - box->left) / kTrussAxis.getLength();
    EXPECT_GT(trussScale, scale * 1.5) << "the wheel did not zoom in";
    EXPECT_NEAR((box->bottom - box->top) / kTrussWidth, trussScale, 0.1) << "the truss is not as wide as written";
    InkSet shown;
    for (int y = box->top + 3; y <= box->bottom - 3; ++y) {
        for (int x = box->left + 3; x <= box->right - 3; ++x) {
            if (isInk(zoomed->at(x, y))) {
                shown.emplace(x, y);
            }
        }
    }
    ASSERT_GT(shown.size(), 30u) << "no label inside the truss";
    shown = fromCorner(shown);
    // The box's length read to a pixel either way.
    std::vector<double> textHeights;
    for (const int off : {-1, 0, 1}) {
        textHeights.push_back(CADObject::getLabelTextHeight() * (box->right - box->left + off) / kTrussAxis.getLength());
    }
    const size_t asTwelve = labelDifference(shown, "FTR-12", textHeights);
    EXPECT_LE(asTwelve, shown.size() / 10) << "the label inside the truss does not read FTR-12";
    for (const char* other : {"FTR-13", "TR-12", "FTR-1"}) {
        EXPECT_LT(asTwelve, labelDifference(shown, other, textHeights))
            << "the label reads " << other << " as well as FTR-12";
    }

    // In the zoomed view a click inside the truss, away from its label,
    // selects it; the move handle in its middle drags it down the screen.
    const int clickX = cx - static_cast<int>(kTrussAxis.getLength() * 0.3 * trussScale);
    const int clickY = cy;
    session.waitPastDoubleClick();
    session.click(clickX, clickY);
    session.settle();
    const auto selected = session.screenshot();
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "framing-selected.png"));
    const road::Box nearClick{clickX - 12, clickY - 12, clickX + 12, clickY + 12};
    EXPECT_GT(road::differingPixels(*zoomed, *selected, nearClick), 20) << "the clicked truss is not shown selected";

    constexpr int kDragDown = 60;
    // The move handle sits in the middle of the box.
    const int hx = (box->left + box->right) / 2;
    const int hy = (box->top + box->bottom) / 2;
    session.waitPastDoubleClick();
    session.drag(hx, hy, hx, hy + kDragDown, 10);
    session.settle();
    const auto moved = session.screenshot();
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->savePng(road::artifactFolder() / "framing-moved.png"));
    // The box's top side now runs where the drag took it, and no longer
    // where it was.
    const auto inkAlong = [&](int row) {
        int count = 0;
        for (int x = box->left + 5; x <= box->right - 5; ++x) {
            count += isInk(moved->at(x, row)) ? 1 : 0;
        }
        return count;
    };
    const int sideLength = box->right - box->left - 10;
    EXPECT_LT(inkAlong(box->top - 1) + inkAlong(box->top) + inkAlong(box->top + 1), sideLength / 10)
        << "the truss's top side is still where it was";
    EXPECT_GT(inkAlong(box->top + kDragDown - 1) + inkAlong(box->top + kDragDown) + inkAlong(box->top + kDragDown + 1),
              sideLength * 9 / 10)
        << "the truss's top side is not where the drag took it";

    ASSERT_NO_FATAL_FAILURE(saveFramedPlanAndStop(session, path));

    std::vector<MemberSeen> read;
    const std::string why =
        road::visitSavedFirstFloor(path, [&read](plan& floor) { read = seenMembers(floor); });
    ASSERT_EQ(why, "");
    ASSERT_EQ(read.size(), written->size());
    const double down = kDragDown / trussScale;
    for (size_t i = 0; i < read.size(); ++i) {
        const MemberSeen& a = (*written)[i];
        const MemberSeen& b = read[i];
        EXPECT_EQ(b.record, a.record) << "member " << i;
        EXPECT_EQ(b.width, a.width) << "member " << i;
        EXPECT_EQ(b.depth, a.depth) << "member " << i;
        EXPECT_EQ(b.number, a.number) << "member " << i;
        EXPECT_TRUE(b.kinds == a.kinds) << "member " << i;
        EXPECT_EQ(b.hasTrussRecord, a.hasTrussRecord) << "member " << i;
        EXPECT_EQ(b.labelAcross, a.labelAcross) << "member " << i;
        EXPECT_EQ(b.labelAlong, a.labelAlong) << "member " << i;
        EXPECT_EQ(b.entries.size(), a.entries.size()) << "member " << i;
        for (size_t k = 0; k < std::min(a.entries.size(), b.entries.size()); ++k) {
            EXPECT_TRUE(b.entries[k] == a.entries[k]) << "entry " << k << " of member " << i;
        }
        if (i + 1 < read.size()) {
            EXPECT_TRUE(b.start == a.start && b.end == a.end) << "member " << i << " moved";
            continue;
        }
        // The truss moved down the plan by the drag, its length and course kept.
        const double dx = b.start.x - a.start.x;
        const double dy = b.start.y - a.start.y;
        EXPECT_NEAR(dy, -down, 0.25 * down) << "the truss did not move by the drag";
        EXPECT_NEAR(b.end.x - a.end.x, dx, 1e-6);
        EXPECT_NEAR(b.end.y - a.end.y, dy, 1e-6);
    }
}

// A two-storey plan written by the program's writer, rooms on both floors,
// the first floor's framing entry asking for 24 in floor joists and 12 in
// ceiling joists and the roof settings asking for all floor and ceiling
// framing to be rebuilt, opens with File > Open Plan...; the first floor's
// right wall dragged 48 in further right by its middle handle in Select
// Objects and the plan saved with File > Save, the file holds the framing
// of both floors: on the first floor the joists of the second floor's floor
// (24 in apart, across the second floor's room as it was) and those of its
// own ceiling (12 in apart, across the room as it was and across the strip
// the drag added, up to the dragged wall), on the second floor the joists
// of its ceiling at the 16 in of a floor without an entry.
namespace {

constexpr double kStoreyWallThickness = 6.0;
// The walls' centre lines run round 0..240 by 0..160 on both floors.
constexpr double kStoreyRight = 240.0;
constexpr double kStoreyTop = 160.0;
constexpr double kFloorJoistSpacing = 24.0;
constexpr double kCeilingJoistSpacing = 12.0;
constexpr double kDefaultJoistSpacing = 16.0;
constexpr double kWallDrag = 48.0;

bool writeTwoStoreyPlan(const std::string& path)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    // Two storeys and the attic floor above them.
    for (int f : {1, 2, 3}) {
        document->setFloorPlan(f, std::make_unique<plan>(document.get()));
    }
    road::addFourJoinedWalls(*document, kStoreyWallThickness, 1);
    road::addFourJoinedWalls(*document, kStoreyWallThickness, 2);
    roofParms& roof = document->getRoofParms();
    roof.setAuxByte2(1);
    // The first floor's entry, in sixteenths: laps of 3 in, 1.5 in wide
    // joists, the floor structure of 12 in the second floor stands on, and
    // the two spacings.
    roofParmsA::Values words{};
    words[0] = 3;
    words[1] = 3;
    words[2] = 24;
    words[3] = 88;
    words[4] = int16_t(kCeilingJoistSpacing * 16);
    words[5] = 24;
    words[6] = 180;
    words[7] = int16_t(kFloorJoistSpacing * 16);
    words[8] = 12;
    words[11] = 4;
    roof.setFloorParms(1, words);
    return document->saveToFile(path, true) == 0;
}

// The joists of a framing kind laid on a platform's grid (no rims, nothing
// along edges or guides).
std::vector<pvector> gridJoistsOf(plan& floor, frameBox::Kind kind)
{
    std::vector<pvector> joists;
    auto objects = floor.getPicture().getObjectList().objects();
    while (lobject* object = objects.next()) {
        const auto* member = dynamic_cast<const frameBox*>(object);
        if (member != nullptr && member->getKind(kind) && member->getKind(RoadKind::fromJoistRun) &&
            !member->getKind(RoadKind::alongGuideLine) && !member->getKind(RoadKind::isRimJoist)) {
            joists.push_back(member->getAxis());
        }
    }
    return joists;
}

// Whether the joists run parallel on stations the spacing apart, one after
// the other (joists of neighbouring platforms share the grid's stations),
// on at least eight stations; what is wrong otherwise.
std::string spacedJoists(const std::vector<pvector>& joists, double spacing)
{
    if (joists.empty()) {
        return "no joists";
    }
    const Vector2 along = joists.front().getDirection(STARTV);
    std::vector<double> stations;
    for (const pvector& joist : joists) {
        const Vector2 d = joist.getDirection(STARTV);
        if (std::fabs(d.dx * along.dy - d.dy * along.dx) > 1e-9) {
            return "joists that are not parallel";
        }
        const Location2 m = joist.getMidPoint();
        stations.push_back(m.x * along.dy - m.y * along.dx);
    }
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end(),
                               [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
                   stations.end());
    if (stations.size() < 8) {
        return std::to_string(stations.size()) + " stations";
    }
    for (size_t i = 1; i < stations.size(); ++i) {
        if (std::fabs(stations[i] - stations[i - 1] - spacing) > 1e-6) {
            return "stations " + std::to_string(i - 1) + " and " + std::to_string(i) + " lie " +
                   std::to_string(stations[i] - stations[i - 1]) + " apart";
        }
    }
    return "";
}

// The joists' ends, for a failure message.
std::string joistEnds(const std::vector<pvector>& joists)
{
    std::string text;
    for (const pvector& joist : joists) {
        const Location2 a = joist.getStart();
        const Location2 b = joist.getEndPoint(ENDV);
        text += " (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ")-(" + std::to_string(b.x) + ", " +
                std::to_string(b.y) + ")";
    }
    return text;
}

// The least and greatest x the joists reach, ends included.
std::pair<double, double> joistSpanX(const std::vector<pvector>& joists)
{
    double least = 1e300;
    double greatest = -1e300;
    for (const pvector& joist : joists) {
        for (const Location2& p : {joist.getStart(), joist.getEndPoint(ENDV)}) {
            least = std::min(least, p.x);
            greatest = std::max(greatest, p.x);
        }
    }
    return {least, greatest};
}

} // namespace

TEST(FramingRoad, TwoStoreysAskingForAllFloorFramingAreSavedFramedAfterAWallDrag)
{
    road::RoadSession session("road-floor-framing");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path path = folder / "storeys.plan";
    ASSERT_TRUE(writeTwoStoreyPlan(path.string())) << "the plan was not written";

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "floor-framing-opened.png"));
    const road::Box drawn = road::drawnBox(*opened);
    ASSERT_FALSE(drawn.empty()) << "the plan shows no walls";
    // The walls' outer faces bound what is drawn.
    const double scale = (drawn.right - drawn.left) / (kStoreyRight + kStoreyWallThickness);
    ASSERT_GT(scale, 0.5);
    const auto screenX = [&](double x) { return int(std::lround(drawn.left + (x + kStoreyWallThickness / 2.0) * scale)); };
    const auto screenY = [&](double y) {
        return int(std::lround(drawn.bottom - (y + kStoreyWallThickness / 2.0) * scale));
    };

    // The right wall selected by a click on it shows its middle handle on
    // one of its faces.
    const int middleY = screenY(kStoreyTop / 2.0);
    session.click(screenX(kStoreyRight), middleY);
    session.settle();
    session.moveOffWindow();
    session.settle();
    int handleX = 0;
    int mostChanged = 0;
    const auto findHandle = [&](const road::Screenshot& shot) {
        handleX = 0;
        mostChanged = 0;
        for (const double faceX :
             {kStoreyRight - kStoreyWallThickness / 2.0, kStoreyRight + kStoreyWallThickness / 2.0}) {
            const int x = screenX(faceX);
            const int changed = road::differingPixels(*opened, shot, x - 6, middleY - 6, x + 6, middleY + 6);
            if (changed > mostChanged) {
                mostChanged = changed;
                handleX = x;
            }
        }
        return mostChanged > 3;
    };
    // A busy machine paints the selection late.
    const auto selected = session.screenshotWhen(findHandle);
    ASSERT_TRUE(selected.has_value());
    EXPECT_TRUE(selected->savePng(road::artifactFolder() / "floor-framing-selected.png"));
    findHandle(*selected);
    ASSERT_GT(mostChanged, 3) << "no handle shows in the middle of the selected wall";

    // The middle handle dragged right: the wall follows sideways, the walls
    // joined at its ends are stretched to meet it.
    session.waitPastDoubleClick();
    session.press(handleX, middleY);
    const int dragTo = handleX + int(std::lround(kWallDrag * scale));
    session.moveHeld(handleX, middleY, dragTo, middleY);
    session.release();
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "floor-framing-dragged.png"));
    const double dragged = (dragTo - handleX) / scale;

    ASSERT_NO_FATAL_FAILURE(saveFramedPlanAndStop(session, path));

    const std::string why = road::visitSavedPlan(path, [&](Document& document, plan& first) {
        EXPECT_EQ(document.getRoofParms().getAuxByte2(), 1);
        ASSERT_NE(document.getRoofParms().getFloorParms(1), nullptr) << "the framing entry was not kept";
        EXPECT_EQ((*document.getRoofParms().getFloorValues(1))[7], int16_t(kFloorJoistSpacing * 16));
        // The right wall stands where the drag left it.
        double rightmost = -1e300;
        for (int32_t i = 0; i < first.getWalls().size(); ++i) {
            if (const Wall* wall = first.getWalls().getAt(i)) {
                const pvector line = wall->getReferenceLine();
                rightmost = std::max({rightmost, line.getStart().x, line.getEndPoint(ENDV).x});
            }
        }
        EXPECT_NEAR(rightmost, kStoreyRight + dragged, 1.5) << "the wall was not dragged";
        EXPECT_EQ(first.getWalls().countObjects(), 4);

        // Floor 2's floor, framed on floor 1: joists 24 in apart across
        // floor 2's room, which the drag left as it was.
        const std::vector<pvector> floorJoists = gridJoistsOf(first, RoadKind::isFloor);
        EXPECT_EQ(spacedJoists(floorJoists, kFloorJoistSpacing), "") << "floor joists of floor 1";
        if (!floorJoists.empty()) {
            EXPECT_LT(joistSpanX(floorJoists).second, kStoreyRight) << "floor joists beyond floor 2's room";
        }
        // Floor 1's ceiling, framed on floor 1, 12 in apart: across the
        // room as it was, under floor 2's right wall, the joists run up the
        // plan as before; the strip the drag added beyond that wall is a
        // ceiling of its own, its joists running across its short way to
        // the dragged wall.
        std::vector<pvector> upThePlan;
        std::vector<pvector> acrossTheStrip;
        for (const pvector& joist : gridJoistsOf(first, RoadKind::isCeiling)) {
            (std::fabs(joist.getDirection(STARTV).dx) < 1e-9 ? upThePlan : acrossTheStrip).push_back(joist);
        }
        const std::string ends = joistEnds(upThePlan) + " |" + joistEnds(acrossTheStrip);
        EXPECT_EQ(spacedJoists(upThePlan, kCeilingJoistSpacing), "") << "ceiling joists of floor 1:" << ends;
        EXPECT_EQ(spacedJoists(acrossTheStrip, kCeilingJoistSpacing), "") << "ceiling joists of floor 1:" << ends;
        if (!upThePlan.empty()) {
            EXPECT_LT(joistSpanX(upThePlan).second, kStoreyRight) << ends;
        }
        if (!acrossTheStrip.empty()) {
            const double inside = kStoreyRight + dragged - kStoreyWallThickness / 2.0;
            const auto [least, greatest] = joistSpanX(acrossTheStrip);
            EXPECT_GT(least, kStoreyRight - kStoreyWallThickness) << "strip joists reach into the old room:" << ends;
            EXPECT_GT(greatest, inside - kStoreyWallThickness) << "the strip's joists stop short of the dragged wall";
            EXPECT_LT(greatest, inside + 0.01) << "ceiling joists beyond the dragged wall:" << ends;
        }
        // Floor 2's own ceiling, framed on floor 2 (no entry: 16 in); floor
        // 2 carries no floor.
        plan* second = document.getFloorPlan(2);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(spacedJoists(gridJoistsOf(*second, RoadKind::isCeiling), kDefaultJoistSpacing), "")
            << "ceiling joists of floor 2";
        EXPECT_TRUE(gridJoistsOf(*second, RoadKind::isFloor).empty());
    });
    EXPECT_EQ(why, "");
}

// A plan that asks for its walls to be framed by their types, written never
// framed: opened in the real program it is framed as it opens, and closed at
// once it asks nothing, for the framing made while opening is no change of
// the user's.
TEST(FramingRoad, APlanFramedAsItOpensClosesWithoutAskingToSave)
{
    road::RoadSession session("road-framing-at-open");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path path = folder / "framed-at-open.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(path.string(), 6.0, [](Document& document) {
        document.getGenInfo()->ensureWallFrameSpec();
        document.getGenInfo()->getWallFrameSpec()->buildForFramedTypes = 1;
    })) << "the plan was not written";
    const auto sizeWritten = fs::file_size(path);

    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, path, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "framing-at-open.png"));
    ASSERT_FALSE(road::drawnBox(*opened).empty()) << "the plan shows no walls";

    // File > Close: the plan goes and no question comes.
    road::menu(session, "f", "c");
    const auto question = session.waitForWindow("^Olvaro$", 4s);
    if (question.has_value()) {
        // Answered No, so that the run ends as it would have.
        session.xdotool({"windowactivate", "--sync", *question});
        session.keys({"n"});
    }
    EXPECT_FALSE(question.has_value()) << "closing the plan just opened asked to save it";
    EXPECT_TRUE(session.waitForName(frame, "Olvaro 9.0", 10s)) << session.windowName(frame);
    EXPECT_EQ(fs::file_size(path), sizeWritten) << "the plan was written";
    session.stopProgram();
}

// A plan whose walls are framed by their types, with a bay window in its
// bottom wall and a shallow one in its top wall, written never framed: opened in the real program it is
// framed as it opens, and saved with File > Save the file holds the bay's
// three walls framed, each member standing in its own small wall.
TEST(FramingRoad, ABayWindowsWallsAreFramedWithTheWallThatHoldsItAndSaved)
{
    road::RoadSession session("road-bay-framing");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path path = folder / "bay-framing.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(path.string(), 6.0, [](Document& document) {
        plan* floor = document.getFloorPlan(1);
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            Wall* wall = floor->getWalls().getAt(i);
            if (wall != nullptr && wall->getEndPoint(0).y == 0.0 && wall->getEndPoint(1).y == 0.0) {
                auto* bay = new bayWindow(&document, 120.0, 48.0, 0, wall);
                wall->addOpening(bay, 0, true);
            } else if (wall != nullptr && wall->getEndPoint(0).y > 0.0 && wall->getEndPoint(0).y == wall->getEndPoint(1).y) {
                // A shallow bay, whose narrow front wall must keep its
                // framing round its unit.
                auto* bay = new bayWindow(&document, 120.0, 48.0, 0, wall);
                wall->addOpening(bay, 0, true);
                bay->setSideAngle(30.0);
                bay->rebuild();
            }
        }
        document.getGenInfo()->ensureWallFrameSpec();
        document.getGenInfo()->getWallFrameSpec()->buildForFramedTypes = 1;
    })) << "the plan was not written";

    ASSERT_NO_FATAL_FAILURE(openShowSaveFramedPlanAndStop(session, path, "bay-framing-opened.png"));

    const std::string why = road::visitSavedPlan(path, [](Document&, plan& floor) {
        std::vector<std::pair<Wall*, bayWindow*>> bays;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            Wall* wall = floor.getWalls().getAt(i);
            for (lobject* object : wall != nullptr ? wall->getOpeningList() : std::vector<lobject*>{}) {
                if (auto* found = dynamic_cast<bayWindow*>(object)) {
                    bays.emplace_back(wall, found);
                }
            }
        }
        ASSERT_EQ(bays.size(), 2u) << "the bays were not kept";
        for (const auto& [host, bay] : bays) {
            SCOPED_TRACE(::testing::Message() << "bay in the wall at y " << host->getEndPoint(0).y);
            cadDetail* detail = floor.getLinkedCadDetail(*host);
            ASSERT_NE(detail, nullptr) << "the bay's wall was not framed";
            // Across the small wall (level in the detail) lie its plates,
            // header and sill; up it its studs. The file keeps what each
            // member was made for: its plates say so, and the plies of its
            // header say which face of the wall each stands against.
            std::array<int, 3> across{};
            std::array<int, 3> upright{};
            std::array<int, 3> plates{};
            std::array<std::array<int, 2>, 3> plies{};
            for (const frameBox* member : framingMembersOf(detail->getPicture())) {
                if (member->getMemberNumber() < 0) {
                    continue;
                }
                EXPECT_EQ(member->getMemberNumber(), 1) << "the members name the wall's first bay";
                const int32_t k = member->getMemberSubNumber();
                ASSERT_TRUE(k >= 0 && k < 3) << k;
                const Vector2 d = member->getAxis().getDirection(STARTV);
                ++(std::fabs(d.dy) < 1e-9 ? across : upright)[size_t(k)];
                const FramingRoleFlags roles = framingRolesOf(*member);
                plates[size_t(k)] += roles.has(FramingRole::plate) ? 1 : 0;
                const bool first = roles.has(FramingRole::onFirstFace);
                const bool second = roles.has(FramingRole::onSecondFace);
                EXPECT_FALSE(first && second) << "small wall " << k;
                if (member->getKind(frameBox::Kind::isHeader) && (first || second)) {
                    EXPECT_DOUBLE_EQ(member->getDepth(), 1.5) << "a ply, small wall " << k;
                    ++plies[size_t(k)][first ? 0 : 1];
                }
                // Each member stands in its own small wall, its corners on its
                // faces there: those of that wall's core, or for a member
                // against one of them that face and its depth from it.
                Wall* own = bay->getSideWall(k);
                const double f0 = own->getLayerLineOffset(0, 0, 0);
                const double f1 = own->getLayerLineOffset(1, 0, 0);
                const std::array<double, 2> expected = {second ? f1 - member->getDepth() : f0,
                                                        first ? f0 + member->getDepth() : f1};
                std::array<Location3, frameBox::kMaxWallCorners> c0;
                std::array<Location3, frameBox::kMaxWallCorners> c1;
                frameBox::WallPlacement record;
                frameBox::WallFaceLines faces(*host);
                ASSERT_EQ(member->getWallCorners(faces, c0, c1, record), 4);
                EXPECT_EQ(record.wall, own);
                EXPECT_NEAR(record.face0, expected[0], 1e-9) << "small wall " << k;
                EXPECT_NEAR(record.face1, expected[1], 1e-9) << "small wall " << k;
                const Location2 a = own->getEndPoint(0);
                const Location2 b = own->getEndPoint(1);
                const double length = std::hypot(b.x - a.x, b.y - a.y);
                for (const auto& [corners, side] : {std::pair{&c0, 0}, std::pair{&c1, 1}}) {
                    for (size_t i = 0; i < 4; ++i) {
                        const Location3& p = (*corners)[i];
                        const double off = (-(p.x - a.x) * (b.y - a.y) + (p.y - a.y) * (b.x - a.x)) / length;
                        EXPECT_NEAR(std::fabs(off), std::fabs(expected[size_t(side)]), 1e-6) << "small wall " << k;
                    }
                }
            }
            for (size_t k = 0; k < 3; ++k) {
                // Each unit keeps a width, the shallow bay's front one too:
                // its side angle left its front wall room for it.
                ASSERT_NE(bay->getElement(int(k)), nullptr) << "small wall " << k;
                EXPECT_GT(bay->getElement(int(k))->getWidth(), 0.5) << "the unit of small wall " << k;
                // Two top plates, a bottom plate, a header and a sill.
                EXPECT_GE(across[k], 5) << "small wall " << k;
                // The shallow bay's front wall is too narrow for trimmers
                // beside its unit: its end studs stand alone there.
                const bool narrowFront = host->getEndPoint(0).y > 0.0 && k == 2;
                EXPECT_GE(upright[k], narrowFront ? 2 : 4) << "end studs and jacks in small wall " << k;
                EXPECT_EQ(plates[k], 3) << "two top plates and a bottom plate in small wall " << k;
                if (!narrowFront) {
                    EXPECT_EQ(plies[k], (std::array<int, 2>{1, 1})) << "a header ply on each face of small wall " << k;
                }
            }
        }
    });
    EXPECT_EQ(why, "");
}

// A plan whose walls are framed by their types, with a unit of a door and a
// shorter, raised window beside it in its bottom wall, written never
// framed: opened in the real program it is framed as it opens, and saved
// with File > Save the file holds the wall framed round each of the two, a
// header on the window's head with cripples over it up to the plates and a
// header on the door's, and nothing standing in either opening.
TEST(FramingRoad, AMulledUnitsShortWindowHasItsOwnHeaderAndWallFramedOverIt)
{
    road::RoadSession session("road-unit-framing");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path folder = session.folder() / "plans";
    fs::create_directories(folder);
    const fs::path path = folder / "unit-framing.plan";
    ASSERT_TRUE(road::writeFourJoinedWallsInNewPlan(path.string(), 6.0, [](Document& document) {
        plan* floor = document.getFloorPlan(1);
        for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
            Wall* wall = floor->getWalls().getAt(i);
            if (wall == nullptr || wall->getEndPoint(0).y != 0.0 || wall->getEndPoint(1).y != 0.0) {
                continue;
            }
            // The door from 85 to 115 along the wall, 80 high; the window
            // from 117 to 153, from 36 to 72.
            auto* unit = new mullOpening(&document);
            auto entry = std::make_unique<door>(&document);
            entry->setPositionAlong(100.0);
            entry->setWidth(30.0);
            entry->setBottomHeight(0);
            entry->setTopHeight(80 * 16);
            auto pane = std::make_unique<nwindow>(&document);
            pane->setPositionAlong(135.0);
            pane->setWidth(36.0);
            pane->setBottomHeight(36 * 16);
            pane->setTopHeight(72 * 16);
            unit->addPart(std::move(entry));
            unit->addPart(std::move(pane));
            unit->setPositionAlong(119.0);
            unit->setWidth(68.0);
            unit->setUnitFlags(mullOpening::kFlatHead | mullOpening::kFlatBottom | mullOpening::kHoldsDoor);
            unit->updateEdges();
            wall->addOpening(unit, 0, true);
        }
        document.getGenInfo()->ensureWallFrameSpec();
        document.getGenInfo()->getWallFrameSpec()->buildForFramedTypes = 1;
    })) << "the plan was not written";

    ASSERT_NO_FATAL_FAILURE(openShowSaveFramedPlanAndStop(session, path, "unit-framing-opened.png"));

    const std::string why = road::visitSavedPlan(path, [](Document&, plan& floor) {
        Wall* host = nullptr;
        for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
            Wall* wall = floor.getWalls().getAt(i);
            for (lobject* object : wall != nullptr ? wall->getOpeningList() : std::vector<lobject*>{}) {
                if (dynamic_cast<mullOpening*>(object) != nullptr) {
                    host = wall;
                }
            }
        }
        ASSERT_NE(host, nullptr) << "the unit was not kept";
        cadDetail* detail = floor.getLinkedCadDetail(*host);
        ASSERT_NE(detail, nullptr) << "the unit's wall was not framed";
        const std::vector<frameBox*> members = framingMembersOf(detail->getPicture());
        // The elevation's stretch of a member along the wall and up it.
        struct Extent {
            double x0, x1, y0, y1;
        };
        const auto extentOf = [](const frameBox& m) {
            const Location2 a = m.getAxis().getStart();
            const Location2 b = m.getAxis().getEndPoint(ENDV);
            const double half = m.getWidth() / 2.0;
            if (std::fabs(a.x - b.x) < 1e-9) {
                return Extent{a.x - half, a.x + half, std::min(a.y, b.y), std::max(a.y, b.y)};
            }
            return Extent{std::min(a.x, b.x), std::max(a.x, b.x), a.y - half, a.y + half};
        };
        // The headers, by the head they stand on (the plan's rough-opening
        // gaps over each head below them).
        std::optional<Extent> overWindow;
        std::optional<Extent> overDoor;
        for (const frameBox* m : members) {
            if (!m->getKind(frameBox::Kind::isHeader)) {
                continue;
            }
            const Extent e = extentOf(*m);
            const bool onWindow = e.y0 >= 72.0 - 1e-6 && e.y0 < 75.0;
            EXPECT_TRUE(onWindow || (e.y0 >= 80.0 - 1e-6 && e.y0 < 83.0)) << "a header at " << e.y0;
            (onWindow ? overWindow : overDoor) = e;
        }
        ASSERT_TRUE(overWindow.has_value()) << "no header on the window's head";
        ASSERT_TRUE(overDoor.has_value()) << "no header on the door's head";
        // Each reaches from its trimmers at the unit's end to the mullion's
        // middle, where the two meet.
        EXPECT_GT(overWindow->x1 - overWindow->x0, 36.0 + 1.0);
        EXPECT_LT(overWindow->x1 - overWindow->x0, 36.0 + 1.0 + 4.0);
        EXPECT_GT(overDoor->x1 - overDoor->x0, 30.0 + 1.0);
        EXPECT_LT(overDoor->x1 - overDoor->x0, 30.0 + 1.0 + 4.0);
        EXPECT_LT(std::fabs(std::min(overWindow->x1, overDoor->x1) - std::max(overWindow->x0, overDoor->x0)), 1e-6)
            << "the two headers meet over the mullion";
        int cripplesOver = 0;
        for (const frameBox* m : members) {
            const Extent e = extentOf(*m);
            const double x = (e.x0 + e.x1) / 2.0;
            if (e.y1 - e.y0 <= e.x1 - e.x0 || framingRolesOf(*m).has(FramingRole::jackStud)) {
                continue;
            }
            if (x > overWindow->x0 && x < overWindow->x1) {
                cripplesOver += e.y0 > overWindow->y0 && e.y0 < overDoor->y0 ? 1 : 0;
                EXPECT_TRUE(e.y1 <= 36.0 + 1e-6 || e.y0 >= overWindow->y0 - 1e-6) << "a stud in the window at " << x;
            }
            if (x > overDoor->x0 && x < overDoor->x1) {
                EXPECT_GE(e.y0, overDoor->y0 - 1e-6) << "a stud in the door at " << x;
            }
        }
        EXPECT_GE(cripplesOver, 1) << "no wall framed over the window";
    });
    EXPECT_EQ(why, "");
}
