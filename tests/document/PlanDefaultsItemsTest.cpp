// Every setting and table of the per-plan defaults comes back from a save:
// one change per item, written in the newest layout and read again; older
// layouts built byte by byte; damaged and cut records refused.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cadBlockInst.h"

#include "StreamTestSupport.h"
#include "cad/cadBlock.h"
#include "common/CadBlockBytes.h"
#include "common/ReportWatch.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "materials/materialListAPI.h"
#include "wall/Wall.h"
#include "draw/LineStyleNotation.h"
#include "draw/lineStyleList.h"
#include "draw/filePattern.h"
#include "draw/lineStyle.h"
#include "foundation/ActivitySession.h"
#include "foundation/Angles.h"
#include "foundation/NumberFormat.h"
#include "foundation/Units.h"
#include "images/Backdrop.h"
#include "materials/MaterialListSettings.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/matCategory.h"
#include "materials/matDesc.h"
#include "model/layerSetPreset.h"
#include "model/TaggedObjectStream.h"
#include "model/editGrid.h"
#include "model/layerGroup.h"
#include "platform/BackdropSettings.h"
#include "roof/roofParms.h"
#include "roof/trussFrameSpec.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "dimensions/TempDimenDefaults.h"
#include "draw/pattern.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/wallFrameSpec.h"
#include "WallFramingSettingsBytes.h"

using stream_test::errorCodeOf;
using testing_support::ReportWatch;

namespace {

// Reading defaults sets the allowed drawing angles of the program; the
// table and the active count are put back.
class AngleTableGuard {
public:
    // Both globals are copied by value here, so the guard has to be declared before the first read
    // of a defaults record. Declared after one, it would save and later restore the angles of that
    // record.
    AngleTableGuard() : mTable(gAngleTable), mActive(gActiveAngleCodes) {}
    ~AngleTableGuard()
    {
        gAngleTable = mTable;
        gActiveAngleCodes = mActive;
    }
    // Copying is off because a second guard holding the same saved table would write it back a
    // second time, at whatever moment the copy ended.
    AngleTableGuard(const AngleTableGuard&) = delete;
    AngleTableGuard& operator=(const AngleTableGuard&) = delete;

private:
    std::array<AngleTableEntry, kAngleTableSize> mTable;
    int16_t mActive;
};

// A memory buffer that reports itself as a file stream, so code that asks isFileStream() takes its
// file branch while the test keeps the bytes in memory. Both constructors call
// keepWindowedTransfers(), which sets up the writing and the reading side alike.
class PlanDefaultsItemsFileBytesStream : public memoryBufferIOStream {
public:
    PlanDefaultsItemsFileBytesStream() { keepWindowedTransfers(); }
    explicit PlanDefaultsItemsFileBytesStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes))
    {
        keepWindowedTransfers();
    }
    bool isFileStream() const override { return true; }
};

// One item of the defaults: a change away from the new defaults, and a text
// of what the item holds, compared before and after.
struct Item {
    // Names the item in the failure messages and traces; no look-up goes by it.
    const char* name;
    // Runs on a new genPlanInfo of its own in one test and on a shared one after all earlier
    // changes in the others, so a change may not count on being the first one applied.
    std::function<void(genPlanInfo&)> change;
    // Must also cope with untouched defaults, because the first test shows a fresh genPlanInfo for
    // comparison. That is why many of these functions check for null and return a text such as
    // "none". The parameter is not const since several of them bind mutable references.
    std::function<std::string(genPlanInfo&)> show;
};

// Numbers go through std::to_string as doubles, which keeps six decimals: join({1.5, 2}) gives
// "1.500000,2.000000,". Differences below that precision do not show. The comma after each value
// keeps neighbours apart, so 1 and 23 cannot look like 12 and 3.
std::string join(std::initializer_list<double> values)
{
    std::string text;
    for (const double value : values) {
        text += std::to_string(value) + ",";
    }
    return text;
}

// Builds a type of four lines whose values differ from line to line where they derive from the
// offset, and are fixed otherwise. The lines the constructor made are cleared first, so the count
// of four is exact.
WallType customWallType()
{
    WallType type("Brick Veneer");
    type.clearLines();
    for (const double offset : {0.0, 3.5, 4.5, 8.0}) {
        WallTypeLayer line;
        line.wloOffset = offset;
        // Twice the offset gives 0, 7, 9 and 16, whole numbers that differ for each line, so lines
        // that come back in another order change the text.
        line.wloMaterialID = static_cast<int16_t>(offset * 2);
        line.wloLineStyle = 2;
        line.wloLineWeight = 7;
        line.wloColor = byLayerColor(rgbColor(10, 20, 30));
        line.wloFlag1 = 1;
        line.wloFlag2 = 1;
        // For the offset 3.5 this is 1.1666..., a value without an exact short form, so the
        // fraction has to survive as well as the whole part.
        line.wloExtraValue = offset / 3;
        line.wloExtraFlag1 = 1;
        line.wloExtraFlag2 = 0;
        fillStyle fill;
        fill.setPattern(5);
        line.setFill(fill);
        type.addLine(line);
    }
    type.setMain(2);
    type.setTypeSetting1(4);
    // A negative number shows that the sign is kept; an unsigned read of the same bytes would give
    // a large positive value.
    type.setTypeSetting2(-3);
    return type;
}

// The name and type settings come first, then one group per line. Of the colour the red part and
// the by-layer mark go in, and of the fill its pattern number; a field that is to be checked has
// to be added to this text.
std::string describeInPlanDefaultsItems(const WallType& type)
{
    std::string text = type.getName() + "|" + std::to_string(type.getMain()) + "|" +
                       std::to_string(type.getTypeSetting1()) + "|" + std::to_string(type.getTypeSetting2());
    for (int32_t i = 0; i < type.getLineCount(); ++i) {
        const WallTypeLayer& line = type.getLine(i);
        text += "|" + join({line.wloOffset, double(line.wloMaterialID), double(line.wloLineStyle),
                            double(line.wloLineWeight), double(line.wloColor.colour.red),
                            double(line.wloColor.isByLayer()), double(line.wloFlag1), double(line.wloFlag2),
                            double(line.getFill().getPattern()), line.wloExtraValue, double(line.wloExtraFlag1),
                            double(line.wloExtraFlag2)});
    }
    return text;
}

// Covers the kinds from "from" up to but not including "to". An empty slot gives 0, so a default
// that moved to another slot changes the text even when the set of objects is the same.
std::string typeNames(const genPlanInfo& info, int from, int to)
{
    std::string text;
    for (int kind = from; kind < to; ++kind) {
        const lobject* object = info.getDefaultObject(kind);
        text += std::to_string(object != nullptr ? object->which() : 0) + ",";
    }
    return text;
}

