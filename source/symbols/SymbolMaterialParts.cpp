// The material parts of a library symbol: their numbers and how they
// resolve, the parts built from a mesh that still names old material slots,
// and the row name and sizes of the symbol's materials-list row.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "library/libSymbolElement.h"
#include "materials/ComponentShare.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shape/ManufacturerTable.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"
#include "symbols/openSymbol.h"
#include "symbols/sym3DDxf.h"

namespace {

// Has the same low 16 bits as kResolvedNone, so a part without a number reads alike before and
// after resolving.
constexpr int32_t kPartNone = -32768;
// Stands for the plan default of kind 0. Other defaults are written as the negated kind, which
// cannot work for 0 because 0 is itself a material number.
constexpr int32_t kPartKindZeroDefault = -32766;
constexpr int16_t kResolvedNone = int16_t(0x8000);
constexpr int32_t kMostDefaultKind = 42;
constexpr int32_t kTableSizeWithoutTable = 65;
constexpr int kFixturePartNames = 2629;
constexpr int kElectricalPartNames = 6640;
constexpr int kFrontPartNames = 2640;
constexpr int kDoorPanelPartNames = 2603;

// The old slot a face names: its material name when that is a decimal
// number (counted from 1), else its material index.
int32_t oldMaterialSlot(const sym3DDxf& mesh, const sym3DFace& face)
{
    const std::string name = mesh.getMaterialName(face.mMaterialIndex);
    // At most nine digits are accepted, so stoi cannot overflow. The name "3" gives slot 2, and
    // "0" gives -1, which the callers turn into slot 0.
    const bool digits = !name.empty() && name.size() < 10 &&
                        std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit((unsigned char)c) != 0; });
    return digits ? std::stoi(name) - 1 : face.mMaterialIndex;
}

// The plan default a slot of an old mesh takes when its number is negative.
int32_t slotDefault(int32_t kind, int16_t subtype, int32_t slot)
{
    if (kind == 2) {
        return slot == 1 ? -28 : slot == 2 ? -6 : -27;
    }
    if (kind == 5) {
        return slot == 5 ? -22 : -11;
    }
    // The subtype matters only for slot 1 and for the slots without a case of their own. Slot 1
    // gives -15 for subtype 12, -13 for subtype 30 and -17 for subtype 120; slots 2, 3, 6 and 7
    // give the same default for all three.
    const bool appliance = subtype >= 10 && subtype <= 19;
    switch (slot) {
    case 1:
        return appliance ? -15 : subtype < 100 ? -13 : -17;
    case 2:
        return -6;
    case 3:
        return -22;
    case 6:
        return -23;
    case 7:
        return -24;
    default:
        return appliance ? -14 : subtype < 100 ? -12 : -16;
    }
}

} // namespace

// Returns the low 16 bits of the stored number, so the negative codes keep their value, but a
// stored 40000 would read as -25536. A part outside the list reads as having no number.
int16_t baseSymbol::getMaterialNumber(int32_t part) const
{
    if (part < 0 || size_t(part) >= bs_Material.size()) {
        return int16_t(kPartNone);
    }
    return int16_t(uint16_t(uint32_t(bs_Material[size_t(part)]) & 0xFFFFu));
}

void baseSymbol::setMaterialNumber(int32_t part, int16_t material) { storeMaterialNumber(part, material); }

// A missing number is replaced by the kind's default before it is stored. A part outside the list
// does not extend it up to that index: the number is appended, so with two entries, part 5 is
// stored as entry 2.
void baseSymbol::storeMaterialNumber(int32_t part, int32_t number)
{
    if (number == kPartNone) {
        number = getKindDefaultMaterial(mKind);
    }
    if (!bs_Material.empty() && part >= 0 && size_t(part) < bs_Material.size()) {
        bs_Material[size_t(part)] = number;
    } else {
        bs_Material.push_back(number);
    }
}

