#include "dwg/DWGDirectToolkitException.h"

namespace DWGDirectToolkit {

namespace {

constexpr const char* kMessages[] = {
    "No database.",
    "Invalid library object pointer.",
    "Invalid library iterator pointer.",
    "Invalid extended data pointer.",
    "Can't find table record.",
    "Can't find block.",
    "Can't obtain layer table from database.",
    "Can't obtain block table from database.",
    "Can't obtain dimension style table from database.",
    "Can't obtain linetype table from database.",
    "Can't obtain text style table from database.",
    "Can't obtain viewport table from database.",
    "Can't obtain model space block from database.",
    "Can't obtain paper space block from database.",
    "Can't obtain block iterator.",
    "No import handler for entity.",
    "A valid password is required.",
    "A layer with the same name already exists.",
    "A block with the same name already exists.",
    "A dimension style with the same name already exists.",
    "A linetype with the same name already exists.",
    "A text style with the same name already exists.",
    "A viewport with the same name already exists.",
    "MText entities are not supported in this version of AutoCAD.",
    "DWGDirect error.",
};
constexpr int32_t kMessageCount = static_cast<int32_t>(sizeof(kMessages) / sizeof(kMessages[0]));

} // namespace

const char* exceptionMessage(int32_t code)
{
    if (code < 1 || code > kMessageCount) {
        return "Unknown Error";
    }
    return kMessages[code - 1];
}

Exception::Exception(int32_t errorCode) : message(exceptionMessage(errorCode)), code(errorCode) {}

} // namespace DWGDirectToolkit
