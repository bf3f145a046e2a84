// The stored form of the per-plan defaults: the writer of the newest layout
// and the reader of every version.
#include <cmath>

#include "document/Document.h"
#include "document/StreamContext.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "cad/cadBlock.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/TempDimenDefaults.h"
#include "draw/lineStyleList.h"
#include "draw/filePattern.h"
#include "foundation/ActivitySession.h"
#include "foundation/Angles.h"
#include "foundation/NumberFormat.h"
#include "foundation/Units.h"
#include "images/Backdrop.h"
#include "materials/MaterialListSettings.h"
#include "materials/matDesc.h"
#include "model/layerSetPreset.h"
#include "openings/nwindow.h"
#include "model/TaggedObjectStream.h"
#include "model/editGrid.h"
#include "model/layerGroup.h"
#include "platform/BackdropSettings.h"
#include "roof/roofParms.h"
#include "roof/trussFrameSpec.h"
#include "symbols/sym3DDxf.h"
#include "text/fontObj.h"
#include "view3d/plight.h"
#include "wall/wallFrameSpec.h"

namespace {

// The default-object slot that files from 938 to 1061 held and later ones
// dropped.
constexpr int kDroppedSlot = 28;
// The slot of the default window.
constexpr int kDefaultWindowKind = 3;

baseIOStream::exception badData(const char* text)
{
    return baseIOStream::exception(baseIOStream::kBadData, text);
}

// A count whose items, each at least itemSize bytes, must fit in what is
// left (a negative count is refused as well).
int32_t readCount32(baseIOStream& stream, size_t itemSize)
{
    const int32_t count = stream.readInt32();
    stream.checkCount(count, itemSize);
    return count;
}

// The 16-bit count is widened with its sign, so a stored value with the top bit set arrives
// negative and meets the same refusal.
int32_t readCount16(baseIOStream& stream, size_t itemSize)
{
    const int32_t count = stream.readInt16();
    stream.checkCount(count, itemSize);
    return count;
}

// A null object still costs one byte, 0, so that list positions survive storage.
// readOptionalTagged and readDefaultObjects read this form back: the byte first, then an object
// only when the byte is not 0.
void writeTagged(baseIOStream& stream, lobject* object)
{
    stream.writeUInt8(object != nullptr ? 1 : 0);
    if (object != nullptr) {
        object->writeObject(stream);
    }
}

// A presence byte and, when set, a tagged object of class T (null for the
// null object or an object that could not be read).
template <class T>
std::unique_ptr<T> readOptionalTagged(baseIOStream& stream)
{
    if (stream.readUInt8() == 0) {
        return nullptr;
    }
    // The caller becomes the owner of what readTypedObject hands back. A null result is passed on
    // as it is, so callers cannot tell an absent object from an unusable one.
    return std::unique_ptr<T>(readTypedObject<T>(stream));
}

} // namespace

// --- Writing -------------------------------------------------------------------

baseIOStream& genPlanInfo::write(baseIOStream& stream)
{
    // The defaults belong to no plan and no owner.
    const StreamContextGuard context(stream, stream.getDocument(), nullptr, nullptr);
    writeItems(stream);
    return stream;
}

