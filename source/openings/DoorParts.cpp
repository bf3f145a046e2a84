// A door's parts: the styles of its leaf and hardware and their library
// symbols, the hardware positions, its five materials, the names of types
// and styles from the materials data file, and its generic properties.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/GenProp.h"
#include "foundation/Units.h"
#include "materials/matIO.h"
#include "openings/door.h"
#include "shape/ManufacturerTable.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"

namespace {

// The names of the door's five material parts.
constexpr int kDoorMaterialPartNames = 2604;

// The style choices of the leaf (part 1), the handles (parts 2 and 3) and
// the locks and hinges (parts 4 to 6); the first is the default door's.
constexpr std::array<int16_t, 6> kLeafChoices{door::kFromDefault, 1, 10, 11, 12, 2};
// The position in a list is the choice and the entry is the stored style, so choice 3 here stores
// style 2. Reordering a list changes what a choice number means in getPartChoice and
// setPartChoice.
constexpr std::array<int16_t, 7> kHandleChoices{door::kFromDefault, 0, 1, 2, 3, 4, 5};
constexpr std::array<int16_t, 4> kLockChoices{door::kFromDefault, 0, 1, 2};

// The style that takes the part's library symbol.
constexpr int16_t kLibraryLeafStyle = 2;

// The library categories of leaves ("Doors") and of hardware; a symbol's
// kind is its category.
constexpr int32_t kDoorLeafCategory = 7;
constexpr int32_t kDoorHardwareCategory = 14;

// The highest stored style of a hardware part (its last value, the
// library's, one below).
int16_t hardwareStyleBound(int hardware)
{
    // This is the range check for getHandleStyle: on part 0 a stored 6 passes, while 7 is reported
    // and read as the default.
    return static_cast<int16_t>(hardware < 2 ? 6 : 3);
}

// The plan default material entry of each material kind.
constexpr std::array<int, 5> kDefaultMaterialEntries{5, 22, 6, 3, 25};

// The caller hands in the text of its own check, because the line number reported is the one in
// here and can't tell the callers apart.
bool checkHardwarePart(int part, const char* expression)
{
    if (part >= 0 && part < door::dHandleCount) {
        return true;
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, expression);
    return false;
}

// The vector and the flag are the caller's statics, so the returned reference stays valid. The
// flag is set before reading, which means one attempt per table. The resize then gives exactly
// count entries, with empty strings for names the file didn't supply.
const std::vector<std::string>& doorNameTable(const char* item, int32_t count, std::vector<std::string>& names,
                                              bool& loaded)
{
    if (!loaded) {
        loaded = true;
        readMatFileItem(item, count, names, false);
        names.resize(static_cast<size_t>(count));
    }
    return names;
}

} // namespace

// These values must stay equal to the last entries of kHandleChoices and kLockChoices, since
// isPartBuiltIn, resetPartToDefault and copyLibrarySymbolsFrom recognise a library part by them.
int16_t door::libraryStyleOfHardware(int hardware)
{
    return static_cast<int16_t>(hardware < 2 ? 5 : 2);
}

// Parts 0 and 1 share the first table, 2 and 3 the second, and part 4 has the third. The result is
// the argument getHandleStyleNames takes.
int door::hardwareNameTable(int hardware)
{
    return hardware <= 1 ? 0 : hardware <= 3 ? 1 : 2;
}

// Resolving goes one step, to the default door's stored style. If that door is itself set to
// kFromDefault, the marker comes back; checkAsDefault replaces it with style 1.
int16_t door::getDoorStyle(bool resolve) const
{
    if (mDoorStyle == kFromDefault && resolve) {
        return getDefaultDoor().mDoorStyle;
    }
    return mDoorStyle;
}

// Here part counts from 0, two below the part numbers of getPartStyle. A stored style out of range
// is reported and treated as kFromDefault for this answer; the member itself isn't changed.
int32_t door::getHandleStyle(int part, bool resolve) const
{
    if (!checkHardwarePart(part, "num >= 0 && num < dHandleCount")) {
        return 0;
    }
    int32_t style = mHandleStyle[size_t(part)];
    if (style != kFromDefault && (style < 0 || style > hardwareStyleBound(part))) {
        reportInternalError(__FILE__, __LINE__, 314002639);
        style = kFromDefault;
    }
    if (style != kFromDefault || !resolve) {
        return style;
    }
    // The default door's style, when it has a valid one of its own.
    const int32_t fallback = getDefaultDoor().mHandleStyle[size_t(part)];
    return fallback < 0 || fallback > hardwareStyleBound(part) ? 0 : fallback;
}

