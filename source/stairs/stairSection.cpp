/*
 * Holds one flight of stairs as a path with a block of plain settings, three symbol links, an
 * array of handrail moldings, and an outline and steps derived from them. Edits and moves change
 * the path or the settings first and then refit or rebuild what is derived. Joins to other
 * sections are picture indexes that count only while their link flags are set, so copies clear
 * them and the destructor clears the neighbours' side. Writing uses one current layout, while
 * reading follows the stream's version and converts older layouts, so the two must keep the same
 * field order.
 */
#include "stairs/stairSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/StepTrace.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "materials/upgradeMaterialIndex.h"
#include "model/TaggedObjectStream.h"
#include "openings/MoldingArrayReader.h"
#include "shape/moldingObject.h"
#include "stairs/StairLegacyRecords.h"
#include "stairs/stepObj.h"
#include "symbols/baseSymbol.h"

namespace {

// The stair flags a new section has set, by number.
constexpr int kDefaultFlags[] = {16, 17, 19, 21, 23, 25, 28, 30, 31, 33, 34, 35, 36, 39, 42};
constexpr int kFlagHeightFitted = 11;
constexpr int kFlagRailingSetting = 26;
constexpr int kFlagOldStyle = 28;
constexpr int kFlagOldRailing = 30;
constexpr int kFlagsBefore1205[] = {39, 40, 41};
// The material of a new handrail molding.
constexpr int16_t kHandrailMoldingMaterial = -19;
// A stored nosing beyond this many nominal inches is damaged.
constexpr double kLargestNosing = 48.0;
// Old files: the treads counted beyond this are damaged.
constexpr int16_t kMostOldTreads = 100;
// A locked tread width that moved more than this many nominal inches
// through an edit's registration was changed by it.
constexpr double kLockedTreadChange = 0.01;

int16_t nominalFine(double inches)
{
    // Rounds to the nearest step instead of cutting off, so a fraction such as 1.2 inches does not
    // drift downward.
    return int16_t(std::lround(inches * gStepsPerInch));
}

void deleteMoldings(SparsePtrArray<moldingObject*>& moldings)
{
    moldings.deleteAll();
}

std::unique_ptr<SparsePtrArray<moldingObject*>> copyMoldings(const SparsePtrArray<moldingObject*>& source)
{
    auto copy = std::make_unique<SparsePtrArray<moldingObject*>>();
    for (int32_t i = 0; i < source.size(); ++i) {
        // Each molding is cloned into the same index and gaps stay gaps, so slot 0 is still the
        // one that gives the handrail height. The clones belong to the new array and are freed
        // through deleteMoldings.
        if (const moldingObject* molding = source.getAt(i)) {
            copy->setAt(i, static_cast<moldingObject*>(molding->clone()));
        }
    }
    return copy;
}

} // namespace

namespace {

// The width of the section edited last, in the unit system it was edited in.
struct RememberedStairWidth {
    double width = 0.0;
    bool metric = false;
    bool set = false;
};
// One value shared by all sections of the program: registering a section sets it and the next new
// section starts from it.
RememberedStairWidth gRememberedStairWidth;

} // namespace

double stairSection::defaultWidth()
{
    const bool metric = gUseMetric != 0;
    // The remembered width is not converted between unit systems. After a switch of units it is
    // ignored, and the fixed 100 or 39 is used until a section is registered in the new system.
    if (gRememberedStairWidth.set && gRememberedStairWidth.metric == metric) {
        return gRememberedStairWidth.width;
    }
    return metric ? 100.0 : 39.0;
}

void stairSection::forgetEditedWidth()
{
    gRememberedStairWidth = RememberedStairWidth{};
}