// The order of the lines below is the stored layout, and nothing in the stream names the items.
// readItems walks the same order for the newest version, so an item added, moved or widened here
// needs a matching version test there, or what follows is read from the wrong bytes.
void genPlanInfo::writeItems(baseIOStream& stream)
{
    // This must come before the slot loop further down, which stores the default objects as they
    // then stand.
    ensureDefaultObjects();
    // The defaults take no identity of their own yet: stored as unmanaged.
    stream.writeInt32(-1);
    // The qualified calls store the inherited parts alone. A plain write(stream) would enter
    // genPlanInfo::write again and recurse without end.
    lobject::write(stream);
    subDocInfo::write(stream);
    writeCreatorAndOptions(stream);
    // Just the three lowest bits are stored: flags of 0x0B go out as 3. The reader masks the byte
    // again and then clears the room state.
    stream.writeUInt8(static_cast<uint8_t>(gpiBuildFlags & 7));
    // This count is informative only. readItems drops it, and the table itself is stored further
    // on behind a count of its own. The material count below is treated the same way.
    stream.writeUInt16(static_cast<uint16_t>(gpiWallTypes.size()));
    stream.writeInt16(gpiDefaultWallType1);
    stream.writeInt16(gpiDefaultWallType2);
    // The array has no stored count. Its size in the class is part of the layout, as it is for the
    // extra angles and the light levels below.
    for (const int16_t thickness : gpiNominalWallThicknesses) {
        stream.writeInt16(thickness);
    }
    stream.writeUInt16(static_cast<uint16_t>(mMaterials.size()));
    stream.writeInt16(gpiSpareShort1);
    for (const double angle : gpiExtraAngles) {
        stream.writeDouble(angle);
    }
    for (const uint8_t level : gpiLightLevels) {
        stream.writeUInt8(level);
    }
    gpi3DDisplay->write(stream);
    stream.writeInt32(gpiSpareInt1);
    stream.writeInt16(gpiSpareShort2);
    stream.writeInt32(gpiSpareInt2);
    stream.writeUInt8(gpiPlanByte2);
    gpiBackdrop->write(stream);
    writeDefaultMaterialNumbers(stream);
    gpiMaterialListSettings->write(stream);

    // The count is the constant and not the size of the vector, so the vector must hold exactly
    // kDefaultObjectCount entries here. With fewer, the reader would take the bytes of the symbol
    // map for slots.
    stream.writeInt32(kDefaultObjectCount);
    for (lobject* object : gpiDefaultObjects) {
        writeTagged(stream, object);
    }
    stream.writeInt32(static_cast<int32_t>(gpiSymbolDxfMap.size()));
    for (const auto& [id, symbol] : gpiSymbolDxfMap) {
        stream.writeInt32(id);
        symbol->write(stream);
    }
    stream.writeUInt16(static_cast<uint16_t>(gpiWallTypes.size()));
    for (const auto& type : gpiWallTypes) {
        type->write(stream);
    }
    writeSharedObjects(stream);
    writeFilePatterns(stream);
    // The reader tests this byte before it reads the materials. It is a constant because the
    // material table is a direct member and so exists in each plan.
    stream.writeUInt8(1);
    mMaterials.write(stream);
    stream.writeUInt8(gpiMaterialCategories ? 1 : 0);
    if (gpiMaterialCategories) {
        gpiMaterialCategories->write(stream);
    }
    gpiCadBlocks.write(stream);
    writeTagged(stream, gpiWallFrameSpec.get());
    // One byte stands for both truss specifications: they are stored as a pair or not at all.
    stream.writeUInt8(gpiTrussFrameSpecs ? 1 : 0);
    if (gpiTrussFrameSpecs) {
        gpiTrussFrameSpecs[0].write(stream);
        gpiTrussFrameSpecs[1].write(stream);
    }
    gpiLayerGroup->write(stream);
    writeTagged(stream, gpiRoofDefaults.get());
    gpiActivityLog->write(stream);

    // From here to gpiOpeningFlags the items are those of readSettings. The pick distance and
    // dimension length belong to readDimensionSettings, and everything from the snap grid on
    // belongs to readTail.
    stream.writeInt16(gpiCountSetting);
    stream.writeInt16(gpiAutoDimensionRoomArea);
    for (const double length : {gpiArrowScrollDistance, gpiDefaultLengthA, gpiDefaultLengthB, gpiDefaultLengthC,
                                gpiDefaultLengthD, gpiDefaultLengthE}) {
        stream.writeDouble(length);
    }
    stream.writeUInt8(gpiPlanByteSetting);
    stream.writeInt16(gpiOpeningSetting);
    stream.writeUInt8(gpiOpeningFlags);
    stream.writeDouble(gpiPickDistance);
    stream.writeInt16(gpiDimensionLength);
    gpiSnapGrid->write(stream);
    gpiReferenceGrid->write(stream);
    gpiLayerSettings->write(stream);
    stream.writeInt32(gpiWallResizeAbout);
    gpiUserInfo->write(stream);
    gpiSecondUserInfo->write(stream);
    stream.writeUInt8(gpiTailBytes[0]);
    stream.writeUInt8(gpiTailBytes[1]);
    gpiLineStyles->write(stream);
    // The third byte is parted from the first two by the line styles, and readTail expects it at
    // this place. Writing the three in one loop would shift the line styles by a byte.
    stream.writeUInt8(gpiTailBytes[2]);
    gpiTempDimenDefaults->write(stream);
    gpiNumberFormat->write(stream);
    // The retired block: an empty list and its closing value.
    stream.writeInt32(0);
    stream.writeInt32(0);
}

// Only the object of each entry is stored, not the floor kept beside it. readSharedObjects takes
// the floor from a light again and gives other objects -1.
void genPlanInfo::writeSharedObjects(baseIOStream& stream)
{
    stream.writeInt32(static_cast<int32_t>(gpiSharedObjects.size()));
    for (const SharedObject& shared : gpiSharedObjects) {
        writeTagged(stream, shared.object);
    }
}

