// The member an end of a framing member meets and the rank rules that say
// which of two meeting members is cut.
#include "platform/MemberMeeting.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"

namespace member_meeting {

namespace {

double mmt_unit()
{
    return gUseMetric != 0 ? 2.5 : 1.0;
}

double mmt_across(const Vector2& d, const Location2& a, const Location2& p)
{
    return d.dx * (p.y - a.y) - d.dy * (p.x - a.x);
}

bool mmt_floorOrCeiling(const frameBox& m)
{
    return m.getKind(frameBox::Kind::isFloor) || m.getKind(frameBox::Kind::isCeiling);
}

// The rank of the member at its end: the first, second and third rank
// flags, the end's own rank flag counting as the third.
int mmt_rank(const frameBox& m, int16_t end)
{
    using Kind = frameBox::Kind;
    if (m.getKind(Kind::isRidge)) {
        return 3;
    }
    if (m.getKind(Kind::isHeader)) {
        return 2;
    }
    if (m.getKind(Kind::isTrimmer) || m.getKind(end == STARTV ? Kind::roofEndFlag0 : Kind::roofEndFlag1)) {
        return 1;
    }
    return 0;
}

} // namespace

frameBox* findMeetingMember(const Location2& point, picture& where, const std::function<bool(const frameBox&)>& filter,
                            const frameBox* reference, const std::vector<const frameBox*>& excluded)
{
    const double u = mmt_unit();
    double reach = 6.0 * u;
    if (reference != nullptr) {
        reach = std::max(reach, reference->getWidth());
    }
    double best = 32766.0;
    frameBox* winner = nullptr;
    auto& objects = where.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* candidate = dynamic_cast<frameBox*>(objects.getAt(i));
        if (candidate == nullptr || (filter && !filter(*candidate))) {
            continue;
        }
        if (reference != nullptr && mmt_floorOrCeiling(*reference) && mmt_floorOrCeiling(*candidate)) {
            const double ct = candidate->getEndHeight(STARTV);
            const double rt = reference->getEndHeight(STARTV);
            if (ct - u < rt - reference->getDepth() || rt - u < ct - candidate->getDepth()) {
                continue;
            }
        }
        if (candidate->getKind(frameBox::Kind::isFascia)) {
            reach = 4.1 * u;
        }
        if (candidate == reference || !(candidate->getLength() > 0.0)) {
            continue;
        }
        if (reference != nullptr && reference->getLength() > 0.0 &&
            candidate->getAxis().getDirection(STARTV).isParallelTo(reference->getAxis().getDirection(STARTV), 0.0001)) {
            continue;
        }
        if (std::find(excluded.begin(), excluded.end(), candidate) != excluded.end()) {
            continue;
        }
        const pvector& axis = candidate->getAxis();
        const double d = std::fabs(mmt_across(axis.getDirection(STARTV), axis.getStart(), point));
        int16_t nearEnd = STARTV;
        const double e = candidate->signedEndDistance(point, nearEnd);
        if (e < reach) {
            const double score = e <= 0.0 ? d : d + e;
            if (score < best) {
                best = score;
                winner = candidate;
            }
        }
    }
    if (winner != nullptr && best < std::max(reach, winner->getWidth())) {
        return winner;
    }
    return nullptr;
}

int compareMemberRanks(const frameBox& member, int16_t end, const frameBox& other)
{
    const int mine = mmt_rank(member, end);
    const int theirs = mmt_rank(other, end);
    if (theirs == 3) {
        return mine == 3 ? 1 : 2;
    }
    if (theirs == 2) {
        return mine == 3 ? 0 : mine == 2 ? 1 : 2;
    }
    if (theirs == 1) {
        return mine >= 2 ? 0 : mine == 1 ? 1 : 2;
    }
    return mine > 0 ? 0 : 1;
}

int compareFasciaAndBlocking(const frameBox& member, const frameBox& other)
{
    using Kind = frameBox::Kind;
    const auto level = [](const frameBox& m) {
        return std::fabs(m.getEndHeight(STARTV) - m.getEndHeight(ENDV)) < 0x1p-23;
    };
    if (member.getKind(Kind::isFascia)) {
        if ((level(member) && !level(other)) || (!other.getKind(Kind::isFascia) && !other.getKind(Kind::isRidge))) {
            return 0;
        }
    }
    if (!member.getKind(Kind::isBlocking) && other.getKind(Kind::isBlocking)) {
        return 0;
    }
    return 2;
}

int16_t setEndAngle(frameBox& member, int16_t end, int16_t which, const Location2& point, const Vector2& direction)
{
    if (static_cast<uint16_t>(end) >= 2) {
        getMessagingSystem().assertionFailed("frameBox", __LINE__, -1, "index < ENDS");
        return 0;
    }
    member.setEndCutToSegment(end, which, pvector(point, direction));
    return which == 1 ? member.getSecondCutAngle(end) : member.getEndCutAngle(end);
}

} // namespace member_meeting
