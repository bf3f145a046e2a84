#include "library/FloatingLibraryDialog.h"

#include <utility>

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

bool FloatingLibraryDialog::runMaterialSelection(coreWindow*, const MaterialRequest& request, MaterialChoice& choice)
{
    if (!materialAnswerer()) {
        return false;
    }
    MaterialChoice answered;
    if (!materialAnswerer()(request, answered)) {
        return false;
    }
    choice = std::move(answered);
    return true;
}