void genPlanInfo::writeFilePatterns(baseIOStream& stream)
{
    // The loop stores each pattern in the vector, whatever the count says, so getFilePatternCount
    // must agree with the size of the vector.
    stream.writeInt16(getFilePatternCount());
    for (const auto& pattern : gpiFilePatterns) {
        pattern->write(stream);
    }
}

// --- Reading -------------------------------------------------------------------

baseIOStream& genPlanInfo::read(baseIOStream& stream)
{
    const StreamContextGuard context(stream, stream.getDocument(), nullptr, nullptr);
    // The callback makes a trial read of all the items into a temporary genPlanInfo, once told
    // whether the header has a page setup. A trial that goes wrong therefore leaves the members of
    // this object alone. The read that counts is the readItems call that follows.
    chooseHeaderLayout(stream, [](baseIOStream& scratch, bool withPageSetup) {
        genPlanInfo copy(nullptr);
        copy.setHeaderWithPageSetup(withPageSetup);
        copy.readItems(scratch);
    });
    readItems(stream);
    // Whatever a newer program stores after the items is not ours to read.
    if (stream.hasRecordLength()) {
        stream.skip(static_cast<size_t>(stream.bytesLeftInRecord()));
    }
    return stream;
}

// Walks the stored layout from front to back, with each version test telling whether an item is
// present in a file of version v. Items a file lacks keep their present value, unless
// applyVersionDefaults or an else branch sets one. Values that are read and dropped still have to
// be read, since they move the stream on to the next item.
void genPlanInfo::readItems(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= kVersionPlanIdentity) {
        stream.readInt32();
    }
    if (v >= kVersionObjectUnpadded) {
        lobject::read(stream);
    }
    if (v >= kVersionBodyHeaderGone) {
        const UntaggedPartScope header(stream);
        subDocInfo::read(stream);
    }
    // The creator and options moved within the layout. Files from this version on hold them here,
    // older ones just before the settings, and the two opposite tests keep them from being read
    // twice.
    if (v >= kVersionDefaultsHeaderFirst) {
        readCreatorAndOptions(stream);
    }
    if (v >= kVersionDefaultsBuildFlags) {
        // Only these two states are taken from the file; other bits of the byte are dropped.
        gpiBuildFlags = static_cast<uint8_t>(stream.readUInt8() & (kFasciaValid | kDecksBuilt));
    } else if (v < kVersionObjectUnpadded) {
        stream.skip(8);
    }
    // Rooms are detected again after loading.
    clearRoomsValid();

    // The count of wall types is dropped, because readTables reads the one that stands directly
    // before the table.
    stream.readUInt16();
    gpiDefaultWallType1 = stream.readInt16();
    if (v >= kVersionDefaultsSecondWallType) {
        gpiDefaultWallType2 = stream.readInt16();
    }
    for (int16_t& thickness : gpiNominalWallThicknesses) {
        thickness = stream.readInt16();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(8);
    }
    // The count of materials is dropped too: the material table reads its own contents later.
    stream.readUInt16();
    if (v < kVersionObjectUnpadded) {
        stream.skip(10);
    }
    gpiSpareShort1 = stream.readInt16();
    for (double& angle : gpiExtraAngles) {
        angle = stream.readDouble();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(22);
    }
    readDisplayAndBackdrop(stream, v);
    if (v >= kVersionObjectUnpadded) {
        readDefaultMaterialNumbers(stream);
    }
    if (v >= kVersionDefaultsMaterialList) {
        gpiMaterialListSettings->read(stream);
    }
    // Three cases: a list of object slots, the older schedule map, or nothing at all for files
    // before both. In the last case the resize near the end of this method supplies the empty
    // slots.
    if (v >= kVersionDefaultsObjectSlots) {
        readDefaultObjects(stream, v);
    } else if (v >= kVersionDefaultsObjects) {
        readScheduleMap(stream);
    }
    if (v >= kVersionDefaultsSymbolDxf) {
        // An id, then at least the mesh's version, name, index and face count.
        const int32_t count = readCount32(stream, 4 + 2 + 5 + 4 + 2);
        // The present symbols are dropped only once the count has been accepted. One symbol needs
        // at least 4 + 2 + 5 + 4 + 2 = 17 bytes, so a count of 1000 is refused unless 17000 bytes
        // are left.
        gpiSymbolDxfMap.clear();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t id = stream.readInt32();
            auto symbol = std::make_unique<sym3DDxf>();
            {
                const UntaggedPartScope part(stream);
                symbol->read(stream);
            }
            // Set after the read, so that the id of the map entry prevails over any index the mesh
            // read by itself. An id that occurs twice keeps the later symbol.
            symbol->mTableIndex = id;
            gpiSymbolDxfMap[id] = std::move(symbol);
        }
    }
    if (v >= kVersionDefaultsTables) {
        readTables(stream, v);
    }
    // Called for each version, as the tests are inside. It has to follow the display values and
    // tables, which it corrects, and precede the settings, which it does not touch.
    applyVersionDefaults(v);
    if (v >= kVersionDefaultsSessions) {
        gpiActivityLog->read(stream);
        // For a stream of compact objects the log stays exactly as it was read.
        if (!stream.isCompactObjects()) {
            gpiActivityLog->closeActive(false);
        }
    }
    if (v >= kVersionDefaultsSettings) {
        // The older place of the creator and options. They must be in before readDimensionSettings
        // is followed by the conversion of display options, and before readTail looks at the
        // creator's product.
        if (v < kVersionDefaultsHeaderFirst) {
            readCreatorAndOptions(stream);
        }
        readSettings(stream, v);
    }
    if (v >= kVersionBodyHeaderGone) {
        readDimensionSettings(stream, v);
        if (v < kVersionDimensionDefaultsFormats) {
            // Plans before stored number formats kept them as display options.
            const std::array<uint32_t, 4> options = getDisplayOptions();
            getDimensionDefaults().setFromLegacyFlags(options[0], options[1]);
        }
    }
    readTail(stream, v);
    // Fills the missing slots with null, so that each kind has an entry even when the file held
    // fewer slots or none. Surplus objects were already deleted in readDefaultObjects; a resize
    // that shortened the list would lose their pointers.
    gpiDefaultObjects.resize(kDefaultObjectCount, nullptr);
    // The document's own extra angles, now that they are read.
    configureAngleCodes(hasDisplayOption(kOptionExtraAngles), &gpiExtraAngles);
}