void stairSection::registerWithDocument(basePlan* plan, bool skip)
{
    // A section without edges has nothing to fit, and the clamp below would give edge -1 for it,
    // so it goes straight to the base registration.
    if (!skip && numEdges() > 0) {
        // The edge the edit moved, taken once.
        const int32_t edited = std::exchange(mEditedEdge, -1);
        const int16_t editedEnd = mEditedEdgeEnd;
        // The fit works on the edges present now, so a noted edge past the end becomes the last
        // one: edge 5 of a path with 3 edges becomes 2. Without a note it stays -1.
        const int32_t edge = edited < 0 ? -1 : std::min(edited, numEdges() - 1);
        // Taken before the fit, which may change the tread width; the lock check below compares
        // against it.
        const double oldTread = mFields.treadWidth;
        // An edited flight fits itself to the walls and junctions around it
        // again, and its staircase follows.
        if (getPicture() != nullptr) {
            fitToSurroundings();
            // The doorways where its ends stop in walls follow it.
            fitEndDoorway(0, true, nullptr);
            // The railing ends are placed from what the doorway fit of end 1 returns, so this
            // comes after both ends have been fitted to the walls.
            placeRailingEnds(fitEndDoorway(1, true, nullptr));
        }
        if (getWidth() > 0.0) {
            gRememberedStairWidth = {getWidth(), gUseMetric != 0, true};
        }
        // The tolerance keeps rounding in the fit from counting as a change. Only a real move of a
        // locked tread calls for the old width to be restored, with the noted edge and end telling
        // where the edit took place.
        if (hasOptionBit(kFlagLockedTread) &&
            std::fabs(mFields.treadWidth - oldTread) > kLockedTreadChange * gRoundUnitsPerInch) {
            keepLockedTreadWidth(edge, editedEnd, oldTread);
        }
    }
    // The base registration comes last, so it sees the path after fitting.
    path::registerWithDocument(plan, skip);
}

void stairSection::noteEditedEnd(int32_t edge, int16_t end)
{
    // Any negative edge is stored as -1, the value for no note, and any end other than 1 counts as
    // end 0.
    mEditedEdge = edge < 0 ? -1 : edge;
    mEditedEdgeEnd = end == 1 ? 1 : 0;
}

// The molding array is made in the initializer list because setDefaults empties it and puts the
// first handrail into it. The width is set last, from the remembered or fixed default.
stairSection::stairSection() : mHandrailMoldings(std::make_unique<SparsePtrArray<moldingObject*>>())
{
    mBalusterSymbol.setOwner(this);
    mNewelSymbol.setOwner(this);
    mPanelSymbol.setOwner(this);
    setDefaults();
    setWidth(defaultWidth());
}

stairSection::stairSection(const stairSection& other, bool, bool)
    : path(other, false, true), mRailingByte(other.mRailingByte),
      mHandrailMoldings(std::make_unique<SparsePtrArray<moldingObject*>>()), mStartDistance(other.mStartDistance),
      mEndWalls(other.mEndWalls)
{
    mBalusterSymbol.setOwner(this);
    mNewelSymbol.setOwner(this);
    mPanelSymbol.setOwner(this);
    // Gives the copy a complete state before the values of the other section are laid over it. It
    // also makes a default handrail, which has to be deleted again below before the array is
    // replaced.
    setDefaults();
    // The settings and railing values travel; the links to joined sections
    // do not: a copy is joined to nothing.
    mFields = other.mFields;
    // Index 0 can be a real member of a picture, so it is the cleared link flags, not these zeros,
    // that mark the copy as joined to nothing.
    mFields.prevLink = 0;
    mFields.nextLink = 0;
    mFields.linkTail = {};
    mFields.linkFlags = 0;
    setFill(other.getFill());
    mBalusterSymbol.cloneFrom(other.mBalusterSymbol);
    mNewelSymbol.cloneFrom(other.mNewelSymbol);
    mPanelSymbol.cloneFrom(other.mPanelSymbol);
    deleteMoldings(*mHandrailMoldings);
    mHandrailMoldings = copyMoldings(*other.mHandrailMoldings);
    // The copy's steps are its own.
    for (const auto& step : other.mSteps) {
        auto copy = std::make_unique<stepObj>(*step);
        // A cloned step would still refer to the other section, so it is pointed at this one
        // before it is stored.
        copy->setSection(this);
        mSteps.push_back(std::move(copy));
    }
}

void stairSection::copySymbolsTo(stairSection* target) const
{
    if (target == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "sec != NULL");
        return;
    }
    // Copying onto itself would clear each symbol slot before reading it and delete the moldings
    // about to be copied.
    if (target == this) {
        return;
    }
    StairSectionFields& t = target->mFields;
    t.railingHeight = mFields.railingHeight;
    t.railingHeight2 = mFields.railingHeight2;
    t.balusterWidth = mFields.balusterWidth;
    t.railWidthFine = mFields.railWidthFine;
    t.balusterType = mFields.balusterType;
    t.newelType = mFields.newelType;
    t.panelType = mFields.panelType;
    for (int kind = 0; kind < 3; ++kind) {
        // The slot is emptied first, so where this section has no symbol, or one whose slot is not
        // a library one, the target ends up with none instead of keeping its old one.
        target->setSymbol(kind, nullptr);
        const baseSymbol* symbol = getSymbol(kind);
        if (symbol != nullptr && !isSymbolSlotNotLibrary(kind)) {
            target->setSymbol(kind, static_cast<baseSymbol*>(symbol->clone()));
        }
    }
    deleteMoldings(*target->mHandrailMoldings);
    target->mHandrailMoldings = copyMoldings(*mHandrailMoldings);
}

