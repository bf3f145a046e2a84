// The truss pass in its roof mode: the rafters and ridges that roof framing
// laid are cut back where roof trusses stand, a member along a truss goes,
// a level ridge that crosses rafters becomes a blocking row, and lookouts
// reach on to the truss past the gable truss.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "roof/Roof.h"
#include "roof/RoofFraming.h"
#include "roof/trussInfo.h"

namespace {

constexpr const char* kRoofTrussFitSource = "FRAMING";
// A lookout stopped at a gable truss that is not the last one it meets.
constexpr long long kLookoutShortOfTruss = 272004456;
// Truss record flags read here: the gable truss, a truss that cuts no
// rafter, warnings off, a truss that floor members meet.
constexpr int32_t kGableTrussFlag = 0x2;
constexpr int32_t kCutsNoRafterFlag = 0x4;
constexpr int32_t kNoLookoutWarningFlag = 0x10;
constexpr int32_t kMeetsFloorMembersFlag = 0x80;
constexpr uint32_t kTrussBasePlaneFlag = 0x8000;

frameBox* rtf_member(lobject* object)
{
    return object != nullptr && object->which() == 68 ? dynamic_cast<frameBox*>(object) : nullptr;
}

std::vector<frameBox*> rtf_members(plan& where)
{
    std::vector<frameBox*> found;
    SparsePtrArray<lobject*>& objects = where.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        if (frameBox* m = rtf_member(objects.getAt(i))) {
            found.push_back(m);
        }
    }
    return found;
}

bool rtf_isRoofTruss(const frameBox& truss)
{
    return !truss.getKind(frameBox::Kind::isFloor) && !truss.getKind(frameBox::Kind::isCeiling);
}

bool rtf_parallel(const frameBox& a, const frameBox& b, double tolerance)
{
    const pvector& pa = a.getAxis();
    const pvector& pb = b.getAxis();
    if (!(pa.getLength() > 0.0) || !(pb.getLength() > 0.0)) {
        return true;
    }
    return std::fabs(pa.getDirection(STARTV).cross(pb.getDirection(STARTV))) < tolerance;
}

// A member lying along an edge of one of the planes goes.
bool rtf_removeIfAlongRoofEdge(const std::vector<const Roof*>& planes, frameBox* member, double s)
{
    const pvector& axis = member->getAxis();
    if (!(axis.getLength() > 0.0)) {
        return false;
    }
    const Vector2 d = axis.getDirection(STARTV);
    for (const Roof* plane : planes) {
        for (int32_t i = 0; i < plane->numEdges(); ++i) {
            const Line& edge = plane->getLine(i);
            const pvector line(edge.getEndPoint(STARTV), edge.getEndPoint(ENDV));
            if (!(line.getLength() > 0.0) || !line.getDirection(STARTV).isParallelTo(d, 0.0001) ||
                std::fabs(member->sideOf(line.getStart())) >= 6.0 * s ||
                axis.signedOverlapLength(line) <= 0.7 * axis.getLength()) {
                continue;
            }
            deleteFramingMember(member);
            return true;
        }
    }
    return false;
}

// A level member of a roof plane that crosses three members or more gives
// way to a blocking row along it.
bool rtf_convertToBlockingRow(frameBox* member, double s)
{
    Roof* plane = roof_framing::memberPlane(*member);
    auto* where = dynamic_cast<plan*>(member->getPicture() != nullptr ? member->getPicture()->getOwner() : nullptr);
    if (plane == nullptr || where == nullptr ||
        std::fabs(member->getEndHeight(STARTV) - member->getEndHeight(ENDV)) >= s) {
        return false;
    }
    frameBox* row = roof_framing::newRoofBlocking(member->getAxis(), {member->getWidth(), member->getDepth()}, *where,
                                                  *plane);
    const auto* blocking = dynamic_cast<const frameBlocking*>(row);
    if (blocking != nullptr && blocking->getEntries().size() >= 3) {
        deleteFramingMember(member);
        return true;
    }
    deleteFramingMember(row);
    return false;
}

