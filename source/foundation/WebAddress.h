#pragma once
// Addresses the program hands to the user's browser.
#include <string>

// Whether the address may go to the browser: http or https, a host made of
// name, address and port characters (no user part), and no blanks or control
// characters anywhere.
bool isAllowedWebAddress(const std::string& address);