void stairSection::copySettingsTo(stairSection& target, bool withFlares) const
{
    if (&target == this) {
        return;
    }
    StairSectionFields& t = target.mFields;
    t.nosing = mFields.nosing;
    t.treadThickness = mFields.treadThickness;
    t.riserThickness = mFields.riserThickness;
    // These go through the setters because width and height live in the target's moldings. The
    // width setter also updates the fine rail width, so that field is not copied by itself.
    target.setHandrailWidth(getHandrailWidth());
    target.setHandrailHeightFine(getHandrailHeightFine());
    t.balusterWidth = mFields.balusterWidth;
    t.railingHeight = mFields.railingHeight;
    t.railingHeight2 = mFields.railingHeight2;
    t.runnerWidth = mFields.runnerWidth;
    t.walklineOffset = mFields.walklineOffset;
    t.stringerDepth = mFields.stringerDepth;
    t.riserExtra = mFields.riserExtra;
    t.wallClearance = mFields.wallClearance;
    // The joins are the target's own: another section's would point it at
    // sections it does not touch.
    constexpr uint32_t kJoinBits = kPrevLinkValid | kNextLinkValid | kChainHead;
    // Every other link flag comes from this section, while the three join bits are masked out of
    // it and kept from the target.
    t.linkFlags = (mFields.linkFlags & ~kJoinBits) | (t.linkFlags & kJoinBits);
    t.materials = mFields.materials;
    // Flags 16 to 31 are taken over and 0 to 15 stay the target's own. The railing setting, flag
    // 26, is copied, for example, but the height-fitted mark, flag 11, is not.
    t.flags = (mFields.flags & 0xFFFF0000u) | (t.flags & 0x0000FFFFu);
    t.flags2 = mFields.flags2;
    if (withFlares) {
        t.flares = mFields.flares;
        t.flareFractions = mFields.flareFractions;
        t.flareStart = mFields.flareStart;
    }
}

void stairSection::setHandrailWidth(double width)
{
    for (int32_t i = 0; i < mHandrailMoldings->size(); ++i) {
        if (moldingObject* molding = mHandrailMoldings->getAt(i)) {
            molding->setProjection(width);
        }
    }
    // The same width is held twice, in the moldings and here as a rounded count of fine units.
    // Both must change together.
    mFields.railWidthFine = int16_t(std::lround(width * gLengthSubdivisions));
}

void stairSection::setHandrailHeightFine(int32_t heightFine)
{
    // The height is stored in the moldings alone; the handrailHeight field is a separate value and
    // is not touched here.
    for (int32_t i = 0; i < mHandrailMoldings->size(); ++i) {
        if (moldingObject* molding = mHandrailMoldings->getAt(i)) {
            molding->setHeight(heightFine * gFineIncrement);
        }
    }
}

int32_t stairSection::getHandrailHeightFine() const
{
    // Slot 0 speaks for all moldings. If it is empty or has no positive height, two nominal inches
    // are given, the same height a new section's handrail has.
    const moldingObject* molding = mHandrailMoldings->getAt(0);
    const double height = molding != nullptr && molding->getHeight() > 0.0 ? molding->getHeight()
                                                                           : 2.0 * gRoundUnitsPerInch;
    return int32_t(std::lround(height * gLengthSubdivisions));
}

stairSection::~stairSection()
{
    // Done first, while the section still has its picture and its link fields, which the steps
    // below go on to clear.
    releaseJunctions();
    // Joined sections let go of this one.
    picture* owner = getPicture();
    // A link may point past the list or at a member of another kind; both give null and the
    // neighbour is left alone.
    auto neighbour = [owner](int32_t index) -> stairSection* {
        if (owner == nullptr || index < 0 || index >= owner->getObjectList().size()) {
            return nullptr;
        }
        return dynamic_cast<stairSection*>(owner->getObjectList().getAt(index));
    };
    // The flag is tested before the index is used, since an unjoined section can hold 0 there. The
    // neighbour loses its flag and its index, so it does not later follow a link to a deleted
    // section. A link to itself is passed over.
    if ((mFields.linkFlags & kPrevLinkValid) != 0) {
        if (stairSection* before = neighbour(mFields.prevLink); before != nullptr && before != this) {
            before->mFields.linkFlags &= ~kNextLinkValid;
            before->mFields.nextLink = -1;
        }
    }
    if ((mFields.linkFlags & kNextLinkValid) != 0) {
        if (stairSection* after = neighbour(mFields.nextLink); after != nullptr && after != this) {
            after->mFields.linkFlags &= ~kPrevLinkValid;
            after->mFields.prevLink = -1;
        }
    }
    mFields.prevLink = -1;
    mFields.nextLink = -1;
    mFields.linkFlags &= ~(kPrevLinkValid | kNextLinkValid);
    mBalusterSymbol.setTarget(nullptr);
    mNewelSymbol.setTarget(nullptr);
    mPanelSymbol.setTarget(nullptr);
    if (mHandrailMoldings) {
        deleteMoldings(*mHandrailMoldings);
    }
}