// Turns a stored number into one for the plan's table: 12 stays 12, -6 asks for the plan default
// of kind 6, and -50 becomes 50 because it lies past the last default kind. Only the plan defaults
// need the table, and without one they give kResolvedNone.
int16_t baseSymbol::resolveMaterialNumber(const genPlanInfo* info, int32_t part) const
{
    const int32_t m = getMaterialNumber(part);
    if (m == kPartNone) {
        return kResolvedNone;
    }
    if (info == nullptr) {
        VIX_ASSERT(info != nullptr && "gInfo != NULL");
    }
    // Must be tested before the sign is turned, or -32766 would pass the default kinds and come
    // back as material 32766.
    if (m == kPartKindZeroDefault) {
        return info != nullptr ? info->getDefaultMaterialNumber(0) : kResolvedNone;
    }
    if (m >= 0) {
        return int16_t(m);
    }
    const int32_t kind = -m;
    if (kind > kMostDefaultKind) {
        return int16_t(kind);
    }
    return info != nullptr ? info->getDefaultMaterialNumber(kind) : kResolvedNone;
}

int16_t baseSymbol::getDefaultMaterialNumber(int32_t part) const
{
    return resolveMaterialNumber(findPlanInfo(), part);
}

// Overwrites plan-default codes and missing numbers alike; 0 counts as a real material and stays.
void baseSymbol::replaceNegativeMaterials(int16_t number)
{
    for (int32_t& entry : bs_Material) {
        if (entry < 0) {
            entry = number;
        }
    }
}

void baseSymbol::markMaterialsUsed(genPlanInfo* table) const
{
    // A symbol outside any document marks nothing, even when the caller passes a table.
    if (getDocument() == nullptr) {
        return;
    }
    genPlanInfo* marked = table != nullptr ? table : findPlanInfo();
    if (marked == nullptr) {
        return;
    }
    for (int32_t part = 0; part < numMaterialParts(); ++part) {
        const int16_t number = getMaterialNumber(part);
        // Plan defaults are stored as negative codes and are not resolved here, so only numbers
        // stored directly on the symbol are marked; 0 is passed over as well.
        if (number > 0) {
            marked->markMaterialUsed(number, part);
        }
    }
}

// Numbers past the end of the table become kPartNone, while negative codes lie below the count and
// pass unchanged. Without a table the limit is 65, so 64 stays and 65 is dropped.
void baseSymbol::clampMaterials(const genPlanInfo* info)
{
    const int32_t count = info != nullptr ? info->getMaterialCount() : kTableSizeWithoutTable;
    for (int32_t& entry : bs_Material) {
        if (entry >= count) {
            entry = kPartNone;
        }
    }
}

void baseSymbol::ensureMaterialParts(basePlan* plan, const sym3DDxf* mesh)
{
    // Pending numbers overwrite the front of the list, which grows if it is too short but is never
    // cut, so a longer tail survives. They are then dropped, so that they are applied only once.
    if (mPendingMaterials) {
        if (bs_Material.size() < mPendingMaterials->size()) {
            bs_Material.resize(mPendingMaterials->size(), kPartNone);
        }
        std::copy(mPendingMaterials->begin(), mPendingMaterials->end(), bs_Material.begin());
        mPendingMaterials.reset();
    }
    if (bs_Material.size() < 8) {
        bs_Material.assign(8, kPartNone);
    }
    // The names double as the sign that the parts are built, because the builders fill them
    // together with the numbers.
    if (!mPartNames.empty()) {
        return;
    }
    if (mesh == nullptr) {
        mesh = getMesh(false);
    }
    // The plan gives the table the mesh goes to; without one the symbol's
    // own document serves, and without either nothing is built yet.
    genPlanInfo* info = plan != nullptr ? plan->getGenInfo() : findPlanInfo();
    if (mesh == nullptr || info == nullptr) {
        return;
    }
    // The builders read a local copy, since they finish by storing a new mesh, possibly in the
    // very place this pointer leads to.
    const sym3DDxf source(*mesh);
    if (mKind == 7) {
        buildDoorPanelParts(info, source);
    } else {
        buildMaterialPartsFromMesh(info, source);
    }
}

