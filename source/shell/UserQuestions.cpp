#include "shell/UserQuestions.h"

#include <utility>

namespace {

UserQuestionHooks& questionHooks()
{
    static UserQuestionHooks installed;
    return installed;
}

} // namespace

UserQuestionHooks setUserQuestionHooks(const UserQuestionHooks& hooks)
{
    return std::exchange(questionHooks(), hooks);
}

int32_t askStringMessage(int32_t stringId)
{
    return questionHooks().askStringMessage != nullptr ? questionHooks().askStringMessage(stringId) : 0;
}

void showUserWarning(const std::string& text, const char* caption)
{
    if (questionHooks().showWarning != nullptr) {
        questionHooks().showWarning(text, caption);
    }
}

bool askFoundationSettings(TovelView* view, foundation* settings, int32_t mode)
{
    return questionHooks().editFoundation != nullptr && questionHooks().editFoundation(view, settings, mode);
}

int32_t askHowNewFloorIsMade(TovelView* view, int32_t newFloor, int32_t referenceFloor, bool& moveRoof, bool insert)
{
    return questionHooks().askNewFloorKind != nullptr
               ? questionHooks().askNewFloorKind(view, newFloor, referenceFloor, moveRoof, insert)
               : 0;
}

bool askPlanPictureSize(TovelView* view, double& width, double heightRatio, uint16_t& lineWeight,
                        int32_t& dotsPerInch)
{
    return questionHooks().askPictureSize != nullptr &&
           questionHooks().askPictureSize(view, width, heightRatio, lineWeight, dotsPerInch);
}