// A member along the truss: a rafter overlapping it by more than a foot
// goes; a ridge over it is pulled back off it. Whether the member went.
bool rtf_parallelMemberAtTruss(const frameBox& truss, frameBox* member, double s, double foot)
{
    using Kind = frameBox::Kind;
    const double b = std::fabs(truss.sideOf(member->getAxis().getStart()));
    if (b >= 2.0 * s && (b >= 14.0 * s || member->getKind(Kind::isRimJoist))) {
        return false;
    }
    const double overlap = member->getAxis().signedOverlapLength(truss.getAxis());
    if (overlap > foot && member->getKind(Kind::fromJoistRun)) {
        deleteFramingMember(member);
        return true;
    }
    if (member->getKind(Kind::isRidge) && member->getWidth() > b && overlap > s) {
        bool none = false;
        const pvector common = member->getAxis().overlapWith(truss.getAxis(), none);
        if (none) {
            return false;
        }
        // The end that lies over the truss goes back to where the truss ends.
        const double a = member->getAxis().distanceAlong(STARTV, common.getStart());
        const double c = member->getAxis().distanceAlong(STARTV, common.getEndPoint(ENDV));
        const double lo = std::min(a, c);
        const double hi = std::max(a, c);
        const double length = member->getLength();
        if (lo <= 1e-9 && hi < length - 1e-9) {
            member->setCorner(STARTV, member->getAxis().getPointAlong(hi, STARTV));
        } else if (hi >= length - 1e-9 && lo > 1e-9) {
            member->setCorner(ENDV, member->getAxis().getPointAlong(lo, STARTV));
        }
        if (member->getLength() < 6.0 * s) {
            deleteFramingMember(member);
            return true;
        }
        member->update(4);
    }
    return false;
}

bool rtf_trimAtTruss(frameBox*& member, const frameBox& truss, const std::vector<frameBox*>& trusses, double s,
                     double foot, int depth);

// Every truss again on a piece split off a ridge; whether one took it.
void rtf_trimPiece(frameBox* piece, const std::vector<frameBox*>& trusses, double s, double foot, int depth)
{
    for (const frameBox* v : trusses) {
        if (!rtf_isRoofTruss(*v) || rtf_parallel(*piece, *v, 0.01)) {
            continue;
        }
        if (rtf_trimAtTruss(piece, *v, trusses, s, foot, depth + 1)) {
            return;
        }
    }
}

// A rafter running into a truss ends at the truss's side its low end is on;
// a ridge is cut where it crosses the truss. Whether the member went.
bool rtf_trimAtTruss(frameBox*& member, const frameBox& truss, const std::vector<frameBox*>& trusses, double s,
                     double foot, int depth)
{
    using Kind = frameBox::Kind;
    const trussInfo* info = truss.getTrussInfo();
    if (info == nullptr || info->hasTrussFlag(kCutsNoRafterFlag)) {
        return false;
    }
    if (member->getKind(Kind::fromJoistRun)) {
        const int16_t low = member->getEndHeight(ENDV) >= member->getEndHeight(STARTV) ? STARTV : ENDV;
        const int16_t high = low == STARTV ? ENDV : STARTV;
        const double side = truss.sideOf(member->getAxis().getEndPoint(low)) >= 0.0 ? 1.0 : -1.0;
        const Vector2 right = truss.getRightNormal();
        const double offset = side * truss.getWidth() / 2.0;
        const Location2 from(truss.getAxis().getStart().x + right.dx * offset,
                             truss.getAxis().getStart().y + right.dy * offset);
        const pvector face(from, truss.getAxis().getVector());
        bool parallel = false;
        const Location2 at = member->getAxis().intersect(face, parallel, 0.01);
        if (parallel || !member->getAxis().isWithinSpan(at) || !face.isWithinSpan(at)) {
            return false;
        }
        // The moved end keeps to the member's slope.
        member->setCorner(high, at);
        if (member->getLength() < foot) {
            deleteFramingMember(member);
            member = nullptr;
            return true;
        }
        member->update(4);
        return false;
    }
    if (member->getKind(Kind::isRidge)) {
        frameBox* before = member;
        const double length = member->getLength();
        frameBox* result = cutMemberAtMember(member, truss, 0);
        if (result == nullptr) {
            member = nullptr;
            return true;
        }
        if (result != before) {
            // A piece was split off; the ridge itself goes on.
            const double piece = result->getLength();
            if (depth < 8 && piece > foot && before->getLength() > piece + foot && length > 0.0) {
                rtf_trimPiece(result, trusses, s, foot, depth);
            }
        }
    }
    return false;
}