// Stores the style as given, without a range check, and leaves the part's symbol alone. A part
// that is too high is reported, while a negative one turns into a huge index, on which at()
// throws.
void door::setHandleStyle(int part, int16_t style)
{
    if (part >= dHandleCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "num < dHandleCount");
        return;
    }
    mHandleStyle.at(size_t(part)) = style;
}

// Position 0 lies across the leaf and the others are heights, as the limits in setHandlePosition
// show. A position set to kFromDefault is answered with what the default door stores.
uint16_t door::getHandlePosition(int n) const
{
    if (n < 0 || n >= dHandPosCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "ii >= 0 && ii < dHandPosCount");
        return 0;
    }
    const int16_t own = mHandlePos[size_t(n)];
    return static_cast<uint16_t>(own == kFromDefault ? getDefaultDoor().mHandlePos[size_t(n)] : own);
}

void door::setHandlePosition(int n, int16_t value)
{
    if (n < 0 || n >= dHandPosCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "ii >= 0 && ii < dHandPosCount");
        return;
    }
    // The marker skips the limit so that it is stored unchanged and getHandlePosition can still
    // recognise it.
    if (value != kFromDefault) {
        // The handle stays on its leaf, the heights within the door.
        int32_t most = 0;
        // The width is turned into fine steps, and a double door has half of them for one leaf.
        // With 960 steps a single door accepts up to 960, while on a double door a value of 500 is
        // stored as 480. There is no lower limit here.
        if (n == 0) {
            most = static_cast<int32_t>(std::lround(getWidth() / gFineIncrement));
            if (isDouble()) {
                most /= 2;
            }
        } else {
            most = getTopHeight() - getBottomHeight();
        }
        value = static_cast<int16_t>(std::min<int32_t>(value, most));
    }
    mHandlePos[size_t(n)] = value;
}

// Fills in working sizes for a leaf whose rails are stored as 0, with separate fallbacks for
// garage doors. The stored members aren't changed.
door::LeafParameters door::getLeafParameters() const
{
    const int16_t nominalInch = gStepsPerInch;
    const bool garage = mDoorType == kKindGarage;
    LeafParameters leaf;
    // Style 0 counts as style 1, as in property 38. A leaf that follows the default door keeps its
    // marker here; getDoorStyle(true) is the call that resolves it.
    leaf.style = mDoorStyle == 0 ? int16_t(1) : mDoorStyle;
    leaf.thickness = mThickness;
    leaf.railWidth = mRailWidth != 0 ? mRailWidth : (garage ? 4 : 6 * nominalInch);
    leaf.bottomRail = mBottomRail != 0 ? mBottomRail : (garage ? 4 : 12 * nominalInch);
    return leaf;
}

// --- Styles by symbol part -------------------------------------------------------------

int32_t door::getPartStyle(int part) const
{
    // In the part functions from here on, part 1 is the leaf and parts 2 to 6 are hardware slots 0
    // to 4, so part 4 reads slot 2. The stored style is returned without looking at the default
    // door.
    if (part == 1) {
        return mDoorStyle;
    }
    if (part >= 2 && part <= 6) {
        return mHandleStyle[size_t(part - 2)];
    }
    return 0;
}

// Turns a position in the choice list into the style to store: for the leaf, choice 2 gives style
// 10 and choice 5 the library's style 2. A negative choice gives -1 and one past the end gives 0.
int32_t door::getPartChoiceValue(int part, int32_t choice)
{
    if (choice < 0) {
        return -1;
    }
    const auto pick = [choice](const auto& choices) -> int32_t {
        return size_t(choice) < choices.size() ? choices[size_t(choice)] : 0;
    };
    if (part == 1) {
        return pick(kLeafChoices);
    }
    if (part == 2 || part == 3) {
        return pick(kHandleChoices);
    }
    if (part >= 4 && part <= 6) {
        return pick(kLockChoices);
    }
    reportInternalError(__FILE__, __LINE__, 314007982);
    return 0;
}

