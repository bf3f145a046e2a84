#include "app/ServerSettings.h"

#include <cstdlib>

std::string getSupportServerAddress()
{
    const char* setting = std::getenv("OLVARO_SUPPORT_HOST");
    std::string address = setting && *setting ? setting : kSupportHost;
    if (address.find("://") == std::string::npos) {
        address = "https://" + address;
    }
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    return address;
}
