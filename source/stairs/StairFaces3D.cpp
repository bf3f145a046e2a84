#include "stairs/StairFaces3D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/SparsePtrArray.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "stairs/StairBuild3D.h"
#include "stairs/StairMaterialOwner.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "wall/RailTransition.h"
#include "stairs/stepObj.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// Part codes of the stair's faces: the material each takes comes from them.
constexpr int32_t kTreadPart = 54;
constexpr int32_t kRunnerPart = 55;
constexpr int32_t kRiserPart = 56;
constexpr int32_t kSupportWallPart = 57;
constexpr int32_t kExteriorPart = 58;
constexpr int32_t kSidePart = 104;
constexpr int32_t kUndersidePart = 106;
constexpr int32_t kLandingTopPart = 61;

// Side-piece thicknesses in fine units, the same counts in a metric
// document: the stringer at an open side, the skirt board along a wall and
// the supports under open risers.
constexpr int32_t kSideStringerThickness = 32;
constexpr int32_t kSkirtBoardThickness = 11;
constexpr int32_t kSupportThickness = 24;

// The runner's thickness over a tread, in nominal inches.
constexpr double kRunnerThickness = 0.65;

// A tread's top at the top line must cover this much (square nominal
// inches) to be built.
constexpr double kLeastTopTreadArea = 6.0;

double fine(double count)
{
    return count * gFineIncrement;
}

// The area a tread outline covers, positive counter-clockwise seen from
// above.
double signedTreadOutlineArea(const std::vector<Location2>& outline)
{
    double twice = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location2& a = outline[i];
        const Location2& b = outline[(i + 1) % outline.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

// The same either way round.
double treadOutlineArea(const std::vector<Location2>& outline)
{
    return std::fabs(signedTreadOutlineArea(outline));
}

Location2 stairPointToward(const Location2& p, const Location2& q, double distance)
{
    const Vector2 v(p, q);
    return Location2(p.x + v.dx * distance, p.y + v.dy * distance);
}

Location2 stairShifted(const Location2& p, const Vector2& direction, double distance)
{
    return Location2(p.x + direction.dx * distance, p.y + direction.dy * distance);
}


// The walking direction across a step line (from its side 0 end to its side
// 1 end, side 1 on the right of one walking up): the line's left normal.
Vector2 walkingDirection(const pvector& line)
{
    const Vector2& r = line.getVector();
    return Vector2(-r.dy, r.dx, 1.0);
}

} // namespace

StairBuild3D::StairBuild3D(plan3D& m, stairSection& s, int32_t number)
    : model(m), section(&s), faceOwner(&s), objectNumber(number)
{
}

StairBuild3D::StairBuild3D(plan3D& m, FaceObject& owner, int32_t number)
    : model(m), faceOwner(&owner), objectNumber(number)
{
}

Face* StairBuild3D::addFace(const std::vector<Location3>& points, int32_t part)
{
    if (points.size() < 3) {
        return nullptr;
    }
    // The points are given counter-clockwise seen from the side the face
    // looks to; the model's faces run the other way round.
    ++faceCount;
    Face* face = model.addPolygonFace(points.data(), nullptr, int32_t(points.size()), true, objectNumber, part, 0,
                                      faceOwner, true);
    // A slot of the section given a material of its own colours the faces of
    // its part; the others take the plan's default for their kind, which is
    // the slot's default too.
    if (face != nullptr && section != nullptr) {
        const int16_t own = section->getMaterialNumber(defaultFacePart(part, section, 0, false));
        if (own != stairSection::kMaterialFromDefault) {
            face->mMaterialIndex = own;
        }
    }
    return face;
}

void StairBuild3D::addSlab(const std::vector<Location2>& outline, double top, double thickness, int32_t part)
{
    // The outline runs counter-clockwise seen from above: the top face looks
    // up, the bottom down and every side outward.
    std::vector<Location3> face;
    for (const Location2& p : outline) {
        face.emplace_back(p, top);
    }
    addFace(face, part);
    if (!(thickness > 0.0)) {
        return;
    }
    const double bottom = top - thickness;
    face.clear();
    for (auto p = outline.rbegin(); p != outline.rend(); ++p) {
        face.emplace_back(*p, bottom);
    }
    addFace(face, part);
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location2& s = outline[i];
        const Location2& e = outline[(i + 1) % outline.size()];
        addFace({{s, bottom}, {e, bottom}, {e, top}, {s, top}}, part);
    }
}

