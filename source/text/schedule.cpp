#include "text/schedule.h"

int32_t schedule::getColumnCode(int32_t column) const
{
    if (column < 0 || column >= numColumns()) {
        return -1;
    }
    return mColumnCodes[static_cast<size_t>(column)];
}

std::string schedule::getCustomColumnName(int32_t code) const
{
    const auto found = mCustomNames.find(code);
    return found != mCustomNames.end() ? found->second : std::string();
}
