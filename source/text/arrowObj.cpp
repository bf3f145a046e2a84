/*
 * Turns the leaders stored inside a text into separate arrow lines. After read has filled the
 * record, handOverLeaders picks the plan or the CAD block being read, and makeLeaderObject builds
 * a line or polyline for each leader in use. Leaders queued during reading also wait in a list per
 * document, shared by all records, because their ties to the text can be made only once the
 * document is complete. Each reading must therefore end with attachReadLeaders or dropReadLeaders.
 */
#include "text/arrowObj.h"

#include <cmath>
#include <map>
#include <unordered_set>
#include <vector>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "model/RelativeReference.h"
#include "text/rootTextObject.h"

namespace {

// Leader legs whose directions differ by no more than this many degrees
// make one straight line.
constexpr double kStraightLegDegrees = 1.0;

// The flag is only ever cleared here, so one flag passed through several calls tells whether all
// the points were finite. Both floats are consumed even when one is bad, which keeps the stream in
// step.
Location2 readNarrowPoint(baseIOStream& stream, bool& finite)
{
    const double x = double(stream.readFloat());
    const double y = double(stream.readFloat());
    finite = finite && std::isfinite(x) && std::isfinite(y);
    return Location2(x, y);
}

// A leader queued while its document is read, and where it leaves its text.
struct ReadLeader {
    lobject* text = nullptr;
    CADObject* leader = nullptr;
    Location2 from;
};

// Keyed by the document's address, so an entry must be gone before the document is, or a later
// document at the same address would inherit its leaders. The entries hold plain pointers and own
// nothing.
std::map<const Document*, std::vector<ReadLeader>>& readLeadersByDocument()
{
    static std::map<const Document*, std::vector<ReadLeader>> waiting;
    return waiting;
}

// Ties the leader's start to the text at the point, so that moving the text
// moves it; both must belong to the same document's identities.
bool tieLeaderStartToText(lobject& text, CADObject& leader, const Location2& from)
{
    auto* arrows = dynamic_cast<ArrowInterface*>(&leader);
    const auto* target = dynamic_cast<const ManagedObject*>(&text);
    // Identities have meaning only within one manager, so a text or leader without one, or a pair
    // from two different managers, stays untied.
    if (arrows == nullptr || target == nullptr || !target->hasManager() || !leader.hasManager() ||
        &target->getManager() != &leader.getManager()) {
        return false;
    }
    RelativeReference reference;
    reference.attach(text, leader, from, false);
    // The reference is handed to the leader only after it has attached, so a failed attempt leaves
    // the leader's start attachment as it was.
    if (!reference.isAttached()) {
        return false;
    }
    arrows->setStartAttachment(reference);
    // A plain line's arrow record answers to the line itself (a polyline
    // takes its edges' references when it joins a picture), so that the tie
    // is saved with its holder and found again when the file is opened.
    if (dynamic_cast<polyLine*>(&leader) == nullptr) {
        leader.pointEndRecordAt(leader);
    }
    return true;
}

} // namespace

// This size replaces the 80 the member is declared with.
arrowObj::arrowObj() : mSize(int16_t(5 * gStepsPerInch)) {}

// Reports a number outside 0 to kMaxArrows - 1 and leaves the reaction to the caller: the getters
// fall back to element 0, so that they can return a reference, and the setters change nothing.
bool arrowObj::checkIndex(int i, const char* check) const
{
    if (i >= 0 && i < kMaxArrows) {
        return true;
    }
    getMessagingSystem().assertionFailed("source/text/arrowObject", __LINE__, -1, check);
    return false;
}

const Location2& arrowObj::tipAt(int i) const
{
    return mTips[checkIndex(i, "element < kMaxArrows") ? i : 0];
}

const Location2& arrowObj::kneeAt(int i) const
{
    return mKnees[checkIndex(i, "element < kMaxArrows") ? i : 0];
}

bool arrowObj::isStraight(int i) const
{
    return mStraight[checkIndex(i, "element < 2") ? i : 0];
}

void arrowObj::setTip(int i, const Location2& point)
{
    if (checkIndex(i, "element < kMaxArrows")) {
        mTips[i] = point;
    }
}

void arrowObj::setKnee(int i, const Location2& point)
{
    if (checkIndex(i, "element < kMaxArrows")) {
        mKnees[i] = point;
    }
}