// The table is built on the first call and shared by the tests. Its order counts:
// changedDefaults() applies the changes from top to bottom to one object, so items that touch the
// same list, such as file patterns or materials, build on each other.
const std::vector<Item>& items()
{
    static const std::vector<Item> table = {
        {"wall thicknesses", [](genPlanInfo& g) { g.setNominalWallThickness(3, 140); },
         [](genPlanInfo& g) { return std::to_string(g.getNominalWallThicknesses()[3]); }},
        {"default wall types",
         [](genPlanInfo& g) {
             // The two defaults get different values, one of them negative, so a swap of the pair
             // and a lost sign both change the text.
             g.setDefaultWallType(0, 3);
             g.setDefaultWallType(1, -2);
         },
         [](genPlanInfo& g) { return join({double(g.getDefaultWallType(0)), double(g.getDefaultWallType(1))}); }},
        {"wall types",
         [](genPlanInfo& g) {
             // One type as its constructor leaves it and one custom type. Both are described in
             // order, so a type read with the lines of its neighbour is noticed.
             g.addWallType(std::make_shared<WallType>());
             g.addWallType(std::make_shared<WallType>(customWallType()));
         },
         [](genPlanInfo& g) {
             std::string text = std::to_string(g.getWallTypeCount());
             for (int32_t i = 0; i < g.getWallTypeCount(); ++i) {
                 text += "/" + describeInPlanDefaultsItems(*g.getWallType(i));
             }
             return text;
         }},
        {"extra angles", [](genPlanInfo& g) { g.setExtraAngle(5, 0.25); },
         [](genPlanInfo& g) { return std::to_string(g.getExtraAngles()[5]); }},
        {"spare values", [](genPlanInfo& g) { g.setSpareValues({-4, 9, 123456, -7}); },
         [](genPlanInfo& g) {
             // Two 16-bit and two 32-bit values follow each other; 123456 does not fit into 16
             // bits, so a read of the wrong width cannot give the same text.
             const auto s = g.getSpareValues();
             return join({double(s.short1), double(s.short2), double(s.int1), double(s.int2)});
         }},
        {"light levels", [](genPlanInfo& g) { g.setLightLevels({10, 20, 30}); },
         [](genPlanInfo& g) {
             const auto& l = g.getLightLevels();
             return join({double(l[0]), double(l[1]), double(l[2])});
         }},
        {"3D display",
         [](genPlanInfo& g) {
             BackdropSettings record;
             record.setColor(rgbColor(1, 2, 3));
             record.setFlag(2, 1);
             // One technique is taken away and another added. The text asks for technique 6
             // directly, while technique 15 enters through the size of the technique list.
             record.setTechnique(6, false);
             record.setTechnique(15, true);
             g.set3DDisplay(record);
         },
         [](genPlanInfo& g) {
             BackdropSettings& d = g.get3DDisplay();
             return join({double(d.getColor().blue), double(d.getFlag(2)), double(d.showsTechnique(6)),
                          double(d.getTechniques().size())});
         }},
        {"3D scene byte", [](genPlanInfo& g) { g.setPlanByte2(9); },
         [](genPlanInfo& g) { return std::to_string(g.getPlanByte2()); }},
        {"backdrop",
         [](genPlanInfo& g) {
             g.getBackdrop().setFromLegacy("sky.jpg", 100, 200);
             g.getBackdrop().setFlag(1);
         },
         [](genPlanInfo& g) {
             Backdrop& b = g.getBackdrop();
             return b.getImagePath() + join({double(b.getValue(0)), double(b.getValue(1)), double(b.getFlag())});
         }},
        {"default material numbers", [](genPlanInfo& g) { g.setDefaultMaterialNumber(12, 3); },
         [](genPlanInfo& g) { return std::to_string(g.getDefaultMaterialNumber(12)); }},
        {"materials-list settings",
         [](genPlanInfo& g) {
             auto list = std::make_unique<matList>(matColumnSet::reportDefaults(), nullptr, false);
             list->setName("Kitchen");
             matRecord row;
             row.setDescription("Stud");
             int32_t ioCount = 0;
             // The row goes under category 6, and the text fetches it again as the first entry of
             // rows(6). ioCount has to be a variable because the call takes it as an in-out
             // argument.
             list->addRecord(row, 6, ioCount, 44, false, false, false);
             // The list moves into the map, so it may not be used through the local pointer after
             // this. Assigning through the index replaces a list that already has the name.
             g.getMaterialListSettings().getMap()["Kitchen"] = std::move(list);
         },
         [](genPlanInfo& g) {
             const auto& map = g.getMaterialListSettings().getMap();
             const matList* list = g.getMaterialListSettings().find("Kitchen");
             // Without a list named "Kitchen" the text is just the map size, which is what keeps
             // fresh defaults from being dereferenced through a null pointer.
             return std::to_string(map.size()) +
                    (list != nullptr ? list->getName() + std::to_string(list->rows(6).at(0).getCount()) : "");
         }},
        {"default objects",
         [](genPlanInfo& g) {
             // Every default made, as the writer makes them, then two replaced.
             g.ensureDefaultObjects();
             g.setDefaultObject(5, new wallFrameSpec());
             // Slot 37 is the last one, as the defaults have 38 slots numbered from 0. A loop that
             // stops one slot early would lose this block. The text lists type numbers, so the
             // contents of the objects are not compared here.
             g.setDefaultObject(37, new cadBlock(nullptr));
         },
         [](genPlanInfo& g) { return typeNames(g, 0, genPlanInfo::kDefaultObjectCount); }},
        {"3D DXF symbols",
         [](genPlanInfo& g) {
             // The keys 7 and 3 are used again in the test that saves a whole document, where two
             // symbols are given these same indices.
             g.setSymbolDxf(sym3DDxf(), 7);
             g.setSymbolDxf(sym3DDxf(), 3);
         },
         [](genPlanInfo& g) {
             std::string text;
             for (const auto& entry : g.getSymbolDxfMap()) {
                 text += std::to_string(entry.first) + ",";
             }
             return text;
         }},
        {"shared objects", [](genPlanInfo& g) { g.addSharedObject(new wallFrameSpec(), -1); },
         [](genPlanInfo& g) {
             std::string text;
             for (const auto& shared : g.getSharedObjects()) {
                 text += std::to_string(shared.object->which()) + ",";
             }
             return text;
         }},
        {"shared lights on their floors",
         [](genPlanInfo& g) {
             // The floor given to the constructor and the floor given to addSharedObject() are
             // separate values: this light is made with 0 and shared on 2. The text shows both,
             // together with the -1 used by the second light.
             auto* spot = new plight(0);
             spot->setLightKind(plight::kSpotLight);
             spot->setPosition(Location2(12.0, -4.0));
             spot->setCutOffAngle(17.5);
             g.addSharedObject(spot, 2);
             g.addSharedObject(new plight(1), -1);
             g.addSharedObject(new plight(0), 0);
         },
         [](genPlanInfo& g) {
             std::string text;
             for (const auto& shared : g.getSharedObjects()) {
                 // When all changes are applied together, the wallFrameSpec of the item above is
                 // in this list too. The cast gives null for it and the text shows "?", so its
                 // place in the order is still compared.
                 const auto* light = dynamic_cast<const plight*>(shared.object);
                 text += std::to_string(shared.floor) + ":" +
                         (light == nullptr ? std::string("?")
                                           : join({double(light->getFloor()), double(light->getLightKind()),
                                                   light->getPosition().x, light->getCutOffAngle()})) +
                         "/";
             }
             return text;
         }},
        {"truss settings",
         [](genPlanInfo& g) {
             // The specs have to exist before they are indexed; until they are made
             // getTrussFrameSpecs() can return null, which the show function reports as "none".
             g.ensureTrussFrameSpecs();
             // The changes are spread over both specs, 99 in the second and -6 and 7 in the first,
             // so reading the pair in the wrong order changes the text.
             g.getTrussFrameSpecs()[1].mSizes[3] = 99;
             g.getTrussFrameSpecs()[0].mSixthSetting = -6;
             g.getTrussFrameSpecs()[0].mSeventhSetting = 7;
         },
         [](genPlanInfo& g) {
             const trussFrameSpec* specs = g.getTrussFrameSpecs();
             if (specs == nullptr) {
                 return std::string("none");
             }
             std::string text;
             for (int i = 0; i < 2; ++i) {
                 for (const int16_t size : specs[i].mSizes) {
                     text += std::to_string(size) + ",";
                 }
                 text += join({double(specs[i].mFlags), double(specs[i].mSixthSetting), double(specs[i].mSeventhSetting)});
             }
             return text;
         }},
        {"temporary-dimension settings",
         [](genPlanInfo& g) {
             TempDimenDefaults& t = g.getTempDimenDefaults();
             // Five different values, among them a zero and a negative one, so no two of these
             // neighbouring settings can trade places unseen.
             t.mWallFaceSwitch = 1;
             t.mOpeningFaceSwitch = 2;
             t.mWallFacesMode = 0;
             t.mOpeningFacesMode = -5;
             t.mCentreSwitch = 3;
         },
         [](genPlanInfo& g) {
             const TempDimenDefaults& t = g.getTempDimenDefaults();
             return join({double(t.mWallFaceSwitch), double(t.mOpeningFaceSwitch), double(t.mWallFacesMode),
                          double(t.mOpeningFacesMode), double(t.mCentreSwitch)});
         }},
        {"file patterns with their data",
         [](genPlanInfo& g) {
             // The text reads entry 0, and the item stands before the one that adds two blank
             // patterns to the same list. Keep that order when adding items.
             auto entry = std::make_unique<filePattern>();
             entry->setTag(4);
             entry->setName(patternName("/patterns/stone.pat", "Flagstone"));
             entry->setPattern(std::make_unique<pattern>());
             entry->setScale(2.5);
             g.addFilePattern(std::move(entry));
         },
         [](genPlanInfo& g) {
             const filePattern* entry = g.getFilePattern(0);
             if (entry == nullptr) {
                 return std::string("none");
             }
             // The pattern data enters as present or absent, 1 or 0; name, path, tag and scale are
             // compared by value.
             return entry->getName().getName() + "|" + entry->getName().getPath() + "|" +
                    join({double(entry->getTag()), entry->getScale(), double(entry->getPattern() != nullptr)});
         }},
        {"file patterns",
         [](genPlanInfo& g) {
             g.addFilePattern(std::make_unique<filePattern>());
             g.addFilePattern(std::make_unique<filePattern>());
         },
         [](genPlanInfo& g) { return std::to_string(g.getFilePatternCount()); }},
        {"plan materials", [](genPlanInfo& g) { g.addMatDesc(std::make_shared<matDesc>()); },
         [](genPlanInfo& g) { return std::to_string(g.getMaterialCount()); }},
        {"material categories", [](genPlanInfo& g) { g.ensureMaterialCategories().setAt(2, new matCategory(nullptr)); },
         [](genPlanInfo& g) {
             const auto* categories = g.getMaterialCategories();
             if (categories == nullptr) {
                 return std::string("none");
             }
             return std::to_string(categories->size()) + (categories->getAt(2) != nullptr ? "+" : "-");
         }},
        {"named material categories", [](genPlanInfo& g) { g.createDefaultMaterialCategories(); },
         [](genPlanInfo& g) {
             return std::to_string(g.findMaterialCategory("yard")) + "," + std::to_string(g.findMaterialCategory("Fabric"));
         }},
        {"plan materials with values",
         [](genPlanInfo& g) {
             // The material is put at number 3, beyond the first ones. The text also tells whether
             // number 1 is empty ("," against ",?"), so a reader that closed the gaps between
             // materials would be noticed.
             auto oak = std::make_shared<matDesc>();
             oak->setName("Oak");
             oak->setTexture("oak.jpg", false);
             oak->setShadeStep(20);
             g.setDefaultMaterial(3, oak);
         },
         [](genPlanInfo& g) {
             const matDesc* oak = g.getMatDesc(3);
             return std::to_string(g.getMaterialCount()) + (g.getMatDesc(1) == nullptr ? "," : ",?") +
                    (oak == nullptr ? std::string("none")
                                    : oak->getName() + oak->getRegisteredTexturePath() + std::to_string(oak->getShadeStep()));
         }},
        {"CAD blocks", [](genPlanInfo& g) { g.getCadBlocks().setAt(1, new cadBlock(nullptr)); },
         [](genPlanInfo& g) {
             // Block 1 is set without a block 0, so the size and the used slot are both in the
             // text; a list packed on writing would have another size or an empty slot 1.
             return std::to_string(g.getCadBlocks().size()) + (g.getCadBlocks().getAt(1) != nullptr ? "+" : "-");
         }},
        {"framing settings",
         [](genPlanInfo& g) {
             // Both specs are made here, but the text speaks of the truss specs. The values of the
             // wall spec are compared by the next item.
             g.ensureWallFrameSpec();
             g.ensureTrussFrameSpecs();
         },
         [](genPlanInfo& g) { return std::to_string(g.getTrussFrameSpecs() != nullptr); }},
        {"wall framing settings",
         [](genPlanInfo& g) {
             g.ensureWallFrameSpec();
             wallFrameSpec& spec = *g.getWallFrameSpec();
             spec.studSpacing = 384;
             spec.sillCount = 2;
             spec.sillThickness = 20;
             spec.fillerThickness = 10;
             spec.buildForFramedTypes = 1;
             // One of the hardware entries gets eight different numbers. The first and the last, 1
             // and 8, go into the text, which catches a row read with a shift.
             spec.setHardwareEntry(12, {1, 2, 3, 4, 5, 6, 7, 8});
         },
         [](genPlanInfo& g) {
             const wallFrameSpec* spec = g.getWallFrameSpec();
             if (spec == nullptr) {
                 return std::string("none");
             }
             const wallFrameSpec::HardwareEntry entry = spec->getHardwareEntry(12);
             return join({double(spec->studSpacing), double(spec->sillCount), double(spec->sillThickness),
                          double(spec->fillerThickness), double(spec->buildForFramedTypes), double(entry[0]),
                          double(entry[7])});
         }},
        {"roof defaults",
         [](genPlanInfo& g) {
             g.getRoofDefaults().setFlagWord(0x25);
             g.getRoofDefaults().setAuxByte1(1);
             g.getRoofDefaults().setAuxByte2(1);
             // The floors have to be made first, as the next line dereferences the parameters of
             // floor 2. With four floors, number 2 is neither the first nor the last.
             g.getRoofDefaults().resizeFloorParms(4, false);
             // A copy of the values is changed and then handed back with setFloorParms(); editing
             // the copy alone would leave the defaults as they were.
             roofParmsA::Values words = g.getRoofDefaults().getFloorParms(2)->getValues();
             words[7] = 24 * 16;
             words[11] = 8;
             g.getRoofDefaults().setFloorParms(2, words);
         },
         [](genPlanInfo& g) {
             roofParms& r = g.getRoofDefaults();
             // Null when floor 2 has no values, as fresh defaults may have it. The text then holds
             // -1 in both places, which differs from the 384 and 8 set above.
             const roofParmsA::Values* words = r.getFloorValues(2);
             return join({double(r.getFlagWord()), double(r.getAuxByte1()), double(r.getAuxByte2()),
                          double(r.getFloorParmsCount()), r.getFloorParms(1) != nullptr ? 1.0 : 0.0,
                          words != nullptr ? double((*words)[7]) : -1.0,
                          words != nullptr ? double((*words)[11]) : -1.0});
         }},
        {"activity log",
         [](genPlanInfo& g) {
             g.getActivityLog().resize(2);
             g.getActivityLog().sessions()[1].mComment = "framing";
             // Session 1 is marked as not active because reading closes the sessions that still
             // are. The text leaves out session 0 and the active marks, so that closing does not
             // disturb the comparison.
             g.getActivityLog().sessions()[1].mActive = false;
         },
         [](genPlanInfo& g) {
             auto& log = g.getActivityLog();
             return std::to_string(log.size()) + (log.size() > 1 ? log.sessions()[1].mComment : "");
         }},
        {"count and area", [](genPlanInfo& g) {
             g.setCountSetting(3);
             g.setAutoDimensionRoomArea(25);
         },
         [](genPlanInfo& g) { return join({double(g.getCountSetting()), double(g.getAutoDimensionRoomArea())}); }},
        {"lengths",
         [](genPlanInfo& g) {
             // Six lengths of the same type, each with its own value: two of them written or read
             // in the wrong order give a different text, which equal values would hide.
             g.setArrowScrollDistance(6.5);
             g.setDefaultLengthA(1.5);
             g.setDefaultLengthB(2.5);
             g.setDefaultLengthC(3.5);
             g.setDefaultLengthD(4.5);
             g.setDefaultLengthE(5.5);
         },
         [](genPlanInfo& g) {
             return join({g.getArrowScrollDistance(), g.getDefaultLengthA(), g.getDefaultLengthB(),
                          g.getDefaultLengthC(), g.getDefaultLengthD(), g.getDefaultLengthE()});
         }},
        {"opening settings",
         [](genPlanInfo& g) {
             g.setPlanByteSetting(3);
             g.setOpeningSetting(40);
             g.setOpeningFlags(2);
         },
         [](genPlanInfo& g) {
             return join({double(g.getPlanByteSetting()), double(g.getOpeningSetting()), double(g.getOpeningFlags())});
         }},
        {"pick distance and dimension length",
         [](genPlanInfo& g) {
             g.setPickDistance(7.25);
             g.setDimensionLength(99);
         },
         [](genPlanInfo& g) { return join({g.getPickDistance(), double(g.getDimensionLength())}); }},
        {"grids",
         [](genPlanInfo& g) {
             // The two grids get changes in different fields, and the text takes two fields from
             // each, so settings read into the other grid show up.
             g.getSnapGrid().mSpacing = 3.0;
             g.getSnapGrid().mSnap = false;
             g.getReferenceGrid().mColor = rgbColor(9, 8, 7);
             g.getReferenceGrid().mShown = true;
         },
         [](genPlanInfo& g) {
             return join({g.getSnapGrid().mSpacing, double(g.getSnapGrid().mSnap),
                          double(g.getReferenceGrid().mColor.red), double(g.getReferenceGrid().mShown)});
         }},
        {"layer-set names", [](genPlanInfo& g) { g.getLayerSettings().setName(6, "Camera Set 2"); },
         [](genPlanInfo& g) { return g.getLayerSettings().getName(6); }},
        {"wall resize reference", [](genPlanInfo& g) { g.setWallResizeAbout(3); },
         [](genPlanInfo& g) { return std::to_string(g.getWallResizeAbout()); }},
        {"contact records",
         [](genPlanInfo& g) {
             g.getUserInfo().name = "Ada";
             g.getUserInfo().website = "example.org";
             // The city goes into the second record and the name into the first, so a reader that
             // mixed up the two records would give another text.
             g.getSecondUserInfo().city = "Lund";
         },
         [](genPlanInfo& g) { return g.getUserInfo().name + g.getUserInfo().website + g.getSecondUserInfo().city; }},
        {"tail bytes", [](genPlanInfo& g) { g.setTailBytes({0, 5, 6}); },
         [](genPlanInfo& g) {
             const auto& t = g.getTailBytes();
             return join({double(t[0]), double(t[1]), double(t[2])});
         }},
        {"line styles",
         [](genPlanInfo& g) {
             g.getLineStyles().addLineStyle(makeLineStyle("*GAS,Gas ---GAS---", "A,0.5,[\"GAS\",STANDARD,S=0.1],-0.25"));
         },
         [](genPlanInfo& g) {
             const lineStyleList& list = g.getLineStyles();
             // The last style is the added one. The index is the size less one, so the list may
             // not be empty; this also runs on fresh defaults, which therefore need at least one
             // style of their own.
             const lineStyle& last = list.getLineStyle(int32_t(list.size()) - 1);
             // Element 1 is the bracketed text part of the definition, after the dash of 0.5 as
             // element 0, so the text should end in "GAS".
             return std::to_string(list.size()) + last.getName() + last.getDescription() + last.getElement(1).text;
         }},
        {"number format",
         [](genPlanInfo& g) {
             g.getNumberFormat().setFlag(0, 1);
             g.getNumberFormat().getFormat().mPrecision = 5;
         },
         [](genPlanInfo& g) {
             return join({double(g.getNumberFormat().getFlag(0)), double(g.getNumberFormat().getFormat().mPrecision)});
         }},
    };
    return table;
}