int32_t door::getPartChoice(int part) const
{
    const int32_t current = getPartStyle(part);
    const auto find = [current](const auto& choices) -> int32_t {
        // The search stops before the last entry, which doubles as the answer for a style not in
        // the list. Leaf style 11 gives choice 3, while an unlisted 7 gives 5, the same as a
        // library leaf.
        for (size_t i = 0; i + 1 < choices.size(); ++i) {
            if (choices[i] == current) {
                return static_cast<int32_t>(i);
            }
        }
        return static_cast<int32_t>(choices.size() - 1);
    };
    if (part == 1) {
        return find(kLeafChoices);
    }
    if (part == 2 || part == 3) {
        return find(kHandleChoices);
    }
    if (part >= 4 && part <= 6) {
        return find(kLockChoices);
    }
    reportInternalError(__FILE__, __LINE__, 314007982);
    return 0;
}

void door::setPartChoice(int part, int32_t choice)
{
    // Without this exit the -1 that getPartChoiceValue returns for a negative choice would be
    // stored as a style.
    if (choice < 0) {
        return;
    }
    const int32_t value = getPartChoiceValue(part, choice);
    // Only the style changes. Choosing the library's entry doesn't bring a symbol; that arrives
    // through setSymbol.
    if (part == 1) {
        mDoorStyle = static_cast<int16_t>(value);
    } else if (part >= 2 && part <= 6) {
        mHandleStyle[size_t(part - 2)] = static_cast<int16_t>(value);
    }
}

// Takes a style value, where setPartChoice takes a list position. An unknown leaf style becomes 1
// and an unknown hardware style 0: value 4 is kept for part 2 but becomes 0 for part 5, whose
// highest style is 2.
void door::setPartStyle(int part, int32_t value)
{
    if (part == 1) {
        const bool known = value == 1 || value == 2 || value == 10 || value == 11 || value == 12 || value == kFromDefault;
        mDoorStyle = static_cast<int16_t>(known ? value : 1);
    } else if (part >= 2 && part <= 6) {
        const int32_t most = part <= 3 ? 5 : 2;
        const bool known = (value >= 0 && value <= most) || value == kFromDefault;
        mHandleStyle[size_t(part - 2)] = static_cast<int16_t>(known ? value : 0);
    } else {
        reportInternalError(__FILE__, __LINE__, 314007981);
    }
}

int32_t door::getPartChoiceCount(int32_t part) const
{
    // The last entry of each choice list is the library's.
    if (part == 1) {
        return static_cast<int32_t>(kLeafChoices.size() - 1);
    }
    if (part == 2 || part == 3) {
        return static_cast<int32_t>(kHandleChoices.size() - 1);
    }
    if (part >= 4 && part <= 6) {
        return static_cast<int32_t>(kLockChoices.size() - 1);
    }
    return 0;
}

// The value 255 stands for a part without a library category, and getPartLibraryCategories tests
// for it.
int32_t door::getPartSymbolKind(int32_t part) const
{
    if (part == 1) {
        return kDoorLeafCategory;
    }
    if (part >= 2 && part <= 6) {
        return kDoorHardwareCategory;
    }
    return 255;
}

int32_t door::getPartLibraryCategories(int32_t part) const
{
    const int32_t kind = getPartSymbolKind(part);
    // The category becomes one bit of a mask: 7 gives 128 and 14 gives 16384. The test for 255
    // comes first because a shift by that many bits is undefined.
    return kind == 255 ? 0 : int32_t(1u << kind);
}

// Works on resolved styles, so a door that follows a default door with a library leaf doesn't
// count as built in. Part numbers outside 1 to 6 give false.
bool door::isPartBuiltIn(int part) const
{
    if (part == 1) {
        return getDoorStyle(true) != kLibraryLeafStyle;
    }
    if (part >= 2 && part <= 6) {
        return getHandleStyle(part - 2, true) != libraryStyleOfHardware(part - 2);
    }
    return false;
}

// --- Symbols by part -------------------------------------------------------------------

