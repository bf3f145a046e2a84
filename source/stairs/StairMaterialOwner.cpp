#include "stairs/StairMaterialOwner.h"

#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

lobject* getStairMaterialOwner(lobject* secOrLanding, const picture& stairs)
{
    if (secOrLanding == nullptr) {
        getMessagingSystem().assertionFailed("StairMaterials", __LINE__, -1, "secOrLanding != NULL");
        return nullptr;
    }
    if (auto* section = dynamic_cast<stairSection*>(secOrLanding)) {
        return section;
    }
    auto* stop = dynamic_cast<landing*>(secOrLanding);
    if (stop == nullptr) {
        return nullptr;
    }
    // The first section that names the landing's slot at one of its ends.
    const auto& objects = stairs.getObjectList();
    int32_t slot = -1;
    for (int32_t i = 0; i < objects.size() && slot < 0; ++i) {
        slot = objects.getAt(i) == stop ? i : -1;
    }
    for (int32_t i = 0; i < objects.size() && slot >= 0; ++i) {
        auto* section = dynamic_cast<stairSection*>(objects.getAt(i));
        if (section != nullptr && (section->getStartLink() == slot || section->getEndLink() == slot)) {
            return section;
        }
    }
    return nullptr;
}