// New defaults with every item changed.
std::unique_ptr<genPlanInfo> changedDefaults(Document& document)
{
    auto info = std::make_unique<genPlanInfo>(&document);
    // The changes go onto one object in table order. Where two items write the same setting the
    // later one wins, which is fine for the callers as they compare with this object and not with
    // fixed texts.
    for (const Item& item : items()) {
        item.change(*info);
    }
    return info;
}

// The bytes start with the marker and the type number, four bytes in all, followed by the record.
// readTypedObject() takes those four itself; a test that calls read() directly has to skip them.
std::vector<uint8_t> written(genPlanInfo& info, bool asFile)
{
    if (asFile) {
        PlanDefaultsItemsFileBytesStream out;
        info.writeObject(out);
        return out.bytes();
    }
    memoryBufferIOStream out;
    info.writeObject(out);
    return out.bytes();
}

std::unique_ptr<genPlanInfo> readBack(const std::vector<uint8_t>& bytes, Document& document, bool asFile)
{
    std::unique_ptr<baseIOStream> in;
    if (asFile) {
        in = std::make_unique<PlanDefaultsItemsFileBytesStream>(bytes);
    } else {
        in = std::make_unique<memoryBufferIOStream>(bytes);
    }
    // The document has to be set before the read starts, as the object is made during the read and
    // cannot be given one earlier.
    in->setDocument(&document);
    // The read returns a bare pointer, and the unique_ptr takes it over at once so that a failed
    // check in the caller does not leak the object.
    std::unique_ptr<genPlanInfo> copy(readTypedObject<genPlanInfo>(*in));
    // Bytes left over mean that writer and reader disagree about the layout even if each compared
    // item looks right.
    EXPECT_EQ(in->remaining(), 0u);
    return copy;
}

} // namespace

