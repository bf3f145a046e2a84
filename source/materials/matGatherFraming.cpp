// The rows of floors, decks and framing members: one row per framing member
// (a stock piece, a post, a blocking run's pieces or a running length),
// concrete rows of concrete beams and posts, fastening rows per member, truss
// rows, floor and deck board rows by thickness class, and the roof's edges.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/LineInsideArea.h"
#include "cad/cadDetail.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "materials/matFloorAreaTotals.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"
#include "roof/trussDetails.h"
#include "rooms/room.h"
#include "text/textObj.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr int32_t kSubfloorCategory = 5;
constexpr int32_t kFramingCategory = 6;
constexpr int32_t kMatGatherFramingRoofingCategory = 9;
constexpr int32_t kDecksCategory = 25;
constexpr int16_t kFramingMemberType = 68;
constexpr int16_t kDeckRoomType = 4;
// A state's texts are kept to this many bytes.
constexpr size_t kStateTextLimit = 63;

// The rows of a framing member follow its state.
enum MemberState : int {
    // The order matters: kStateEntries is indexed by these values, and isFloorGroup and the deck
    // test in addFramingRows compare them by size. A new state needs its own pair there and the
    // right side of kSillPlate and kCeilingBeam.
    kFloorJoist,
    kFloorRimJoist,
    kFloorBlocking,
    kFloorBeam,
    kSillPlate,
    kCeilingJoist,
    kCeilingBlocking,
    kCeilingBeam,
    kRafter,
    kRidge,
    kRafterBlocking,
    kRoofBeam,
    kPost,
    kDeckPlank,
    kOtherMember,
    kStateCount
};

struct StateEntry {
    int32_t category;
    int32_t entry;
};
// One pair per MemberState, in the same order. kRafter is the ninth state and takes {9, 1}, so its
// pieces use entry 1 and its running lengths entry 2.
constexpr std::array<StateEntry, kStateCount> kStateEntries = {{
    {5, 1}, {5, 3}, {5, 11}, {5, 17}, {5, 14}, {5, 5}, {5, 13}, {5, 18},
    {9, 1}, {9, 3}, {9, 5}, {9, 19}, {5, 20}, {5, 15}, {5, 7},
}};

bool isFloorGroup(int state)
{
    return state <= kCeilingBeam || state == kPost || state == kDeckPlank;
}

// The first matching test wins. A rim joist, ridge or blocking piece is recognised before isBeam
// is asked, so one that is also a beam keeps its own state. A member counts as kPost only when it
// is no floor, ceiling or rafter member.
int memberState(const frameBox& member)
{
    if (member.getKind(frameBox::Kind::isFloor)) {
        if (member.getKind(frameBox::Kind::isRimJoist)) {
            return kFloorRimJoist;
        }
        if (member.getKind(frameBox::Kind::isBlocking)) {
            return kFloorBlocking;
        }
        if (member.isBeam()) {
            return kFloorBeam;
        }
        if (member.getKind(frameBox::Kind::isSillPlate)) {
            return kSillPlate;
        }
        return member.isDeckPlank() ? kDeckPlank : kFloorJoist;
    }
    if (member.getKind(frameBox::Kind::isCeiling)) {
        if (member.getKind(frameBox::Kind::isBlocking)) {
            return kCeilingBlocking;
        }
        return member.isBeam() ? kCeilingBeam : kCeilingJoist;
    }
    if (member.getKind(frameBox::Kind::isRafter)) {
        if (member.getKind(frameBox::Kind::isRidge)) {
            return kRidge;
        }
        if (member.getKind(frameBox::Kind::isBlocking)) {
            return kRafterBlocking;
        }
        return member.isBeam() ? kRoofBeam : kRafter;
    }
    return member.isPost() ? kPost : kOtherMember;
}

// A text cut to what a state's buffer holds, never inside a character.
std::string stateText(std::string text)
{
    if (text.size() <= kStateTextLimit) {
        return text;
    }
    size_t end = kStateTextLimit;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills bytes
    // 62 and 63, the cut moves from 63 to 62 and the character goes as a whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.resize(end);
    return text;
}