// Renumbers the faces from old slots to parts, in the order the slots are first met. Faces naming
// slots 3, 0 and 3 become parts 0, 1 and 0, and bs_Material ends up with two entries, taken from
// old slots 3 and 0. Kinds other than 0, 1, 2 and 5 return early with mesh and numbers unchanged.
void baseSymbol::buildMaterialPartsFromMesh(genPlanInfo* info, const sym3DDxf& mesh)
{
    std::vector<std::string> names;
    if (mKind == 0 || mKind == 1) {
        names = loadCommaFields(kFixturePartNames, 10);
    } else if (mKind == 2) {
        names = loadCommaFields(kElectricalPartNames, 5);
    } else if (mKind == 5) {
        names = loadCommaFields(kFrontPartNames, 6);
    } else {
        return;
    }
    auto copy = std::make_unique<sym3DDxf>(mesh);
    std::vector<int32_t> materials;
    std::map<int32_t, int32_t> newIndexOfSlot;
    for (sym3DFace& face : copy->mFaces) {
        int32_t slot = oldMaterialSlot(mesh, face);
        // Brings the slot into 0 to 7: negative slots count as 0, and larger ones keep their low
        // three bits, so 9 becomes 1.
        if (slot < 0) {
            slot = 0;
        } else if (slot > 7) {
            slot &= 7;
        }
        if (const auto known = newIndexOfSlot.find(slot); known != newIndexOfSlot.end()) {
            face.mMaterialIndex = known->second;
            continue;
        }
        if (size_t(slot) >= bs_Material.size() || size_t(slot) >= names.size()) {
            continue;
        }
        int32_t number = bs_Material[size_t(slot)];
        // Any negative number, kPartNone included, gives way to the default of its slot, so no
        // part built here is left without a number.
        if (number < 0) {
            number = slotDefault(mKind, mSubtype, slot);
        }
        materials.push_back(number);
        const int32_t index = int32_t(materials.size()) - 1;
        newIndexOfSlot[slot] = index;
        face.mMaterialIndex = index;
        size_t nameIndex = size_t(slot);
        // For these subtypes two defaults pick their names from fields 8 and 9 instead of by slot:
        // slot 6 with a negative number gets -23 and so field 8. A real material in the same slot
        // keeps field 6.
        if (mSubtype == 30 || mSubtype == 31) {
            if (number == -23) {
                nameIndex = 8;
            } else if (number == -24) {
                nameIndex = 9;
            }
        }
        mPartNames.push_back(nameIndex < names.size() ? names[nameIndex] : std::string());
    }
    // The old numbers are replaced only after the loop, which still looks them up by old slot.
    bs_Material = std::move(materials);
    setMeshFromLibrary(info, std::move(copy));
}