baseSymbol* door::getSymbol(int part) const
{
    // Part 0, the library object of the whole opening, exists for getSymbol and setSymbol; the
    // style functions start at part 1.
    if (part == 0) {
        return getOpeningSymbol();
    }
    if (part == 1) {
        return mDoorSymbol;
    }
    if (part >= 2 && part <= 6) {
        return mHandleSymbol[size_t(part - 2)];
    }
    return nullptr;
}

// Puts a symbol into a part's slot and, unless keep is set, deletes the one it replaces. With keep
// the old leaf or hardware symbol isn't deleted here, so the caller has to hold on to it. Part 0
// ignores keep.
void door::setSymbol(int part, baseSymbol* symbol, bool keep)
{
    if (part == 0) {
        auto* own = dynamic_cast<openSymbol*>(symbol);
        // A null symbol passes and empties the slot. A symbol of another type is reported and not
        // taken over, so it stays with the caller.
        if (symbol != nullptr && own == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL");
            return;
        }
        // From here the opening owns the object, and the caller must not delete it.
        setOpeningSymbol(std::unique_ptr<openSymbol>(own));
        return;
    }
    if (part == 1) {
        // Setting the symbol that is already there must not delete it first, or the slot would be
        // given a dead pointer. The hardware branch below guards against the same thing.
        if (!keep && mDoorSymbol != symbol) {
            deleteDoorSymbol();
        }
        setDoorSymbol(symbol);
        return;
    }
    const int hardware = part - 2;
    // Catches negative parts as well as those above 6, since parts 0 and 1 have already returned.
    if (!checkHardwarePart(hardware, "ii >= 0 && ii < dHandleCount")) {
        return;
    }
    if (!keep && mHandleSymbol[size_t(hardware)] != symbol) {
        deleteHandleSymbol(hardware);
    }
    setHandleSymbol(hardware, symbol);
}

// Makes a part follow the default door again. Its symbol is replaced by a copy only when the
// default door shows a library symbol there; otherwise the existing symbol stays until something
// like dropDefaultedSymbols removes it.
void door::resetPartToDefault(int part)
{
    const door& fallback = getDefaultDoor();
    if (part == 1) {
        mDoorStyle = kFromDefault;
        if (&fallback != this && fallback.mDoorStyle == kLibraryLeafStyle && fallback.mDoorSymbol != nullptr) {
            deleteDoorSymbol();
            // A clone, because both doors delete their symbols themselves and can't share one.
            setDoorSymbol(cloneOfSymbol(fallback.mDoorSymbol));
        }
        return;
    }
    if (part < 2 || part > 6) {
        return;
    }
    const auto hardware = size_t(part - 2);
    mHandleStyle[hardware] = kFromDefault;
    if (&fallback != this && fallback.mHandleStyle[hardware] == libraryStyleOfHardware(part - 2) &&
        fallback.mHandleSymbol[hardware] != nullptr) {
        deleteHandleSymbol(part - 2);
        setHandleSymbol(part - 2, cloneOfSymbol(fallback.mHandleSymbol[hardware]));
    }
}

// Leaves a part that follows the default door with its marker alone. takeDefaultSymbols is the
// counterpart that fills such slots again from the default door.
void door::dropDefaultedSymbols()
{
    if (mDoorStyle == kFromDefault) {
        deleteDoorSymbol();
    }
    for (int part = 0; part < dHandleCount; ++part) {
        if (mHandleStyle[size_t(part)] == kFromDefault) {
            deleteHandleSymbol(part);
        }
    }
}

void door::takeDefaultSymbols()
{
    const door& fallback = getDefaultDoor();
    // The default door has no other door to copy from, so its empty slots stay empty.
    if (&fallback == this) {
        return;
    }
    // An occupied slot is left as it is, so a second call adds nothing. To pick up a changed
    // default symbol, the old one has to be dropped first.
    if (mDoorStyle == kFromDefault && mDoorSymbol == nullptr && fallback.mDoorSymbol != nullptr) {
        setDoorSymbol(cloneOfSymbol(fallback.mDoorSymbol));
    }
    for (int part = 0; part < dHandleCount; ++part) {
        if (mHandleStyle[size_t(part)] == kFromDefault && mHandleSymbol[size_t(part)] == nullptr &&
            fallback.mHandleSymbol[size_t(part)] != nullptr) {
            setHandleSymbol(part, cloneOfSymbol(fallback.mHandleSymbol[size_t(part)]));
        }
    }
}

