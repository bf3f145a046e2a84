/*
 * Carries material assignments from one document's table to another's, where the same number can
 * stand for a different material. Ordinary objects go through the list of copies in
 * MaterialObject, while roofs use a local vector instead.
 */
#include "materials/MaterialMoves.h"

#include <vector>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "model/lobject.h"

void transferMaterials(MaterialObject& object, Document* from, Document* to)
{
    if (from == to) {
        return;
    }
    // Capturing must come first, since registering overwrites the part numbers that capturing
    // looks up. Without an old document, only copies already in the list are registered.
    if (from != nullptr && from->getGenInfo() != nullptr) {
        object.captureMaterials(*from->getGenInfo());
    }
    if (to != nullptr && to->getGenInfo() != nullptr) {
        object.registerMaterialsDeep(*to->getGenInfo());
    }
}

void moveMaterialsBetweenDocuments(MaterialObject& object, basePlan* newPlan, basePlan* oldPlan)
{
    Document* to = newPlan != nullptr ? newPlan->getDocument() : nullptr;
    Document* from = oldPlan != nullptr ? oldPlan->getDocument() : nullptr;
    transferMaterials(object, from, to);
}

void moveRoofMaterials(lobject& roof, const genPlanInfo* from, genPlanInfo* to)
{
    if (from == to || from == nullptr || to == nullptr) {
        return;
    }
    std::vector<matDesc> copies;
    for (int32_t part = 0; part < roof.numMaterialParts(); ++part) {
        if (const matDesc* material = from->getMatDesc(roof.getMaterialNumber(part))) {
            copies.emplace_back(*material);
            // The copy's number now names the part. If part 2 uses entry 17 and the new table
            // answers 5, the copy carries 2 and part 2 ends with number 5.
            copies.back().setNumber(static_cast<int16_t>(part));
        }
    }
    for (const matDesc& copy : copies) {
        const int16_t number = to->findOrAddMaterial(copy);
        if (number >= 0) {
            roof.setMaterialNumber(copy.getNumber(), number);
        }
    }
    for (int32_t i = 0; i < roof.numMaterialChildren(); ++i) {
        if (lobject* child = roof.getMaterialChild(i)) {
            moveRoofMaterials(*child, from, to);
        }
    }
}