// Each item gets two new objects, one changed and one not, so a failure points to a single
// setting. The item is written and read once as a file and once as a memory copy, since the two
// kinds of stream can take different branches.
TEST(PlanDefaultsItems, EachChangedItemComesBackFromFileAndMemory)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    // Locals end in reverse order, so this guard is undone first and the one at the top last,
    // which leaves the program with the unit system it had before the test.
    UnitSystemGuard imperial(false);
    Document document;
    for (const bool asFile : {true, false}) {
        for (const Item& item : items()) {
            SCOPED_TRACE(std::string(item.name) + (asFile ? " (file)" : " (memory)"));
            genPlanInfo fresh(&document);
            genPlanInfo source(&document);
            item.change(source);
            const std::string changed = item.show(source);
            // Without this check an item whose change equals the default would pass even if the
            // setting were never written, because the reader starts from the same default.
            ASSERT_NE(changed, item.show(fresh)) << "the change must leave the defaults";
            // Started after the change is made, so that what it collects comes from the write and
            // the read alone.
            ReportWatch watch;
            std::unique_ptr<genPlanInfo> copy = readBack(written(source, asFile), document, asFile);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(item.show(*copy), changed);
            // A value that comes back right but with a report on the way still fails; the newest
            // layout has to be read without complaint.
            EXPECT_TRUE(watch.added().empty());
        }
    }
}

// Goes through three writes and two reads: the changed defaults are written, read and compared
// item by item, then the copy is written, read and written again, and these last two results are
// compared byte for byte. That covers fields no item mentions.
TEST(PlanDefaultsItems, AllChangesTogetherWriteTheSameBytesAgain)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    UnitSystemGuard imperial(false);
    Document document;
    std::unique_ptr<genPlanInfo> changed = changedDefaults(document);
    genPlanInfo& source = *changed;
    // Reading closes sessions still in progress; closed ones come back as
    // they were.
    source.getActivityLog().closeActive(false);
    // Written after the active sessions are closed; otherwise the reader would close them and the
    // copy would differ from the source for that reason.
    std::vector<uint8_t> first = written(source, true);
    std::unique_ptr<genPlanInfo> copy = readBack(first, document, true);
    ASSERT_NE(copy, nullptr);
    for (const Item& item : items()) {
        EXPECT_EQ(item.show(*copy), item.show(source)) << item.name;
    }
    // Reading brings the display options of this program's files up to date
    // once; from then on the bytes stay the same.
    const std::vector<uint8_t> settled = written(*copy, true);
    // The update of the display options changes values in place, so the length may not move. A
    // different size means a field was added, lost or resized on the way.
    ASSERT_EQ(settled.size(), first.size());
    std::unique_ptr<genPlanInfo> again = readBack(settled, document, true);
    ASSERT_NE(again, nullptr);
    const std::vector<uint8_t> second = written(*again, true);
    // From here on "first" holds the settled bytes, so the comparison and its message below refer
    // to the second write and not to the original one.
    first = settled;
    // The form with both ends stops at the end of the shorter vector, so vectors of different size
    // are compared without reading beyond either.
    const auto [at, unused] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    // Compared besides the mismatch, because a second vector that merely has extra bytes at its
    // end would match over the whole of the first.
    EXPECT_EQ(second.size(), first.size());
    EXPECT_EQ(at, first.end()) << "first difference at byte " << (at - first.begin());
}