void door::copyLibrarySymbolsFrom(const door& other)
{
    // Only between doors on walls of the same kind.
    if (isOnInteriorWall() != other.isOnInteriorWall()) {
        return;
    }
    // The door's old symbol goes even if the other door has no library leaf to offer. The style
    // remains kFromDefault, so the copied symbol is held by a part that still follows the default.
    if (mDoorStyle == kFromDefault) {
        deleteDoorSymbol();
        if (other.mDoorStyle == kLibraryLeafStyle) {
            if (other.mDoorSymbol == nullptr) {
                // The copy is skipped and the door is left without a leaf symbol, but the hardware
                // is still handled.
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "_door.getDoorSymbol() != NULL");
            } else {
                setDoorSymbol(cloneOfSymbol(other.mDoorSymbol));
            }
        }
    }
    for (int part = 0; part < dHandleCount; ++part) {
        const int16_t own = mHandleStyle[size_t(part)];
        int16_t theirs = other.mHandleStyle[size_t(part)];
        // The hinge gets a wider test than the other parts: an own style outside 0 to 3 is handled
        // like kFromDefault. A hinge style of 1 is kept with its symbol, while with a 5 the symbol
        // is replaced. Other parts are skipped unless they hold exactly kFromDefault.
        if (part == dHinge) {
            if (own != kFromDefault && own >= 0 && own <= 3) {
                continue;
            }
            if (theirs != kFromDefault && (theirs < 0 || theirs > 3)) {
                reportInternalError(__FILE__, __LINE__, 314002639);
                // Changes the local copy alone; the other door is const and keeps its stored
                // value.
                theirs = kFromDefault;
            }
        } else if (own != kFromDefault) {
            continue;
        }
        // Deleted before the other door's style is looked at, so a part with a built-in style
        // there ends up with an empty slot here.
        deleteHandleSymbol(part);
        if (theirs != libraryStyleOfHardware(part)) {
            continue;
        }
        if (other.mHandleSymbol[size_t(part)] == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                 part == dHinge ? "_door.getHandleSymbol(dHinge) != NULL"
                                                                : "_door.getHandleSymbol(i) != NULL");
            continue;
        }
        setHandleSymbol(part, cloneOfSymbol(other.mHandleSymbol[size_t(part)]));
    }
}

// --- Materials -------------------------------------------------------------------------

int16_t door::getDefaultMaterialNumber(const genPlanInfo* info, int32_t kind) const
{
    // Looks first at the plan's default door for the same kind of wall, then at the plan's own
    // material entries. Without an info, or for a kind outside 0 to 4, the answer is kNoMaterial.
    if (info == nullptr || kind < 0 || kind > 4) {
        return kNoMaterial;
    }
    // The default door itself must skip this step and go on to the plan's entry. A default object
    // that isn't a door does the same through the failed cast.
    if (const auto* fallback = dynamic_cast<const door*>(info->getDefaultObject(isOnInteriorWall() ? 2 : 1));
        fallback != nullptr && fallback != this) {
        // Asked without resolving, so the default door doesn't call back into this function. That
        // is also why a null info is enough.
        const int16_t theirs = fallback->getMaterialNumber(nullptr, kind, false);
        if (theirs != kNoMaterial) {
            return theirs;
        }
    }
    // Glass, kind 1, ends at entry 22 and the exterior casing, kind 4, at entry 25.
    return info->getDefaultMaterialNumber(kDefaultMaterialEntries[size_t(kind)]);
}

// The same lookup with the info taken from the wall's plan, or from the door's own plan pointer
// when it isn't in a wall.
int16_t door::getDefaultMaterialNumber(int32_t part) const
{
    const basePlan* plan = getWall() != nullptr ? getWall()->getPlan() : getBasePlanPtr();
    return getDefaultMaterialNumber(plan != nullptr ? plan->getGenInfo() : nullptr, part);
}