// Reads the part of the layout that changed most: the display settings went from a colour and a
// word of flags to an object, and the backdrop from loose values to a path and then to an object.
// The skips step over bytes that older layouts held in between.
void genPlanInfo::readDisplayAndBackdrop(baseIOStream& stream, int32_t v)
{
    // Older files put the colour before the light levels. From kVersionDefaults3DDisplay on, the
    // display object after the levels is read instead.
    if (v < kVersionDefaults3DDisplay) {
        rgbColor colour;
        colour.read(stream);
        gpi3DDisplay->setColor(colour);
    }
    for (uint8_t& level : gpiLightLevels) {
        level = stream.readUInt8();
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(1);
    }
    if (v >= kVersionDefaults3DDisplay) {
        gpi3DDisplay->read(stream);
    } else {
        // One word holds several switches. With w = 0x0C, flags 0 and 1 become 1 and flags 2 and 3
        // become 0. Flag 2 has two bits in its mask, 0x12, and either one sets it.
        const uint16_t w = stream.readUInt16();
        if (v < kVersionDefaultsBackdropObject) {
            gpiBackdrop->setFlag((w & 0x20) != 0 ? 1 : 0);
        }
        gpi3DDisplay->setFlag(0, (w & 0x04) != 0 ? 1 : 0);
        gpi3DDisplay->setFlag(1, (w & 0x08) != 0 ? 1 : 0);
        gpi3DDisplay->setFlag(2, (w & 0x12) != 0 ? 1 : 0);
        gpi3DDisplay->setFlag(3, (w & 0x40) != 0 ? 1 : 0);
        // The same two bits can also turn a technique off, but not on. With w = 0x10, flag 2 is
        // set, technique 6 is turned off and technique 0 stays as it was.
        if ((w & 0x02) == 0) {
            gpi3DDisplay->setTechnique(6, false);
        }
        if ((w & 0x10) == 0) {
            gpi3DDisplay->setTechnique(0, false);
        }
    }
    // Grid values of the oldest files.
    if (v < kVersionDefaultsNoOldGrids) {
        stream.skip(4);
    }
    // The skips are kept apart because grid values and padding ended at different versions. A file
    // with both passes 4 + 4 + 2 + 4 = 14 bytes up to here, one with the grid values alone 4 + 2 =
    // 6. Joining them would misplace the second kind.
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    if (v < kVersionDefaultsNoOldGrids) {
        stream.skip(2);
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    if (v >= kVersionDefaultsSecondGridTable) {
        if (v < kVersionDefaultsNoOldGrids) {
            stream.skip(2);
        }
        if (v < kVersionObjectUnpadded) {
            stream.skip(14);
        }
    }
    if (v >= kVersionDefaultsSpareValues) {
        gpiSpareInt1 = stream.readInt32();
        gpiSpareShort2 = stream.readInt16();
        if (v < kVersionObjectUnpadded) {
            stream.skip(10);
        }
    }
    if (v >= kVersionDefaultsSpareInt2) {
        gpiSpareInt2 = stream.readInt32();
    }
    // Held in locals because the plan byte stands between these values and the path they belong
    // to. Files that store a path but no values take 360 for both.
    int32_t backdropValues[2] = {360, 360};
    if (v >= kVersionDefaultsBackdropValues && v < kVersionDefaultsBackdropObject) {
        backdropValues[0] = stream.readInt32();
        backdropValues[1] = stream.readInt32();
    }
    gpiPlanByte2 = v >= kVersionDefaultsPlanByte2 ? stream.readUInt8() : uint8_t(0);
    if (v >= kVersionDefaultsBackdropObject) {
        const UntaggedPartScope part(stream);
        gpiBackdrop->read(stream);
    } else if (v >= kVersionObjectUnpadded) {
        // The middle form of the backdrop, a bare path. Files older still have 12 bytes here that
        // are passed over, and the oldest have nothing.
        const std::string path = stream.readString();
        gpiBackdrop->setFromLegacy(path, backdropValues[0], backdropValues[1]);
    } else if (v >= kVersionDefaultsLightPercent) {
        stream.skip(12);
    }
}

// The position of an object in the list is its kind, so the steps here keep positions intact:
// empty slots are stored as null, the dropped slot is removed before the surplus is cut, and
// unusable defaults are emptied and then refilled by ensureDefaultObjects.
void genPlanInfo::readDefaultObjects(baseIOStream& stream, int32_t v)
{
    deleteDefaultObjects();
    const int32_t count = readCount32(stream, 1);
    std::vector<lobject*> slots;
    // The list holds plain pointers that nobody else owns yet. When a read fails halfway, the
    // objects read so far are deleted here and the exception goes on to the caller.
    try {
        for (int32_t i = 0; i < count; ++i) {
            lobject* object = nullptr;
            if (stream.readUInt8() != 0) {
                object = readObject(stream);
                // A stored null object counts as an empty slot, so later code has to test for a
                // null pointer only.
                if (object != nullptr && isNullObject(object)) {
                    object = nullptr;
                }
            }
            slots.push_back(object);
        }
    } catch (...) {
        for (lobject* object : slots) {
            delete object;
        }
        throw;
    }
    // Removing the slot moves the later ones down by one: of 40 stored slots 39 remain, and the
    // object from position 29 lands at 28, where this program looks for it. Shorter lists have no
    // such slot and are left alone.
    if (v >= kVersionDefaultsSlot28Dropped && v < kVersionDefaultsObjectSlotsFixed &&
        slots.size() > static_cast<size_t>(kDroppedSlot)) {
        delete slots[kDroppedSlot];
        slots.erase(slots.begin() + kDroppedSlot);
    }
    // Slots beyond the kinds this program knows hold nothing it can use.
    while (slots.size() > static_cast<size_t>(kDefaultObjectCount)) {
        delete slots.back();
        slots.pop_back();
    }
    gpiDefaultObjects = std::move(slots);
    // Earlier builds made the default window and doors as bare objects
    // without a width, which left their defaults dialogs nothing to show and
    // new openings nothing to take: such a default is made anew, as a new
    // plan's.
    for (const int kind : {1, 2, kDefaultWindowKind}) {
        // The cast gives null for an empty slot or an object that is no opening, and both are
        // passed over. Widths of zero and below empty the slot.
        if (const auto* fallback = dynamic_cast<const opening*>(getDefaultObject(kind));
            fallback != nullptr && fallback->getWidth() <= 0.0) {
            setDefaultObject(kind, nullptr);
        }
    }
    // Has to follow the loop above, since it is what puts new objects into the slots emptied
    // there.
    ensureDefaultObjects();
    fixLegacyDefaultObjects(v);
    // Later ones gave the window a width but no type, which windows that
    // leave their type to it cannot take: it reads with a new plan's type.
    if (auto* fallback = dynamic_cast<nwindow*>(getDefaultObject(kDefaultWindowKind));
        fallback != nullptr && fallback->getOwnWindowType() == 0) {
        fallback->setWindowType(getDefaultWindowType());
    }
}

// Steps over the map only if it is empty. Any entry ends the whole read with an exception, because
// the position of the next item could not be found.
void genPlanInfo::readScheduleMap(baseIOStream& stream)
{
    const int32_t count = readCount32(stream, 4);
    if (count > 0) {
        // The schedules are stored untagged in a form of their own that this
        // program cannot step over.
        throw badData("The schedule defaults of this version cannot be read.");
    }
}

void genPlanInfo::readTables(baseIOStream& stream, int32_t v)
{
    const int32_t typeCount = readCount16(stream, 6);
    // The types are gathered in a local list and moved into place at the end, so a read that fails
    // midway leaves the present table as it was. The file patterns below follow the same scheme.
    std::vector<std::shared_ptr<WallType>> types;
    for (int32_t i = 0; i < typeCount; ++i) {
        auto type = std::make_shared<WallType>();
        type->read(stream);
        types.push_back(std::move(type));
    }
    gpiWallTypes = std::move(types);
    if (v < kVersionDefaultsFontTableGone) {
        gpiLegacyFontTable = readOptionalTagged<fontTable>(stream);
    }
    readSharedObjects(stream, v);
    attachSharedObjects(stream);

    // The least size of a pattern depends on the version, so the check uses the size that applies
    // to this file.
    const int32_t patternCount = readCount16(stream, filePattern::minimumStoredSize(v));
    std::vector<std::unique_ptr<filePattern>> patterns;
    for (int32_t i = 0; i < patternCount; ++i) {
        auto pattern = std::make_unique<filePattern>();
        pattern->read(stream);
        patterns.push_back(std::move(pattern));
    }
    gpiFilePatterns = std::move(patterns);
    gpiFilePatternSlots = patternCount;

    if (stream.readUInt8() != 0) {
        mMaterials.read(stream);
    }
    if (stream.readUInt8() != 0) {
        auto categories = std::make_unique<SparsePtrArray<lobject*>>();
        // The array holds plain pointers and is emptied by hand: a failed read deletes what was
        // gathered, and a complete one deletes the present categories before taking their place. A
        // file without categories leaves the present ones in use.
        try {
            categories->read(stream);
        } catch (...) {
            for (int32_t i = 0; i < categories->size(); ++i) {
                delete categories->getAt(i);
            }
            throw;
        }
        if (gpiMaterialCategories) {
            for (int32_t i = 0; i < gpiMaterialCategories->size(); ++i) {
                delete gpiMaterialCategories->getAt(i);
            }
        }
        gpiMaterialCategories = std::move(categories);
    }
    deleteCadBlocks();
    readCadBlockArray(stream, gpiCadBlocks);
    // Without a stored wall specification the member becomes null. The truss pair and the roof
    // defaults below differ: when the file has none, the present ones stay.
    gpiWallFrameSpec = readOptionalTagged<wallFrameSpec>(stream);
    if (stream.readUInt8() != 0) {
        if (!gpiTrussFrameSpecs) {
            gpiTrussFrameSpecs = std::make_unique<trussFrameSpec[]>(2);
        }
        const UntaggedPartScope part(stream);
        gpiTrussFrameSpecs[0].read(stream);
        gpiTrussFrameSpecs[1].read(stream);
    }
    {
        const UntaggedPartScope part(stream);
        gpiLayerGroup->read(stream);
    }
    if (v >= kVersionDefaultsRoof) {
        if (std::unique_ptr<roofParms> roof = readOptionalTagged<roofParms>(stream)) {
            gpiRoofDefaults = std::move(roof);
        }
    }
}

// Empty places are not kept, so the list can end up shorter than the stored count and an entry's
// index may differ from its stored position. The entries own their objects.
void genPlanInfo::readSharedObjects(baseIOStream& stream, int32_t v)
{
    deleteSharedObjects();
    const bool withPresence = v >= kVersionDefaultsSharedObjects;
    // With presence bytes an item takes at least 1 byte; without them each item begins with an
    // object, for which at least 2 are asked.
    const int32_t count = readCount32(stream, withPresence ? 1 : 2);
    for (int32_t i = 0; i < count; ++i) {
        if (withPresence && stream.readUInt8() == 0) {
            continue;
        }
        lobject* object = readObject(stream);
        if (object == nullptr || isNullObject(object)) {
            continue;
        }
        // Older files kept only lights here. Lights keep their floor in
        // themselves; other objects carry none.
        const auto* light = dynamic_cast<const plight*>(object);
        if (!withPresence && light == nullptr) {
            // The object was read only to get past it. It has not entered the list, so it must be
            // deleted here.
            delete object;
            continue;
        }
        gpiSharedObjects.push_back({object, light != nullptr ? light->getFloor() : int16_t(-1)});
    }
}

// Supplies what a file of version v could not hold. The tests are independent and run in order, so
// an old file passes through several of them, and a later step may work on what an earlier one has
// just set.
void genPlanInfo::applyVersionDefaults(int32_t v)
{
    if (v < kVersionDefaultsLightLevels) {
        gpi3DDisplay->setColor(rgbColor(255, 255, 255));
        for (int n = 0; n < 4; ++n) {
            gpi3DDisplay->setFlag(n, 0);
        }
        gpiLightLevels = {170, 170, 170};
    }
    if (v < kVersionDefaultsLightPercent) {
        gpi3DDisplay->setFlag(2, 1);
        // Turns a level from the range 0 to 255 into a percentage. The 170 set above becomes 170 /
        // 255 * 100 = 66.7, rounded to 67. The other two levels are not converted but set to 80
        // and 20.
        gpiLightLevels[0] = static_cast<uint8_t>(std::min(std::lround(gpiLightLevels[0] / 255.0 * 100.0), 100L));
        gpiLightLevels[1] = 80;
        gpiLightLevels[2] = 20;
    }
    if (v < kVersionDefaultsSpareShort1) {
        // readItems reads this short from files of all versions, but below this one its content is
        // not used and gives way to 0.
        gpiSpareShort1 = 0;
    }
    if (v < kVersionDefaultsSpareValues) {
        gpiSpareInt1 = 0;
        gpiSpareShort2 = 0;
    }
    if (v < kVersionDefaultsSpareInt2) {
        gpiSpareInt2 = 0;
    }
    if (v < kVersionDefaultsBackdropValues) {
        // Keeps the image path, which may have been read already, and replaces the two values
        // beside it.
        gpiBackdrop->setFromLegacy(gpiBackdrop->getImagePath(), 360, 360);
        gpiBackdrop->setFlag(0);
    }
    if (v < kVersionDefaultsTables) {
        // Files without the tables brought no framing specifications. They are made before
        // applyFramingToOpenings is called below.
        ensureWallFrameSpec();
        ensureTrussFrameSpecs();
    }
    if (v < kVersionDefaultsFramingApplied) {
        applyFramingToOpenings();
    }
}

void genPlanInfo::readSettings(baseIOStream& stream, int32_t v)
{
    gpiCountSetting = stream.readInt16();
    // Zero and negative settings become 1, so the rest of the program can count on at least one.
    if (gpiCountSetting < 1) {
        gpiCountSetting = 1;
    }
    if (v < kVersionDefaultsCountPadGone) {
        stream.skip(8);
    }
    gpiAutoDimensionRoomArea = stream.readInt16();
    if (v >= kVersionDefaultsDoubleLengths) {
        gpiArrowScrollDistance = stream.readDouble();
        gpiDefaultLengthA = stream.readDouble();
    } else {
        // Older files hold the lengths as 16-bit whole numbers. They are widened without scaling,
        // so 12 becomes 12.0.
        gpiArrowScrollDistance = stream.readInt16();
        gpiDefaultLengthA = stream.readInt16();
    }
    if (v < kVersionDefaultsNoPad1072) {
        stream.skip(2);
    }
    for (double* length : {&gpiDefaultLengthB, &gpiDefaultLengthC, &gpiDefaultLengthD, &gpiDefaultLengthE}) {
        *length = v >= kVersionDefaultsDoubleLengths ? stream.readDouble() : double(stream.readInt16());
    }
    // The starting value is not used by newer files: the loop that hands it out runs only for
    // versions that have just read one.
    int16_t lineValue = static_cast<int16_t>(2 * gStepsPerInch);
    if (v < kVersionDefaultsLineValueGone) {
        lineValue = stream.readInt16();
    }
    gpiPlanByteSetting = stream.readUInt8();
    if (v < kVersionDefaultsPlanByteWhole) {
        // Older files stored the setting one bit higher; the division drops the lowest bit, so
        // both 6 and 7 become 3.
        gpiPlanByteSetting = static_cast<uint8_t>(gpiPlanByteSetting / 2);
    }
    gpiOpeningSetting = stream.readInt16();
    gpiOpeningFlags = stream.readUInt8();
    if (v < kVersionDefaultsLineValueGone) {
        // One value used to serve the lines of all wall types. It is copied into each line, which
        // works only because readTables has already filled the table.
        for (const auto& type : gpiWallTypes) {
            for (int32_t i = 0; i < type->getLineCount(); ++i) {
                type->getLine(i).wloLineWeight = lineValue;
            }
        }
    }
}

// The pick distance and the dimension length are present in all files that get here. The values
// between and after them come and go with the version, and the arrow values go to the dimension
// defaults instead of this object.
void genPlanInfo::readDimensionSettings(baseIOStream& stream, int32_t v)
{
    gpiPickDistance = stream.readDouble();
    const bool dimensionValues = v < kVersionDefaultsDimensionsGone;
    DimensionDefaults& dimensions = getDimensionDefaults();
    if (dimensionValues) {
        dimensions.mArrowStyle = stream.readUInt8();
        dimensions.mArrowSize = stream.readUInt16();
    }
    if (v < kVersionDefaultsDimensionPads) {
        stream.skip(3);
    }
    gpiDimensionLength = stream.readInt16();
    if (v < kVersionDefaultsDimensionPads) {
        stream.skip(8);
    }
    if (dimensionValues) {
        byLayerColor colour;
        colour.read(stream);
        // The arrow colour is then a fixed one, whatever the stored by-layer mark said.
        colour.setByLayer(false);
        dimensions.mArrowColor = colour;
    }
    if (v < kVersionDefaultsDimensionPads) {
        // Read in full instead of skipped by a byte count, so that the colour itself decides how
        // much it takes up.
        byLayerColor dropped;
        dropped.read(stream);
    }
    if (v < kVersionDefaultsOldValuesGone) {
        stream.readInt32();
        stream.readUInt8();
    }
    if (v >= kVersionDefaultsPrinterFirst && v < kVersionDefaultsPrinterGone) {
        const UntaggedPartScope part(stream);
        readPrinterAndSheet(stream);
    }
}

void genPlanInfo::readTail(baseIOStream& stream, int32_t v)
{
    if (v >= kVersionDefaultsGrids) {
        gpiSnapGrid->read(stream);
        gpiReferenceGrid->read(stream);
    } else {
        // Files without stored grids get defaults by kind of document and unit system. A stream
        // without a document counts as not being a layout.
        const Document* document = stream.getDocument();
        setGridDefaults(document != nullptr && document->isLayout(), gUseMetric != 0);
    }
    // Comes after both branches, so it overrides a stored grid as well as a default one. It relies
    // on the creator's product having been read earlier.
    if ((gpiCreatorProduct & kProductFamilyBit) != 0) {
        gpiSnapGrid->mShown = false;
    }
    if (v >= kVersionDefaultsOldValuesGone) {
        gpiLayerSettings->read(stream);
    }
    if (v >= kVersionDefaultsWallResize) {
        gpiWallResizeAbout = stream.readInt32();
    }
    if (v >= kVersionDefaultsContacts) {
        gpiUserInfo->read(stream);
        gpiSecondUserInfo->read(stream);
    } else {
        initUserInfoFromPreferences();
    }
    if (v >= kVersionDefaultsTailBytes) {
        gpiTailBytes[0] = stream.readUInt8();
        gpiTailBytes[1] = stream.readUInt8();
    }
    if (v >= kVersionDefaultsLineStyles) {
        gpiLineStyles->read(stream);
    }
    // Every plan has the centre line style, whatever its file held.
    gpiLineStyles->addLineStyle(lineStyleList::makeCenterline());
    if (v >= kVersionDefaultsThirdTailByte) {
        gpiTailBytes[2] = stream.readUInt8();
    }
    // Not the else of the test above: some files hold the byte but are older than its use. For
    // them it is read, to keep the position, and then replaced by 1.
    if (v < kVersionDefaultsThirdTailByteSet) {
        gpiTailBytes[2] = 1;
    }
    if (v >= kVersionDefaultsTempDimensions) {
        const UntaggedPartScope part(stream);
        gpiTempDimenDefaults->read(stream);
    } else {
        *gpiTempDimenDefaults = TempDimenDefaults();
    }
    if (v >= kVersionDefaultsNumberFormat) {
        gpiNumberFormat->read(stream);
        // A format stored before this version gets flag 1 set afterwards; with no stored format at
        // all, a new one gets both flags 0 and 1.
        if (v < kVersionDefaultsNumberFlag) {
            gpiNumberFormat->setFlag(1, 1);
        }
    } else {
        *gpiNumberFormat = NumberFormat();
        gpiNumberFormat->setFlag(0, 1);
        gpiNumberFormat->setFlag(1, 1);
    }
    if (v >= kVersionDefaultsRetiredBlock) {
        // Four bytes, seven ints and two strings of at least 5 bytes each.
        const int32_t count = readCount32(stream, 4 + 28 + 10);
        for (int32_t i = 0; i < count; ++i) {
            // The fixed part of an entry is 32 bytes and can be skipped blindly. The two strings
            // vary in length, so they must be read to find the next entry.
            stream.skip(4 + 28);
            stream.readString();
            stream.readString();
        }
        if (v >= kVersionDefaultsRetiredTail) {
            stream.readInt32();
        }
    }
}
