#pragma once
// The "Foundation Defaults" dialog: how the foundation under the first floor
// is built. It edits the document's foundation settings in place.
#include <cstdint>

class TovelView;
class foundation;

// The dialog's resource id.
constexpr int32_t kFoundationDialogId = 1110;

// Runs the dialog for the view on the settings; mode 0 opens it to build a
// foundation, any other mode for the defaults. False without settings or when
// the dialog was cancelled.
bool editFoundation(TovelView* view, foundation* settings, int32_t mode);
