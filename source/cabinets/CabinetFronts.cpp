// A cabinet's faces: what each side shows, the items of its front, the
// heights they fill, the automatic front layouts and the front summary from
// which labels and the materials list count doors, drawers and hinges.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <climits>
#include <cmath>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// Stores and lays out what each side of a cabinet shows, and reads the front back as counts. A
// face is a list of sections from the top down, made on demand when a setter has something to
// store. buildStandardFront() and buildApplianceFront() clear the front, work out the free height
// with getFaceHeight() and append sections to fill it. updateFaces() refits existing faces after
// the heights change, and the summary and counting methods walk the front's sections. Unset values
// fall back from the face to the cabinet and then to the default cabinet, as each getter requires.
constexpr long long kFrontItemSizeIndex = 314000775;
constexpr long long kFrontItemKindIndex = 314000777;
constexpr long long kFrontItemKindWithoutFace = 314000778;
constexpr long long kFrontKindUnknown = 314000235;
constexpr long long kFrontItemTopIndex = 314007826;
constexpr long long kFrontApplianceAsFixture = 314009856;

constexpr uint32_t kFrontApplianceFlag = 0x800;
constexpr int kFront = 3;

} // namespace

int16_t cabinet::getFaceType(int side) const
{
    const cabFaceSpec* face = getCabFace(side);
    return face != nullptr ? face->getFaceType() : 0;
}

void cabinet::setFaceType(int side, int16_t code)
{
    if (code > cabFaceSpec::kCustomFace || side < 0 || side >= ALLSIDES) {
        return;
    }
    // Zero means no choice, which a missing face already says, so none is created for it.
    if (getCabFace(side) == nullptr && code == 0) {
        return;
    }
    getOrMakeCabFace(side).setFaceType(code);
}

// Looks at the cabinet's own face, then the default cabinet's, and ends with the custom face for
// the front and 3 for the other sides. It therefore does not pass on a zero.
int16_t cabinet::getResolvedFaceType(int side) const
{
    if (const int16_t own = getFaceType(side); own != 0) {
        return own;
    }
    if (const cabinet* defaults = getDefaultCabinet(); defaults != nullptr) {
        if (const int16_t inherited = defaults->getFaceType(side); inherited != 0) {
            return inherited;
        }
    }
    return side == kFront ? cabFaceSpec::kCustomFace : 3;
}

// Only types 3 and 5 depend on the surroundings. Covered by a contact or an end link, either
// becomes 1; left open, 3 becomes 2 and 5 becomes 4. Other types are returned unchanged.
int16_t cabinet::getSideFinish(int side) const
{
    const int16_t code = getResolvedFaceType(side);
    if (code != 3 && code != 5) {
        return code;
    }
    bool covered = side >= 0 && side < ALLSIDES && mAgainstObject[size_t(side)] != nullptr;
    if (side >= 0 && side < SIDES && mSideNeighbour[size_t(side)] != nullptr) {
        covered = true;
    }
    if (covered) {
        return 1;
    }
    return code == 3 ? 2 : 4;
}

int32_t cabinet::getFaceItemCount(int side) const
{
    const cabFaceSpec* face = getCabFace(side);
    return face != nullptr ? face->numSections() : 0;
}

int32_t cabinet::getFaceItemSize(int32_t index, int side) const
{
    const cabFaceSpec* face = getCabFace(side);
    if (face == nullptr || index < 0 || index >= face->numSections()) {
        // A missing face or an index out of range is reported and answered with zero, so the
        // caller carries on.
        reportInternalError(__FILE_NAME__, __LINE__, kFrontItemSizeIndex);
        return 0;
    }
    return face->getSectionSize(index);
}

int16_t cabinet::getFaceItemKind(int32_t index, int side) const
{
    const cabFaceSpec* face = getCabFace(side);
    if (face == nullptr || index < 0 || index >= face->numSections()) {
        reportInternalError(__FILE_NAME__, __LINE__, kFrontItemKindIndex);
        // The blank kind is neither a door nor a drawer, so a bad index adds nothing to a count.
        return cabFaceSpec::cfBLANK;
    }
    return face->getSectionKind(index);
}

