// What a cabinet adds to the materials list: its own row with its
// description and size, the accessory rows of its material, its countertop
// and backsplash rows, its drawer runners, and the list texts of its
// hardware.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/matGatheredRow.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/materialListAPI.h"
#include "shell/StringTable.h"
#include "rooms/room.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr int32_t kCabinetRowCategory = 15;
constexpr int32_t kHardwareRowCategory = 21;
// A soffit's box row: outdoors or in a garage, in a room, or under a ground
// cover; its entry; how near (integer steps) the ceiling or floor it meets.
constexpr int32_t kExteriorRowCategory = 8;
constexpr int32_t kInteriorRowCategory = 16;
constexpr int32_t kSoffitGroundCoverCategory = 25;
constexpr int32_t kSoffitBoxEntry = 30;
constexpr int32_t kSoffitFitSteps = 9;
// Added to the kind of a corner cabinet to form its item number, so kind 1 is listed as item 1
// when straight and as item 7 when it is a corner.
constexpr int32_t kCornerKindOffset = 6;
constexpr uint8_t kArchitecturalBlockKind = 6;
constexpr int16_t kDoubleSidedBackFinish = 6;

constexpr int kFillerString = 8815;
constexpr int kArchitecturalBlockString = 6016;
constexpr int kPaintedMarkerString = 10430;
constexpr int kMaterialAccessoryString = 10578;
constexpr int kFinishAccessoryString = 10579;

// Data file entries of the cabinets group and of the hardware group.
constexpr int32_t kCountertopEntry = 140;
constexpr int32_t kCountertopEdgeEntry = 150;
constexpr int32_t kBacksplashEntry = 160;
constexpr int32_t kWallBacksplashEntry = 166;
constexpr int32_t kDrawerRunnerEntry = 220;
constexpr int8_t kLengthUnit = 11;
constexpr int8_t kAreaUnit = 14;

// The words of cabinet descriptions: five kind words, then eight shape
// words. Read once; a data file without them leaves them empty.
constexpr int32_t kKindWords = 5;
constexpr int32_t kCabinetWordCount = 13;

// The returned list has exactly 13 entries, so kind words sit at 0 to 4 and shape words at 5 to
// 12. The references handed out stay good because the list is static and is filled once.
const std::vector<std::string>& cabinetWords()
{
    static std::vector<std::string> words;
    static bool loaded = false;
    if (!loaded) {
        // Set before the read, so a read that fails is not tried again on later calls.
        loaded = true;
        readMatFileItem("CABSTRINGS", kCabinetWordCount, words, false);
        // Pads a short or empty result with empty strings. kindWord and shapeWord index without a
        // bounds check and rely on this size.
        words.resize(kCabinetWordCount);
    }
    return words;
}

// Takes kinds 0 to 4. Kind 5 would already land on the first shape word, which is why
// getListDescription checks the kind before it calls this.
const std::string& kindWord(int32_t kind) { return cabinetWords()[size_t(kind)]; }
const std::string& shapeWord(int32_t shape) { return cabinetWords()[size_t(kKindWords + shape)]; }

// The shape word of a shape class; -1 for a class without one.
int32_t shapeWordOfClass(uint8_t shapeClass)
{
    // Shape words 0, 1 and 7 are never returned here: getListDescription picks them itself for a
    // corner, for a back finish of 6 and as the closing word.
    switch (shapeClass) {
    case 1:
    case 9:
        return 2;
    case 2:
    case 10:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 6;
    default:
        return -1;
    }
}

std::string listLength(int32_t integerLength, bool mark = true) { return formatLengthString(integerLength, false, mark); }

// A row with a count of one and no item number, meant to hang under a cabinet's row as a sub-row.
matRecord accessoryRow(const std::string& description)
{
    matRecord row;
    row.setDescription(description);
    row.setCount(1);
    return row;
}

} // namespace