void arrowObj::setStraight(int i, bool straight)
{
    if (checkIndex(i, "element < 2")) {
        mStraight[i] = straight;
    }
}

// The fields are taken in stored order, each group guarded by the version that has it. Values from
// versions that did not keep them properly are still read, to stay at the right place in the
// stream, and replaced afterwards. Fields a version lacks keep what the record held before.
void arrowObj::read(baseIOStream& stream, int32_t v)
{
    if (v >= kVersionLeaderRecordDoubles) {
        mTips[0].read(stream);
        mTips[1].read(stream);
        mKnees[0].read(stream);
        mKnees[1].read(stream);
    } else {
        // Each arrow's end, then its middle point; an arrow whose values
        // are no numbers starts at the origin.
        for (int i = 0; i < kMaxArrows; ++i) {
            bool finite = true;
            const Location2 tip = readNarrowPoint(stream, finite);
            const Location2 knee = readNarrowPoint(stream, finite);
            mTips[i] = finite ? tip : Location2();
            mKnees[i] = finite ? knee : Location2();
        }
    }
    mStraight[0] = stream.readInt16() != 0;
    mStraight[1] = stream.readInt16() != 0;
    // The count is taken as stored, without a range check; the loops over leaders therefore stop
    // at kMaxArrows as well, and a negative count gives none.
    mCount = stream.readInt16();
    if (v >= kVersionLeaderRecordFlag) {
        mFlagValue = stream.readInt16();
    }
    if (v >= kVersionLeaderRecordStyle) {
        mStyle = stream.readInt16();
        mSize = stream.readInt16();
        if (v >= kVersionLeaderRecordColorRecord) {
            mColor.read(stream);
        } else {
            mColor.setFromColorIndex(stream.readInt16(), false);
        }
    }
    if (v < kVersionLeaderRecordFlagKept) {
        mFlagValue = 0;
    }
    if (v < kVersionLeaderRecordStyleKept) {
        mColor = byLayerColor();
        mSize = 50;
        mStyle = 8;
    }
    if (v >= kVersionLeaderRecordSetting) {
        mLeaderSetting = stream.readInt16();
        if (v < kVersionLeaderRecordSettingZeroKept && mLeaderSetting == 0) {
            mLeaderSetting = -1;
        }
    } else {
        mLeaderSetting = -1;
    }
    // Makes room for two inserted styles: 2 to 4 move up by one and 5 to 254 by two, so 3 becomes
    // 4 and 5 becomes 7. This must follow the defaults above, since the 8 set there is in the old
    // numbering too and becomes 10.
    if (v < kVersionLeaderRecordStylesRenumbered && mStyle >= 2 && mStyle <= 254) {
        mStyle = int16_t(mStyle + (mStyle > 4 ? 2 : 1));
    }
}

// The caller owns the object returned. The text is asked for the starting point, so its position,
// size and shape must be set before this is called.
CADObject* arrowObj::makeLeaderObject(basePlan* plan, rootTextObject& textPart, int leader) const
{
    auto* owner = dynamic_cast<CADObject*>(&textPart);
    if (owner == nullptr || leader < 0 || leader >= mCount || leader >= kMaxArrows) {
        return nullptr;
    }
    Location2 from;
    if (!textPart.getLeaderAttachPoint(*this, leader, from)) {
        return nullptr;
    }
    const CADObject& text = *owner;
    const Location2& knee = mKnees[leader];
    const Location2& tip = mTips[leader];
    // The bend is judged from the points themselves, not from the straight flag. From (0,0) over
    // (1,0) to (2,0) both legs run at 0 degrees and a line results; with the tip at (1,1) the
    // second leg runs at 90 and a polyline is made.
    const double firstLeg = Vector2(knee.x - from.x, knee.y - from.y).getAngleDegrees();
    const double secondLeg = Vector2(tip.x - knee.x, tip.y - knee.y).getAngleDegrees();
    CADObject* made = nullptr;
    ArrowInterface* arrows = nullptr;
    if (std::fabs(firstLeg - secondLeg) > kStraightLegDegrees) {
        const Location2 points[3] = {from, knee, tip};
        polyLine* bent = polyLine::makePolyLineFromPoints(points, 3);
        bent->copyAttributesFrom(text);
        made = bent;
        arrows = bent;
    } else {
        // A tip lying on the starting point gives no direction, so the line gets a level one of
        // length 0 instead of a division by zero.
        const double length = std::hypot(tip.x - from.x, tip.y - from.y);
        const Vector2 along = length > 0.0 ? Vector2((tip.x - from.x) / length, (tip.y - from.y) / length, length)
                                           : Vector2(1.0, 0.0, 0.0);
        auto* line = new Line(pvector(from, along), text);
        made = line;
        arrows = line;
    }
    if (Document* document = plan != nullptr ? plan->getDocument() : nullptr) {
        made->setDocument(*document);
    }
    made->assignLayerId(text.getEffectiveLayerId());
    arrows->setHasArrows(true, plan);
    // The arrow kind takes just the low byte of the style.
    arrows->setArrowKind(int16_t(mStyle & 0xFF));
    arrows->setArrowColor(mColor);
    arrows->setArrowSize(mSize);
    arrows->setArrowStyleValue(mLeaderSetting);
    if (mFlagValue != 0) {
        arrows->setArrowFlag(true);
    }
    return made;
}

