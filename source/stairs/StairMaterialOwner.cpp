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
    const int32_t id = stop->getLandingId();
    const auto& objects = stairs.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* section = dynamic_cast<stairSection*>(objects.getAt(i));
        if (section != nullptr && id >= 0 && (section->getStartLink() == id || section->getEndLink() == id)) {
            return section;
        }
    }
    return nullptr;
}