// Stored widths and heights are integer steps, and gFineIncrement turns them into plan lengths.
// The depth comes from getRoundedDepth as a plan length already, so getListDepth does no scaling.
double cabinet::getListWidth() const { return mWidth * gFineIncrement; }

double cabinet::getListDepth() const { return getRoundedDepth(); }

double cabinet::getListHeight() const { return (mTopHeight - mBottomHeight) * gFineIncrement; }

std::string cabinet::getSizeText(bool unitMarks) const
{
    // The depth is the one size held as a floating length, so it is rounded to the nearest step
    // before it is formatted like the width and height.
    const auto depth = static_cast<int32_t>(std::lround(getRoundedDepth() * gLengthSubdivisions));
    return listLength(mWidth, unitMarks) + "x" + listLength(depth, unitMarks) + "x" +
           listLength(mTopHeight - mBottomHeight, unitMarks);
}

// Shelves and partitions are a single word. Other cabinets are built from an optional filler
// prefix, at most one shape word, the kind word and the closing word. The words are joined without
// separators, except after the filler prefix, so any spacing has to come from the data file.
std::string cabinet::getListDescription() const
{
    if (mKind == kShelf) {
        return kindWord(3);
    }
    if (mKind == kPartition) {
        return kindWord(4);
    }
    std::string text = (mOptionFlags & kFiller) != 0 ? loadResourceString(kFillerString) + " " : std::string();
    // The first match wins: a corner hides its shape class, and a shape class with a word hides
    // both the architectural block text and the word for back finish 6.
    if (isCorner()) {
        text += shapeWord(0);
    } else if (const int32_t shape = shapeWordOfClass(mShapeClass); shape >= 0) {
        text += shapeWord(shape);
    } else if (mKind == kArchitecturalBlockKind) {
        // Leaves here because kind 6 has no kind word and would fail the check below.
        return text + loadResourceString(kArchitecturalBlockString);
    } else if (getSideFinish(2) == kDoubleSidedBackFinish) {
        text += shapeWord(1);
    }
    // Keeps kindWord from returning a shape word for a kind of 5 or more. The caller still gets
    // the text built so far.
    if (mKind >= kKindWords) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "type >= 0 && type < 5");
        return text;
    }
    return text + kindWord(mKind) + shapeWord(7);
}

// Fills in the item number and size and gives the list category through code. The return value
// says whether the cabinet has a row of its own: 0 for yes, -1 for a base cabinet with an
// undercounter appliance. The row and code are filled in either case, so callers must test the
// result.
int32_t cabinet::getListCategory(matRecord& row, int32_t& code) const
{
    code = kCabinetRowCategory;
    row.setItemNumber(mKind + (isCorner() ? kCornerKindOffset : 0));
    row.setSizeText(getSizeText());
    return mKind == kBase && hasUndercounterAppliance() ? -1 : 0;
}

// Slot 0 is the door handles, 1 the drawer handles and 2 the hinges. Another slot, or one with no
// pieces on this cabinet, gives an empty text.
std::string cabinet::getHardwareDescription(int slot) const
{
    if (slot < 0 || slot > 2) {
        return {};
    }
    const FrontSummary summary = getFrontSummary();
    const int32_t count = slot == 0 ? summary.doorHandleCount
                          : slot == 1 ? summary.drawerHandleCount
                                      : summary.hingeCount;
    const int16_t kind = getResolvedPullKind(slot, true);
    // Kind 0 means no handle for slots 0 and 1, but for hinges it is a real kind with its own
    // entry, so slot 2 is let through.
    if (count == 0 || (kind == 0 && slot != 2)) {
        return {};
    }
    std::string text;
    if (usesBuiltInStyle(4 + slot)) {
        // Hinge kind 0 reads entry 230 and other built-in hinge kinds 231. Handle kind 1 reads
        // 210, and kinds from 2 up read 211.
        const int32_t entry = slot == 2 ? (kind == 0 ? 230 : 231) : (kind < 2 ? 210 : 211);
        text = readGatheredEntry(kCabinetRowCategory, entry).description;
    } else {
        const baseSymbol* symbol = getSymbol(4 + slot);
        const std::string name = symbol != nullptr ? symbol->getSymbolName() : std::string();
        text = readGatheredEntry(kCabinetRowCategory, slot == 2 ? 240 : 220).description;
        // Puts the symbol's name in place of the first %s. With no symbol the name is empty, so
        // the placeholder still disappears from the text.
        if (const size_t place = text.find("%s"); place != std::string::npos) {
            text.replace(place, 2, name);
        }
    }
    // The number is added from two pieces up, so three hinges end in " (3)" and a single handle
    // has no suffix.
    if (count > 1) {
        text += " (" + std::to_string(count) + ")";
    }
    return text;
}