void stairSection::setDefaults()
{
    const int16_t inch = gStepsPerInch;
    const double unit = gRoundUnitsPerInch;
    // The values are gathered in a fresh block and assigned as a whole, so a field not named here
    // returns to its initial value and nothing of the old settings remains.
    StairSectionFields f;
    for (const int flag : kDefaultFlags) {
        (flag < 32 ? f.flags : f.flags2) |= 1u << (flag % 32);
    }
    f.flags &= ~(1u << kFlagHeightFitted);
    // Two scales are in use: the 16-bit fields count steps of gStepsPerInch, while the double
    // fields are in gRoundUnitsPerInch units. A value moved from one kind to the other has to be
    // converted.
    f.stringerDepth = int16_t(3 * inch);
    f.walklineOffset = int16_t(12 * inch);
    f.wallClearance = int16_t(2 * inch);
    f.treadWidth = 10.5 * unit;
    f.riserHeight = 7.0 * unit;
    f.bestTread = 10.0 * unit;
    f.staircaseRise = gUseMetric != 0 ? 270.0 : 108.0;
    f.nosing = inch;
    f.treadThickness = inch;
    f.riserThickness = inch;
    f.materials.fill(kMaterialFromDefault);
    for (auto& end : f.flareFractions) {
        end = {0.25, 0.5};
    }
    f.railingHeight = int16_t(36 * inch);
    f.handrailHeight = int16_t(34 * inch);
    f.railingHeight2 = int16_t(36 * inch);
    f.balusterWidth = nominalFine(1.2);
    f.newelWidth = int16_t(2 * inch);
    mFields = f;

    mBalusterSymbol.setTarget(nullptr);
    mNewelSymbol.setTarget(nullptr);
    mPanelSymbol.setTarget(nullptr);
    // The moldings are deleted before slot 0 is set, since storing a new pointer over an old one
    // would lose the old molding.
    deleteMoldings(*mHandrailMoldings);
    auto* handrail = new moldingObject();
    handrail->setIndex(moldingObject::kHandrail);
    handrail->setMaterialNumber(0, kHandrailMoldingMaterial);
    handrail->setProjection(2.0 * unit);
    handrail->setHeight(2.0 * unit);
    mHandrailMoldings->setAt(0, handrail);
    // Taken from the molding after mFields has been replaced, otherwise the assignment would
    // overwrite it and the two widths would disagree.
    mFields.railWidthFine = int16_t(std::lround(handrail->getProjection() * gLengthSubdivisions));
    restoreDefaultFill();
}

void stairSection::restoreDefaultFill()
{
    // Works on a local fill and sets it back whole. Pattern 1 is chosen and the background flag
    // added, while the other fill settings stay.
    fillStyle fill = getFill();
    fill.setPattern(1);
    fill.setFlags(uint8_t(fill.getFlags() | fillStyle::kBackgroundColor));
    setFill(fill);
}

SymbolLink& stairSection::getSymbolLink(int kind)
{
    // Kind 0 is the baluster, 1 the newel, and any other number gives the panel without a range
    // check. The stream loops use the same numbering, so changing it would change the stored
    // order.
    return kind == 0 ? mBalusterSymbol : kind == 1 ? mNewelSymbol : mPanelSymbol;
}

const SymbolLink& stairSection::getSymbolLink(int kind) const
{
    return kind == 0 ? mBalusterSymbol : kind == 1 ? mNewelSymbol : mPanelSymbol;
}


