#pragma once
// Which member an end of a framing member meets, and which of two meeting
// members is cut: the rules every framing pass that fits member ends shares.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Location2.h"

class frameBox;
class picture;

namespace member_meeting {

// The members of a picture by where they lie, for many searches of meeting
// members in a row that give the same answers as walks over the whole
// picture. A member that moves since must be told (memberMoved); members
// deleted or added since are not allowed for.
class MeetingIndex {
public:
    explicit MeetingIndex(picture& where);
    ~MeetingIndex();
    MeetingIndex(const MeetingIndex&) = delete;
    MeetingIndex& operator=(const MeetingIndex&) = delete;

    picture& getPicture() const { return *mPicture; }
    // The picture indices, ascending, of the members whose centre line may
    // pass within the distance of the point.
    void candidates(const Location2& point, double distance, std::vector<int32_t>& out) const;
    // The widest member's width.
    double widest() const { return mWidest; }
    // The picture indices of the fascia, ascending.
    const std::vector<int32_t>& fascia() const { return mFascia; }
    void memberMoved(const frameBox& member);

private:
    struct Box {
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
        bool known = false;
    };
    int32_t column(double x) const;
    int32_t row(double y) const;
    // Files the member at the index under every cell its box meets.
    void file(int32_t index, const Box& box);

    picture* mPicture;
    // A grid of square cells over the members; a member stays filed where
    // it was before a move, its box says where it is.
    double mLeft = 0.0;
    double mBottom = 0.0;
    double mCell = 1.0;
    int32_t mColumns = 1;
    int32_t mRows = 1;
    std::vector<std::vector<int32_t>> mCells;
    std::vector<Box> mBoxes;
    // Members whose box is not finite, looked at wherever the point.
    std::vector<int32_t> mAlways;
    double mWidest = 0.0;
    std::vector<int32_t> mFascia;
};

// The member of the picture an end at the point meets (nearest by its
// distance across plus how far the point lies past its end), passing over
// the reference member, members parallel to it and the excluded ones; null
// for none within 6 in (the reference's width when larger, 4.1 in once a
// fascia is met).
// With an index of the picture only the members near the point are looked
// at, with the same answer.
frameBox* findMeetingMember(const Location2& point, picture& where, const std::function<bool(const frameBox&)>& filter,
                            const frameBox* reference, const std::vector<const frameBox*>& excluded,
                            const MeetingIndex* index = nullptr);
// 0 when the member's end is not fitted to the other, 1 for equal rank, 2
// when the other outranks it.
int compareMemberRanks(const frameBox& member, int16_t end, const frameBox& other);
// The same for fascia and blocking: 0 or 2.
int compareFasciaAndBlocking(const frameBox& member, const frameBox& other);
// The cut angle of an end against a line through a point along the
// direction, in minutes folded into -90..90 degrees; which 0 stores it as
// the plan cut, 1 as the second cut, 5 as both. An end of 2 or more is a
// failed check that stores nothing and answers 0.
int16_t setEndAngle(frameBox& member, int16_t end, int16_t which, const Location2& point, const Vector2& direction);

// Moves the end onto the long face of the other member that faces the
// member's other end, and, with cuts, cuts it along the other's centre
// line; false when the two do not cross.
bool fitEndToFace(frameBox& member, int16_t end, const frameBox& other, bool cuts);
// Fits the end to the members it meets at its end point (up to ten, found
// with the member as reference and the filter): mode 0 decides by rank, any
// other mode by the fascia and blocking rule; modes 4 and 5 leave members
// more than 6 in off in height, mode 5 fits only where a met member holds
// the end inside its body. The end stops at the face nearest it, or at the
// corner of two faces with a double cut. Answers the member fitted to, or
// null.
// An index given must be of the picture searched; it is told when the
// member moves.
frameBox* fitMemberEnd(frameBox& member, int16_t end, const std::function<bool(const frameBox&)>& filter, int mode,
                       picture* where = nullptr, MeetingIndex* index = nullptr);

} // namespace member_meeting