void cabinet::addCountertopRows(matList& list) const
{
    const int32_t thickness = getCountertopThickness(true);
    const int32_t backsplash = getBacksplashHeight(true);
    // A custom countertop turns off all the rows here for a base cabinet, its backsplash included,
    // because the backsplash row of a base cabinet is added inside the baseTop branch.
    const bool baseTop = mKind == kBase && thickness >= 1 && (mOptionFlags & kCustomCounterTop) == 0;
    const bool wallSplash = mKind == kWall && backsplash >= 1;
    if (!baseTop && !wallSplash) {
        return;
    }
    int16_t number = getMaterialNumber(0, true);
    const genPlanInfo* info = mPlan != nullptr ? mPlan->getGenInfo() : nullptr;
    const matDesc* material = info != nullptr ? info->getDefaultMatDesc(number) : nullptr;
    const CountertopQuantities q = getCountertopQuantities();
    // The top is listed by area with its thickness, while its edge and backsplash are listed by
    // length.
    if (baseTop) {
        list.addSurfaceRow(kCabinetRowCategory, kCountertopEntry, material, q.area, 0.0, thickness * gFineIncrement,
                           "");
        list.addCountertopPieceRow(kCountertopEdgeEntry, number, q.edge, kLengthUnit);
        if (backsplash >= 1) {
            list.addCountertopPieceRow(kBacksplashEntry, number, q.backsplash, kLengthUnit);
        }
        return;
    }
    // A wall cabinet's backsplash is listed by area: its height in steps is scaled to a plan
    // length and multiplied by the backsplash length, hence the area unit here and the length unit
    // above.
    list.addCountertopPieceRow(kWallBacksplashEntry, number, backsplash * gFineIncrement * q.backsplash, kAreaUnit);
}

