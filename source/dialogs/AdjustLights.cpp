/*
 * Hands the first light of a set to adjustLight and returns its answer; a null or empty set gets
 * an information message and false instead.
 */
#include "dialogs/AdjustLights.h"

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "view3d/OpenglLight.h"

namespace {

constexpr int kNoLightsToAdjustMessage = 272016014;

} // namespace

bool openAdjustLights(TovelView* view, coreWindow* window, const LightSet* lights)
{
    if (lights == nullptr || lights->size() == 0) {
        getMessagingSystem().report("source/adjustlightdlg", __LINE__, kInformation, kNoLightsToAdjustMessage,
                                    nullptr, "");
        return false;
    }
    return adjustLight(view, window, lights->get(0));
}