void StairBuild3D::addUpright(const Location2& from, const Location2& to, double bottom, double top, int32_t part)
{
    if (top > bottom) {
        addFace({{from, bottom}, {to, bottom}, {to, top}, {from, top}}, part);
    }
}

void StairBuild3D::addUndersideStrip(const std::array<Location3, 4>& corners, bool continues, int32_t stepIndex)
{
    std::array<Location3, 4> p = corners;
    auto distance = [](const Location3& a, const Location3& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    };
    // A strip whose ends meet the previous one's within half an inch joins
    // it without a gap.
    if ((stepIndex > 0 || continues) && mHasKept &&
        distance(mKeptB, p[3]) + distance(mKeptA, p[0]) < 0.5 * gRoundUnitsPerInch) {
        p[0] = mKeptA;
        p[3] = mKeptB;
    }
    mKeptA = p[1];
    mKeptB = p[2];
    mHasKept = true;
    addFace({p.begin(), p.end()}, kUndersidePart);
}

// --- One step -------------------------------------------------------------------

namespace {

// What a step's riser and sides need of their section.
struct StepContext {
    StairBuild3D& build;
    stairSection& section;
    stepObj& step;
    const stepObj* next;
    const stepObj* previous;
    int32_t index;
    int32_t count; // numTreads
    bool topLine;
    bool landingAtStart;
    bool landingAtEnd;