// Two kinds of repair are checked in one trip: a name of 70 characters comes back cut to 64, and a
// wall with next to no thickness comes back with 4.0, still with its two lines.
TEST(PlanDefaultsItems, DegenerateWallTypeIsRepairedOnWrite)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    UnitSystemGuard imperial(false);
    Document document;
    genPlanInfo source(&document);
    auto thin = std::make_shared<WallType>(std::string(70, 'x'));
    thin->setOffset(1, 0.00001);
    source.addWallType(thin);
    std::unique_ptr<genPlanInfo> copy = readBack(written(source, true), document, true);
    ASSERT_NE(copy, nullptr);
    // An assertion and not an expectation, as the lines below dereference wall type 0.
    ASSERT_EQ(copy->getWallTypeCount(), 1);
    EXPECT_EQ(copy->getWallType(0)->getName(), std::string(64, 'x'));
    EXPECT_EQ(copy->getWallType(0)->getLineCount(), 2);
    EXPECT_DOUBLE_EQ(copy->getWallType(0)->getThickness(), 4.0);
}

namespace {

// A record of an older version, built field by field as that version laid
// it out (streams without lengths: memory copies and files before 972).
struct OldLayout {
    // The one member without a default, so OldLayout{1000} sets the version and takes an ordinary
    // record for the rest. Tests then change the single field they are about.
    int32_t version;
    int16_t countSetting = 2;
    std::vector<int16_t> slotTypes{}; // 0 for an empty slot
    std::string saver = "Old Saver";
    // The CAD block list as stored, when not empty.
    std::vector<uint8_t> blockList{};
};

// The same fields stand at one of two places: behind the activity log before version 973, and near
// the head of the record from 973 on. oldDefaults() calls this at both places under opposite
// conditions, so exactly one call writes.
void writeOldHeader(baseIOStream& out, const OldLayout& old)
{
    // Earlier versions have no such string, and "saver" is ignored for them; the reader then fills
    // in a name of its own.
    if (old.version >= 1066) {
        out.writeString(old.saver);
    }
    out.writeInt16(259);
    out.writeInt16(9);
    uint8_t options[16] = {};
    // The options are 128 bits in 16 bytes. Option 32 lies in byte 32 / 8 = 4 at bit 32 % 8 = 0,
    // which gives the value 0x01.
    options[4] = 0x01; // option 32: metric
    out.writeBytes(options, sizeof options);
}

// A block instance without a block as the version stored it: its own
// identity in the versions that have one, the box part, the block number
// and the flags.
void writeOldBlockInstance(baseIOStream& out, int32_t v)
{
    // Both ends are included: versions 1062 to 1228 carry this number, older and newer ones go
    // straight to the box part.
    if (v >= 1062 && v <= 1228) {
        out.writeUInt32(0);
    }
    // Finds the length of the box part instead of repeating its layout here: the part is read at
    // version v from a buffer of zeros, and the position afterwards says how many bytes it took.
    // That many zeros are then written. The 4096 bytes only need to be more than the part can use.
    memoryBufferIOStream probe(std::vector<uint8_t>(4096, 0));
    probe.setVersion(v);
    // The qualified name calls the read of the box part itself and not that of the whole instance,
    // whose further fields are written by hand below. The stream needs its version first, as the
    // length depends on it.
    cadBlockInst().BoxInterface::read(probe);
    const std::vector<uint8_t> zeros(static_cast<size_t>(probe.tell()), 0);
    out.writeBytes(zeros.data(), zeros.size());
    out.writeInt32(-1);
    out.writeInt16(0);
}

// A plain wall record (no railing flags) of the layout a stream of version
// 1062 holds: line, sizes and flags in their old forms, no parts.
void writeOldWall(baseIOStream& out)
{
    for (double value : {0.0, 0.0, 1.0, 0.0, 60.0}) {
        out.writeDouble(value); // the line as a bare pvector
    }
    out.writeInt16(32);  // thickness
    out.writeInt32(0);   // height segment count
    out.writeInt16(0);   // offset of the line, in half units
    out.writeUInt32(1);  // wall flags
    out.writeInt32(0);   // height segments
    materialListComponentObj component;
    // A separate stream, because the component is written in its current layout and has to be
    // shortened before it fits the old record. Writing it straight to the old stream would leave
    // four bytes too many, and each later field would be read four bytes off.
    memoryBufferIOStream rows;
    component.write(rows);
    // The row vector of components came with version 1519.
    out.writeBytes(rows.bytes().data(), rows.bytes().size() - 4);
    out.writeInt32(-1);  // plan slot
    out.writeInt32(0);   // legacy flag word
    out.writeInt16(0);   // main wall type
    out.writeInt16(-1);
    out.writeInt16(-1);
    out.writeInt32(-1);
    out.writeInt32(-1);
    out.writeInt16(0);
    out.writeInt32(0);   // railing height
    out.writeInt16(0);   // footing thickness
    out.writeInt16(128); // footing height
    for (int i = 0; i < 4; ++i) {
        out.writeUInt16(0x8000);
    }
    out.writeInt16(0); // lower part: thickness, offset, wall type
    out.writeInt16(0);
    out.writeInt16(0);
    out.writeUInt8(0);
    out.writeInt16(96 * 16); // spacings
    out.writeInt16(5 * 16);
    out.writeInt16(0); // rail value and two spare words
    out.writeInt16(0);
    out.writeInt16(0);
    out.writeInt32(36 * 16); // newel height, newel width, baluster width
    out.writeInt16(0);
    out.writeInt16(24);
    out.writeUInt32(0); // railing flags
    out.writeInt16(0);  // lower type for a split
    for (int i = 0; i < 3; ++i) {
        out.writeInt16(0); // symbol modes
    }
    out.writeInt32(0); // mouldings
    out.writeInt16(0); // two spare words
    out.writeInt16(0);
    out.writeInt32(-55); // layer
    for (int i = 0; i < 3; ++i) {
        out.writeUInt8(0); // no symbols
    }
    out.writeInt32(0); // openings
    out.writeInt32(0); // vertices
}

// Writes a complete record in the order the reader expects. There are no lengths or field names in
// it, so one field too many or too few for a version shifts all that follow; each condition on v
// has to agree with the reader's own.
std::vector<uint8_t> oldDefaults(const OldLayout& old)
{
    const int32_t v = old.version;
    // The stream carries version v, so the objects that write themselves into it further down see
    // that version.
    memoryBufferIOStream out(v, baseIOStream::kAccessWrite, 0);
    out.writeUInt16(0xABCD);
    out.writeInt16(210);
    // The identity begins with version 1062, which is why the layout test takes 1061 as one of its
    // versions.
    if (v >= 1062) {
        out.writeInt32(-1);
    }
    // The sheet header: the old dimension values, from 938 on the text
    // defaults' layer (2 bytes before 965, then 4), and from 999 on the page
    // set-up: no printer and the default sheet.
    for (int i = 0; i < 3; ++i) {
        out.writeDouble(0.0);
    }
    out.writeUInt8(0);
    out.writeDouble(0.0);
    out.writeUInt8(0);
    // Three cases: nothing before 938, two bytes from 938 to 964, four bytes from 965 on. Version
    // 965 of the layout test is the first with the wide form.
    if (v >= 938 && v < 965) {
        out.writeInt16(0);
    } else if (v >= 965) {
        out.writeInt32(0);
    }
    if (v >= 999) {
        out.writeInt32(0);
        out.writeInt32(0);
        for (int i = 0; i < 10; ++i) {
            out.writeDouble(0.0);
        }
        out.writeUInt8(0);
        out.writeString("");
        for (const uint8_t flag : {0, 0, 1, 1}) {
            out.writeUInt8(flag);
        }
        out.writeDouble(0.25);
        out.writeDouble(1.0);
        out.writeString("in");
        out.writeString("ft");
        // One more number and unit name inside the page set-up. It is nested under the test for
        // 999, as a version with it has the rest of the set-up too.
        if (v >= 1013) {
            out.writeDouble(100.0);
            out.writeString("mm");
        }
    }
    // The dimension font of the sheet header: "Arial", legacy size.
    if (v >= 1047 && v < 1456) {
        out.writeString("Arial");
        out.writeUInt8(0x10);
    }
    if (v >= 973) {
        writeOldHeader(out, old);
    }
    out.writeUInt16(0);
    out.writeInt16(1);
    out.writeInt16(2);
    // Gives the nominal wall thicknesses 10 to 17, so entry 7 has to come back as 17 in the layout
    // test.
    for (int i = 0; i < 8; ++i) {
        out.writeInt16(static_cast<int16_t>(10 + i));
    }
    out.writeUInt16(0);
    out.writeInt16(0);
    for (int i = 0; i < 8; ++i) {
        out.writeDouble(0.0);
    }
    // Three different parts; the test asks for green and expects 5, which a reversed order of red
    // and blue alone would not change but a shift by one byte would.
    rgbColor(4, 5, 6).write(out);
    // Before version 1028 one more byte follows the three of a colour. The dimension colours near
    // the end of the record have the same extra byte.
    if (v < 1028) {
        out.writeUInt8(0);
    }
    out.writeUInt8(50);
    out.writeUInt8(60);
    out.writeUInt8(70);
    out.writeUInt16(0x02 | 0x10 | 0x04);
    out.writeInt32(11);
    out.writeInt16(12);
    // Comes back as the last of the spare values, int2, with 13.
    out.writeInt32(13);
    out.writeInt32(360);
    out.writeInt32(360);
    out.writeUInt8(0);
    out.writeString("");
    // The count stands before its values and has to agree with the loop below; with another number
    // the reader would take the next fields as material numbers or the other way round.
    out.writeInt16(43);
    for (int i = 0; i < 43; ++i) {
        out.writeInt16(static_cast<int16_t>(i));
    }
    out.writeInt32(0);
    // The slots are stored as a count and then, for each slot, a byte telling whether an object
    // follows. An object starts with the same marker as the record itself and its type number,
    // then its own fields.
    out.writeInt32(static_cast<int32_t>(old.slotTypes.size()));
    for (const int16_t type : old.slotTypes) {
        out.writeUInt8(type != 0 ? 1 : 0);
        if (type != 0) {
            out.writeUInt16(0xABCD);
            out.writeInt16(type);
            // Only the types with a branch below get fields of their own. Any other type would be
            // written as marker and number alone, so a test that uses a new type in slotTypes
            // needs its layout added here.
            if (type == matCategory::kType) {
                out.writeInt16(0); // a category without a name
            }
            if (type == 6) {
                writeOldWall(out);
            }
            if (type == cadBlockInst::kType) {
                writeOldBlockInstance(out, v);
            }
            if (type == 227) {
                const std::vector<uint8_t> settings = wall_framing_test::oldSettingsBytes(wallFrameSpec(), v, 16);
                out.writeBytes(settings.data(), settings.size());
            }
        }
    }
    out.writeInt32(0); // symbols
    out.writeInt16(0); // wall types
    if (v < 1044) {
        out.writeUInt8(0);
    }
    out.writeInt32(0); // shared objects (lights)
    out.writeInt16(0); // file patterns
    out.writeUInt8(0); // materials
    out.writeUInt8(0); // categories
    // A list given by the test goes in as it is, whatever the version. It has to match v, as
    // nothing here converts it.
    if (!old.blockList.empty()) {
        out.writeBytes(old.blockList.data(), old.blockList.size());
    } else if (v >= kVersionBlockListSparse) {
        out.writeInt32(0); // CAD blocks
    } else {
        // An old block list without slots: size, a value, last used slot,
        // a value.
        for (const int32_t value : {0, 0, -1, 0}) {
            out.writeInt32(value);
        }
    }
    out.writeUInt8(0); // wall framing
    out.writeUInt8(0); // truss framing
    // Written by the current class, with no parent and no layers added, in place of bytes laid out
    // by hand. The activity log below is done the same way.
    MainLayerGroup(nullptr, false).write(out);
    out.writeUInt8(0); // roof defaults
    ActivitySessionList().write(out);
    // The second possible place of the header. The condition is the exact opposite of the one near
    // the head of the record.
    if (v < 973) {
        writeOldHeader(out, old);
    }
    out.writeInt16(old.countSetting);
    if (v < 1252) {
        out.writeBytes("\0\0\0\0\0\0\0\0", 8);
    }
    out.writeInt16(30);
    out.writeInt16(24);
    out.writeInt16(30);
    if (v < 1072) {
        out.writeInt16(0);
    }
    // The second of these, 480, comes back as default length C in the layout test; being
    // different, the four show which one landed where.
    for (const int16_t length : {60, 480, 95, 45}) {
        out.writeInt16(length);
    }
    out.writeInt16(50); // wall line value
    // The value 8 has to come back as 4, because the reader halves this byte for versions before
    // 1308.
    out.writeUInt8(8);  // plan byte, stored doubled
    out.writeInt16(50);
    out.writeUInt8(1);
    out.writeDouble(13.75);
    out.writeUInt8(6);  // dimension byte attribute
    out.writeInt16(-4); // dimension 16-bit attribute
    if (v < 1063) {
        out.writeBytes("\0\0\0", 3);
    }
    out.writeInt16(125);
    if (v < 1063) {
        out.writeBytes("\0\0\0\0\0\0\0\0", 8);
    }
    // Counts down. Before 1063 it runs for 2 and 1, and the turn with 1 writes the dropped colour
    // (1, 1, 1). From 1063 on it runs once with 1, and that turn writes the dimension colour (7,
    // 8, 9).
    for (int colours = v < 1063 ? 2 : 1; colours > 0; --colours) {
        // The first is the dimension colour, the second is dropped.
        const bool dropped = v < 1063 && colours == 1;
        // The by-layer mark is set on purpose; the test for the dimension defaults expects it to
        // be gone after reading.
        byLayerColor(dropped ? rgbColor(1, 1, 1) : rgbColor(7, 8, 9), true).write(out);
        if (v < 1028) {
            out.writeUInt8(0);
        }
    }
    out.writeInt32(0);
    out.writeUInt8(0);
    return out.bytes();
}

std::unique_ptr<genPlanInfo> readOld(const OldLayout& old, Document& document, int* code = nullptr)
{
    memoryBufferIOStream in(oldDefaults(old));
    // The bytes do not tell their version to the stream, so it has to be set to the one they were
    // built with before reading.
    in.setVersion(old.version);
    in.setDocument(&document);
    std::unique_ptr<genPlanInfo> info;
    // When the read throws, info stays null and the error code is kept. Callers therefore assert
    // that the result is not null before they use it.
    const int error = errorCodeOf([&] { info.reset(readTypedObject<genPlanInfo>(in)); });
    if (code != nullptr) {
        *code = error;
    }
    // The code -1 stands for a read that finished without an exception.
    EXPECT_EQ(error, -1);
    if (info) {
        EXPECT_EQ(in.remaining(), 0u) << "version " << old.version;
    }
    return info;
}

} // namespace