int16_t door::getMaterialNumber(const genPlanInfo* info, int32_t kind, bool resolve) const
{
    int16_t stored = kNoMaterial;
    switch (kind) {
    case 0:
        stored = mDoorMaterial;
        break;
    case 1:
    case 6:
        stored = getGlassMaterial();
        // Kind 6 is a second number for the glass. It must become 1 before resolving, because
        // getDefaultMaterialNumber answers kNoMaterial for kinds above 4.
        kind = 1;
        break;
    case 2:
        stored = mHandleMaterial;
        break;
    case 3:
        stored = getCasingMaterial(0);
        break;
    case 4:
        stored = getCasingMaterial(1);
        break;
    default:
        reportInternalError(__FILE__, __LINE__, 314007810);
        // An unknown kind is reported and then, if resolving, answered with the leaf's default
        // material.
        return resolve ? getDefaultMaterialNumber(info, 0) : kNoMaterial;
    }
    if (stored == kNoMaterial && resolve) {
        return getDefaultMaterialNumber(info, kind);
    }
    return stored;
}

// Accepts kinds 0 to 4; others, 6 included, are reported and change nothing. Passing kNoMaterial
// makes the part follow the default again when it is read with resolve.
void door::setMaterialNumber(int32_t part, int16_t material)
{
    switch (part) {
    case 0:
        mDoorMaterial = material;
        break;
    case 1:
        setGlassMaterial(material);
        break;
    case 2:
        mHandleMaterial = material;
        break;
    case 3:
        setCasingMaterial(0, material);
        break;
    case 4:
        setCasingMaterial(1, material);
        break;
    default:
        reportInternalError(__FILE__, __LINE__, 314007811);
        break;
    }
}

// Adds the resolved numbers to what the set already holds, so callers can gather several objects
// in one set. Without a plan, an unset part adds kNoMaterial.
void door::collectMaterialIds(std::set<int16_t>& ids) const
{
    const basePlan* plan = getWall() != nullptr ? getWall()->getPlan() : getBasePlanPtr();
    const genPlanInfo* info = plan != nullptr ? plan->getGenInfo() : nullptr;
    // With a library object the count stops before kinds 3 and 4, the casings, which
    // recordMaterials also leaves to that object.
    const int32_t kinds = getOpeningSymbol() == nullptr ? 5 : 3;
    for (int32_t kind = 0; kind < kinds; ++kind) {
        ids.insert(getMaterialNumber(info, kind, true));
    }
}

// Turns a part's code letter into the kind that getMaterialNumber takes; -32768 means the letter
// belongs to no door material.
int32_t door::materialKindOfPartCode(char code)
{
    switch (code) {
    case '*':
        return 0;
    case ')':
    case 'o':
        return 1;
    case '2':
        return 2;
    case '(':
        return 3;
    case 'U':
        return 4;
    default:
        return -32768;
    }
}

// --- Names from the materials data file ----------------------------------------------

const std::vector<std::string>& door::getTypeNames()
{
    static std::vector<std::string> names;
    static bool loaded = false;
    return doorNameTable("DOORTYPE", 6, names, loaded);
}

const std::vector<std::string>& door::getStyleNames()
{
    static std::vector<std::string> names;
    static bool loaded = false;
    return doorNameTable("DOORSTYLE", 6, names, loaded);
}

const std::vector<std::string>& door::getHandleStyleNames(int table)
{
    static std::array<std::vector<std::string>, 3> names;
    static std::array<bool, 3> loaded{};
    static constexpr std::array<const char*, 3> kItems{"HANDLESTYLE", "HANDLESTYLE2", "HANDLESTYLE3"};
    static constexpr std::array<int32_t, 3> kCounts{6, 3, 3};
    // A table number out of range picks the nearest table, so 5 reads the third one. The six names
    // of the first cover handle styles 0 to 5, the three of the others styles 0 to 2.
    const auto t = static_cast<size_t>(std::clamp(table, 0, 2));
    return doorNameTable(kItems[t], kCounts[t], names[t], loaded[t]);
}

const std::vector<std::string>& door::getSideNames()
{
    static std::vector<std::string> names;
    static bool loaded = false;
    return doorNameTable("DOORSIDE", 7, names, loaded);
}

// --- Generic properties ----------------------------------------------------------------