void stairSection::mirror(const pvector& axis)
{
    path::mirror(axis);
    StairSectionFields& f = mFields;
    for (int end = 0; end < 2; ++end) {
        for (int kind = 0; kind < 2; ++kind) {
            // Both sides are read before either is written. Mirroring exchanges the sides and
            // turns the sign: flares of 3 and -5 become 5 and -3.
            const int16_t side0 = f.flares[0][size_t(end)][size_t(kind)];
            const int16_t side1 = f.flares[1][size_t(end)][size_t(kind)];
            f.flares[0][size_t(end)][size_t(kind)] = int16_t(-side1);
            f.flares[1][size_t(end)][size_t(kind)] = int16_t(-side0);
        }
    }
    // Start values and edge indexes belong to a side but carry no direction, so they are exchanged
    // without a change of sign. The refit follows, as it builds from these values.
    std::swap(f.flareStart[0], f.flareStart[1]);
    std::swap(f.outlineEdgeIndex[0], f.outlineEdgeIndex[1]);
    refitAfterMove();
}

void stairSection::refitAfterMove()
{
    // Rebuilds just what already exists. A section that has no outline or steps yet is moved
    // without making them.
    if (mOutline) {
        buildOutline();
    }
    if (!mSteps.empty()) {
        buildSteps();
    }
}

void stairSection::move(const Location3& offset)
{
    // The path is moved first because the outline and steps are built again from its new position.
    path::move(offset);
    refitAfterMove();
}

void stairSection::transform(const ::transform& matrix)
{
    path::transform(matrix);
    refitAfterMove();
}

// --- Stream -----------------------------------------------------------------------------

baseIOStream& stairSection::write(baseIOStream& stream)
{
    path::write(stream);
    const StairSectionFields& f = mFields;
    stream.writeUInt8(mRailingByte);
    stream.writeInt16(f.sorder);
    stream.writeInt16(f.lastOrder);
    // The mark that the steps are to be laid again is the program's own
    // state: reading a plan sets it on every stair, so a file never needs
    // it, and a plan opened and saved unchanged keeps its bytes.
    const uint32_t pending = stream.isFileStream() ? 1u << kFlagUpdatePending : 0u;
    // Only the written value loses the mark; the section keeps it. Streams that are not files
    // carry it through, so a section copied that way is still waiting for its update.
    stream.writeUInt32(f.flags & ~pending);
    stream.writeUInt32(f.flags2);
    stream.writeInt16(f.stringerDepth);
    stream.writeInt16(f.riserExtra);
    stream.writeInt16(f.runnerWidth);
    stream.writeInt16(f.walklineOffset);
    stream.writeInt16(f.wallClearance);
    stream.writeDouble(f.heightToReach);
    stream.writeDouble(f.treadWidth);
    stream.writeInt16(f.numTreads);
    stream.writeInt16(f.direction);
    stream.writeDouble(f.riserHeight);
    stream.writeDouble(f.bestTread);
    stream.writeDouble(f.staircaseBottom);
    stream.writeDouble(f.staircaseRise);
    stream.writeInt16(f.unnamedShort);
    stream.writeInt16(f.staircaseRisers);
    stream.writeInt16(f.nosing);
    stream.writeInt16(f.treadThickness);
    stream.writeInt16(f.riserThickness);
    stream.writeInt32(f.prevLink);
    stream.writeInt32(f.nextLink);
    // These two bytes follow the links directly. In old files all ten bytes of the links and this
    // tail held something else, which is why read handles them as one block.
    stream.writeUInt8(f.linkTail[0]);
    stream.writeUInt8(f.linkTail[1]);
    for (const int16_t material : f.materials) {
        stream.writeInt16(material);
    }
    for (const auto& end : f.flareFractions) {
        for (const double fraction : end) {
            stream.writeDouble(fraction);
        }
    }
    for (const auto& side : f.flares) {
        for (const auto& end : side) {
            for (const int16_t flare : end) {
                stream.writeInt16(flare);
            }
        }
    }
    for (const int16_t value : f.flareStart) {
        stream.writeInt16(value);
    }
    for (const auto& pair : f.flareValues) {
        for (const int16_t value : pair) {
            stream.writeInt16(value);
        }
    }
    stream.writeFloat(f.storedFloat);
    for (const int16_t value : f.stepReach) {
        stream.writeInt16(value);
    }
    for (const int16_t value : f.stepEnd) {
        stream.writeInt16(value);
    }
    stream.writeInt16(f.extendedSteps);
    for (const int32_t index : f.outlineEdgeIndex) {
        stream.writeInt32(index);
    }
    for (const int16_t index : f.endIndex) {
        stream.writeInt16(index);
    }
    stream.writeUInt32(f.linkFlags);
    stream.writeInt16(f.railingHeight);
    stream.writeInt16(f.handrailHeight);
    stream.writeInt16(f.railWidthFine);
    stream.writeInt16(f.railingHeight2);
    for (const int16_t side : f.railingSide) {
        stream.writeInt16(side);
    }
    stream.writeInt16(f.balusterWidth);
    stream.writeInt16(f.newelWidth);
    stream.writeInt16(f.balusterType);
    stream.writeInt16(f.newelType);
    stream.writeInt16(f.panelType);
    for (int kind = 0; kind < 3; ++kind) {
        lobject* symbol = getSymbolLink(kind).getTarget();
        // A byte tells whether a symbol follows, so an empty slot costs one byte and the reader
        // knows which of the three kinds to fill.
        stream.writeUInt8(symbol != nullptr ? 1 : 0);
        if (symbol != nullptr) {
            symbol->writeObject(stream);
        }
    }
    // No presence byte comes before the moldings; read expects one only from versions before
    // kVersionStairMoldingsAlways.
    mHandrailMoldings->write(stream);
    return stream;
}