TEST(PlanDefaultsItems, OlderLayoutsReadTheirSettings)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    struct Case {
        int32_t version;
        const char* saver;
    };
    // Header after the activity log (965), at the head (973); no identity
    // (1061); no saver name before 1066.
    for (const Case c : {Case{965, "Pre Version 10"}, Case{973, "Pre Version 10"}, Case{1061, "Pre Version 10"},
                         Case{1065, "Pre Version 10"}, Case{1066, "Old Saver"}}) {
        SCOPED_TRACE(c.version);
        // Made anew on each turn, since the record has the metric option set and reading it
        // switches the unit system. Each version thus starts from the same state.
        UnitSystemGuard imperial(false);
        Document document;
        OldLayout old{c.version};
        std::unique_ptr<genPlanInfo> info = readOld(old, document);
        ASSERT_NE(info, nullptr);
        // Versions before 1066 store no name, so the reader supplies the fixed text; from 1066 on
        // the stored one has to appear.
        EXPECT_EQ(info->getSavedBy(), c.saver);
        EXPECT_TRUE(info->hasDisplayOption(genPlanInfo::kOptionMetric));
        EXPECT_EQ(info->getDefaultWallType(1), 2);
        EXPECT_EQ(info->getNominalWallThicknesses()[7], 17);
        EXPECT_EQ(info->get3DDisplay().getColor().green, 5);
        EXPECT_TRUE(info->get3DDisplay().showsTechnique(6));
        EXPECT_EQ(info->get3DDisplay().getFlag(0), 1);
        EXPECT_EQ(info->getSpareValues().int2, 13);
        EXPECT_EQ(info->getCountSetting(), 2);
        EXPECT_DOUBLE_EQ(info->getDefaultLengthC(), 480.0);
        EXPECT_EQ(info->getPlanByteSetting(), 4) << "halved before 1308";
        EXPECT_DOUBLE_EQ(info->getPickDistance(), 13.75);
        EXPECT_EQ(info->getDimensionLength(), 125);
        // The record was built with no slots at all, yet the full number is there after reading:
        // the reader fills the list up.
        EXPECT_EQ(info->getDefaultObjectSlotCount(), genPlanInfo::kDefaultObjectCount);
        EXPECT_EQ(info->getTailBytes()[2], 1);
    }
}