    const StairSectionFields& f() const { return section.fields(); }
    bool flag(int n) const { return section.hasOptionBit(n); }
    bool hasWall(int side) const { return step.getSideLink(side) >= 0; }
    // The top of the tread below (for the first step: the floor it stands on).
    double below() const
    {
        return previous != nullptr ? previous->getElevation() : step.getElevation() - f().riserHeight;
    }
};

// The pieces of the stair's sides under a step, for one side: the profile in
// the side's vertical plane and the strip of its underside.
void addSides(StepContext& c, const std::array<Location2, 2>& here, const std::array<Location2, 2>& there, int kind)
{
    const StairSectionFields& f = c.f();
    const double T = fine(f.treadThickness);
    const double E = std::max(fine(f.riserExtra), 0.0);
    const double r = f.riserHeight;
    const double elevation = c.step.getElevation();
    const double b = c.below();
    // Steps below j stand on the floor.
    const int32_t j = c.landingAtStart ? 0 : (c.flag(stairSection::kFlagLargeStringerBase) ? 2 : 1);
    const bool floorStanding = c.index < j || (c.index == 1 && j > 0 && E >= 0.01);
    std::array<std::array<Location3, 2>, 2> underside{};
    for (int u = 0; u < 2; ++u) {
        const Location2 A = there[size_t(u)];
        const Location2 B = here[size_t(u)];
        std::vector<Location3> profile{{A, elevation - T}, {B, elevation - T}};
        profile.emplace_back(B, c.index == 0 ? b : b - T);
        if (!c.landingAtStart && c.index == 0) {
            profile.emplace_back(A, b);
        } else if (!c.landingAtStart && c.index == 1) {
            profile.emplace_back(B, b - r);
            if (c.flag(stairSection::kFlagLargeStringerBase)) {
                profile.emplace_back(A, b - r);
            } else if (E > 0.01) {
                profile.emplace_back(stairPointToward(B, A, B.distanceTo(A) * E / r), b - r);
            }
            profile.emplace_back(A, b - E);
        } else {
            profile.emplace_back(B, b - r - E);
            profile.emplace_back(A, b - E);
        }
        const bool wall = c.hasWall(u);
        const bool supportSide = kind != u && kind != 5;
        if ((!wall && c.index >= f.extendedSteps) || (wall && c.flag(stairSection::kFlagSkirtBoards)) ||
            supportSide) {
            // The board: a stringer at an open side, a skirt board along a
            // wall; its top stands the stringer depth above the tread's
            // underside.
            const bool board = c.flag(stairSection::kFlagSideStringers) ||
                               (wall && c.flag(stairSection::kFlagSkirtBoards)) || supportSide;
            std::vector<Location3> outer = profile;
            if (board) {
                const double depth = fine(f.stringerDepth) + T;
                outer[0].z += depth;
                outer[1].z += depth;
            }
            // The profile runs clockwise seen from side 1's outside: side 0
            // takes it reversed, so that both outer faces look out.
            const bool reversed = u == 0;
            if (!wall || supportSide) {
                std::vector<Location3> face = outer;
                if (reversed) {
                    std::reverse(face.begin(), face.end());
                }
                c.build.addFace(face, kSidePart);
            }
            if (board) {
                const double thickness = fine(wall && !supportSide ? kSkirtBoardThickness : kSideStringerThickness);
                // Inward: toward the other side of the band.
                const Vector2 inward(here[size_t(1 - u)].x - here[size_t(u)].x,
                                     here[size_t(1 - u)].y - here[size_t(u)].y);
                std::vector<Location3> inner = outer;
                for (Location3& p : inner) {
                    p.x += inward.dx * thickness;
                    p.y += inward.dy * thickness;
                }
                if (!reversed) {
                    std::reverse(inner.begin(), inner.end());
                }
                c.build.addFace(inner, kSidePart);
                // The board's top, from the next step's end to this one's.
                const Location3 a = outer[0];
                const Location3 bb = outer[1];
                Location3 ai = a;
                Location3 bi = bb;
                ai.x += inward.dx * thickness;
                ai.y += inward.dy * thickness;
                bi.x += inward.dx * thickness;
                bi.y += inward.dy * thickness;
                c.build.addFace(reversed ? std::vector<Location3>{a, bb, bi, ai} : std::vector<Location3>{a, ai, bi, bb},
                                kSidePart);
            }
        }
        // The underside under this step's line and under the next one's.
        if (!floorStanding) {
            underside[size_t(u)] = {profile[3], profile[4]};
        } else {
            underside[size_t(u)] = {profile[profile.size() - 2], profile.back()};
        }
        if (!wall && !floorStanding && !c.flag(stairSection::kFlagOpenUnderneath)) {
            // The wall that closes the space under an open side: from the
            // stringer's bottom, moved in by the riser thickness, down to the
            // staircase's bottom.
            const Vector2 inward(here[size_t(1 - u)].x - here[size_t(u)].x, here[size_t(1 - u)].y - here[size_t(u)].y);
            const double in = fine(f.riserThickness);
            const Location3& p = underside[size_t(u)][0];
            const Location3& q = underside[size_t(u)][1];
            const Location2 a(p.x + inward.dx * in, p.y + inward.dy * in);
            const Location2 b(q.x + inward.dx * in, q.y + inward.dy * in);
            const double bottom = f.staircaseBottom + 0.125;
            std::vector<Location3> face{{a, bottom}, {b, bottom}, {b, q.z}, {a, p.z}};
            if (u == 1) {
                std::reverse(face.begin(), face.end());
            }
            if (Face* made = c.build.addFace(face, kSupportWallPart)) {
                made->setFlag(Face::kTwoSided, 1);
            }
        }
    }
    if ((c.index > 0 || c.landingAtStart) && !floorStanding) {
        c.build.addUndersideStrip({underside[0][0], underside[0][1], underside[1][1], underside[1][0]}, false,
                                  c.index);
    }
}

// The riser under this step's front between the tread below and this one's
// underside, or a support's front; then the sides.
void addRiser(StepContext& c, int32_t part, const std::array<Location2, 2>& here,
              const std::array<Location2, 2>& there, int kind)
{
    const StairSectionFields& f = c.f();
    if (f.riserHeight < 0.01) {
        return;
    }
    double T = fine(f.treadThickness);
    if (c.topLine) {
        if (!c.flag(stairSection::kFlagTopRiser) && !c.landingAtEnd) {
            return;
        }
        if (!c.flag(stairSection::kFlagTopTread)) {
            T = 0.0;
        }
    }
    const bool open = c.flag(stairSection::kFlagOpenRisers);
    const bool stringers = c.flag(stairSection::kFlagSideStringers);
    if (open && !stringers && c.topLine) {
        return;
    }
    if (!(open && stringers)) {
        std::array<Location2, 2> ends = here;
        if (!open) {
            const pvector& line = c.step.getLine();
            const double length = line.getLength();
            const bool panel = c.section.getSymbolLink(2).getTarget() != nullptr;
            for (int s = 0; s < 2; ++s) {
                double inset = panel ? 0.25 * gRoundUnitsPerInch : 0.0;
                if (!c.hasWall(s) && stringers) {
                    inset = fine(kSideStringerThickness);
                } else if (c.hasWall(s) && c.flag(stairSection::kFlagSkirtBoards)) {
                    inset = fine(kSkirtBoardThickness);
                }
                ends[size_t(s)] = line.getPointAlong(s == 0 ? inset : length - inset, STARTV);
            }
        }
        c.build.addUpright(ends[0], ends[1], c.below(), c.step.getElevation() - T, part);
    }
    if (!c.topLine) {
        addSides(c, here, there, kind);
    }
}

} // namespace