void stairSection::readMaterials(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    auto& materials = mFields.materials;
    if (v >= kVersionStairNineMaterials) {
        for (int16_t& material : materials) {
            material = stream.readInt16();
        }
        return;
    }
    if (v >= kVersionStairMaterialNumbers) {
        for (int i = 0; i < 8; ++i) {
            materials[size_t(i)] = stream.readInt16();
        }
    } else {
        uint8_t colours[8];
        uint8_t bytes[8];
        // All eight colours are stored before all eight material bytes, so both groups must be
        // read before the first pair can be converted.
        for (uint8_t& colour : colours) {
            colour = stream.readUInt8();
        }
        for (uint8_t& byte : bytes) {
            byte = stream.readUInt8();
        }
        for (int i = 0; i < 8; ++i) {
            // Set before the conversion so that the slot holds a defined material whatever the
            // conversion does with it.
            materials[size_t(i)] = kMaterialFromDefault;
            upgradeLegacyMaterialByte(bytes[i], colours[i], v, &materials[size_t(i)]);
        }
    }
    // These versions stored eight materials, so the ninth takes the default. The oldest of them
    // also have four bytes of padding after the block, which must be passed or the following
    // fields would be read from the wrong place.
    materials[8] = kMaterialFromDefault;
    if (v < kVersionStairUnpadded) {
        stream.skip(4);
    }
}

void stairSection::readSymbols(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= kVersionStairSymbolsTagged) {
        for (int kind = 0; kind < 3; ++kind) {
            if (stream.readUInt8() == 0) {
                continue;
            }
            // When no symbol of this type comes back, the slot is left as it was and reading goes
            // on with the next kind.
            if (baseSymbol* symbol = readTypedObject<baseSymbol>(stream, true)) {
                getSymbolLink(kind).setTarget(symbol);
            }
        }
        return;
    }
    const int kinds = v >= kVersionStairPanelType ? 3 : 2;
    int32_t present[3] = {0, 0, 0};
    for (int kind = 0; kind < kinds; ++kind) {
        // In this layout the presence marks of all kinds come first, four bytes each, and the
        // symbols follow in the same order. That is why the marks are gathered in one loop and
        // used in another.
        present[kind] = stream.readInt32();
    }
    for (int kind = 0; kind < kinds; ++kind) {
        if (present[kind] == 0) {
            continue;
        }
        // Held by a unique pointer while it is read, so an exception frees it; the link receives
        // it only once it is complete.
        auto symbol = std::make_unique<baseSymbol>(stream.getDocument());
        symbol->read(stream);
        getSymbolLink(kind).setTarget(symbol.release());
    }
}

void stairSection::readHandrailMoldings(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Older versions stored a presence byte first. On zero the section keeps the moldings it
    // already has, which for a newly made one is the default handrail.
    if (v < kVersionStairMoldingsAlways && stream.readUInt8() == 0) {
        return;
    }
    auto moldings = std::make_unique<SparsePtrArray<moldingObject*>>();
    try {
        // The moldings are read into an array of their own. If reading throws, the ones read so
        // far are deleted and the section still has its old ones.
        readMoldingArray(stream, *moldings);
    } catch (...) {
        moldings->deleteAll();
        throw;
    }
    deleteMoldings(*mHandrailMoldings);
    mHandrailMoldings = std::move(moldings);
    if (v < kVersionStairMoldingHeightKept) {
        moldingObject* first = mHandrailMoldings->getAt(0);
        // A height of zero in these versions stands for a height that was not kept, so the default
        // of two inches is filled in. Later versions are taken as stored.
        if (first != nullptr && first->getHeight() == 0.0) {
            first->setHeight(2.0 * gRoundUnitsPerInch);
        }
    }
}