// Zero and a negative number are both raised to 1, so code that uses the count can rely on at
// least one.
TEST(PlanDefaultsItems, CountSettingBelowOneReadsOne)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    for (const int16_t stored : {int16_t(0), int16_t(-5)}) {
        Document document;
        OldLayout old{1070};
        old.countSetting = stored;
        std::unique_ptr<genPlanInfo> info = readOld(old, document);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getCountSetting(), 1) << stored;
    }
}

TEST(PlanDefaultsItems, OldDimensionValuesGoIntoTheDimensionDefaults)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    // The two versions lie on either side of 1063, where the unused bytes and the second colour
    // end. Both have to lead to the same dimension defaults.
    for (const int32_t version : {1000, 1070}) {
        SCOPED_TRACE(version);
        Document document;
        std::unique_ptr<genPlanInfo> info = readOld(OldLayout{version}, document);
        ASSERT_NE(info, nullptr);
        const DimensionDefaults& dimensions = info->getDimensionDefaults();
        // The old record holds these as single values near its end, 6 for the arrow style and -4
        // for its size; after reading they are found in the dimension defaults.
        EXPECT_EQ(dimensions.mArrowStyle, 6);
        EXPECT_EQ(dimensions.getArrowSize(nullptr), -4);
        EXPECT_TRUE(dimensions.mArrowColor == byLayerColor(rgbColor(7, 8, 9), false)) << "the by-layer bit is cleared";
        // The number format follows the old display options: metric numbers
        // (option 32) in the unit of the first metric name, whole numbers.
        EXPECT_EQ(dimensions.mPrimaryFormat.mUnitName, getUnitConv().defaultUnitName(1));
        EXPECT_EQ(dimensions.mPrimaryFormat.mPrecision, 0);
        EXPECT_EQ(dimensions.mPrimaryFormat.mDenominator, 10);
        EXPECT_EQ(dimensions.mPrimaryFormat.mGroupSeparator, " ");
        EXPECT_FALSE(dimensions.mPrimaryFormat.mShowUnit);
    }
}

TEST(PlanDefaultsItems, TheOldBlockListPutsItsBlocksAtTheirSlots)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    Document document;
    OldLayout old{1000};
    memoryBufferIOStream list(1000, baseIOStream::kAccessWrite, 0);
    // Size 4, last used slot 2, slots 2 and 0 used, then their blocks.
    for (const int32_t value : {4, 0, 2, 0, 2, -1, 0}) {
        list.writeInt32(value);
    }
    old.blockList = list.bytes();
    // The blocks follow the list one after another without slot numbers of their own. The first,
    // "Arbor", belongs to slot 0 and the second, "Cellar", to slot 2, as the list says.
    for (const char* name : {"Arbor", "Cellar"}) {
        block_bytes::OldBlock block{1000};
        block.name = name;
        const std::vector<uint8_t> bytes = block_bytes::oldBlockBytes(block);
        old.blockList.insert(old.blockList.end(), bytes.begin(), bytes.end());
    }
    std::unique_ptr<genPlanInfo> info = readOld(old, document);
    ASSERT_NE(info, nullptr);
    const SparsePtrArray<cadBlock*>& blocks = info->getCadBlocks();
    // The stored size is 4, but the result ends with the last used slot: slot 2 gives a size of 3.
    ASSERT_EQ(blocks.size(), 3);
    ASSERT_NE(blocks.getAt(0), nullptr);
    EXPECT_EQ(blocks.getAt(0)->getName(), "Arbor");
    // The picture index of a block equals its slot, so it has to follow the slot and not the order
    // in which the blocks were read; "Cellar" is read second and gets 2.
    EXPECT_EQ(blocks.getAt(0)->getPictureIndex(), 0);
    EXPECT_EQ(blocks.getAt(1), nullptr);
    ASSERT_NE(blocks.getAt(2), nullptr);
    EXPECT_EQ(blocks.getAt(2)->getName(), "Cellar");
    EXPECT_EQ(blocks.getAt(2)->getPictureIndex(), 2);
    // Checked first, as the next line takes a reference to the manager. It has to be the very
    // document the stream was given, so addresses are compared.
    ASSERT_TRUE(blocks.getAt(2)->hasManager());
    EXPECT_EQ(&blocks.getAt(2)->getManager(), &document);
}

TEST(PlanDefaultsItems, ThirtySlotsOfVersion1000LoseSlot28)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    struct Case {
        int32_t version;
        bool dropped;
    };
    // Both versions get the same thirty slots. With 1000 slot 28 is dropped and slot 29 moves down
    // into it, so type 227 is found at 28; with 1062 each object stays where it was stored.
    for (const Case c : {Case{1000, true}, Case{1062, false}}) {
        SCOPED_TRACE(c.version);
        Document document;
        OldLayout old{c.version};
        old.slotTypes.assign(30, 0);
        old.slotTypes[27] = 41;  // cadBlockInst
        old.slotTypes[28] = 58;  // matCategory
        old.slotTypes[29] = 227; // wallFrameSpec
        std::unique_ptr<genPlanInfo> info = readOld(old, document);
        ASSERT_NE(info, nullptr);
        // Thirty slots were stored and 38 come back in both cases, so the drop does not shorten
        // the list.
        EXPECT_EQ(info->getDefaultObjectSlotCount(), 38);
        ASSERT_NE(info->getDefaultObject(27), nullptr);
        EXPECT_EQ(info->getDefaultObject(27)->which(), 41);
        ASSERT_NE(info->getDefaultObject(28), nullptr);
        EXPECT_EQ(info->getDefaultObject(28)->which(), c.dropped ? 227 : 58);
        // The slot left empty by the move gets a new marker default.
        ASSERT_NE(info->getDefaultObject(29), nullptr);
        EXPECT_EQ(info->getDefaultObject(29)->which(), c.dropped ? 67 : 227);
    }
}