std::vector<Location2> stepObj::buildStep3D(StairBuild3D& build, int32_t index)
{
    stairSection& section = *build.section;
    const StairSectionFields& f = section.fields();
    const int32_t count = f.numTreads;
    const bool topLine = index >= count;
    const stepObj* next = topLine ? this : section.getStep(index + 1);
    if (next == nullptr) {
        VIX_THROW(kVixNullPointer, "nextS");
    }
    StepContext c{build,
                  section,
                  *this,
                  next,
                  index > 0 ? section.getStep(index - 1) : nullptr,
                  index,
                  count,
                  topLine,
                  section.getLandingAt(0) != nullptr,
                  section.getLandingAt(1) != nullptr};
    double t = fine(f.nosing);
    if (f.treadThickness == 0) {
        t = 0.0;
    }
    const pvector& line = mLine;
    const pvector& nextLine = next->getLine();
    const Vector2 forward = walkingDirection(line);

    // The tread: its corners on this step's line and the next, each side
    // lengthened by q (an open side overhangs by the nosing, boards and
    // supports take their thickness off).
    std::array<double, 2> q{};
    for (int s = 0; s < 2; ++s) {
        if (!c.hasWall(s)) {
            q[size_t(s)] = c.flag(stairSection::kFlagSideStringers) ? -fine(kSideStringerThickness) : t;
        } else if (c.flag(stairSection::kFlagSkirtBoards)) {
            q[size_t(s)] = -fine(c.flag(stairSection::kFlagOpenRisers) ? kSupportThickness : kSkirtBoardThickness);
        }
    }
    auto corners = [&](const pvector& l) {
        const double length = l.getLength();
        return std::array<Location2, 2>{l.getPointAlong(-q[0], STARTV), l.getPointAlong(length + q[1], STARTV)};
    };
    std::array<Location2, 2> front = corners(line);
    const std::array<Location2, 2> back = corners(nextLine);
    // The nosing: the front edge stands out over the riser below (at the
    // top line, the tread is the nosing's depth behind the line).
    front[0] = stairShifted(front[0], forward, -t);
    front[1] = stairShifted(front[1], forward, -t);
    // Counter-clockwise from above: front (side 0 to side 1), side 1, back,
    // side 0.
    std::vector<Location2> outline{front[0], front[1], back[1], back[0]};
    if (const polyLineS* polygon = topLine ? nullptr : section.getTreadPolygon(index)) {
        // A tread with a plan polygon of its own (a winder, a flared or
        // reaching step) takes that shape.
        std::vector<Location2> shape = stairSection::getPolygonCorners(*polygon);
        if (shape.size() >= 3) {
            if (signedTreadOutlineArea(shape) < 0.0) {
                std::reverse(shape.begin(), shape.end());
            }
            outline = std::move(shape);
        }
    }
    if (topLine) {
        // The top line has a tread of its own only before a landing or when
        // asked for, and only one that covers something.
        if ((!c.landingAtEnd && !c.flag(stairSection::kFlagTopTread)) ||
            treadOutlineArea(outline) < kLeastTopTreadArea * gRoundUnitsPerInch * gRoundUnitsPerInch) {
            outline.clear();
        }
    }
    if (!outline.empty()) {
        build.addSlab(outline, mElevation, fine(f.treadThickness), kTreadPart);
    }

    // Risers, or the supports under open risers.
    if (topLine && !c.landingAtEnd && !c.flag(stairSection::kFlagTopRiser)) {
        return outline;
    }
    if (topLine && c.flag(stairSection::kFlagOpenRisers)) {
        return outline;
    }
    const int32_t riserPart = c.flag(stairSection::kFlagExteriorMaterials) ? kExteriorPart : kRiserPart;
    const std::array<Location2, 2> here{line.getStart(), line.getEndPoint(ENDV)};
    const std::array<Location2, 2> there{nextLine.getStart(), nextLine.getEndPoint(ENDV)};
    const bool open = c.flag(stairSection::kFlagOpenRisers);
    if (!open || c.flag(stairSection::kFlagSideStringers)) {
        addRiser(c, riserPart, here, there, 5);
        return outline;
    }
    const double length = line.getLength();
    auto span = [&](double from, double to) {
        return std::pair{std::array<Location2, 2>{line.getPointAlong(from, STARTV), line.getPointAlong(to, STARTV)},
                         std::array<Location2, 2>{nextLine.getPointAlong(from, STARTV),
                                                  nextLine.getPointAlong(to, STARTV)}};
    };
    if (c.flag(stairSection::kFlagCentralSupport)) {
        // One support five inches wide under the middle of the step.
        const double half = 2.5 * gRoundUnitsPerInch;
        const auto [h, l] = span(length / 2.0 - half, length / 2.0 + half);
        addRiser(c, riserPart, h, l, 2);
        return outline;
    }
    // Three supports: at the start, the middle and the side 1 end; flush
    // inside a wall with skirt boards.
    const double w = fine(kSupportThickness) / 2.0;
    const double s = (length - 2.0) / 2.0;
    std::array<double, 3> centres{2.0, 2.0 + s, 2.0 + 2.0 * s};
    if (c.flag(stairSection::kFlagSkirtBoards)) {
        if (c.hasWall(0)) {
            centres[0] = w;
        }
        if (c.hasWall(1)) {
            centres[2] = length - w;
        }
    }
    constexpr std::array<int, 3> kinds{0, 2, 1};
    for (size_t k = 0; k < centres.size(); ++k) {
        const auto [h, l] = span(centres[k] - w, centres[k] + w);
        addRiser(c, riserPart, h, l, kinds[k]);
    }
    return outline;
}