baseIOStream& stairSection::read(baseIOStream& stream)
{
    path::read(stream);
    const int32_t v = stream.getVersion();
    StairSectionFields& f = mFields;
    if (v >= kVersionStairRailingByte) {
        mRailingByte = stream.readUInt8();
    }
    f.sorder = stream.readInt16();
    f.lastOrder = stream.readInt16();
    f.flags = stream.readUInt32();
    // Versions without the second word start it at zero. The flags set below lie in that word, so
    // they must come after this line.
    f.flags2 = v >= kVersionStairFlags2 ? stream.readUInt32() : 0u;
    if (v < kVersionStairFlags39To41) {
        for (const int flag : kFlagsBefore1205) {
            setOptionBit(flag, true);
        }
    }
    if (v >= kVersionStairStringerFields) {
        f.stringerDepth = stream.readInt16();
        f.riserExtra = stream.readInt16();
        f.runnerWidth = stream.readInt16();
        f.walklineOffset = stream.readInt16();
    } else if (v < kVersionStairUnpadded) {
        // There are three cases: versions with the stringer fields read them, the padded ones
        // before that skip six bytes, and those between have nothing stored here and keep the
        // values already set.
        stream.skip(6);
    }
    f.wallClearance = stream.readInt16();
    f.heightToReach = v < kVersionStairDoubles ? double(stream.readFloat()) : stream.readDouble();
    f.treadWidth = stream.readDouble();
    f.numTreads = stream.readInt16();
    f.direction = stream.readInt16();
    if (v < kVersionStairUnpadded) {
        stream.skip(16);
    }
    f.riserHeight = stream.readDouble();
    f.bestTread = stream.readDouble();
    f.staircaseBottom = stream.readDouble();
    f.staircaseRise = stream.readDouble();
    f.unnamedShort = stream.readInt16();
    f.staircaseRisers = stream.readInt16();
    f.nosing = stream.readInt16();
    f.treadThickness = stream.readInt16();
    f.riserThickness = stream.readInt16();
    int16_t oldHandrailWidth = 0;
    if (v < kVersionStairHandrailInMoldings) {
        // Older versions store the handrail width here, but it belongs in moldings that are read
        // much later. It is held until then and applied near the end.
        oldHandrailWidth = stream.readInt16();
    }
    f.prevLink = stream.readInt32();
    f.nextLink = stream.readInt32();
    f.linkTail[0] = stream.readUInt8();
    f.linkTail[1] = stream.readUInt8();
    readMaterials(stream);
    if (v >= kVersionStairFlares) {
        // A version without this block leaves the flare values and step ends as the section had
        // them. Within the block, doubles were once floats and the edge indexes once 16 bits wide.
        for (auto& end : f.flareFractions) {
            for (double& fraction : end) {
                fraction = v < kVersionStairDoubles ? double(stream.readFloat()) : stream.readDouble();
            }
        }
        for (auto& side : f.flares) {
            for (auto& end : side) {
                for (int16_t& flare : end) {
                    flare = stream.readInt16();
                }
            }
        }
        for (int16_t& value : f.flareStart) {
            value = stream.readInt16();
        }
        for (auto& pair : f.flareValues) {
            for (int16_t& value : pair) {
                value = stream.readInt16();
            }
        }
        f.storedFloat = stream.readFloat();
        for (auto* values : {&f.stepReach, &f.stepEnd}) {
            for (int16_t& value : *values) {
                value = stream.readInt16();
            }
            if (v < kVersionStairStepReachPairs) {
                // Old versions stored three values for each of these two arrays. The third is read
                // and dropped after each array to keep the stream in step.
                stream.readInt16();
            }
        }
        f.extendedSteps = stream.readInt16();
        for (int32_t& index : f.outlineEdgeIndex) {
            index = v < kVersionStairIndexesWide ? int32_t(stream.readInt16()) : stream.readInt32();
        }
        for (int16_t& index : f.endIndex) {
            index = stream.readInt16();
        }
        if (v < kVersionStairUnpadded) {
            stream.skip(4);
        }
    }
    if (v < kVersionStairWallClearance) {
        // The value read above has no meaning in these versions, but its two bytes still had to be
        // consumed. It is replaced by the same two inches a new section gets.
        f.wallClearance = int16_t(2 * gStepsPerInch);
    }
    if (v < kVersionStairFlares) {
        // The link block held the old stair's style bytes (in the order
        // they were stored): they set the section's options, and the
        // section itself is joined to nothing.
        std::array<uint8_t, 10> styleBytes{};
        // The links are unpacked from the lowest byte up: a prevLink of 0x04030201 gives the bytes
        // 1, 2, 3, 4. Converting to unsigned first keeps the shifts free of sign bits.
        const auto first = static_cast<uint32_t>(f.prevLink);
        const auto second = static_cast<uint32_t>(f.nextLink);
        for (size_t i = 0; i < 4; ++i) {
            styleBytes[i] = static_cast<uint8_t>(first >> (8 * i));
            styleBytes[4 + i] = static_cast<uint8_t>(second >> (8 * i));
        }
        styleBytes[8] = f.linkTail[0];
        styleBytes[9] = f.linkTail[1];
        applyOldStyleBytes(styleBytes, *this);
        f.prevLink = 0;
        f.nextLink = 0;
        f.linkTail = {};
    }
    if (v < kVersionStairLinkFlags) {
        setOptionBit(kFlagOldStyle, true);
    }
    // The value is widened and its sign removed, so damage in either direction is caught. A nosing
    // of -50 inches becomes one inch, while 2 inches is kept.
    if (v < kVersionStairNosingKept || std::abs(int(f.nosing)) > kLargestNosing * gStepsPerInch) {
        f.nosing = gStepsPerInch;
    }
    // With no flags stored the section counts as unjoined, whatever the two link indexes read
    // above contain.
    f.linkFlags = v >= kVersionStairLinkFlags ? stream.readUInt32() : 0u;
    if (v >= kVersionStairRailingHeights) {
        f.railingHeight = stream.readInt16();
        // This field was added between two others, so it is tested inside the block. Versions
        // without it keep the handrail height already set.
        if (v >= kVersionStairHandrailHeight) {
            f.handrailHeight = stream.readInt16();
        }
        f.railWidthFine = stream.readInt16();
        f.railingHeight2 = stream.readInt16();
    } else {
        // Nothing is stored for railings here, so fixed heights are put in. The handrail height of
        // 29.6 inches differs from the 34 of a new section, and the two flags mark the section as
        // having an old railing.
        f.railingHeight = int16_t(36 * gStepsPerInch);
        f.railingHeight2 = int16_t(36 * gStepsPerInch);
        f.handrailHeight = nominalFine(29.6);
        setOptionBit(kFlagRailingSetting, false);
        setOptionBit(kFlagOldRailing, true);
    }
    if (v >= kVersionStairRailingSides) {
        for (int16_t& side : f.railingSide) {
            side = stream.readInt16();
        }
        f.balusterWidth = stream.readInt16();
        f.newelWidth = stream.readInt16();
    }
    if (v >= kVersionStairRailingTypes) {
        f.balusterType = stream.readInt16();
        f.newelType = stream.readInt16();
        if (v >= kVersionStairPanelType) {
            f.panelType = stream.readInt16();
        }
        readSymbols(stream);
    }
    // Tests the same version as the sides above but cannot join that block, because the railing
    // types and symbols lie between them in the stream.
    if (v >= kVersionStairRailingSides) {
        readHandrailMoldings(stream);
    }
    if (v < kVersionStairHandrailInMoldings) {
        // Applied only after the moldings have been read, since reading them replaces the array.
        // Every molding gets the one stored width.
        for (int32_t i = 0; i < mHandrailMoldings->size(); ++i) {
            if (moldingObject* molding = mHandrailMoldings->getAt(i)) {
                molding->setProjection(oldHandrailWidth * gFineIncrement);
            }
        }
    }
    // The steps depend on nearly every setting read above, so they are built once all of them are
    // in place.
    if (v >= kVersionStairStepsBuiltOnRead) {
        buildSteps();
    }
    if (v < kVersionStairFillStored) {
        const int16_t style = getLineStyle();
        // Versions without a stored fill derive it from the line style and the direction. Style 0
        // or -1 with direction 0 gets the default fill; style 3, or any direction other than 0,
        // gets pattern 0.
        if ((style != 0 && style != -1) || f.direction != 0) {
            fillStyle fill = getFill();
            fill.setPattern(0);
            setFill(fill);
        } else {
            restoreDefaultFill();
        }
    }
    return stream;
}