void cabinet::setFaceItemKind(int16_t kind, int32_t index, int side)
{
    cabFaceSpec* face = getCabFace(side);
    if (face == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kFrontItemKindWithoutFace);
        return;
    }
    face->setSectionKind(kind, index);
}

// Creates the face if the side has none yet. For a side out of range it returns false and adds
// nothing.
bool cabinet::appendFaceItem(int16_t kind, int32_t size, int side)
{
    if (side < 0 || side >= ALLSIDES) {
        getCabFace(side);
        return false;
    }
    return getOrMakeCabFace(side).appendSection(kind, size);
}

// With which at 0 or 1 the face's own value comes first. Any other number, such as the 2 used by
// the front layouts, starts at the cabinet's general value. After that come the default cabinet
// and finally gStepsPerInch, and fromDefault is true for both of these.
int32_t cabinet::getSeparation(int which, int side, bool* fromDefault) const
{
    if (fromDefault != nullptr) {
        *fromDefault = false;
    }
    if (which == 0 || which == 1) {
        if (const cabFaceSpec* face = getCabFace(side); face != nullptr) {
            if (const int16_t own = face->getSideSeparation(which); own != kDefault16) {
                return own;
            }
        }
    }
    if (mPanelSeparation != kDefault16) {
        return mPanelSeparation;
    }
    if (fromDefault != nullptr) {
        *fromDefault = true;
    }
    if (const cabinet* defaults = getDefaultCabinet(); defaults != nullptr && defaults->mPanelSeparation != kDefault16) {
        return defaults->mPanelSeparation;
    }
    return gStepsPerInch;
}

void cabinet::setSeparation(int16_t value, int which, int side)
{
    if (which != 0 && which != 1) {
        mPanelSeparation = value;
        return;
    }
    if (side < 0 || side >= ALLSIDES) {
        getCabFace(side);
        return;
    }
    // A missing face already reads as the default, so storing the default marker does not create
    // one.
    if (getCabFace(side) == nullptr && value == kDefault16) {
        return;
    }
    getOrMakeCabFace(side).setSideSeparation(value, which);
}

// Returns the face's own overlay or else the default cabinet's. With neither set it returns 0,
// still with fromDefault true.
int16_t cabinet::getDoorOverlay(int index, int side, bool* fromDefault) const
{
    if (fromDefault != nullptr) {
        *fromDefault = false;
    }
    if (const cabFaceSpec* face = getCabFace(side); face != nullptr) {
        if (const int16_t own = face->getDoorOverlay(index); own != kDefault16) {
            return own;
        }
    }
    if (fromDefault != nullptr) {
        *fromDefault = true;
    }
    // The default cabinet's front, whatever side was asked.
    if (const cabinet* defaults = getDefaultCabinet(); defaults != nullptr) {
        if (const cabFaceSpec* front = defaults->getCabFace(kFront); front != nullptr) {
            if (const int16_t inherited = front->getDoorOverlay(index); inherited != kDefault16) {
                return inherited;
            }
        }
    }
    return 0;
}

void cabinet::setDoorOverlay(int16_t value, int index, int side)
{
    if (side < 0 || side >= ALLSIDES) {
        getCabFace(side);
        return;
    }
    if (getCabFace(side) == nullptr && value == kDefault16) {
        return;
    }
    getOrMakeCabFace(side).setDoorOverlay(value, index);
}

// Inset doors ignore the stored overlay and report a small negative one, -1 or -2 in metric,
// because they sit inside the opening. Index 0 is the sideways overlay and index 1, used by
// getVerticalOverlay(), the vertical one.
int16_t cabinet::getSidewaysOverlay(int side) const
{
    if (hasOption(kDoorsInset)) {
        return static_cast<int16_t>(gUseMetric != 0 ? -2 : -1);
    }
    return getDoorOverlay(0, side);
}