// A soffit or a kind 10 cabinet adds its box row and nothing else. For the others, the fixture and
// front appliance list themselves first, then the cabinet's row is prepared, and it is added after
// the countertop rows, once its sub-rows are attached. Front and filler rows come last.
void cabinet::addMaterialListItems(matList& list)
{
    if (mKind == kSoffit || mKind == 10) {
        addSoffitBoxRow(list);
        return;
    }
    if (baseSymbol* fixture = getSymbol(0); fixture != nullptr) {
        static_cast<materialListAPI&>(*fixture).addMaterialListItems(list);
    }
    if (baseSymbol* appliance = getFrontApplianceSymbol().first; appliance != nullptr) {
        static_cast<materialListAPI&>(*appliance).addMaterialListItems(list);
    }
    matRecord row;
    int32_t category = kCabinetRowCategory;
    // The category passed in is overwritten by the call. When hasRow is false the row stays
    // unused, but countertops, runners, fronts and fillers are still listed.
    const bool hasRow = getListCategory(row, category) >= 0;
    if (hasRow) {
        row.setDescription(getListDescription());
        const genPlanInfo* info = mPlan != nullptr ? mPlan->getGenInfo() : nullptr;
        const matDesc* material = info != nullptr ? info->getDefaultMatDesc(getMaterialNumber(1, true)) : nullptr;
        std::string first = material != nullptr ? material->getName() : std::string();
        std::string painted;
        const std::string marker = loadResourceString(kPaintedMarkerString);
        // Splits a painted material's name at the last marker. With a marker of 7 characters found
        // at position 4, the first 4 characters remain as the material and the finish starts at
        // 12, which skips one character after the marker.
        if (const size_t at = first.rfind(marker); !marker.empty() && at != std::string::npos) {
            const size_t after = at + marker.size() + 1;
            // A name that ends at the marker has nothing after it. The test keeps substr from
            // throwing on a start beyond the end, and the empty finish then adds no sub-row.
            painted = after < first.size() ? first.substr(after) : std::string();
            first.resize(at);
        }
        if (!first.empty()) {
            row.addSubRow(accessoryRow(loadResourceString(kMaterialAccessoryString) + first));
        }
        if (!painted.empty()) {
            row.addSubRow(accessoryRow(loadResourceString(kFinishAccessoryString) + painted));
        }
    }
    addCountertopRows(list);
    if (const int32_t runners = getFrontSummary().drawerRunnerCount; runners >= 1) {
        matRecord hardware;
        hardware.setItemNumber(kDrawerRunnerEntry);
        hardware.setDescription(readGatheredEntry(kHardwareRowCategory, kDrawerRunnerEntry).description);
        // Runners belong under the cabinet's row, with their number as the sub-row's count.
        // Without such a row they go into the list directly, and the number is passed as the
        // quantity.
        if (hasRow) {
            hardware.setCount(runners);
            row.addSubRow(hardware);
        } else {
            int32_t ioCount = 0;
            list.addRecord(hardware, kHardwareRowCategory, ioCount, runners, false, false, false);
        }
    }
    if (hasRow) {
        int32_t ioCount = 0;
        list.addRecord(row, category, ioCount, 1, false, false, false);
    }
    addFrontRows(list);
    addFillerRows(list);
}

// Works out the surface of material on a soffit and adds it as one row. The row is added even when
// neither case below applies and the area stays zero.
void cabinet::addSoffitBoxRow(matList& list) const
{
    const genPlanInfo* info = mPlan != nullptr ? mPlan->getGenInfo() : nullptr;
    const matDesc* material = info != nullptr ? info->getDefaultMatDesc(getMaterialNumber(1, true)) : nullptr;
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    const pvector front = getSide(3);
    // The room is looked up at the middle of the front side, not at the soffit's centre, so a
    // soffit whose front lies in no room has a null room here.
    room* around = floor != nullptr ? room::findAt(*floor, front.getMidPoint()) : nullptr;
    int32_t category = kExteriorRowCategory;
    // The ground cover option wins over the room. A soffit with no room around it, or in a room of
    // type group 0 or 1, keeps the exterior category.
    if (hasOption(kStileOrGroundCover)) {
        category = kSoffitGroundCoverCategory;
    } else if (around != nullptr && around->getRoomTypeGroup() != 0 && around->getRoomTypeGroup() != 1) {
        category = kInteriorRowCategory;
    }
    const double height = (mTopHeight - mBottomHeight) * gFineIncrement;
    const double width = mWidth * gFineIncrement;
    const double depth = mDepthLine.getLength();
    const double thickness = material != nullptr ? material->getUnitThickness() * gFineIncrement : 0.0;
    const int kind = material != nullptr ? material->getMaterialType() : -1;
    // Slightly over 4 inches, so that a size of exactly 4 inches still counts as low despite
    // rounding.
    const double lowest = 4.001 * gUnitsPerInch;
    double area = 0.0;
    // A low, flat soffit counts as a single sheet of width by depth. One 4 inches high and 12 deep
    // takes this path.
    if (height < lowest && height < depth) {
        area = width * depth;
    } else if (depth > lowest && depth > 1.5 * thickness && kind != 6 && kind != 7 && kind != 17) {
        // The sides, top and underside fit between the front and back sheets, so one thickness is
        // taken off at each end. With width 40, height 10, depth 12 and thickness 1 in inches,
        // free on every side and in no room, the front and back give 800, the sides 200, and the
        // top and underside 800, which is 1800 in all.
        const double inner = depth - 2.0 * thickness;
        area = width * height;
        // The front is always counted, but the back and each end are left out where a wall is
        // near.
        if (getNearWall(2) == nullptr) {
            area += width * height;
        }
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            if (getNearWall(side) == nullptr) {
                area += inner * height;
            }
        }
        // The underside shows unless it sits on the floor, the top unless it
        // meets the ceiling; without a room both show.
        int32_t shown = 2;
        if (around != nullptr) {
            const int32_t ceiling = getRoomCeilingHeight(around, floor, 0);
            // A gap of 9 steps still counts as touching and one of 10 does not. The result is 0, 1
            // or 2 faces.
            shown = (std::abs(ceiling - mTopHeight) > kSoffitFitSteps ? 1 : 0) + (mBottomHeight > kSoffitFitSteps ? 1 : 0);
        }
        area += shown * inner * width;
    }
    list.addSurfaceRow(category, kSoffitBoxEntry, material, area, 0.0, thickness, "");
}