// Slots are first reduced to four codes, and each code met makes one part. Slots 0, 1 and 4 share
// code 42 and so one part, while slots 2, 3 and 5 give codes 50, 255 and 0. Codes 42 and 0 take
// the same number but stay separate parts, because their names differ.
void baseSymbol::buildDoorPanelParts(genPlanInfo* info, const sym3DDxf& mesh)
{
    if (bs_Material.size() < 2) {
        VIX_ASSERT(bs_Material.size() >= 2);
    }
    const std::vector<std::string> names = loadCommaFields(kDoorPanelPartNames, 4);
    auto name = [&](size_t i) { return i < names.size() ? names[i] : std::string(); };
    constexpr int32_t kSlotCodes[6] = {42, 42, 50, 255, 42, 0};
    auto copy = std::make_unique<sym3DDxf>(mesh);
    std::vector<int32_t> materials;
    std::map<int32_t, int32_t> newIndexOfCode;
    // Entry 1 supplies the frame and entry 0 the glass; where the entry is absent or negative, the
    // plan defaults of kinds 5 and 22 are used instead.
    const int32_t frame = bs_Material.size() > 1 && bs_Material[1] >= 0 ? bs_Material[1] : -5;
    const int32_t glass = !bs_Material.empty() && bs_Material[0] >= 0 ? bs_Material[0] : -22;
    for (sym3DFace& face : copy->mFaces) {
        int32_t slot = oldMaterialSlot(mesh, face);
        if (slot < 0) {
            slot = 0;
        } else if (slot > 5) {
            // Wraps by remainder, since there are six slots: 6 becomes 0 and 11 becomes 5.
            slot %= 6;
        }
        const int32_t code = kSlotCodes[slot];
        if (const auto known = newIndexOfCode.find(code); known != newIndexOfCode.end()) {
            face.mMaterialIndex = known->second;
            continue;
        }
        switch (code) {
        case 42:
            materials.push_back(frame);
            mPartNames.push_back(name(2));
            break;
        case 0:
            materials.push_back(frame);
            mPartNames.push_back(name(1));
            break;
        case 50:
            // Takes the plan default of kind 6 whatever the symbol stores, as only entries 0 and 1
            // are read here.
            materials.push_back(-6);
            mPartNames.push_back(name(3));
            break;
        default:
            materials.push_back(glass);
            mPartNames.push_back(name(0));
            break;
        }
        const int32_t index = int32_t(materials.size()) - 1;
        newIndexOfCode[code] = index;
        face.mMaterialIndex = index;
    }
    // From here on entries are counted by part and no longer by old slot, matching the face
    // indices of the mesh stored next.
    bs_Material = std::move(materials);
    setMeshFromLibrary(info, std::move(copy));
}

void baseSymbol::setMeshFromLibrary(genPlanInfo* info, std::unique_ptr<sym3DDxf> mesh)
{
    if (!mesh) {
        return;
    }
    // A library symbol shows its element's mesh before any table's: the
    // mesh with the renumbered parts replaces the element's, else the
    // faces would keep naming the old slots.
    if (mLibraryElement != nullptr && !mGeometry) {
        mLibraryElement->setMesh(std::move(mesh));
        return;
    }
    // A symbol that already holds its own mesh goes on holding one, and without a table there is
    // nowhere to register it; in both cases the symbol takes ownership.
    if (info == nullptr || mGeometry) {
        mesh->mOwnedCopy = true;
        mGeometry = std::move(mesh);
        return;
    }
    registerMesh(mesh.get(), *info);
}

// An '@' becomes a space, and a hyphen directly before an '@' or a space vanishes together with
// it: "Base-@Cab@2" gives "BaseCab 2". Other hyphens stay, including one at the very end.
std::string baseSymbol::makeRowName(const std::string& fullName)
{
    std::string row;
    row.reserve(fullName.size());
    for (size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '-' && i + 1 < fullName.size() && (fullName[i + 1] == '@' || fullName[i + 1] == ' ')) {
            ++i;
            continue;
        }
        row.push_back(c == '@' ? ' ' : c);
    }
    return row;
}

std::string baseSymbol::getRowName() const { return makeRowName(getName() + getSizeText()); }

double baseSymbol::getListSize(int axis) const
{
    // The placed size: a dimension of 60 at scale 1.5 gives 90, or 900 when the metric setting is
    // on.
    const double size = getDimension(axis) * getScale(axis);
    return gUseMetric != 0 ? size * 10.0 : size;
}

// --- The symbol's materials-list row ------------------------------------------------------

namespace {

constexpr int32_t kListedElectricalKind = 2;
constexpr int32_t kListedElectricalCategory = 20;
constexpr int32_t kListedFrontKind = 5;
constexpr int32_t kPartsNeverBuilt = 314004593;
constexpr int32_t kServiceTexts = 3;
constexpr int32_t kRowCodeColumn = 16;

// The size texts of electrical services, from the materials data file.
// Read once the file could be read; a file without them leaves them empty.
const std::vector<std::string>& serviceTexts()
{
    static std::vector<std::string> texts;
    static bool loaded = false;
    if (!loaded) {
        std::vector<std::string> values;
        const int32_t before = readMatFileItem("SERVICE1", kServiceTexts, values, false);
        if (before >= 0) {
            // The texts are copies: the value buffer is given back at once.
            setMatFileFill(before);
            texts = std::move(values);
            loaded = true;
        }
        // Gives three entries whether or not the read worked, so indexes 0 to 2 are valid. After a
        // failed read the flag stays false, and the next call tries again.
        texts.resize(kServiceTexts);
    }
    return texts;
}

// A length of a size text, in the list's steps, with its unit mark.
std::string listLengthText(double planUnits)
{
    // Rounded to whole steps before formatting: at 16 subdivisions, 24.03 units are 384.48 steps
    // and are written as 384.
    return formatLengthString(static_cast<int>(std::lround(planUnits * gLengthSubdivisions)), false, true);
}

} // namespace

