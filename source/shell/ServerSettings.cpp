/*
 * Builds the base addresses of two servers from an environment variable or a default host, read
 * anew on each call, and puts web pages after the second.
 */
#include "shell/ServerSettings.h"

#include <cstdlib>

namespace {

// A server's address from its setting or its default host.
std::string serverAddress(const char* variable, const char* defaultHost)
{
    const char* setting = std::getenv(variable);
    std::string address = setting && *setting ? setting : defaultHost;
    if (address.find("://") == std::string::npos) {
        address = "https://" + address;
    }
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    return address;
}

} // namespace

std::string getSupportServerAddress()
{
    return serverAddress("OLVARO_SUPPORT_HOST", kSupportHost);
}

std::string getWebServerAddress()
{
    return serverAddress("OLVARO_WEB_HOST", kWebHost);
}

std::string getMakerWebAddress(const std::string& page)
{
    if (page.find("://") != std::string::npos) {
        return page;
    }
    // An empty page gives the base address alone; "forum/" gets a '/' first.
    return getWebServerAddress() + (page.empty() || page.front() == '/' ? "" : "/") + page;
}