// The texts of entries n and n + 1 of every state.
struct StateTexts {
    std::array<matEntryTexts, kStateCount> piece;
    std::array<matEntryTexts, kStateCount> running;
};

StateTexts readStateTexts()
{
    StateTexts texts;
    for (size_t s = 0; s < kStateCount; ++s) {
        for (int second = 0; second < 2; ++second) {
            matEntryTexts entry = readGatheredEntry(kStateEntries[s].category, kStateEntries[s].entry + second);
            entry.description = stateText(entry.description);
            entry.pattern = stateText(entry.pattern);
            (second == 0 ? texts.piece : texts.running)[s] = entry;
        }
    }
    return texts;
}

// The length of the part of the segment inside the closed area.
double insideLength(const polyLineS& area, const Location2& start, const Location2& end)
{
    const double length = std::hypot(end.x - start.x, end.y - start.y);
    double inside = 0.0;
    // The stretches are fractions of the segment, so each is scaled by the full length: 0.25 to
    // 0.75 of a segment of 120 gives 60.
    for (const auto& [from, to] : insideStretches(area, start, end)) {
        inside += (to - from) * length;
    }
    return inside;
}

// Whether the member carries a platform whose room is a deck.
bool carriesDeck(const frameBox& member, plan& floorPlan)
{
    const platForm* platform = floorPlan.getPlatforms().getAt(member.getPlatformIndex());
    if (platform == nullptr) {
        return false;
    }
    const room* owner = floorPlan.getRooms().getAt(platform->getRoomNo());
    return owner != nullptr && owner->getRoomType() == kDeckRoomType;
}

// Section sizes as the rows print them. Metric steps stay as they are; imperial ones get a half
// added before rounding, so 1.5 by 3.5 is listed as 2 by 4.
long long sectionNumber(int16_t steps)
{
    if (gUseMetric != 0) {
        return steps;
    }
    return roundAmount(steps * gFineIncrement + 0.5);
}

// The rows of the fastening items, read from the data file once.
class FasteningTexts {
public:
    // Reads an entry at its first request and keeps it. The reference stays valid while more
    // entries are added, since a map does not move its elements.
    const matEntryTexts& of(int32_t category, int32_t item)
    {
        const auto key = std::make_pair(category, item);
        auto found = mTexts.find(key);
        if (found == mTexts.end()) {
            found = mTexts.emplace(key, readGatheredEntry(category, item)).first;
        }
        return found->second;
    }

private:
    std::map<std::pair<int32_t, int32_t>, matEntryTexts> mTexts;
};

void addRow(matList& list, const matRecord& row, int32_t category, int32_t amount)
{
    int32_t ioCount = 0;
    list.addRecord(row, category, ioCount, amount, false, false, false);
}

void addFasteningRows(matList& list, const frameBox& member, const plan& floorPlan, FasteningTexts& texts);

wallFrameSpec* hardwareTable(const basePlan& floorPlan)
{
    genPlanInfo* settings = floorPlan.getGenInfo();
    return settings == nullptr ? nullptr : settings->getWallFrameSpec();
}

} // namespace

