#pragma once
// Addresses of the maker's servers that the program reaches.
#include <string>

// The host of the support pages, where the help database answers questions
// about a message code.
inline constexpr const char* kSupportHost = "support.olvaro.example";

// The support server as a base address without a trailing '/'. The
// environment variable OLVARO_SUPPORT_HOST, when set and not empty, takes the
// place of kSupportHost. A value without a scheme is a host name reached over
// https; a value with one ("http://localhost:8080") is used as it stands.
std::string getSupportServerAddress();

// The host of the maker's web pages (product pages, videos, downloads).
inline constexpr const char* kWebHost = "www.olvaro.example";

// The maker's web server as a base address without a trailing '/', taken
// like the support server's from OLVARO_WEB_HOST when it is set.
std::string getWebServerAddress();
// A page of the web server: a path (starting with '/') is put after the
// server's address; a full address (with a scheme) is used as it stands.
std::string getMakerWebAddress(const std::string& page);