int16_t cabinet::getVerticalOverlay(int side) const
{
    if (hasOption(kDoorsInset)) {
        return static_cast<int16_t>(gUseMetric != 0 ? -2 : -1);
    }
    return getDoorOverlay(1, side);
}

// Height left for the front in fine steps. A base cabinet from 0 to 576 with a countertop of 24
// and a toe kick of 64 leaves 488. Only base cabinets lose the countertop, and the result can be
// negative.
int32_t cabinet::getFaceHeight() const
{
    const int32_t countertop = mKind == kBase ? getCountertopThickness(true) : 0;
    // A top read as the widened marker of an older record stands far above
    // any bottom: the difference is taken wide and held to what 32 bits hold.
    const int64_t height = int64_t(mTopHeight) - mBottomHeight - countertop - getToeKickHeight(true);
    return int32_t(std::clamp<int64_t>(height, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Height at which section n starts. With the top at 500, a countertop of 20 and sections of 100
// and 200, section 1 starts at 380. An n at or past the count gives the lower end of the front, so
// n + 1 can be asked for the bottom of the last section.
int32_t cabinet::getFaceItemTop(int32_t n, int side) const
{
    if (n < 0) {
        reportInternalError(__FILE_NAME__, __LINE__, kFrontItemTopIndex);
        return mBottomHeight;
    }
    const int32_t countertop = mKind == kBase ? getCountertopThickness(true) : 0;
    if (n == 0) {
        return mTopHeight - countertop;
    }
    const int32_t count = getFaceItemCount(side);
    if (n >= count) {
        return mBottomHeight + getToeKickHeight(true);
    }
    int32_t top = mTopHeight - countertop;
    const cabFaceSpec* face = getCabFace(side);
    for (int32_t i = 0; i < n; ++i) {
        // The face exists here: without one the count is zero and the method has already returned.
        top -= face->getSectionSize(i);
    }
    return top;
}

void cabinet::updateFaces(int side)
{
    // Shelves, soffits and partitions have no front height to fill, which -1 tells fitToHeight().
    const int32_t height = isShelfSoffitOrPartition() ? -1 : getFaceHeight();
    if (side == kFront || side == ALLSIDES) {
        const baseSymbol* fixture = getFixtureSymbol();
        if (fixture != nullptr && (fixture->getSymbolFlags() & kFrontApplianceFlag) != 0) {
            reportInternalError(__FILE_NAME__, __LINE__, kFrontApplianceAsFixture);
        }
    }
    for (int s = 0; s < ALLSIDES; ++s) {
        // ALLSIDES selects every side; any other number selects that side alone.
        if (side != ALLSIDES && s != side) {
            continue;
        }
        if (cabFaceSpec* face = getCabFace(s); face != nullptr) {
            face->fitToHeight(height);
        }
    }
}

// Replaces the front with the usual layout for the cabinet's kind: a blank for a filler, one door
// for corner and wall cabinets, two stacked doors for full height, and a drawer over a door for
// the rest. Shelves, partitions and soffits end up without sections.
void cabinet::buildStandardFront()
{
    if (cabFaceSpec* front = getCabFace(kFront); front != nullptr) {
        front->clearSections();
    }
    if (mKind == kShelf || mKind == kPartition) {
        return;
    }
    if (mKind == kSoffit) {
        // Zero also keeps resizeDepth() from scaling this value for the soffit.
        mBacksplashThickness = 0;
        return;
    }
    auto resetOverlays = [this] {
        for (int i = 0; i < 3; ++i) {
            setDoorOverlay(0, i, kFront);
        }
    };
    if (mKind > kPartition) {
        reportInternalError(__FILE_NAME__, __LINE__, kFrontKindUnknown);
        resetOverlays();
        return;
    }
    double width = mWidth * gFineIncrement;
    if (mShapeClass == 2 || mShapeClass == 3 || mShapeClass == 10) {
        // These shapes have a quarter circle front, so door width is judged along the curve, as
        // getFrontLength() does.
        width *= 3.14159265358979323846 / 2.0;
    }
    int32_t h = getFaceHeight();
    const int32_t s = getSeparation(2, kFront, nullptr);
    const int32_t inch = gStepsPerInch;
    const bool filler = hasOption(kFiller);
    if (!filler) {
        // Sets aside the separations at the top and bottom, so h is what the items between them
        // may use. A filler has none.
        h -= 2 * s;
    }
    // A lower front gets no sections at all, though its overlays are still reset.
    if (h >= 4 * inch) {
        auto separation = [this] { appendFaceItem(cabFaceSpec::cfSEPARATION, INT_MAX, kFront); };
        if (filler) {
            appendFaceItem(cabFaceSpec::cfBLANK, h, kFront);
        } else {
            const int16_t door = !isCorner() && width > 2.001 * gUnitsPerFoot ? cabFaceSpec::cfAUTORIGHTWIDE
                                                                               : cabFaceSpec::cfAUTORIGHTDOOR;
            separation();
            if (isCorner() || mKind == kWall) {
                appendFaceItem(door, h, kFront);
            } else if (mKind == kFullHeight) {
                h -= s;
                // An odd step goes to the lower door: a height of 301 splits into 150 and 151. If
                // the halves would be too low, a single door takes the height.
                const int32_t upper = h / 2;
                if (upper > 2 * inch) {
                    appendFaceItem(door, upper, kFront);
                    separation();
                    appendFaceItem(door, h - upper, kFront);
                } else {
                    appendFaceItem(door, h, kFront);
                }
            } else {
                const int32_t drawer = 6 * inch;
                // With 16 steps to the inch, h = 480 and s = 16, the drawer takes 96 and the door
                // 368. Where 2 inches or less would remain under the drawer, the door takes
                // everything.
                const int32_t rest = h - s - drawer;
                if (rest > 2 * inch) {
                    appendFaceItem(cabFaceSpec::cfDRAWER, drawer, kFront);
                    separation();
                    appendFaceItem(door, rest, kFront);
                } else {
                    appendFaceItem(door, h, kFront);
                }
            }
            separation();
        }
    }
    resetOverlays();
}

// Fits a front around an appliance, with doors or a blank in the remaining height. A null symbol
// leaves the front cleared.
void cabinet::buildApplianceFront(baseSymbol* symbol)
{
    if (cabFaceSpec* front = getCabFace(kFront); front != nullptr) {
        front->clearSections();
    }
    if (symbol == nullptr) {
        return;
    }
    const int32_t inch = gStepsPerInch;
    int32_t h = getFaceHeight();
    if (h < 4 * inch) {
        appendFaceItem(cabFaceSpec::cfBLANK, h, kFront);
        return;
    }
    auto sep = [this] { return getSeparation(2, kFront, nullptr); };
    auto separation = [this] { appendFaceItem(cabFaceSpec::cfSEPARATION, INT_MAX, kFront); };
    const int16_t door = mWidth > 2 * gUnitsPerFoot * gLengthSubdivisions ? cabFaceSpec::cfAUTORIGHTWIDE
                                                                           : cabFaceSpec::cfAUTORIGHTDOOR;
    int32_t a = static_cast<int32_t>(std::lround(symbol->getDimension(2) * symbol->getScale(2) * gLengthSubdivisions));
    // A symbol with practically no height gets 24 inches, or what fits between two separations if
    // that is less.
    if (a < inch) {
        a = std::min(24 * inch, h - 2 * sep());
    }
    const int32_t kind = symbol->getSubtype();
    // These subtypes stand at the bottom of the front: the remaining height goes above them and no
    // separation closes the front below.
    const bool fullUnit = kind == 13 || kind == 14 || kind == 18;
    bool closing = false;
    // Separations are given up as the appliance gets taller. With h = 100 and a separation of 4, a
    // height of 98 gets none, 94 gets only the top one and leaves 2 over, and 60 gets both and
    // leaves 32.
    if (h - sep() < a) {
        a = std::min(a, h);
    } else {
        separation();
        if (h - 2 * sep() < a || fullUnit) {
            h -= sep();
        } else {
            h -= 2 * sep();
            closing = true;
        }
    }
    const int32_t rest = h - a;
    auto appliance = [&] {
        appendFaceItem(cabFaceSpec::cfAPPLIANCE, a, kFront);
        cabFaceSpec& front = getOrMakeCabFace(kFront);
        // The symbol belongs to the section just appended, so nothing may be appended between the
        // two steps.
        front.setSectionSymbol(symbol, front.numSections() - 1);
    };
    if (fullUnit) {
        // A door needs at least 4 inches after its separation; a smaller remainder is closed with
        // a blank, which takes no separation.
        if (rest - sep() < 4 * inch) {
            appendFaceItem(cabFaceSpec::cfBLANK, rest, kFront);
        } else {
            appendFaceItem(door, rest - sep(), kFront);
            separation();
        }
        // Not enough is left for a door on either side, so the appliance goes on top and the whole
        // remainder below it.
        appliance();
    } else if (rest - 2 * sep() < 20 * inch) {
        appliance();
        if (rest - sep() < 4 * inch) {
            appendFaceItem(cabFaceSpec::cfBLANK, rest, kFront);
        } else {
            separation();
            appendFaceItem(door, rest - sep(), kFront);
        }
    } else {
        // Takes off the two separations around the appliance and halves the rest, with an odd step
        // going below: 341 less two of 10 gives 160 above and 161 below.
        const int32_t above = (rest - 2 * sep()) / 2;
        appendFaceItem(door, above, kFront);
        separation();
        appliance();
        separation();
        appendFaceItem(door, rest - 2 * sep() - above, kFront);
    }
    if (closing) {
        separation();
    }
}

// Adds up the front section by section. A cabinet without a front returns the summary with its
// initial values.
cabinet::FrontSummary cabinet::getFrontSummary() const
{
    FrontSummary summary;
    const cabFaceSpec* front = getCabFace(kFront);
    if (front == nullptr) {
        return summary;
    }
    // A positive pull position means a pair of handles on each drawer.
    const int32_t perDrawer = getPullPosition(4, true) > 0 ? 2 : 1;
    bool left = false;
    bool right = false;
    bool other = false;
    for (int32_t i = 0; i < front->numSections(); ++i) {
        const int16_t kind = front->getSectionKind(i);
        switch (kind) {
        case cabFaceSpec::cfCUTTINGBOARD:
            summary.special = 1;
            break;
        case cabFaceSpec::cfDRAWER:
            summary.drawerCount += 1;
            summary.drawerHandleCount += perDrawer;
            summary.drawerRunnerCount += 2;
            break;
        // One section holding two drawers, so drawers, handles and runners all count double.
        case cabFaceSpec::cfDOUBLEDRAWER:
            summary.drawerCount += 2;
            summary.doubleDrawerCount += 1;
            summary.drawerHandleCount += 2 * perDrawer;
            summary.drawerRunnerCount += 4;
            break;
        // A false drawer shows handles but has no box behind it, so neither drawers nor runners
        // increase.
        case cabFaceSpec::cfFALSEDRAWER:
            summary.drawerHandleCount += perDrawer;
            break;
        case cabFaceSpec::cfAPPLIANCE:
            // If several appliances or boards are present, the last one that matches decides the
            // special code.
            if (const baseSymbol* symbol = front->getSectionSymbol(i); symbol != nullptr) {
                switch (symbol->getSubtype()) {
                case 14:
                    summary.special = 2;
                    break;
                case 12:
                    summary.special = 3;
                    break;
                case 13:
                    summary.special = 4;
                    break;
                default:
                    break;
                }
            }
            break;
        default:
            if (cabFaceSpec::isDoorKind(kind)) {
                const int32_t leaves = cabFaceSpec::isSingleDoorKind(kind) ? 1 : 2;
                const bool tall = front->getSectionSize(i) * gFineIncrement > 36.0 * gRoundUnitsPerInch;
                summary.doorCount += leaves;
                // Leaves higher than 36 inches take three hinges, others two: a tall double door
                // adds 6, a low one 4.
                summary.hingeCount += leaves * (tall ? 3 : 2);
                if (kind == cabFaceSpec::cfAUTOLEFTDOOR || kind == cabFaceSpec::cfLEFTDOOR) {
                    left = true;
                } else if (kind == cabFaceSpec::cfAUTORIGHTDOOR || kind == cabFaceSpec::cfRIGHTDOOR) {
                    right = true;
                } else {
                    other = true;
                }
            }
            break;
        }
    }
    summary.doorHandleCount = summary.doorCount;
    // A hinge side is reported only when all doors are single and share one hand. Mixed hands or a
    // double door leave the initial value.
    if (left && !right && !other) {
        summary.hingeSide = 0;
    } else if (right && !left && !other) {
        summary.hingeSide = 1;
    }
    return summary;
}

// Counts sections, not leaves: a double door that adds 2 to the summary's doors is one item here.
// Door panels and kind 7 count too.
int32_t cabinet::countDoorItems() const
{
    const cabFaceSpec* front = getCabFace(kFront);
    int32_t count = 0;
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        const int16_t kind = front->getSectionKind(i);
        count += cabFaceSpec::isDoorKind(kind) || kind == cabFaceSpec::cfDOORPANEL || kind == 7 ? 1 : 0;
    }
    return count;
}

// Counts each section of kinds 4 to 11 and 16 to 18, and each door panel, once, however many
// leaves or handles it has.
int32_t cabinet::countHardwareItems() const
{
    const cabFaceSpec* front = getCabFace(kFront);
    int32_t count = 0;
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        const int16_t kind = front->getSectionKind(i);
        count += (kind >= 4 && kind <= 11) || kind == cabFaceSpec::cfDOORPANEL || (kind >= 16 && kind <= 18) ? 1 : 0;
    }
    return count;
}

// True with at most one drawer section and neither appliance nor cutting board. A double drawer is
// one section, and a cabinet without a front also passes.
bool cabinet::isSimpleFront() const
{
    const cabFaceSpec* front = getCabFace(kFront);
    int32_t drawers = 0;
    for (int32_t i = 0; front != nullptr && i < front->numSections(); ++i) {
        const int16_t kind = front->getSectionKind(i);
        if (kind == cabFaceSpec::cfAPPLIANCE || kind == cabFaceSpec::cfCUTTINGBOARD) {
            return false;
        }
        drawers += kind == cabFaceSpec::cfDRAWER || kind == cabFaceSpec::cfDOUBLEDRAWER ? 1 : 0;
    }
    return drawers <= 1;
}

// Takes low and high in plan units. Touching counts as overlap here: a neighbour whose top equals
// low still qualifies, whereas setTopAndBottom() treats touching ranges as apart.
bool cabinet::neighbourOverlapsHeight(int side, double low, double high) const
{
    const cabinet* other = getAgainstCabinet(side);
    if (other == nullptr) {
        return false;
    }
    return other->getBottomHeight() * gFineIncrement <= high && other->getTopHeight() * gFineIncrement >= low;
}

// Null when the side has nothing near it or something other than a wall; getAgainstCabinet() casts
// the same object to a cabinet, so at most one kind is found unless a class is both.
Wall* cabinet::getAgainstWall(int side) const { return dynamic_cast<Wall*>(getNearWall(static_cast<int16_t>(side))); }

cabinet* cabinet::getAgainstCabinet(int side) const
{
    return dynamic_cast<cabinet*>(getNearWall(static_cast<int16_t>(side)));
}
