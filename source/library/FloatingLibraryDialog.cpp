#include "library/FloatingLibraryDialog.h"

#include <utility>

#include "library/LibMgr.h"
#include "materials/matDesc.h"

namespace {

FloatingLibraryDialog::MaterialAnswerer& materialAnswerer()
{
    static FloatingLibraryDialog::MaterialAnswerer answerer;
    return answerer;
}

} // namespace

FindObjectInLibraryVisitor::FindObjectInLibraryVisitor(const lobject&)
{
    // No library database holds items yet: nothing equal can be found.
}

FloatingLibraryDialog::MaterialAnswerer FloatingLibraryDialog::setMaterialAnswerer(MaterialAnswerer answerer)
{
    return std::exchange(materialAnswerer(), std::move(answerer));
}

bool FloatingLibraryDialog::runMaterialSelection(coreWindow* owner, const MaterialRequest& request,
                                                 MaterialChoice& choice)
{
    if (!materialAnswerer()) {
        return runMaterialChooser(owner, request, choice);
    }
    MaterialChoice answered;
    if (!materialAnswerer()(request, answered)) {
        return false;
    }
    choice = std::move(answered);
    return true;
}

void FloatingLibraryDialog::MaterialState::takeLibrarySelection(const std::shared_ptr<libObjectElement>& element)
{
    material.reset();
    if (element) {
        material = std::dynamic_pointer_cast<matDesc>(element->getObject());
    }
    code = kCodeLibraryMaterial;
}

void FloatingLibraryDialog::MaterialState::useDefaultMaterial(bool on,
                                                              const std::shared_ptr<libObjectElement>& selection)
{
    if (on) {
        material.reset();
        code = kCodeDefaultMaterial;
    } else {
        takeLibrarySelection(selection);
    }
}

void FloatingLibraryDialog::MaterialState::takeDefaultMaterial(int32_t number, std::shared_ptr<matDesc> chosen)
{
    material = std::move(chosen);
    const auto low = static_cast<uint16_t>(static_cast<uint32_t>(number) & 0xFFFFu);
    code = low != 0 ? static_cast<uint16_t>(static_cast<uint32_t>(-int64_t(number)) & 0xFFFFu) : kCodeDefaultOfPlan;
}