// --- The section ---------------------------------------------------------------

void stairSection::build3DFaces(plan3D& model)
{
    mBuiltTop = getTopElevation();
    mBuiltBottom = getBottomElevation();
    build3D(&model);
}

int32_t stairSection::build3D(plan3D* model)
{
    auto* floor = dynamic_cast<plan*>(getPicture() != nullptr ? getPicture()->getOwner() : nullptr);
    if (floor == nullptr && model != nullptr) {
        floor = model->getFloorPlan();
    }
    if (floor == nullptr || model == nullptr) {
        return 0;
    }
    dropStaleRailPieces();
    if (!(mFields.riserHeight > 0.0) || !(mFields.heightToReach > 0.0) || mSteps.empty()) {
        updateStaircase(floor->getDocument());
    }
    const int32_t objectNumber = getPicture() != nullptr ? getPicture()->getObjectList().indexOf(this) : -1;
    StairBuild3D build{*model, *this, objectNumber};
    std::vector<std::vector<Location2>> treads;
    const int32_t last = std::min<int32_t>(mFields.numTreads, kMaxStairTreads);
    int32_t built = 0;
    for (int32_t i = 0; i <= last; ++i) {
        stepObj* step = getStep(i);
        if (step == nullptr) {
            break;
        }
        treads.push_back(step->buildStep3D(build, i));
        ++built;
    }
    if (mFields.runnerWidth > 0 && !hasOptionBit(kFlagOpenRisers)) {
        buildRunner(build, treads);
    }
    buildHandrails(build);
    return built;
}

