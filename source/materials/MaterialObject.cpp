/*
 * Keeps an object's own copies of its materials and translates between them and the numbers of a
 * document's table. Capturing or recording turns the owner's part numbers into copies numbered by
 * part; registering turns those copies into numbers of another table and empties the list. Steps
 * that need the owner find it by a cast and do nothing without one. The image collector's adding
 * method is defined here too.
 */
#include "materials/MaterialObject.h"

#include <algorithm>

#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "materials/MaterialImageCollector.h"
#include "materials/matDesc.h"
#include "model/lobject.h"
#include "model/managedObject.h"

namespace {

// The smallest stored material: far more than this, but a bound is enough to
// refuse a damaged count before anything is allocated.
constexpr size_t kMinStoredMaterialBytes = 64;

std::unique_ptr<matDesc> copyOf(const matDesc& material)
{
    return std::make_unique<matDesc>(material);
}

// The material table an object's numbers refer to: its plan's, else that
// of the document that manages it; null when it has neither.
const genPlanInfo* homeTableOfMaterialOwner(const lobject& owner)
{
    // A plan without plan information does not end the search; the managing document is tried
    // next.
    if (const basePlan* home = owner.getBasePlanPtr(); home != nullptr && home->getGenInfo() != nullptr) {
        return home->getGenInfo();
    }
    const auto* managed = dynamic_cast<const ManagedObject*>(&owner);
    if (managed == nullptr || !managed->hasManager()) {
        return nullptr;
    }
    const auto* document = dynamic_cast<const Document*>(&managed->getManager());
    return document != nullptr ? document->getGenInfo() : nullptr;
}

} // namespace

void MaterialImageCollector::addImageFile(const std::string& file)
{
    if (file.empty() || std::find(mFiles.begin(), mFiles.end(), file) != mFiles.end()) {
        return;
    }
    mFiles.push_back(file);
}

MaterialObject::MaterialObject() = default;

MaterialObject::MaterialObject(const MaterialObject& other)
{
    // The list owns its entries, so copying the object copies every material and the two objects
    // share none.
    for (const auto& material : other.mMaterials) {
        mMaterials.push_back(copyOf(*material));
    }
}

MaterialObject& MaterialObject::operator=(const MaterialObject& other)
{
    if (this != &other) {
        // The copies are complete before the old list is replaced, so an exception while copying
        // leaves this object unchanged.
        std::vector<std::unique_ptr<matDesc>> copies;
        for (const auto& material : other.mMaterials) {
            copies.push_back(copyOf(*material));
        }
        mMaterials = std::move(copies);
    }
    return *this;
}

MaterialObject::~MaterialObject() = default;

lobject* MaterialObject::getOwnerObject()
{
    // This is a cast across the class hierarchy: it gives null unless the complete object also
    // derives from lobject.
    return dynamic_cast<lobject*>(this);
}

void MaterialObject::writeMaterials(baseIOStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(mMaterials.size()));
    for (const auto& material : mMaterials) {
        material->write(stream);
    }
}

void MaterialObject::readMaterials(baseIOStream& stream)
{
    mMaterials.clear();
    const int32_t count = stream.readInt32();
    stream.checkCount(count, kMinStoredMaterialBytes);
    // Entries gather in a local list, so a read that throws leaves the object with no materials
    // instead of a part of them.
    std::vector<std::unique_ptr<matDesc>> materials;
    for (int32_t i = 0; i < count; ++i) {
        auto material = std::make_unique<matDesc>();
        material->read(stream);
        materials.push_back(std::move(material));
    }
    mMaterials = std::move(materials);
}

bool MaterialObject::hasSameMaterials(const MaterialObject& other) const
{
    // The comparison goes by position: the same materials held in a different order count as
    // different.
    return std::equal(mMaterials.begin(), mMaterials.end(), other.mMaterials.begin(), other.mMaterials.end(),
                      [](const auto& a, const auto& b) { return a->isEqual(*b); });
}