// Lists one floor and returns the flags of the member groups met. With floors 1 and 2 and no
// attic, the call for floor 1 skips its roof members and the call for floor 2 adds them along with
// its own. An attic does not take over the members below it, so the floor under an attic lists its
// own roof members.
uint8_t matList::addFloorRows(plan& floorPlan)
{
    matFloorAreaTotals totals;
    collectFloorAreas(floorPlan, totals);
    addAreaSpecRows(floorPlan, kSubfloorCategory, totals.floorArea);
    uint8_t seen = 0;
    Document* document = floorPlan.getDocument();
    const int16_t floor = floorPlan.getFloorNumber();
    if (document != nullptr) {
        // The roof and other members of the floor below are listed with the
        // floor above them, its floor and ceiling members with their own.
        plan* below = document->getFloorPlan(floor - 1);
        if (floor >= 1 && !floorPlan.isAtticFloor() && below != nullptr) {
            seen |= addFramingRows(*below, kSkipFloorMembers);
        }
        const plan* above = document->getFloorPlan(floor + 1);
        seen |= addFramingRows(floorPlan, above != nullptr && !above->isAtticFloor() ? kSkipRoofMembers : 0);
    }
    // The flag is set by trusses and by members outside the list's area too. Boards are therefore
    // listed only when no such framing was met at all, not when it was merely left out of the
    // list.
    if ((seen & kFloorMembersSeen) == 0) {
        // A floor without framing lists its boards.
        for (int column = 0; column < 2; ++column) {
            for (int j = 0; j < matFloorAreaTotals::kBoardClasses; ++j) {
                const double amount = totals.boards[static_cast<size_t>(j)][static_cast<size_t>(column)];
                if (amount < 1.0) {
                    continue;
                }
                const bool deck = j == matFloorAreaTotals::kDeckClass;
                // Turns a class back into the size printed: class 1 is 4 in imperial units and 100
                // in metric ones, class 9 is 20 and 500.
                const long long size = gUseMetric != 0 ? (deck ? 200 : 50 * j + 50) : (deck ? 8 : 2 * j + 2);
                addGatheredRow(*this, deck ? kDecksCategory : kSubfloorCategory, deck || column == 0 ? 70 : 71, 11,
                               static_cast<int32_t>(std::trunc(amount)), {size});
            }
        }
    }
    addSlabVolumeRow(totals.slabArea, totals.slabVolume);
    return seen;
}

void matList::collectFloorAreas(plan& floorPlan, matFloorAreaTotals& totals)
{
    genPlanInfo* settings = floorPlan.getGenInfo();
    auto platforms = floorPlan.getPlatforms().objects();
    while (platForm* platform = platforms.next()) {
        const uint32_t flags = platform->getPlatFlags();
        if ((flags & platForm::kExcludedFromList) != 0) {
            continue;
        }
        const bool roomFloor =
            platform->getPlatKind() == platForm::kFloor && (flags & platForm::kNotRoomFloor) == 0;
        const room* owner = roomFloor ? floorPlan.getRooms().getAt(platform->getRoomNo()) : nullptr;
        const bool deck = owner != nullptr && owner->getRoomType() == kDeckRoomType;
        // The part of the platform inside the list's area, or all of it.
        double area = 0.0;
        double edges = 0.0;
        if (mAreaPolyline == nullptr) {
            area = std::fabs(platform->getArea());
            edges = platform->getPerimeter();
        } else {
            // The polygons put into pieces belong to this function, which deletes each one after
            // adding its area and perimeter.
            std::vector<polyLine*> pieces;
            mergePolyLines(platform, mAreaPolyline, pieces, 1);
            for (polyLine* piece : pieces) {
                area += std::fabs(piece->getArea());
                edges += piece->getPerimeter();
                delete piece;
            }
            // The vector still holds its deleted pointers, so empty() tells whether anything lay
            // inside. A platform wholly outside gets no rows.
            if (pieces.empty()) {
                continue;
            }
        }

        const double thicknessValue = platform->getThicknessSteps();
        addSurfaceRow(kSubfloorCategory, 1,
                      settings == nullptr ? nullptr
                                          : settings->getDefaultMatDesc(platform->getSurfaceMaterialNumber(settings)),
                      area, thicknessValue, thicknessValue * gFineIncrement, "");
        // Concrete platforms stop here after their surface row. They add nothing to floorArea or
        // the boards, even when they are room floors. The thickness is scaled by gFineIncrement
        // from steps to the units of the area.
        if (platform->getFloorType() == platForm::kSlabFloorType) {
            totals.slabArea += area;
            totals.slabVolume += area * platform->getThicknessSteps() * gFineIncrement;
            continue;
        }
        if (roomFloor) {
            totals.floorArea += area;
        }
        int boardClass = matFloorAreaTotals::kDeckClass;
        if (!deck) {
            const int t = platform->getThicknessSteps();
            // Each class spans 32 imperial or 50 metric steps: 64 imperial steps give (64 - 16) /
            // 32 = 1, listed as 4, and 100 metric ones give (100 - 25) / 50 = 1, listed as 100.
            // Division cuts toward zero, so very thin boards stay in class 0; 400 imperial steps
            // give 12 and are counted in class 9.
            boardClass = gUseMetric != 0 ? (t - 25) / 50 : (t - 16) / 32;
            if (boardClass < 0 || boardClass > 9) {
                boardClass = 9;
            }
        }
        // Area divided by a length is a length, so the perimeter part can be added to it. An
        // imperial platform of 160 by 160 gives 25600 / 16 = 1600, plus 640 * 0.75 = 480, so 2080.
        const double boards = gUseMetric != 0 ? area / 45.0 : area * 0.0625;
        totals.boards[static_cast<size_t>(boardClass)][roomFloor ? 0 : 1] += boards + edges * 0.75;
    }
}

