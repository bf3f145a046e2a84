#include "platform/FramingRoutines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"
#include "text/specCallout.h"

namespace {

// A scan over no list.
constexpr long long kListScanWithoutList = 314001440;
constexpr int16_t kRoutinesMemberWhich = 68;

frameBox* framingMemberOf(lobject* object)
{
    return object != nullptr && object->which() == kRoutinesMemberWhich ? dynamic_cast<frameBox*>(object) : nullptr;
}

frameBox* addCopy(const frameBox& member)
{
    auto* copy = static_cast<frameBox*>(member.clone());
    if (picture* owner = member.getPicture()) {
        owner->addObject(copy, owner->getObjectList().size(), 1);
    }
    return copy;
}

// Where the markers of the last collection stood, program-wide (their
// positions, so that a plan closed since leaves nothing dangling).
std::vector<Location2>& referenceMarkers()
{
    static std::vector<Location2> markers;
    return markers;
}

void collectMarkers(plan& where)
{
    SparsePtrArray<lobject*>& objects = where.getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* marker = dynamic_cast<const specCallout*>(objects.getAt(i));
        if (marker != nullptr && marker->which() == 67 && marker->getShape() == kFramingReferenceShape) {
            // A callout stands for the point its leader points at.
            referenceMarkers().push_back(marker->getCentre());
        }
    }
}

} // namespace

void deleteFramingMember(frameBox* member)
{
    if (picture* owner = member->getPicture()) {
        owner->removeObject(member, 1);
    }
    delete member;
}

lobject* ListScan::next()
{
    if (mItems == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kListScanWithoutList);
        return nullptr;
    }
    if (!mStarted) {
        mStarted = true;
        mAt = mItems->begin();
    } else if (mAt != mItems->end()) {
        ++mAt;
    }
    while (mAt != mItems->end() && *mAt == nullptr) {
        ++mAt;
    }
    return mAt == mItems->end() ? nullptr : *mAt;
}

frameBox* cutMemberAtMember(frameBox* member, const frameBox& cutter, int mode)
{
    const double s = gRoundUnitsPerInch;
    bool parallel = false;
    const Location2 at = member->getAxis().intersect(cutter.getAxis(), parallel, 0.01);
    if (mode == 0 && !parallel && std::fabs(member->heightAt(at) - cutter.heightAt(at)) > 4.0 * s &&
        !cutter.isTruss()) {
        return member;
    }
    if (mode == 1) {
        const double top = member->getEndHeight(STARTV);
        const double cutterTop = cutter.getEndHeight(STARTV);
        if (top - member->getDepth() + s > cutterTop || cutterTop - cutter.getDepth() > top - s) {
            return member;
        }
    }
    if (parallel) {
        return member;
    }
    int16_t memberEnd = 0;
    int16_t cutterEnd = 0;
    const double c = member->signedEndDistance(at, memberEnd);
    const double d = cutter.signedEndDistance(at, cutterEnd);
    if (!(c < cutter.getWidth() / 2.0 && d < -member->getWidth() / 2.0 && c < -3.0 * s)) {
        return member;
    }
    frameBox* piece = addCopy(*member);
    piece->moveEndToLine(memberEnd == STARTV ? ENDV : STARTV, cutter);
    if (piece->getLength() < 2.0 * s) {
        deleteFramingMember(piece);
        piece = nullptr;
    }
    member->moveEndToLine(memberEnd, cutter);
    if (member->getLength() < 2.0 * s) {
        deleteFramingMember(member);
        member = nullptr;
    }
    if (piece != nullptr && member != nullptr) {
        return piece;
    }
    return member != nullptr ? member : piece;
}

std::vector<frameBox*> documentTrusses(Document& document)
{
    std::vector<frameBox*> trusses;
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        if (plan* floorPlan = document.getFloorPlan(f)) {
            SparsePtrArray<lobject*>& objects = floorPlan->getPicture().getObjectList();
            for (int32_t i = 0; i < objects.size(); ++i) {
                frameBox* member = framingMemberOf(objects.getAt(i));
                if (member != nullptr && member->isTruss()) {
                    trusses.push_back(member);
                }
            }
        }
    }
    return trusses;
}

