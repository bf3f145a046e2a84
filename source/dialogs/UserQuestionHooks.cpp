// The dialogs behind the questions of shell/UserQuestions.h, installed when
// the program's library loads.
#include <cstdint>
#include <string>

#include "shell/UserQuestions.h"
#include "dialogs/FloorDialogs.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/SmallDialogs.h"
#include "dialogs/StringMessageDialog.h"

namespace {

int32_t askStringMessageDialog(int32_t stringId)
{
    return stringMessageDialog(nullptr, stringId);
}

void showWarningBox(const std::string& text, const char* caption)
{
    showWarning(nullptr, text, caption);
}

bool editFoundationSettings(TovelView* view, foundation* settings, int32_t mode)
{
    return editFoundation(view, settings, mode);
}

const bool gUserQuestionsInstalled = [] {
    UserQuestionHooks hooks;
    hooks.askStringMessage = &askStringMessageDialog;
    hooks.showWarning = &showWarningBox;
    hooks.editFoundation = &editFoundationSettings;
    hooks.askNewFloorKind = &askNewFloorKind;
    hooks.askPictureSize = &runMetafileSizeDialog;
    setUserQuestionHooks(hooks);
    return true;
}();

} // namespace
