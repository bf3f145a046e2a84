#pragma once
// Addresses the program hands to the user's browser.
#include <string>

// Whether the address may go to the browser: http or https, a host made of
// name, address and port characters (no user part), and no blanks or control
// characters anywhere.
bool isAllowedWebAddress(const std::string& address);

// Every byte of the text but the unreserved characters of addresses (letters,
// digits, "-", "_", ".", "~") and those in keep as %XX, in capitals.
std::string percentEncode(const std::string& text, const std::string& keep = {});