namespace {

constexpr int32_t kFirstDoorProperty = 37;
// Numbers outside 37 to 62 are passed to the opening's own properties, both when reading and when
// writing.
constexpr int32_t kLastDoorProperty = 62;
// Properties 59 to 62: the interior and exterior casing and the interior and
// exterior lintel mouldings, the opening's moulding slots 0 to 3.
constexpr int32_t kFirstDoorMouldingProperty = 59;
constexpr int kDoorMouldingProperties = 4;

bool isDoorMouldingProperty(int32_t index)
{
    // Subtracting the first number gives the slot, so property 61 is slot 2.
    return index >= kFirstDoorMouldingProperty && index < kFirstDoorMouldingProperty + kDoorMouldingProperties;
}

// The properties that are one bit of the door's flags.
uint32_t doorFlagOfProperty(int32_t index)
{
    // Zero means that the property isn't a flag, and both callers test for it before going on.
    switch (index) {
    case 43:
        return door::kFlagSingle;
    case 44:
        return door::kFlagDouble;
    case 47:
        return door::kFlagDrawnClosed;
    case 50:
        return door::kFlagOwnExteriorHandle;
    default:
        return 0;
    }
}

// The hardware part of properties 48, 49 and 51 to 53; -1 for others.
int hardwareOfProperty(int32_t index)
{
    // Number 50 is missing from the run because it is a flag, and doorFlagOfProperty is asked
    // first.
    switch (index) {
    case 48:
        return 0;
    case 49:
        return 1;
    case 51:
        return 2;
    case 52:
        return 3;
    case 53:
        return 4;
    default:
        return -1;
    }
}

} // namespace

void door::getGenericPropertyValue(int32_t index, GenProp& value) const
{
    if (index < kFirstDoorProperty || index > kLastDoorProperty) {
        opening::getGenericPropertyValue(index, value);
        return;
    }
    // Clears whatever the caller's value held before.
    value = GenProp();
    if (isDoorMouldingProperty(index)) {
        // A copy of the slot's moulding, or no object for an empty slot.
        const moldingObject* molding = getMolding(index - kFirstDoorMouldingProperty);
        // The value gets its own clone, so changing or destroying it doesn't touch the door's
        // moulding.
        value.setLObject(molding != nullptr ? std::unique_ptr<lobject>(molding->clone()) : nullptr);
        return;
    }
    if (const uint32_t bit = doorFlagOfProperty(index); bit != 0) {
        value.setLong((mFlags & bit) != 0 ? 1 : 0);
        return;
    }
    if (const int hardware = hardwareOfProperty(index); hardware >= 0) {
        // A library part answers its symbol; library symbols keep no id of
        // their own yet, so a part answers the complement of its style.
        value.setLong(~static_cast<int32_t>(mHandleStyle[size_t(hardware)]));
        return;
    }
    switch (index) {
    case 37:
        value.setLong(mDoorType);
        break;
    case 38:
        // Styles travel as complements, which makes them negative: 10 is given as -11, and
        // setGenericPropertyValue turns -11 back into 10. Style 0 is given like style 1, as -2.
        value.setLong(~static_cast<int32_t>(mDoorStyle == 0 ? 1 : mDoorStyle));
        break;
    case 39:
        value.setLong(mRailWidth);
        break;
    case 40:
        value.setLong(mBottomRail);
        break;
    case 41:
        value.setLong(mThickness);
        break;
    case 42:
        value.setLong(mLitePattern);
        break;
    case 45:
        value.setLong(mGarageSections);
        break;
    case 46:
        value.setLong(mDoorMaterial);
        break;
    case 54:
    case 55:
    case 56:
    case 57:
        // The stored position, which may be the kFromDefault marker; getHandlePosition would
        // resolve it.
        value.setLong(mHandlePos[size_t(index - 54)]);
        break;
    case 58:
        value.setLong(mHandleMaterial);
        break;
    default:
        break;
    }
}

std::string door::getMaterialPartName(int32_t part) const
{
    // A leaf symbol names the leaf's own parts, a library object the trim's.
    const bool leafSymbol = mDoorSymbol != nullptr;
    const bool librarySymbol = getOpeningSymbol() != nullptr;
    // With a leaf symbol, parts 0 and 1 have no name here; with a library object, parts 3 and 4
    // have none. A door with both gets an empty name for every part, the hardware's included.
    if (part < 0 || part >= numMaterialParts() || (leafSymbol && librarySymbol) ||
        (leafSymbol && (part == 0 || part == 1)) || (librarySymbol && (part == 3 || part == 4))) {
        return std::string();
    }
    return getStringListItem(kDoorMaterialPartNames, size_t(part), ',');
}