int32_t baseSymbol::getMaterialCategory() const
{
    return mKind == kListedElectricalKind ? kListedElectricalCategory : getKindListCategory(mKind, mSubtype);
}

std::string baseSymbol::serviceText(int index)
{
    const std::vector<std::string>& texts = serviceTexts();
    return index >= 0 && static_cast<size_t>(index) < texts.size() ? texts[static_cast<size_t>(index)]
                                                                   : std::string();
}

std::string baseSymbol::getServiceText() const
{
    // The first flag that matches wins, so a symbol flagged both as wall mounted and as standing
    // on a cabinet gets the wall text. With none of the three the text is empty.
    if ((mFlags & kWallMounted) != 0) {
        return serviceText(kWallService);
    }
    if ((mFlags & kHangsUnderCabinet) != 0) {
        return serviceText(kFloorService);
    }
    if ((mFlags & kStandsOnCabinet) != 0) {
        return serviceText(kCeilingService);
    }
    return {};
}

// The category is handed back through the reference and not written to the row; fillMaterialRow
// does that afterwards.
int32_t baseSymbol::fillPrimaryRow(matRecord& row, int32_t& category)
{
    category = getMaterialCategory();
    // These rows are told apart by mounting and not by size, and their item number is 0 whatever
    // the subtype. Without a mounting flag the row's size text is left as it came.
    if (mKind == kListedElectricalKind) {
        row.setItemNumber(0);
        row.setItemVariant(0);
        if ((mFlags & (kWallMounted | kHangsUnderCabinet | kStandsOnCabinet)) != 0) {
            row.setSizeText(getServiceText());
        }
    } else {
        // Fronts are listed by width and height, everything else by width
        // and depth, each at its placed size.
        const int axis = mKind == kListedFrontKind ? 2 : 1;
        row.setSizeText(listLengthText(getDimension(0) * getScale(0)) + "x" +
                        listLengthText(getDimension(axis) * getScale(axis)));
        row.setItemNumber(mSubtype);
        row.setItemVariant(0);
    }
    row.setUnitType(0);
    row.setManufacturer(mManufacturer != nullptr ? mManufacturer->getRecord().name : std::string());
    return 0;
}

void baseSymbol::fillRowTexts(matRecord& row, bool) { row.setDescription(getRowName()); }

// Part 0 speaks for the whole symbol in the list. The material stays null when a symbol without
// materials has no plan table either, and the row is then given that null.
void baseSymbol::fillMaterialRow(matRecord& row)
{
    int32_t category = 0;
    fillPrimaryRow(row, category);
    row.setCategory(uint16_t(category));
    fillRowTexts(row, false);
    const matDesc* material = nullptr;
    if (hasNoMaterials()) {
        if (const genPlanInfo* info = findPlanInfo(); info != nullptr) {
            material = info->getDefaultMatDesc(resolveMaterialNumber(info, 0));
        }
    } else {
        material = getOwnMaterialDesc(0);
    }
    row.addMaterialName(material);
}

void baseSymbol::addMaterialListItems(matList& list)
{
    matRecord row;
    fillMaterialRow(row);
    // An equal row of the category takes the count; else the row is new.
    int32_t count = 0;
    list.addRecord(row, row.getCategory(), count, 1, false, false, false);
}

