/*
 * Screens an address through a chain of early refusals, scheme first, then host, then a sweep over
 * the whole string, and separately turns bytes into %XX form. Both functions work byte by byte and
 * keep no state.
 */
#include "foundation/WebAddress.h"

#include <cctype>

bool isAllowedWebAddress(const std::string& address)
{
    const std::string::size_type schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos) {
        return false;
    }
    std::string scheme = address.substr(0, schemeEnd);
    for (char& c : scheme) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (scheme != "http" && scheme != "https") {
        return false;
    }
    const std::string::size_type hostStart = schemeEnd + 3;
    std::string::size_type hostEnd = address.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) {
        hostEnd = address.size();
    }
    if (hostEnd == hostStart) {
        return false;
    }
    // An '@' fails this test, which keeps a user part out, while "[::1]:80" passes.
    for (std::string::size_type i = hostStart; i < hostEnd; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']') {
            return false;
        }
    }
    // The host loop has not looked at the path, query or fragment, so this one covers the full
    // string.
    for (const char ch : address) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

std::string percentEncode(const std::string& text, const std::string& keep)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                           byte == '~' || keep.find(c) != std::string::npos;
        if (plain) {
            encoded += c;
        } else {
            // '%' itself comes here unless keep holds it, so encoding twice turns "%20" into
            // "%2520".
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}