bool door::isManufacturerLocked() const
{
    // The door's own manufacturer, that of its library object, or that of
    // its leaf symbol.
    const ManufacturerRef* own = opening::getManufacturerRef();
    if (own != nullptr && own->isLocked()) {
        return true;
    }
    if (const openSymbol* library = getOpeningSymbol(); library != nullptr && library->getManufacturerFlag()) {
        return true;
    }
    return mDoorSymbol != nullptr && mDoorSymbol->getManufacturerFlag();
}

// A leaf symbol takes precedence even if its reference is null; the opening's reference counts
// only without a leaf symbol.
const ManufacturerRef* door::getManufacturerRef() const
{
    return mDoorSymbol != nullptr ? mDoorSymbol->getManufacturerRef() : opening::getManufacturerRef();
}

void door::setGenericPropertyValue(int32_t index, const GenProp& value)
{
    // The lock covers the opening's properties too, since it is tested before they are passed on.
    // The caller gets no sign that the value was ignored.
    if (isManufacturerLocked()) {
        return;
    }
    if (index < kFirstDoorProperty || index > kLastDoorProperty) {
        opening::setGenericPropertyValue(index, value);
        return;
    }
    if (isDoorMouldingProperty(index)) {
        // An object value that holds no moulding empties the slot; a value
        // of another kind changes nothing.
        if (value.getType() == gpLOBJECT) {
            setMolding(index - kFirstDoorMouldingProperty, dynamic_cast<const moldingObject*>(value.getLObject()));
        }
        return;
    }
    if (value.getType() != gpLONG) {
        return;
    }
    const int32_t number = value.getLong();
    if (const uint32_t bit = doorFlagOfProperty(index); bit != 0) {
        // Changes one bit and leaves the rest, so setting the double flag doesn't clear the single
        // one.
        mFlags = number != 0 ? (mFlags | bit) : (mFlags & ~bit);
        return;
    }
    if (const int hardware = hardwareOfProperty(index); hardware >= 0) {
        // Tests bit 15 rather than the sign, so a complement cut to 16 bits is accepted as well:
        // both -3 and 0xFFFD give style 2.
        if ((number & 0x8000) != 0) {
            deleteHandleSymbol(hardware);
            mHandleStyle[size_t(hardware)] = static_cast<int16_t>(~number);
        } else {
            // A library id names a symbol of a source door; none is known.
            reportInternalError(__FILE__, __LINE__, 314007953);
        }
        return;
    }
    const door& fallback = getDefaultDoor();
    switch (index) {
    case 37:
        mDoorType = static_cast<int16_t>(number);
        // The opening is told the kind as well, so the two stay in step.
        opening::setDoorKind(mDoorType);
        break;
    case 38:
        if (number < 0) {
            // The old symbol belongs to the style being replaced, so it is deleted before the new
            // style is stored.
            deleteDoorSymbol();
            mDoorStyle = static_cast<int16_t>(~number);
        } else {
            reportInternalError(__FILE__, __LINE__, 314007952);
        }
        break;
    case 39:
        // A width equal to the default door's is stored as the marker, so the rail goes on
        // following later changes there. The default door has nothing to follow and stores the
        // number itself. The bottom rail works the same way.
        mRailWidth = &fallback != this && number == fallback.mRailWidth ? kByteFromDefault : static_cast<uint8_t>(number);
        break;
    case 40:
        mBottomRail = &fallback != this && number == fallback.mBottomRail ? kFromDefault : static_cast<int16_t>(number);
        break;
    case 41:
        mThickness = static_cast<uint8_t>(number);
        break;
    case 42:
        setLitePattern(number);
        break;
    case 45:
        mGarageSections = static_cast<int16_t>(number);
        break;
    case 46:
        mDoorMaterial = static_cast<int16_t>(number);
        break;
    case 54:
    case 55:
    case 56:
    case 57:
        // Stored as given: the limits of setHandlePosition aren't applied on this path.
        mHandlePos[size_t(index - 54)] = static_cast<int16_t>(number);
        break;
    case 58:
        mHandleMaterial = static_cast<int16_t>(number);
        break;
    default:
        break;
    }
}