// Lists the strips that fill gaps at the two ends of the cabinet. It compares the plain outline
// with the adjusted one and measures how far each end edge has moved outward, separately at the
// front and at the back, since a gap may taper.
void cabinet::addFillerRows(matList& list) const
{
    if (isCopy()) {
        return;
    }
    const std::unique_ptr<polyLineS2> plain = buildOutlinePolyLine(false);
    const std::unique_ptr<polyLineS2> adjusted = buildOutlinePolyLine(true, &list);
    // Edges of the two outlines are matched by index below, which makes sense only when both have
    // the same number of edges.
    if (plain == nullptr || adjusted == nullptr || plain->numEdges() != adjusted->numEdges()) {
        return;
    }
    const std::vector<int16_t> codes = getOutlineSideCodes();
    const double smallest = gFineIncrement / 2.0;
    const std::string height = listLength(mTopHeight - mBottomHeight);
    for (const int16_t side : {int16_t(0), int16_t(1)}) {
        // The position of a side's code is also the index of its edge in both outlines. A side
        // without an edge gets no filler.
        const auto at = std::find(codes.begin(), codes.end(), side);
        if (at == codes.end()) {
            continue;
        }
        const auto index = static_cast<int32_t>(at - codes.begin());
        const pvector before = plain->getLine(index).getBox();
        const pvector after = adjusted->getLine(index).getBox();
        // Side 0 runs from the back to the front, side 1 from the front back.
        const Location2 frontEnd = after.getEndPoint(side == 0 ? ENDV : STARTV);
        const Location2 backEnd = after.getEndPoint(side == 0 ? STARTV : ENDV);
        const Vector2 normal = getSideNormal(side);
        // Signed distance of a point from the plain edge along the side's normal. With a normal of
        // (1, 0) and the plain edge at x = 24, an adjusted point at x = 25.5 gives 1.5. An edge
        // that moved inward gives a negative value, which adds no strip.
        const auto outward = [&](const Location2& p) {
            return (p.x - before.getStart().x) * normal.dx + (p.y - before.getStart().y) * normal.dy;
        };
        double front = outward(frontEnd);
        double back = outward(backEnd);
        if (nearlyEqual(front, 0.0, 10000.0) && nearlyEqual(back, 0.0, 10000.0)) {
            continue;
        }
        // The list keeps track of pairs of neighbouring cabinets, so a gap between two of them is
        // not listed twice. State 1 doubles this cabinet's share, for example 0.75 to 1.5, state 2
        // drops it, and state 0 leaves it as measured. With no neighbour the list is not asked.
        const int state = getAgainstCabinet(side) == nullptr ? 0 : list.takeCountedPair(this, side);
        if (state == 1) {
            front *= 2.0;
            back *= 2.0;
        } else if (state == 2) {
            front = 0.0;
            back = 0.0;
        }
        const auto addStrip = [&](double length) {
            matRecord filler;
            filler.setItemNumber(mKind);
            filler.setDescription(loadResourceString(kFillerString));
            filler.setSizeText(listLength(static_cast<int32_t>(std::lround(length * gLengthSubdivisions))) + "x" +
                               height);
            int32_t ioCount = 0;
            list.addRecord(filler, kCabinetRowCategory, ioCount, 1, false, false, false);
        };
        // A width under half a step is too small to list as a strip.
        if (front >= smallest) {
            addStrip(front);
        }
        // The back strip is also left out when the back finish is 1, the code that getFinishText
        // names as unfinished.
        if (back >= smallest && getSideFinish(2) != 1) {
            addStrip(back);
        }
    }
}