void fitFramingToTrusses(Document& document, int mode)
{
    if (mode == 1) {
        fitRoofFramingToTrusses(document);
        return;
    }
    if (mode != 2) {
        return;
    }
    using Kind = frameBox::Kind;
    const double s = gRoundUnitsPerInch;
    const double foot = gUnitsPerFoot;
    const std::vector<frameBox*> trusses = documentTrusses(document);
    for (int32_t f = 0; f < document.getFloorCount(); ++f) {
        plan* floorPlan = document.getFloorPlan(f);
        if (floorPlan == nullptr) {
            continue;
        }
        std::vector<frameBox*> members;
        SparsePtrArray<lobject*>& objects = floorPlan->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            frameBox* member = framingMemberOf(objects.getAt(i));
            if (member != nullptr && !member->isTruss() && dynamic_cast<frameBlocking*>(member) == nullptr &&
                (member->getKind(Kind::isFloor) || member->getKind(Kind::isCeiling))) {
                members.push_back(member);
            }
        }
        for (frameBox* g : members) {
            double lo = 0.0;
            double hi = 0.0;
            bool crossed = false;
            bool gone = false;
            const double top = g->getEndHeight(STARTV);
            for (const frameBox* v : trusses) {
                const double bottom = std::min(v->getEndHeight(STARTV), v->getEndHeight(ENDV));
                const double high = std::max(v->getEndHeight(STARTV), v->getEndHeight(ENDV));
                if (top < bottom || top > high) {
                    continue;
                }
                const Vector2& gd = g->getAxis().getVector();
                const Vector2& vd = v->getAxis().getVector();
                if (std::fabs(gd.dx * vd.dy - gd.dy * vd.dx) < 0.01) {
                    // A member along a floor or ceiling truss goes.
                    const double b = std::fabs(v->sideOf(g->getAxis().getStart()));
                    if (b < 2.0 * s || (b < 14.0 * s && !g->getKind(Kind::isRimJoist))) {
                        if (v->getKind(Kind::isFloor) || v->getKind(Kind::isCeiling)) {
                            deleteFramingMember(g);
                            gone = true;
                            break;
                        }
                    }
                    continue;
                }
                // The crossings with the truss's two long sides.
                for (const double side : {0.5, -0.5}) {
                    const Vector2 right = v->getRightNormal();
                    const double offset = side * v->getWidth();
                    const Location2 from(v->getAxis().getStart().x + right.dx * offset,
                                         v->getAxis().getStart().y + right.dy * offset);
                    bool parallel = false;
                    const Location2 at = g->getAxis().intersect(pvector(from, vd), parallel, 0.01);
                    int16_t nearEnd = 0;
                    if (parallel || v->signedEndDistance(at, nearEnd) > 0.0) {
                        continue;
                    }
                    const double along = g->getAxis().distanceAlong(STARTV, at);
                    if (along <= 0.0 || along >= g->getLength()) {
                        continue;
                    }
                    lo = crossed ? std::min(lo, along) : along;
                    hi = crossed ? std::max(hi, along) : along;
                    crossed = true;
                }
            }
            if (gone || !crossed) {
                continue;
            }
            const double length = g->getLength();
            const bool startLong = lo > 1.7 * foot;
            const bool endLong = length - hi > 1.7 * foot;
            const Location2 loPoint = g->getAxis().getPointAlong(lo, STARTV);
            const Location2 hiPoint = g->getAxis().getPointAlong(hi, STARTV);
            if (startLong && endLong) {
                frameBox* first = addCopy(*g);
                first->setCorner(ENDV, loPoint);
                g->setCorner(STARTV, hiPoint);
            } else if (startLong) {
                g->setCorner(ENDV, loPoint);
            } else if (endLong) {
                g->setCorner(STARTV, hiPoint);
            } else {
                deleteFramingMember(g);
            }
        }
    }
}

Location2 framingReference(basePlan* where, int request, const Location2* point)
{
    std::vector<Location2>& markers = referenceMarkers();
    if (request == -1) {
        markers.clear();
        return {0.0, 0.0};
    }
    if (request == 1) {
        markers.clear();
        auto* floorPlan = dynamic_cast<plan*>(where);
        if (floorPlan != nullptr) {
            collectMarkers(*floorPlan);
            Document* document = floorPlan->getDocument();
            if (markers.empty() && document != nullptr) {
                plan* first = document->getFloorPlan(1);
                if (first != nullptr && first != floorPlan) {
                    collectMarkers(*first);
                }
            }
        }
        return {0.0, 0.0};
    }
    if (point == nullptr) {
        VIX_THROW(kVixNullPointer, "loc");
    }
    Location2 found(0.0, 0.0);
    for (const Location2& at : markers) {
        if (std::hypot(at.x - point->x, at.y - point->y) < 32766.0) {
            found = at;
        }
    }
    return found;
}
