#include "foundation/VixUtil.h"

#include <cstdio>
#include <ctime>

std::string formatDateTime(int64_t time)
{
    const std::time_t value = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&value, &local) == nullptr) {
        return {};
    }
    int hour = local.tm_hour % 12;
    if (hour == 0) {
        hour = 12;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return buffer;
}