void stairSection::dropStaleRailPieces()
{
    for (const int16_t end : {int16_t(0), int16_t(1)}) {
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            const int slot = RailTransition::tableIndex(end, side);
            const RailTransition* piece = mRailTransitions.get(slot);
            if (piece == nullptr) {
                continue;
            }
            // A piece the stair made itself (to a door's jamb) stays: it is
            // made again whenever the door changes. Of the others, one that
            // led on to a landing goes with it, and a side without newels
            // at landings keeps none.
            const bool stays = (piece->getFlags() & RailTransition::kStairOwn) != 0;
            if (!stays && (getJunctionIndex(end) < 0 || !keepsLandingRailPieces(side))) {
                mRailTransitions.hold(slot, nullptr);
            }
        }
    }
    if (getJunctionIndex(0) < 0) {
        mFields.linkFlags &= ~kRailingCornerBits;
        mFields.railingSide = {0, 0};
    }
}

bool stairSection::checkFacesCurrent()
{
    if (!areFacesValid() || (mBuiltTop == getTopElevation() && mBuiltBottom == getBottomElevation())) {
        return false;
    }
    auto* floor = dynamic_cast<plan*>(getPicture() != nullptr ? getPicture()->getOwner() : nullptr);
    if (floor == nullptr) {
        return false;
    }
    setFacesValid(false);
    floor->invalidateObject(this, -1, true);
    return true;
}

double stairSection::getRunnerHalfWidth() const
{
    double half = fine(mFields.runnerWidth) / 2.0;
    if (half > gRoundUnitsPerInch) {
        half -= 0.5 * gRoundUnitsPerInch;
    }
    return half;
}

void stairSection::buildRunner(StairBuild3D& build, const std::vector<std::vector<Location2>>& treads)
{
    // The runner lies over the middle of every tread and hangs down its
    // nosing to the tread below: a top face over the cut tread and the faces
    // of the profile along the nosing.
    const double h = getRunnerHalfWidth();
    const double t = kRunnerThickness * gRoundUnitsPerInch;
    const double n = fine(mFields.nosing);
    const double d = fine(mFields.treadThickness);
    const double r = mFields.riserHeight;
    const double m = std::min(t, n);
    std::vector<std::pair<double, double>> profile;
    if (hasOptionBit(kFlagShortRunner) || m <= 0.1 * gRoundUnitsPerInch) {
        profile = {{0.0, t}, {t, 0.0}, {t - n, t - r}};
    } else {
        profile = {{0.0, t}, {t, 0.0}, {t, -d}, {t - m, -d - m}};
        if (n > t + 0.1 * gRoundUnitsPerInch) {
            profile.emplace_back(t - n, -d - m);
        }
        profile.emplace_back(t - n, t - r);
    }
    for (size_t i = 0; i < treads.size() && i < mSteps.size(); ++i) {
        const stepObj& step = *mSteps[i];
        const pvector& line = step.getLine();
        const double length = line.getLength();
        if (length < 2.0 * h) {
            continue;
        }
        const Vector2 forward = walkingDirection(line);
        const Location2 from = line.getPointAlong(length / 2.0 - h, STARTV);
        const Location2 to = line.getPointAlong(length / 2.0 + h, STARTV);
        const double top = step.getElevation();
        // The nosing edge of the runner: the tread's front (or, at the top
        // line, the line itself moved back by the nosing).
        const bool topLine = int32_t(i) >= mFields.numTreads;
        const Location2 a = stairShifted(from, forward, -n);
        const Location2 b = stairShifted(to, forward, -n);
        if (!topLine && !treads[i].empty()) {
            const stepObj* next = getStep(int32_t(i) + 1);
            if (next == nullptr) {
                continue;
            }
            const pvector& nextLine = next->getLine();
            const double nextLength = nextLine.getLength();
            const Location2 c = nextLine.getPointAlong(nextLength / 2.0 - h, STARTV);
            const Location2 e = nextLine.getPointAlong(nextLength / 2.0 + h, STARTV);
            build.addFace({{a, top + t}, {b, top + t}, {e, top + t}, {c, top + t}}, kRunnerPart);
        }
        // Over the nosing and down the riser: the profile's x runs out from
        // the nosing edge (against the walking direction), y from the tread's
        // top.
        std::vector<std::pair<double, double>> shape = profile;
        if (topLine && getLandingAt(1) == nullptr) {
            shape[0].second = 0.0;
        }
        for (size_t k = 0; k + 1 < shape.size(); ++k) {
            const auto [x0, y0] = shape[k];
            const auto [x1, y1] = shape[k + 1];
            const Location2 a0 = stairShifted(a, forward, -x0);
            const Location2 b0 = stairShifted(b, forward, -x0);
            const Location2 a1 = stairShifted(a, forward, -x1);
            const Location2 b1 = stairShifted(b, forward, -x1);
            build.addFace({{a1, top + y1}, {b1, top + y1}, {b0, top + y0}, {a0, top + y0}}, kRunnerPart);
        }
    }
}