// --- Rows of the fronts and hardware that the walk over the body finds ---

namespace {

constexpr int32_t kDrawerFrontEntry = 100;
constexpr int32_t kPanelEntry = 110;
constexpr int32_t kDoorFrontEntry = 120;
// Entries 210 to 240 are also written as plain numbers in getHardwareDescription, so a change here
// has to be made there too.
constexpr int32_t kKnobEntry = 210;
constexpr int32_t kPullEntry = 211;
constexpr int32_t kLibraryHandleEntry = 220;
constexpr int32_t kPlainHingeEntry = 230;
constexpr int32_t kHingeEntry = 231;
constexpr int32_t kLibraryHingeEntry = 240;
constexpr int32_t kFrontPilasterEntry = 250;
constexpr int32_t kCornerPilasterEntry = 260;
constexpr int32_t kLegEntry = 270;
constexpr int kDoorHandleSlot = 0;
constexpr int kDrawerHandleSlot = 1;
constexpr int kHingeSlot = 2;
constexpr int kLegSlot = 5;
constexpr int16_t kLibraryHandleStyle = 4;
constexpr int16_t kLibraryHingeStyle = 2;
// Doors taller than this many inches hang on three hinges.
constexpr double kTwoHingeHeight = 36.0;

bool isDrawerRowKind(int16_t kind) { return kind == 4 || kind == 5 || kind == 6; }

// A front's width and height are listed to the nearest step; other lengths
// are cut down to a whole step (a hair above, so that exact steps stay).
std::string roundedListLength(double length)
{
    return listLength(static_cast<int32_t>(std::lround(length * gLengthSubdivisions)));
}

std::string truncatedListLength(double length)
{
    // A length that computes to 23.9999 steps becomes 24.0099 and is listed as 24, while 23.5
    // steps is cut to 23. Without the small addition the first would drop to 23.
    return listLength(static_cast<int32_t>(std::trunc(length * gLengthSubdivisions + 0.01)));
}

// The symbol's name as rows name it, with its size text in brackets.
std::string labelledName(const baseSymbol& symbol)
{
    std::string name = symbol.getSymbolName();
    if (const std::string size = symbol.getSizeText(); !size.empty()) {
        name += " [" + size + "]";
    }
    return name;
}

double placedWidth(const baseSymbol& symbol) { return symbol.getDimension(0) * symbol.getScale(0); }
double placedDepth(const baseSymbol& symbol) { return symbol.getDimension(1) * symbol.getScale(1); }

matRecord hardwareRow(int32_t entry, int32_t value, const std::string& description, const std::string& size,
                      int32_t quantity)
{
    matRecord row;
    row.setItemNumber(entry);
    row.setItemVariant(value);
    row.setDescription(description);
    row.setSizeText(size);
    row.setCount(quantity);
    // The category is stored in the row itself because these rows are returned to the caller
    // instead of being added to a list with a category argument.
    row.setCategory(static_cast<uint16_t>(kCabinetRowCategory));
    return row;
}

// The entry's description used as a pattern for the symbol's name.
std::string namedDescription(const matEntryTexts& texts, const baseSymbol& symbol)
{
    return fillGatheredPattern(texts.description, {FormatArgument(labelledName(symbol))});
}

// The entry of a piece of hardware and its texts: a library style with its
// symbol takes the library entry, which names the symbol; else the built-in
// entry.
struct HardwareTexts {
    int32_t entry = 0;
    std::string description;
    // The size pattern, handed on unfilled because each kind of hardware puts different lengths
    // into it.
    std::string pattern;
};

HardwareTexts hardwareTexts(int32_t builtIn, int32_t library, bool libraryStyle, const baseSymbol* symbol)
{
    // Both conditions are needed: a library style whose symbol is absent falls back to the
    // built-in entry, which needs no name.
    const bool named = libraryStyle && symbol != nullptr;
    const int32_t entry = named ? library : builtIn;
    const matEntryTexts texts = readGatheredEntry(kCabinetRowCategory, entry);
    return {entry, named ? namedDescription(texts, *symbol) : texts.description, texts.pattern};
}

} // namespace