void arrowObj::addLeadersToPlan(basePlan* plan, rootTextObject& text, bool queue) const
{
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed("source/text/arrowobj", __LINE__, -1, "bPlan != NULL");
        return;
    }
    picture* sheet = plan->getSheetPicture();
    auto* owner = dynamic_cast<lobject*>(&text);
    if (owner == nullptr) {
        return;
    }
    for (int leader = 0; leader < mCount && leader < kMaxArrows; ++leader) {
        CADObject* made = makeLeaderObject(plan, text, leader);
        if (made == nullptr) {
            continue;
        }
        // Taken before the object is handed over, since the tie made later needs the point where
        // the leader left the text.
        const Location2 from = dynamic_cast<ArrowInterface&>(*made).getArrowStartPoint();
        // Without a sheet picture a leader is added at once even when queueing was asked for.
        if (queue && sheet != nullptr) {
            sheet->queueObject(made);
            if (const Document* document = plan->getDocument()) {
                readLeadersByDocument()[document].push_back(ReadLeader{owner, made, from});
            }
        } else if (plan->addObject(made) == nullptr) {
            // A refused object has no other owner, so it is deleted here.
            delete made;
        } else {
            tieLeaderStartToText(*owner, *made, from);
        }
    }
}

void arrowObj::addLeadersToBlock(cadBlock* block, rootTextObject& text) const
{
    if (block == nullptr) {
        getMessagingSystem().assertionFailed("source/text/arrowobj", __LINE__, -1, "_cadBlock != NULL");
        return;
    }
    for (int leader = 0; leader < mCount && leader < kMaxArrows; ++leader) {
        if (CADObject* made = makeLeaderObject(nullptr, text, leader)) {
            block->addObject(made);
        }
    }
}

void arrowObj::handOverLeaders(baseIOStream& stream, rootTextObject& text) const
{
    if (basePlan* plan = stream.getCurrentPlan()) {
        addLeadersToPlan(plan, text, true);
    } else if (auto* block = dynamic_cast<cadBlock*>(stream.getOwnerObject())) {
        addLeadersToBlock(block, text);
    }
}

void arrowObj::attachReadLeaders(Document& document)
{
    const auto found = readLeadersByDocument().find(&document);
    if (found == readLeadersByDocument().end()) {
        return;
    }
    // The list is moved out and its entry erased before any tying, so the leaders are forgotten
    // even if a tie fails.
    const std::vector<ReadLeader> waiting = std::move(found->second);
    readLeadersByDocument().erase(found);
    // The reading may have dropped either side: only objects the document
    // still holds are tied.
    std::unordered_set<const lobject*> held;
    document.forEachObject([&held](lobject& object) { held.insert(&object); });
    for (const ReadLeader& entry : waiting) {
        // The sets are searched by address alone, so an entry whose object has been deleted is
        // skipped without touching it.
        if (held.count(entry.text) != 0 && held.count(entry.leader) != 0) {
            tieLeaderStartToText(*entry.text, *entry.leader, entry.from);
        }
    }
}

void arrowObj::dropReadLeaders(const Document& document)
{
    readLeadersByDocument().erase(&document);
}

size_t arrowObj::countReadLeaders(const Document& document)
{
    const auto found = readLeadersByDocument().find(&document);
    return found == readLeadersByDocument().end() ? 0 : found->second.size();
}