const matDesc* baseSymbol::getOwnMaterialDesc(int32_t part) const
{
    return getPartMaterial(findMaterialIndex(part));
}

void baseSymbol::getMaterialPartNames(std::vector<std::string>& names)
{
    // Builds the parts on first demand. The two nulls make ensureMaterialParts use the symbol's
    // own mesh and its own document's table; if either is missing, the names come back empty.
    if (mPartNames.empty()) {
        ensureMaterialParts(nullptr, nullptr);
    }
    names = mPartNames;
}

void baseSymbol::collectMaterialIds(std::set<int16_t>& ids) const
{
    if (bs_Material.empty()) {
        return;
    }
    // Numbers without names mean the parts were never built for the mesh.
    if (mPartNames.empty()) {
        reportInternalError(__FILE_NAME__, __LINE__, kPartsNeverBuilt);
    }
    const genPlanInfo* info = findPlanInfo();
    for (int32_t part = 0; part < numMaterialParts(); ++part) {
        int16_t number = getMaterialNumber(part);
        // Negative codes are resolved through the plan. One that cannot be resolved gives
        // kResolvedNone, itself negative, so the test below leaves it out. Parts that end up with
        // the same material add one id, since the result is a set.
        if (number < 0) {
            number = info != nullptr ? resolveMaterialNumber(info, part) : kResolvedNone;
        }
        if (number >= 0) {
            ids.insert(number);
        }
    }
}

void baseSymbol::addComponentRows(const matList& list, materialListAPI* owner)
{
    materialListComponentObj* ownerRows = owner != nullptr ? owner->heldListComponent() : nullptr;
    if (ownerRows == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "owner->isMaterialObj()");
    }
    // A null owner also leaves ownerRows null, so this test keeps the owner from being used; the
    // share is then 0.
    const int64_t share = ownerRows != nullptr ? owner->countOfChild(this) : 0;
    takeComponentShare(mListComponent, list, ownerRows, share);
}

// An owned symbol answers with its owner's label. Otherwise the first row of its own category that
// has a code decides, a row with an empty code does not end the search, and the row name is the
// last resort.
std::string baseSymbol::getLabel() const
{
    if (mOwner != nullptr) {
        return mOwner->getLabel();
    }
    // A code the user gave the symbol's row in the list names it on labels.
    const int32_t category = getMaterialCategory();
    for (const matRecord& row : mListComponent.getComponentRows()) {
        if (row.getCategory() != category) {
            continue;
        }
        const std::string code = collapseWhitespace(row.columnText(kRowCodeColumn), false);
        if (!code.empty()) {
            return code;
        }
    }
    return getRowName();
}

// --- Opening symbols ---------------------------------------------------------------------------

namespace {

constexpr int kOpeningPartNames = 2602;
constexpr int32_t kExteriorLites = 4;
constexpr int32_t kInteriorLites = 14;

// The element code of a window or door face: its material name when that
// is a decimal number (counted from 1; an empty name counts as the index
// itself), else its material index; below 0 it is 0, above 16 its low four
// bits.
int32_t openingElementCode(const sym3DDxf& mesh, const sym3DFace& face)
{
    const std::string name = mesh.getMaterialName(face.mMaterialIndex);
    const bool digits = name.size() < 10 && std::all_of(name.begin(), name.end(), [](char c) {
                            return std::isdigit(static_cast<unsigned char>(c)) != 0;
                        });
    int32_t code = face.mMaterialIndex;
    // The name "5" gives code 4, and so does an empty name at index 5, because an empty name
    // passes the digit test and is counted from 1 too. A name with other characters at index 5
    // gives 5.
    if (digits) {
        code = (name.empty() ? face.mMaterialIndex : std::stoi(name)) - 1;
    }
    if (code < 0) {
        return 0;
    }
    // 16 is a code of its own and stays; 17 becomes 1 and 20 becomes 4. Results therefore lie
    // between 0 and 16, the range openingElementOf covers.
    return code > 16 ? (code & 15) : code;
}

// The element kind of a code (codes of one kind share it), its part name
// (an index into the ten names, -1 for none) and default material; kind
// -1 takes the material of the part made just before.
struct OpeningElement {
    int32_t kind;
    int32_t name;
    int32_t material;
};

// Codes 2 and 12, 3 and 13, and 6 and 16 come back with the same kind, which is what makes their
// faces share one part later.
OpeningElement openingElementOf(int32_t code)
{
    switch (code) {
    case 0:
        return {0, 5, -25};
    case 1:
        return {1, 4, -4};
    case 2:
    case 12:
        return {2, 7, -6};
    case 3:
    case 13:
        return {3, 0, -22};
    case 4:
        return {4, 6, -4};
    case 5:
        return {5, 9, -32};
    case 6:
    case 16:
        // The 0 here is never stored, since the builder puts another number in its place for this
        // kind.
        return {6, -1, 0};
    case 10:
        return {10, 2, -3};
    case 11:
        return {11, 1, -4};
    case 14:
        return {14, 3, -4};
    case 15:
        // The value of kPartKindZeroDefault, so this part resolves to the plan default of kind 0.
        return {15, 8, -32766};
    default:
        // 7, 8 and 9: parts without a name or material.
        return {code, -1, -32768};
    }
}

} // namespace

