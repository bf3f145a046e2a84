#include "dwg/DWGDirectContext.h"

namespace DWGDirectToolkit {

bool isDWGDirectContext(const drawingContext& context)
{
    return dynamic_cast<const DWGDirectContext*>(&context) != nullptr;
}

} // namespace DWGDirectToolkit