TEST(PlanDefaultsItems, DefaultWallsOfOlderFilesTakeTheirFixUpOptions)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    constexpr uint32_t kBit3 = 1u << 3;
    constexpr uint32_t kBit10 = 1u << 10;
    Document document;
    // Version 1062 is the one writeOldWall() lays its record out for; walls in slotTypes need this
    // version.
    OldLayout old{1062};
    old.slotTypes.assign(30, 0);
    // The three walls are stored with identical bytes, including railing flags of 0. What differs
    // after reading therefore comes from the slot: 4 and 23 get bit 3, which is 8, and 15 gets bit
    // 10, which is 1024, and the second option as well.
    for (const int slot : {4, 15, 23}) {
        old.slotTypes[static_cast<size_t>(slot)] = 6; // Wall
    }
    std::unique_ptr<genPlanInfo> info = readOld(old, document);
    ASSERT_NE(info, nullptr);
    for (const int slot : {4, 23}) {
        const auto* wall = dynamic_cast<const Wall*>(info->getDefaultObject(slot));
        ASSERT_NE(wall, nullptr) << slot;
        EXPECT_EQ(wall->getFixUpOption(0), 1) << slot;
        EXPECT_EQ(wall->getFixUpOption(1), 0) << slot;
        EXPECT_EQ(wall->getRailingFlags(), kBit3) << slot;
    }
    const auto* kind15 = dynamic_cast<const Wall*>(info->getDefaultObject(15));
    ASSERT_NE(kind15, nullptr);
    EXPECT_EQ(kind15->getFixUpOption(0), 1);
    EXPECT_EQ(kind15->getFixUpOption(1), 1);
    EXPECT_EQ(kind15->getRailingFlags(), kBit10);
}

TEST(PlanDefaultsItems, CutRecordsAreRefusedWithAStreamCode)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    UnitSystemGuard imperial(false);
    Document document;
    std::unique_ptr<genPlanInfo> source = changedDefaults(document);
    const std::vector<uint8_t> bytes = written(*source, false);
    // Tries every shorter length, from the bare marker and type up to one byte less than the whole
    // record. The full length is left out because it has to succeed.
    for (size_t length = 4; length < bytes.size(); ++length) {
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
        in.setDocument(&document);
        in.skip(4); // marker and type
        // A new object for each cut, so that what an interrupted read left behind cannot affect
        // the next one.
        genPlanInfo target(&document);
        const int code = errorCodeOf([&] { target.read(in); });
        // Which code comes depends on the field the cut falls into, so both count. A read that
        // finished in spite of the cut would give -1 and fail here.
        EXPECT_TRUE(code == baseIOStream::kReadPastEnd || code == baseIOStream::kBadData) << "cut at " << length;
    }
}

TEST(PlanDefaultsItems, DamagedCountsAreRefusedBeforeAnythingIsMade)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    UnitSystemGuard imperial(false);
    Document document;
    genPlanInfo source(&document);
    auto list = std::make_unique<matList>();
    // A value that is easy to recognise in the bytes; it marks the place of the list, whose
    // position in the record is not fixed by the test.
    list->setShownCategories(0x12345678);
    source.getMaterialListSettings().getMap()[""] = std::move(list);
    std::vector<uint8_t> bytes = written(source, false);
    // The materials-list count stands before its one list, which starts with
    // its shown categories.
    const uint8_t entry[] = {1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(entry), std::end(entry));
    // Writing through an end iterator below would go beyond the vector, so the test stops here
    // when the pattern is not found.
    ASSERT_NE(at, bytes.end());
    // One count below zero and the largest 32-bit one. The record has room for neither, and the
    // reader has to refuse both before it sets aside memory for that many lists.
    for (const int32_t count : {-1, 0x7FFFFFFF}) {
        std::vector<uint8_t> damaged = bytes;
        const auto position = static_cast<size_t>(at - bytes.begin());
        // Replaces the four bytes of the count and leaves the categories behind it alone, so the
        // count is the one thing wrong with the record.
        std::memcpy(damaged.data() + position, &count, 4);
        memoryBufferIOStream in(damaged);
        in.setDocument(&document);
        genPlanInfo target(&document);
        in.skip(4); // type and marker
        // Starts with -1, which is not kBadData, so a read that throws nothing fails the check
        // below instead of passing by accident.
        baseIOStream::exception failure(-1);
        try {
            target.read(in);
        } catch (const baseIOStream::exception& error) {
            failure = error;
        }
        EXPECT_EQ(failure.getCode(), baseIOStream::kBadData) << count;
        EXPECT_FALSE(std::string(failure.what()).empty());
    }
}

TEST(PlanDefaultsItems, ReadingAllowsTheDocumentsExtraAngles)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    UnitSystemGuard imperial(false);
    AngleTableGuard angles;
    // Puts the table into a known state after the guard has saved it, so the counts below do not
    // depend on tests that ran earlier.
    initStandardAngles();
    Document document;
    genPlanInfo source(&document);
    // The extra angles are stored in any case; this option is what makes the reader allow them for
    // drawing.
    source.setDisplayOption(genPlanInfo::kOptionExtraAngles, true);
    source.setExtraAngle(0, 0.3);
    source.setExtraAngle(1, 0.01); // too small to count
    source.setExtraAngle(2, -0.5);
    std::unique_ptr<genPlanInfo> copy = readBack(written(source, true), document, true);
    ASSERT_NE(copy, nullptr);
    // The 7.5-degree directions and two extra angles.
    EXPECT_EQ(gActiveAngleCodes, 28 + 2 * 1);
    EXPECT_NEAR(gAngleTable[kFirstExtraAngleEntry].cosine, std::cos(0.3), 1e-12);
    // The angle 0.01 is passed over and takes no entry, so the third angle given, -0.5, lands
    // directly behind 0.3.
    EXPECT_NEAR(gAngleTable[kFirstExtraAngleEntry + 1].cosine, std::cos(-0.5), 1e-12);

    genPlanInfo plain(&document);
    std::unique_ptr<genPlanInfo> plainCopy = readBack(written(plain, true), document, true);
    ASSERT_NE(plainCopy, nullptr);
    // The table still holds the two extra angles of the first read at this point. Reading a record
    // without the option has to take them out again, which brings the count from 30 down to 14.
    EXPECT_EQ(gActiveAngleCodes, 14);
}

TEST(PlanDefaultsItems, AFilePatternBeyondTheCountIsNone)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    genPlanInfo info(&document);
    info.addFilePattern(std::make_unique<filePattern>());
    EXPECT_NE(info.getFilePattern(0), nullptr);
    // With one pattern the count is 1 and the valid index 0, so this asks for the first index
    // beyond the end. It and the negative index give null and no failure.
    EXPECT_EQ(info.getFilePattern(info.getFilePatternCount()), nullptr);
    EXPECT_EQ(info.getFilePattern(-1), nullptr);
}

TEST(PlanDefaultsItems, ADocumentSavedAndOpenedAgainKeepsItsDefaults)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    AngleTableGuard angles;
    UnitSystemGuard imperial(false);
    Document source;
    source.setGenInfo(changedDefaults(source));
    // The document has roof settings of its own besides the defaults. Their flag word is 0x20
    // where the defaults have 0x25, so either one read in place of the other is noticed.
    source.getRoofParms().setFlagWord(0x20);
    PlanDefaultsItemsFileBytesStream out;
    source.write(out);

    // The symbol definitions stay while loaded symbols use them.
    baseSymbol first(nullptr);
    // The indices 3 and 7 are the keys the "3D DXF symbols" item has set. The two symbols have to
    // exist before the document is read and until the comparison is done, or the definitions would
    // not be kept.
    first.setStoreIndices(-1, 3);
    baseSymbol second(nullptr);
    second.setStoreIndices(-1, 7);
    Document copy;
    PlanDefaultsItemsFileBytesStream in(out.bytes());
    copy.read(in);
    ASSERT_NE(copy.getGenInfo(), nullptr);
    // The same table checks the defaults once more, this time as a part of a whole document,
    // against the source that is still in memory.
    for (const Item& item : items()) {
        EXPECT_EQ(item.show(*copy.getGenInfo()), item.show(*source.getGenInfo())) << item.name;
    }
    EXPECT_EQ(copy.getRoofParms().getFlagWord(), 0x20u);
}
