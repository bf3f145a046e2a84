#pragma once
// The drawing context of the DWG export: plan objects draw into the drawing
// database through it, so the pen stack does no device work for it.
#include "draw/windContext.h"

namespace DWGDirectToolkit {

class DWGDirectContext : public windContext {
public:
    explicit DWGDirectContext(TovelView* view) : windContext(view) {}
};

// Whether the context is the DWG export context.
bool isDWGDirectContext(const drawingContext& context);

} // namespace DWGDirectToolkit