// Numbers the parts by element kind in the order they are met, and does not carry over the numbers
// the symbol had. Faces with codes 2, 12 and 5 become parts 0, 0 and 1, with materials -6 and -32.
void openSymbol::buildMaterialPartsFromMesh(genPlanInfo* info, const sym3DDxf& mesh)
{
    auto copy = std::make_unique<sym3DDxf>(mesh);
    // Exterior lites are seen from both sides: each gets a reversed twin a
    // tenth of a unit behind it, of the interior lites.
    const size_t faceCount = copy->mFaces.size();
    // The count is taken before any twin is added, so twins get no twins. Faces are reached by
    // index because push_back may move the whole array.
    for (size_t i = 0; i < faceCount; ++i) {
        int32_t index = copy->mFaces[i].mMaterialIndex;
        if (index > 16) {
            index &= 15;
        }
        if (index != kExteriorLites) {
            continue;
        }
        // Cleared before the copy is taken, so the twin starts without this bit as well.
        copy->mFaces[i].mFaceFlags &= uint8_t(~1u);
        sym3DFace twin = copy->mFaces[i];
        twin.reverse();
        for (uint16_t v = 0; v < twin.vertCount && v < twin.mVertices.size(); ++v) {
            twin.mVertices[v].y += 0.1;
        }
        twin.mMaterialIndex = kInteriorLites;
        copy->mFaces.push_back(twin);
    }
    const std::vector<std::string> names = loadCommaFields(kOpeningPartNames, 10);
    if (getMaterials().size() < 4) {
        VIX_ASSERT(getMaterials().size() >= 4);
    }
    std::vector<int32_t> materials;
    std::vector<std::string> partNames;
    std::map<int32_t, int32_t> partOfKind;
    for (sym3DFace& face : copy->mFaces) {
        const OpeningElement element = openingElementOf(openingElementCode(*copy, face));
        if (const auto known = partOfKind.find(element.kind); known != partOfKind.end()) {
            face.mMaterialIndex = known->second;
            continue;
        }
        // Kind 6 depends on face order: met right after a part made from code 5 it gets -32, and
        // as the very first part it gets kPartNone.
        const int32_t number = element.kind == 6 ? (materials.empty() ? kPartNone : materials.back())
                                                 : element.material;
        materials.push_back(number);
        partNames.push_back(element.name >= 0 && size_t(element.name) < names.size() ? names[size_t(element.name)]
                                                                                      : std::string());
        const int32_t part = int32_t(materials.size()) - 1;
        partOfKind[element.kind] = part;
        face.mMaterialIndex = part;
    }
    // These three calls belong together: the face indices in the new mesh count into both lists,
    // so changing one without the others would give faces the wrong material or name.
    setMaterials(materials);
    setPartNames(partNames);
    setMeshFromLibrary(info, std::move(copy));
}