// Adds the rows of one plan's framing and returns which groups it met. A group dropped by
// skipFlags does not count as seen, but members outside the list's area do. Without roof settings
// in the document nothing is added and the result is 0.
uint8_t matList::addFramingRows(plan& floorPlan, uint8_t skipFlags)
{
    Document* document = floorPlan.getDocument();
    if (document == nullptr || !document->hasRoofParms()) {
        return 0;
    }
    const StateTexts texts = readStateTexts();
    FasteningTexts fastening;
    const bool metric = gUseMetric != 0;
    const double foot = gUnitsPerFoot;
    uint8_t seen = 0;
    auto objects = floorPlan.getPicture().getObjectList().objects();
    while (lobject* object = objects.next()) {
        auto* member = object->which() == kFramingMemberType ? dynamic_cast<frameBox*>(object) : nullptr;
        if (member == nullptr) {
            continue;
        }
        if (member->isRoofTruss()) {
            seen |= kFloorMembersSeen | kTrussesSeen;
            if (member->isIncluded(*this)) {
                addTrussRow(*document, *member);
            }
            continue;
        }
        const int state = memberState(*member);
        const bool floorGroup = isFloorGroup(state);
        if ((skipFlags & (floorGroup ? kSkipFloorMembers : kSkipRoofMembers)) != 0) {
            continue;
        }
        seen |= floorGroup ? kFloorMembersSeen : kRoofMembersSeen;
        if (!member->isIncluded(*this)) {
            continue;
        }

        int16_t w = 0;
        int16_t d = 0;
        int16_t l = 0;
        // The sizes are in steps, which gFineIncrement turns into base units. For a post, d is its
        // height and l the second side of its section.
        member->getLumberSize(w, d, l);
        // 0 lets a member be a stock piece from 10 feet up, 1 only from 10 to 20 feet, and 2
        // never.
        int cutMark = 0;
        if (mAreaPolyline != nullptr) {
            const pvector& line = member->getAxis();
            const double run = line.getLength();
            // The inside share of the axis is applied to l, so the two need not be in the same
            // units. An axis of no length counts as wholly outside.
            const double inside =
                run > 0.0 ? l * insideLength(*mAreaPolyline, line.getStart(), line.getEndPoint(ENDV)) / run : 0.0;
            // Up to two feet outside are ignored and the member is listed whole: with 11 of 12
            // feet inside it stays 12, with 7 inside it is cut to 7.
            if (l - inside > 2.0 * foot * gLengthSubdivisions) {
                l = toShort(inside);
                cutMark = 1;
            }
        }
        int32_t category = kStateEntries[static_cast<size_t>(state)].category;
        // Only the category changes here: the texts and the item number still come from the
        // member's own state.
        if ((state <= kSillPlate || state == kPost || state == kDeckPlank) && carriesDeck(*member, floorPlan)) {
            category = kDecksCategory;
        }
        const long long W = sectionNumber(w);
        const long long D = sectionNumber(d);
        // The stock length in even feet, rounded up: 13 feet give 2 * ceil(6.5) = 14, and exactly
        // 12 stay 12.
        const long long F = 2 * static_cast<long long>(std::ceil(l * gFineIncrement / (2.0 * foot)));
        // Ridges and rim joists over 20 feet are listed by running length, not as one long piece.
        if ((state == kRidge || state == kFloorRimJoist) && cutMark == 0) {
            cutMark = 1;
        }
        if (state == kFloorBlocking || state == kSillPlate || state == kRafterBlocking || state == kCeilingBlocking ||
            state == kDeckPlank) {
            cutMark = 2;
        }

        const double L = l * gFineIncrement;
        // Concrete beams and posts get volume, form, main bar and tie rows in place of the lumber
        // and fastening rows, hence the continue at the end.
        if ((member->isBeam() || member->isPost()) && member->getMemberType() == frameBox::kSolidConcrete) {
            const bool post = member->isPost();
            const int p = post ? 1 : 0;
            const frameBox::ConcreteInfo& steel = member->getConcrete();
            matEntryTexts volume = readGatheredEntry(kFramingCategory, 120 + p);
            volume.pattern.clear();
            // The amounts take the section in base units, as the length: the
            // nominal inches of imperial sizes, metric millimetres made
            // centimetres.
            const double across = metric ? W * gFineIncrement : static_cast<double>(W);
            const double deep = metric ? D * gFineIncrement : static_cast<double>(D);
            addGatheredRow(*this, kFramingCategory, 120 + p, volume, 8, roundAmount(deep * across * L / gAreaDivisor),
                           {});
            // A beam's form covers two sides and the bottom, a post's its four sides. A beam 8
            // wide, 12 deep and 120 long gives (24 + 8) * 120 = 3840; a post 12 by 12 and 96 high
            // gives 2 * 96 * 24 = 4608, both before gAreaFactor.
            const double formArea = post ? 2.0 * deep * (across + L) : (2.0 * deep + across) * L;
            addGatheredRow(*this, kFramingCategory, 124 + p, 5, roundAmount(formArea / gAreaFactor));
            // Main bars run along a beam's length or a post's height, plus the extension at both
            // ends: 120 with 6 at each end and 4 bars gives 132 * 4 = 528.
            const double barLength = post ? d * gFineIncrement : L;
            addGatheredRow(*this, kFramingCategory, post ? 130 : 128, 11,
                           roundAmount((barLength + 2.0 * steel.mainBarExtension) * steel.mainBarCount),
                           {static_cast<long long>(steel.mainBarSize)});
            const double a = post ? member->getBoxLength() : d * gFineIncrement;
            const double b = w * gFineIncrement;
            // The limit of 0 keeps a small section with short hooks from giving a negative length.
            // With gRoundUnitsPerInch at 1, a 12 by 16 section and hooks of 4 give 56 - 12 + 8 =
            // 52 per tie.
            const double tie = std::max(0.0, 2.0 * (a + b) - 12.0 * gRoundUnitsPerInch + 2.0 * steel.tieHookLength);
            addGatheredRow(*this, kFramingCategory, post ? 131 : 129, 11, roundAmount(tie * steel.tieCount),
                           {static_cast<long long>(steel.tieBarSize)});
            continue;
        }

        const auto* blocking = dynamic_cast<const frameBlocking*>(member);
        const matEntryTexts& piece = texts.piece[static_cast<size_t>(state)];
        const int32_t entry = kStateEntries[static_cast<size_t>(state)].entry;
        matRecord row;
        row.setItemNumber(entry);
        int32_t amount = 1;
        // A whole joist of 13 feet becomes a piece of 14, or 4200 in metric. One of 7 feet rounds
        // to 8, which is under 10, and is listed by running length.
        if (F >= 10 && (F <= 20 || cutMark == 0) && cutMark <= 1) {
            row.setDescription(piece.description);
            row.setSizeText(fillGatheredPattern(piece.pattern, {W, D, metric ? F * 300 : F}));
        } else if (state == kPost) {
            long long height = 2 * roundAmount(d * gFineIncrement / (2.0 * foot) + 0.5);
            if (metric) {
                height *= 600;
            }
            const long long length = metric ? l : toShort(gFineIncrement * l + 0.5);
            row.setDescription(piece.description);
            row.setSizeText(fillGatheredPattern(piece.pattern, {W, length, height}));
        } else if (blocking != nullptr) {
            // Gaps run between block centres and from the outer centres to the member's ends, so n
            // blocks give n + 1 gaps. With L at 48 and blocks 1.5 wide at 15.25 and 31.25, each
            // gap is 16. Without blocks there are no piece rows, only fastenings.
            const std::vector<blockEntry>& blocks = blocking->getEntries();
            std::vector<double> gaps;
            if (!blocks.empty()) {
                gaps.push_back(blocks.front().position + blocks.front().width * 0.5);
                for (size_t i = 0; i + 1 < blocks.size(); ++i) {
                    gaps.push_back(blocks[i + 1].position - blocks[i].position);
                }
                gaps.push_back(L - blocks.back().position - blocks.back().width * 0.5);
            }
            // Each gap lists two pieces, 1.5 longer than the gap: a gap of 14.5 gives two of 16.
            for (const double gap : gaps) {
                long long pieceLength = roundAmount(gap + 1.5);
                if (metric) {
                    pieceLength = roundAmount(static_cast<double>(pieceLength) * gLengthSubdivisions);
                }
                matRecord pieceRow;
                pieceRow.setItemNumber(entry);
                pieceRow.setDescription(piece.description);
                pieceRow.setSizeText(fillGatheredPattern(piece.pattern, {D, pieceLength}));
                addRow(*this, pieceRow, category, 2);
            }
            addFasteningRows(*this, *member, floorPlan, fastening);
            continue;
        } else {
            const matEntryTexts& running = texts.running[static_cast<size_t>(state)];
            // The smaller side goes first, whichever way the member is turned, so equal sections
            // get the same size text. The amount is a length here, not a count.
            row.setItemNumber(entry + 1);
            row.setDescription(running.description);
            row.setSizeText(fillGatheredPattern(running.pattern, {std::min(W, D), std::max(W, D)}));
            row.setUnitType(11);
            amount = roundAmount(L);
        }
        if (state != kDeckPlank) {
            row.addMaterialName(getMemberTypeName(member->getMemberType()));
        }
        addRow(*this, row, category, amount);
        addFasteningRows(*this, *member, floorPlan, fastening);
    }

    // The edges belong to the whole roof, so they go with the one call that lists the roof members
    // of floor 1, made for floor 1 itself or for the floor above it. A list limited to an area
    // leaves them out.
    if (floorPlan.getFloorNumber() == 1 && (skipFlags & kSkipRoofMembers) == 0 && mAreaPolyline == nullptr) {
        const roofParms& roof = document->getRoofParms();
        const uint32_t flags = roof.getFlagWord();
        if ((flags & roofParms::kListFirstEdge) != 0) {
            addRoofParmRow(47, 0, roof.getEdgeLength(0));
        }
        if ((flags & roofParms::kListFourthAndFifthEdges) != 0) {
            addRoofParmRow(48, 0, roof.getEdgeLength(3));
            addRoofParmRow(49, 0, roof.getEdgeLength(4));
        }
        if ((flags & roofParms::kListSecondEdge) != 0) {
            addRoofParmRow(54, 0, roof.getEdgeLength(1));
        }
        if ((flags & roofParms::kListSecondAndThirdEdges) != 0) {
            addRoofParmRow(55, 0, roof.getEdgeLength(1));
            addRoofParmRow(56, 0, roof.getEdgeLength(2));
        }
    }
    return seen;
}