// Adds the rows for one section of a cabinet face, with the width taken from the leaf and the
// height from its upper and lower limits. Each maker decides from the kind whether it applies, so
// a drawer can give a front and a handle but no hinge row.
void cabinet::addSectionRows(std::vector<matRecord>& rows, const pvector& leaf, double upper, double lower,
                             int16_t kind) const
{
    const auto [style, symbol] = getItemStyleAndSymbol(kind);
    const double height = upper - lower;
    for (std::optional<matRecord> row :
         {makeFrontRow(leaf.getLength(), height, kind, style, symbol), makeHandleRow(kind), makeHingeRow(kind, height)}) {
        if (row) {
            // The loop variable is a copy of the list's element, so it can be moved from. The
            // elements of a braced list are themselves constant.
            rows.push_back(std::move(*row));
        }
    }
}

std::optional<matRecord> cabinet::makeFrontRow(double width, double height, int16_t kind, int32_t style,
                                               const baseSymbol* symbol) const
{
    int32_t entry = 0;
    int32_t value = style;
    if (cabFaceSpec::isDoorKind(kind) || kind == cabFaceSpec::cfDOORPANEL) {
        entry = kDoorFrontEntry;
    } else if (isDrawerRowKind(kind)) {
        entry = kDrawerFrontEntry;
    } else if (kind == 7) {
        entry = kPanelEntry;
        // A panel is listed with variant 0 whatever its style, while doors and drawers keep their
        // style as the variant.
        value = 0;
    } else {
        return std::nullopt;
    }
    const matEntryTexts texts = readGatheredEntry(kCabinetRowCategory, entry);
    std::string description = texts.description;
    if (symbol != nullptr) {
        description += " - " + symbol->getSymbolName();
    }
    const std::string size = fillGatheredPattern(
        texts.pattern, {FormatArgument(roundedListLength(width)), FormatArgument(roundedListLength(height))});
    return hardwareRow(entry, value, description, size, 1);
}