// A lookout that a gable truss stops short of the truss behind it reaches
// on to that truss.
void rtf_extendLookoutsToTrusses(plan& where, const std::vector<frameBox*>& trusses, double s)
{
    using Kind = frameBox::Kind;
    for (frameBox* lookout : rtf_members(where)) {
        if (!lookout->getKind(Kind::isRafter) || !lookout->getKind(Kind::isLookout) ||
            !(lookout->getAxis().getLength() > 0.0)) {
            continue;
        }
        struct Met {
            double h;
            const frameBox* truss;
        };
        std::vector<Met> met;
        const Vector2 d = lookout->getAxis().getDirection(STARTV);
        for (const frameBox* v : trusses) {
            if (!rtf_isRoofTruss(*v) || !(v->getAxis().getLength() > 0.0) ||
                !v->getAxis().getDirection(STARTV).isPerpendicularTo(d, 0.5)) {
                continue;
            }
            bool parallel = false;
            const Location2 at = lookout->getAxis().intersect(v->getAxis(), parallel, 0.01);
            if (parallel || !v->getAxis().isWithinSpan(at)) {
                continue;
            }
            const double h = lookout->getAxis().distanceAlong(STARTV, at);
            if (h > 0.0 && h < 120.0 * s) {
                met.push_back({h, v});
            }
        }
        std::stable_sort(met.begin(), met.end(), [](const Met& a, const Met& b) { return a.h < b.h; });
        if (met.size() > 20) {
            met.resize(20);
        }
        size_t j = 0;
        const trussInfo* info = nullptr;
        for (; j < met.size(); ++j) {
            info = met[j].truss->getTrussInfo();
            if (info != nullptr && info->hasTrussFlag(kGableTrussFlag)) {
                break;
            }
        }
        if (j + 1 >= met.size() || !(met[j].h < 100.0 * s)) {
            continue;
        }
        if (info != nullptr && !info->hasTrussFlag(kNoLookoutWarningFlag)) {
            getMessagingSystem().report(kRoofTrussFitSource, __LINE__, kWarning, kLookoutShortOfTruss);
        }
        if (met[j + 1].h - met.front().h < 100.0 * s) {
            lookout->fitToEdge(ENDV, met[j + 1].truss, roof_framing::memberPlane(*lookout));
        }
    }
}

} // namespace

void fitRoofFramingToTrusses(Document& document)
{
    using Kind = frameBox::Kind;
    const double s = gRoundUnitsPerInch;
    const double foot = gUnitsPerFoot;
    // The truss base planes, whose edges no ridge follows.
    std::vector<const Roof*> planes;
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        if (plan* floorPlan = document.getFloorPlan(f)) {
            SparsePtrArray<lobject*>& objects = floorPlan->getPicture().getObjectList();
            for (int32_t i = 0; i < objects.size(); ++i) {
                const auto* plane = dynamic_cast<const Roof*>(objects.getAt(i));
                if (plane != nullptr && (plane->getRoofFlags() & kTrussBasePlaneFlag) != 0) {
                    planes.push_back(plane);
                }
            }
        }
    }
    const std::vector<frameBox*> trusses = documentTrusses(document);
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        for (frameBox* g : rtf_members(*floorPlan)) {
            if (g->isTruss() || dynamic_cast<frameBlocking*>(g) != nullptr || !g->getKind(Kind::isRafter)) {
                continue;
            }
            if (g->getKind(Kind::isRidge) && (rtf_removeIfAlongRoofEdge(planes, g, s) || rtf_convertToBlockingRow(g, s))) {
                continue;
            }
            for (const frameBox* v : trusses) {
                const trussInfo* info = v->getTrussInfo();
                if (info == nullptr || !rtf_isRoofTruss(*v)) {
                    continue;
                }
                if (g->getKind(Kind::isFloor) && !info->hasTrussFlag(kMeetsFloorMembersFlag) &&
                    !info->hasTrussFlag(trussInfo::kFloorTrussFlag)) {
                    continue;
                }
                if (rtf_parallel(*g, *v, 0.01)) {
                    if (rtf_parallelMemberAtTruss(*v, g, s, foot)) {
                        break;
                    }
                    continue;
                }
                if (rtf_trimAtTruss(g, *v, trusses, s, foot, 0)) {
                    break;
                }
            }
        }
        rtf_extendLookoutsToTrusses(*floorPlan, trusses, s);
    }
}