// Adds one row for the truss, sized by its label in the framing detail. Without a detail, label or
// text it returns false and adds nothing, though addFramingRows has already counted the truss as
// seen.
bool matList::addTrussRow(Document& document, const frameBox& member)
{
    // A plan without a truss detail has no labels: nothing to ask.
    const cadDetail* trussDetail = cadDetail::findFramingDetail(document);
    const textObj* label = trussDetail != nullptr ? findTrussLabel(member.getTrussSpecNumber(), trussDetail) : nullptr;
    if (label == nullptr || label->getText().empty()) {
        return false;
    }
    const std::string& name = label->getText();
    const size_t bracket = name.find('(');
    // The size is what stands before the bracket: T4(A) gives T4. A name that starts with a
    // bracket is kept whole, since cutting it would leave nothing.
    const std::string size = bracket == std::string::npos || bracket == 0 ? name : name.substr(0, bracket);
    const int length = roundAmount(member.getBoxLength() * gLengthSubdivisions);
    const matEntryTexts texts = readGatheredEntry(kMatGatherFramingRoofingCategory, 8);
    matRecord row;
    row.setItemNumber(8);
    row.setDescription(texts.description);
    row.setSizeText(size + fillGatheredPattern(texts.pattern, {std::string(formatLength(length))}));
    addRow(*this, row, kMatGatherFramingRoofingCategory, 1);
    return true;
}

