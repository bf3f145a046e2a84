#pragma once
// The questions and warnings model code puts to the user (a confirmation,
// how to make a new floor, the foundation's settings, a picture's size). The windows install the dialogs that
// ask them when the program's library loads; without them (a build or a test
// without the windows) each question answers as if nothing was shown.
#include <cstdint>
#include <string>

class TovelView;
class foundation;

// The answers of the new floor question. A dialog runner adds the roof
// option to its answer.
constexpr int32_t kNewFloorFromBelow = 1;
constexpr int32_t kNewFloorBlank = 2;
constexpr int32_t kNewFloorTakeRoof = 0x100;

struct UserQuestionHooks {
    // The message dialog of a string-table entry "title%text%first%second%":
    // 1 for the first button, 2 otherwise; 0 when nothing was shown.
    int32_t (*askStringMessage)(int32_t stringId) = nullptr;
    // A warning box with the text and caption (none: no caption) over the
    // active window.
    void (*showWarning)(const std::string& text, const char* caption) = nullptr;
    // The foundation settings of the view; mode 0 to build a foundation, any
    // other for the defaults. False when cancelled.
    bool (*editFoundation)(TovelView* view, foundation* settings, int32_t mode) = nullptr;
    // How a new floor is made: 0 when cancelled, else one of the answers of
    // the new floor question (kNewFloorFromBelow, kNewFloorBlank); after OK
    // moveRoof holds the roof option.
    int32_t (*askNewFloorKind)(TovelView* view, int32_t newFloor, int32_t referenceFloor, bool& moveRoof,
                               bool insert) = nullptr;
    // The size of a picture of the plan: true after OK, with the width (in
    // inches), line weight and resolution stored.
    bool (*askPictureSize)(TovelView* view, double& width, double heightRatio, uint16_t& lineWeight,
                           int32_t& dotsPerInch) = nullptr;
};

// Installs the hooks; answers the ones they replaced.
UserQuestionHooks setUserQuestionHooks(const UserQuestionHooks& hooks);

// The questions, each through its hook.
int32_t askStringMessage(int32_t stringId);
void showUserWarning(const std::string& text, const char* caption);
bool askFoundationSettings(TovelView* view, foundation* settings, int32_t mode);
int32_t askHowNewFloorIsMade(TovelView* view, int32_t newFloor, int32_t referenceFloor, bool& moveRoof, bool insert);
bool askPlanPictureSize(TovelView* view, double& width, double heightRatio, uint16_t& lineWeight,
                        int32_t& dotsPerInch);