// --- The floor's stairs ---------------------------------------------------------

void prepareStairs(plan& floorPlan)
{
    // Sections whose elevations moved since their faces were built are
    // built again.
    auto objects = floorPlan.getPicture().getObjectList().objects();
    while (lobject* object = objects.next()) {
        if (auto* section = dynamic_cast<stairSection*>(object)) {
            section->checkFacesCurrent();
        }
    }
    // The flights' railing pieces where they meet a landing go before any
    // flight is built, whether or not the landing itself is built again.
    rebuildLandingRailings(floorPlan);
}

void plan3D::addStairFaces()
{
    // The stairs and landings clean up their faces among themselves, with
    // their creases marked: the landings first, then the sections.
    const ScopedPlan3DFaceBuild build(*this, true);
    if (mPlan == nullptr) {
        return;
    }
    auto& list = mPlan->getPicture().getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (auto* platform = dynamic_cast<landing*>(list.getAt(i))) {
            addObjectFaces(*platform);
        }
    }
    for (int32_t i = 0; i < list.size(); ++i) {
        if (auto* section = dynamic_cast<stairSection*>(list.getAt(i))) {
            addObjectFaces(*section);
        }
    }
}

// --- Landings -------------------------------------------------------------------

void landing::build3DFaces(plan3D& model)
{
    const ScopedPlan3DFaceBuild scope(model);
    const picture* owner = getPicture();
    // The stair the landing joins gives its tread thickness and rise.
    const auto* governing =
        owner != nullptr ? dynamic_cast<const stairSection*>(getStairMaterialOwner(this, *owner)) : nullptr;
    const double treadThickness =
        governing != nullptr ? fine(governing->fields().treadThickness) : gRoundUnitsPerInch;
    const bool exterior = governing != nullptr && governing->hasOptionBit(stairSection::kFlagExteriorMaterials);
    const double top = fine(getTopElevation());
    const double band = governing != nullptr ? governing->fields().riserHeight : fine(12) - treadThickness;
    // The outline runs clockwise seen from above.
    std::vector<Location2> outline;
    for (const Line* edge : getEdges()) {
        if (edge != nullptr) {
            outline.push_back(edge->getStart());
        }
    }
    std::reverse(outline.begin(), outline.end());
    if (outline.size() < 3) {
        return;
    }
    StairBuild3D build(model, *this, owner != nullptr ? owner->getObjectList().indexOf(this) : -1);
    build.addSlab(outline, top, treadThickness, kLandingTopPart);
    if (band > 0.0) {
        // The band under the slab, then its underside.
        const double bandTop = top - treadThickness;
        for (size_t i = 0; i < outline.size(); ++i) {
            build.addUpright(outline[i], outline[(i + 1) % outline.size()], bandTop - band, bandTop,
                             exterior ? kExteriorPart : kRiserPart);
        }
        std::vector<Location3> underside;
        for (auto p = outline.rbegin(); p != outline.rend(); ++p) {
            underside.emplace_back(*p, bandTop - band);
        }
        build.addFace(underside, exterior ? kExteriorPart : kUndersidePart);
    }
    buildLandingRunner(&model, nullptr, *this);
    buildRailings(&model, nullptr, nullptr);
}