namespace {

// The fastening rows of one member, with the entry texts read once for
// all the members of a plan.
void addFasteningRows(matList& list, const frameBox& member, const plan& floorPlan, FasteningTexts& texts)
{
    // The class picks the hardware entry, the category the group and place of the rows. These
    // starting values hold for a member of none of the kinds below.
    int hardwareClass = 0;
    int32_t category = kFramingCategory;
    if (member.getKind(frameBox::Kind::isFloor)) {
        category = kSubfloorCategory;
    } else if (member.getKind(frameBox::Kind::isCeiling)) {
        hardwareClass = 1;
        category = kSubfloorCategory;
    } else if (member.getKind(frameBox::Kind::isRafter)) {
        hardwareClass = 2;
        category = kMatGatherFramingRoofingCategory;
    } else if (member.isWallFraming()) {
        hardwareClass = member.getKind(frameBox::Kind::atWallSide1)    ? 5
                        : member.getKind(frameBox::Kind::atWallSide0) ? 4
                                                                             : 3;
    }
    const auto* blocking = dynamic_cast<const frameBlocking*>(&member);
    // Blocking replaces the class found above but keeps the category, so roof blocking still lists
    // its fastenings under the roof.
    if (blocking != nullptr) {
        hardwareClass = 8;
    } else if (member.getKind(frameBox::Kind::isBlocking)) {
        hardwareClass = 6;
    }
    const wallFrameSpec* table = hardwareTable(floorPlan);
    if (table == nullptr) {
        return;
    }
    const wallFrameSpec::HardwareEntry e = table->getHardwareEntry(hardwareClass);
    const double L = member.getBoxLength();
    // Slots 2 and 3 of the hardware entry are amounts per 16 feet; slots 0 and 1 are fixed
    // amounts, repeated for each block. A 24 foot member with 8 per run and 4 fixed gives 1.5 * 8
    // + 4 = 16, and with 3 blocks 28.
    const double runs = L / (16.0 * gUnitsPerFoot);
    const double blocks = blocking == nullptr ? 0.0 : static_cast<double>(blocking->getEntries().size());
    for (int item = 0; item < 2; ++item) {
        const double fixed = e[static_cast<size_t>(item)];
        const int32_t amount = roundAmount(runs * e[static_cast<size_t>(item) + 2] + fixed + fixed * blocks);
        if (amount > 0) {
            addGatheredRow(list, category, 21 + item, texts.of(category, 21 + item), 0, amount, {});
        }
    }
    // Slot 6 works as a switch: when it is not zero, a row over the member's whole length is
    // added, except for members with a block list.
    if (e[6] != 0 && hardwareClass != 8) {
        addGatheredRow(list, category, 24, texts.of(category, 24), 11, roundAmount(L), {});
    }
}

} // namespace

// Adds only the fastening rows of the member. The texts live for this one call, while
// addFramingRows shares them over its whole loop.
void matList::addWallRecords(const frameBox& member, const plan& floorPlan)
{
    FasteningTexts texts;
    addFasteningRows(*this, member, floorPlan, texts);
}