std::optional<matRecord> cabinet::makeHandleRow(int16_t kind) const
{
    int slot = 0;
    int32_t quantity = 1;
    if (isDrawerRowKind(kind)) {
        slot = kDrawerHandleSlot;
        // A drawer with a positive pull position 4 carries two handles. A door handle row always
        // counts one.
        quantity = getPullPosition(4, true) > 0 ? 2 : 1;
    } else if (cabFaceSpec::isDoorKind(kind)) {
        slot = kDoorHandleSlot;
    } else {
        return std::nullopt;
    }
    const int16_t style = getResolvedPullKind(slot, true);
    // No handle is fitted at style 0 or below. Hinges differ, since makeHingeRow lists a style of
    // 0 as a plain hinge.
    if (style <= 0) {
        return std::nullopt;
    }
    const baseSymbol* symbol = getPullSymbol(slot);
    const HardwareTexts texts = hardwareTexts(style == 1 ? kKnobEntry : kPullEntry, kLibraryHandleEntry,
                                              style == kLibraryHandleStyle, symbol);
    // The longer of the placed width and depth is the listed length, so it doesn't matter which
    // way the symbol lies. Without a symbol a knob is taken as 1 inch and any other handle as 4.
    const double length = symbol != nullptr ? std::max(placedWidth(*symbol), placedDepth(*symbol))
                                            : (style == 1 ? 1.0 : 4.0) * gRoundUnitsPerInch;
    const std::string size = fillGatheredPattern(texts.pattern, {FormatArgument(truncatedListLength(length))});
    return hardwareRow(texts.entry, 0, texts.description, size, quantity);
}

std::optional<matRecord> cabinet::makeHingeRow(int16_t kind, double height) const
{
    if (!cabFaceSpec::isDoorKind(kind)) {
        return std::nullopt;
    }
    const int16_t style = getResolvedPullKind(kHingeSlot, true);
    const HardwareTexts texts = hardwareTexts(style == 0 ? kPlainHingeEntry : kHingeEntry, kLibraryHingeEntry,
                                              style == kLibraryHingeStyle, getPullSymbol(kHingeSlot));
    // A door of exactly 36 inches has two hinges and one of 36.5 has three.
    const int32_t quantity = height > kTwoHingeHeight * gRoundUnitsPerInch ? 3 : 2;
    return hardwareRow(texts.entry, style, texts.description, fillGatheredPattern(texts.pattern, {}), quantity);
}

std::optional<matRecord> cabinet::makePilasterRow(int hardware, bool wide) const
{
    // Takes slots 3 to 5 and lists a piece only when the slot's kind is 1 and it has a symbol,
    // because both the name and the size come from that symbol.
    if (hardware < 3 || hardware > kLegSlot || getResolvedPullKind(hardware, true) != 1) {
        return std::nullopt;
    }
    const baseSymbol* symbol = getPullSymbol(hardware);
    if (symbol == nullptr) {
        return std::nullopt;
    }
    const int32_t w = wide ? 1 : 0;
    // The wide form uses the next entry, so slot 3 gives 250 or 251 and slot 4 gives 260 or 261.
    // Slot 5 reads 270 in both cases.
    const int32_t entry = hardware == 3 ? kFrontPilasterEntry + w : hardware == 4 ? kCornerPilasterEntry + w : kLegEntry;
    const matEntryTexts texts = readGatheredEntry(kCabinetRowCategory, entry);
    const std::string size =
        fillGatheredPattern(texts.pattern, {FormatArgument(truncatedListLength(placedDepth(*symbol)))});
    return hardwareRow(entry, 1, namedDescription(texts, *symbol), size, 1);
}

// Lists a leg with the two lengths the caller gives, where makePilasterRow measures the symbol
// instead. Both lengths are cut down to whole steps.
std::optional<matRecord> cabinet::makeLegRow(int hardware, double a, double b) const
{
    if (hardware != kLegSlot || getResolvedPullKind(hardware, true) != 1) {
        return std::nullopt;
    }
    const baseSymbol* symbol = getPullSymbol(hardware);
    if (symbol == nullptr) {
        return std::nullopt;
    }
    const matEntryTexts texts = readGatheredEntry(kCabinetRowCategory, kLegEntry);
    const std::string size = fillGatheredPattern(
        texts.pattern, {FormatArgument(truncatedListLength(a)), FormatArgument(truncatedListLength(b))});
    return hardwareRow(kLegEntry, 1, namedDescription(texts, *symbol), size, 1);
}
