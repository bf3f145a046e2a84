#pragma once
// The box dragged over part of a plan window that becomes a picture: the
// export command writes it to a file the user chooses, every other command
// of the tool copies it to the clipboard, both as an SVG picture and as the
// window's pixels.
#include <cstdint>

#include "edit/CreateBoxBehavior.h"

// The command that exports the boxed area to a file.
constexpr int32_t kExportPictureCommand = 107;
// The command that copies it to the clipboard.
constexpr int32_t kCopyPictureCommand = 20220;

class CopyImageAreaCreationBehavior : public DeviceBandBehavior {
public:
    explicit CopyImageAreaCreationBehavior(edit& owner);

    // Makes the picture of the band's pixels and delivers it; true when it
    // reached the file or the clipboard.
    bool mouseUp(std::vector<lobject*>& changed, lobject* source, lobject* copy) override;
    int32_t getCursorId() const override { return 23; }
};