int32_t MaterialObject::findMaterialIndex(int32_t part) const
{
    for (size_t i = 0; i < mMaterials.size(); ++i) {
        // The part is compared with the entry's number, not its position: a list holding only part
        // 5 answers 0 for part 5.
        if (mMaterials[i]->getNumber() == part) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

matDesc* MaterialObject::getPartMaterial(int32_t position) const
{
    if (position < 0 || position >= getMaterialListSize()) {
        return nullptr;
    }
    return mMaterials[static_cast<size_t>(position)].get();
}

void MaterialObject::setPartMaterial(const matDesc& material)
{
    // Replacing by part keeps the list at one copy per part. An existing entry is assigned in
    // place, so pointers from getPartMaterial stay valid and show the new values.
    const int32_t at = findMaterialIndex(material.getNumber());
    if (at >= 0) {
        *mMaterials[static_cast<size_t>(at)] = material;
        return;
    }
    mMaterials.push_back(copyOf(material));
}

void MaterialObject::removePartMaterial(int32_t part)
{
    std::erase_if(mMaterials, [part](const auto& material) { return material->getNumber() == part; });
}

void MaterialObject::captureMaterial(const genPlanInfo& defaults, int32_t part, int16_t number)
{
    // This test must precede the sign test: 0x8003 is negative as an int16_t, so "no change" would
    // otherwise remove the part's entry.
    if (number == kNoChange) {
        return;
    }
    if (number < 0) {
        removePartMaterial(part);
        return;
    }
    const matDesc* source = defaults.getMatDesc(number);
    // A number the table does not know leaves any earlier copy for the part in place.
    if (source == nullptr) {
        return;
    }
    matDesc copy(*source);
    // The table number gives way to the part: capturing number 12 for part 3 stores a copy of
    // entry 12 numbered 3.
    copy.setNumber(static_cast<int16_t>(part));
    setPartMaterial(copy);
}

void MaterialObject::captureMaterials(const genPlanInfo& defaults)
{
    lobject* owner = getOwnerObject();
    if (owner == nullptr) {
        return;
    }
    // The list is not emptied first, so entries for parts that report "no change" survive from
    // before.
    for (int32_t part = 0; part < owner->numMaterialParts(); ++part) {
        captureMaterial(defaults, part, owner->getMaterialNumber(part));
    }
    for (int32_t i = 0; i < owner->numMaterialChildren(); ++i) {
        lobject* child = owner->getMaterialChild(i);
        MaterialObject* own = child != nullptr ? child->getMaterialObject() : nullptr;
        // A child may hand back this same object; without the second test the recursion would not
        // end.
        if (own != nullptr && own != this) {
            own->captureMaterials(defaults);
        }
    }
}

void MaterialObject::recordMaterials(const genPlanInfo* info)
{
    const lobject* owner = getOwnerObject();
    if (owner == nullptr) {
        return;
    }
    if (info == nullptr) {
        info = homeTableOfMaterialOwner(*owner);
    }
    if (info == nullptr) {
        return;
    }
    // Only the owner's own parts are recorded; unlike captureMaterials, this does not go on to the
    // material children.
    for (int32_t part = 0; part < owner->numMaterialParts(); ++part) {
        captureMaterial(*info, part, owner->getMaterialNumber(part));
    }
}

void MaterialObject::dropRecordedMaterials()
{
    clearMaterials();
}

// The base version ignores the number, so registering changes no part unless the owner overrides
// this.
void MaterialObject::setMaterialNumber(int32_t, int16_t) {}

void MaterialObject::registerMaterials(genPlanInfo& defaults)
{
    for (const auto& material : mMaterials) {
        const int16_t number = defaults.findOrAddMaterial(*material);
        // A negative answer leaves the part's number as it was, though its copy is still dropped
        // below.
        if (number >= 0) {
            setMaterialNumber(material->getNumber(), number);
        }
    }
    // With the list empty, registering again does nothing until materials are captured or read
    // anew.
    clearMaterials();
}

void MaterialObject::registerMaterialsDeep(genPlanInfo& defaults)
{
    // The object's own copies are registered even when it has no owner; only the walk through the
    // children needs one.
    registerMaterials(defaults);
    lobject* owner = getOwnerObject();
    if (owner == nullptr) {
        return;
    }
    for (int32_t i = 0; i < owner->numMaterialChildren(); ++i) {
        lobject* child = owner->getMaterialChild(i);
        MaterialObject* own = child != nullptr ? child->getMaterialObject() : nullptr;
        if (own != nullptr && own != this) {
            own->registerMaterialsDeep(defaults);
        }
    }
}

void MaterialObject::clearMaterials()
{
    mMaterials.clear();
}

void MaterialObject::collectImages(MaterialImageCollector& collector, int32_t extra) const
{
    // Only this object's list is visited, not those of its children. Files shared by several
    // materials are kept once by the collector.
    for (const auto& material : mMaterials) {
        material->collectMaterialImages(collector, extra);
    }
}
