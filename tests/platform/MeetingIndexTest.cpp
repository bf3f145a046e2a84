// The search for the member an end meets answers the same through an index
// of the picture as by walking every member: near members, wide ones, the
// narrower reach from the first fascia on in the list, filters, and members
// moved since the index was made.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "platform/MemberMeeting.h"
#include "platform/frameBox.h"

namespace {

using MeetKind = frameBox::Kind;

// A small fixed sequence of numbers in [0, 1).
struct Sequence {
    uint32_t state = 12345u;
    double next()
    {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    }
};

struct MeetingIndexScene : ::testing::Test {
    Document document;
    plan floor{&document};
    std::vector<frameBox*> members;

    frameBox* add(const Location2& a, const Location2& b, double width, bool fascia)
    {
        auto* member = new frameBox();
        member->setAxis(pvector(a, b));
        member->setWidth(width);
        member->setDepth(9.25);
        member->setEndHeights(96.0, 96.0 + a.distanceTo(b) * 0.3);
        member->setKind(MeetKind::isFascia, fascia);
        floor.getPicture().addObject(member, floor.getPicture().getObjectList().size(), 1);
        members.push_back(member);
        return member;
    }

    // Members every way across 100 by 100, a few of them fascia and one a
    // wide beam, the first fascia well down the list, and a wider beam
    // above them.
    void lay()
    {
        Sequence random;
        for (int i = 0; i < 80; ++i) {
            const Location2 a(random.next() * 100.0, random.next() * 100.0);
            const double turn = random.next() * 6.283185307179586;
            const double length = 5.0 + random.next() * 40.0;
            const Location2 b(a.x + std::cos(turn) * length, a.y + std::sin(turn) * length);
            const double width = i == 7 ? 20.0 : (i % 3 == 0 ? 3.5 : 1.5);
            add(a, b, width, i == 40 || i == 55 || i == 71);
        }
        // A wide beam alone above the rest: met from as far as its width.
        add(Location2(0, 150), Location2(100, 150), 24.0, false);
    }

    // Every point of a grid over the scene, searched both ways with each
    // reference; the number of points at which a member was met.
    int compare(const member_meeting::MeetingIndex& index, const std::function<bool(const frameBox&)>& filter)
    {
        int met = 0;
        const std::vector<const frameBox*> references{nullptr, members[3], members[7], members[60]};
        for (const frameBox* reference : references) {
            for (double x = -10.0; x <= 110.0; x += 1.75) {
                for (double y = -10.0; y <= 180.0; y += 1.75) {
                    const Location2 p(x, y);
                    const frameBox* walked =
                        member_meeting::findMeetingMember(p, floor.getPicture(), filter, reference, {});
                    const frameBox* indexed =
                        member_meeting::findMeetingMember(p, floor.getPicture(), filter, reference, {}, &index);
                    EXPECT_EQ(indexed, walked) << "at (" << x << ", " << y << ")";
                    met += walked != nullptr ? 1 : 0;
                }
            }
        }
        return met;
    }
};

} // namespace

TEST_F(MeetingIndexScene, AnIndexedSearchMeetsTheMemberAWalkOverEveryMemberMeets)
{
    lay();
    const member_meeting::MeetingIndex index(floor.getPicture());
    EXPECT_DOUBLE_EQ(index.widest(), 24.0);
    ASSERT_EQ(index.fascia().size(), 3u);
    EXPECT_GT(compare(index, {}), 2000) << "the scene meets too little to tell";
    // A filter that passes over the first fascia: the reach narrows only
    // from the second on.
    const frameBox* first = members[40];
    EXPECT_GT(compare(index, [first](const frameBox& m) { return &m != first; }), 2000);
}

TEST_F(MeetingIndexScene, AMemberMovedSinceTheIndexWasMadeIsMetWhereItIsNow)
{
    lay();
    member_meeting::MeetingIndex index(floor.getPicture());
    // Two members move far across the scene, and an end of a third.
    members[10]->setAxis(pvector(Location2(90, 5), Location2(95, 40)));
    members[22]->setAxis(pvector(Location2(5, 95), Location2(40, 92)));
    members[30]->setCorner(ENDV, Location2(50, 50));
    for (const int i : {10, 22, 30}) {
        index.memberMoved(*members[size_t(i)]);
    }
    EXPECT_GT(compare(index, {}), 2000);
}
