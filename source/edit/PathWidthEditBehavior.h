#pragma once
// The width drag of paths (roads, stair sections): a handle beside the path
// dragged across it sets the width; the generic edit of the id does the
// work. It carries a restricted-direction snapper for the drag and
// snaps its points as every behaviour does.
#include <cstdint>

#include "edit/AngleSnapper.h"
#include "edit/GenericEditBehavior.h"

class PathWidthEditBehavior : public GenericEditBehavior {
public:
    static constexpr int32_t kBehaviorId = 31;

    explicit PathWidthEditBehavior(edit* controller);

    AngleSnapper& getSnapper() { return mSnapper; }

private:
    AngleSnapper mSnapper;
};
