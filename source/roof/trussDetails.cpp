/*
 * Finds the text in a truss detail that labels a given truss number. The search walks the detail's
 * picture in list order, keeps to texts with a truss prefix, and compares the first number in each
 * with the one asked for. It stops at the first match, so when two labels carry the same number
 * the earlier one wins.
 */
#include "roof/trussDetails.h"

#include <cctype>
#include <string>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "text/textObj.h"

namespace {

// The prefix must be written in capitals: only the text is raised to upper case before the
// comparison.
bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() ||
            std::toupper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i])) {
            return false;
        }
    }
    return true;
}

// The first number written in the text; -1 when it holds none.
long long firstNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
        ++i;
    }
    if (i == text.size()) {
        return -1;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = value * 10 + (text[i] - '0');
        // Testing after each digit keeps the sum far from overflowing, however long the run of
        // digits; a number above 2147483647 counts as none.
        if (value > 0x7FFFFFFF) {
            return -1;
        }
    }
    return value;
}

} // namespace

const textObj* findTrussLabel(int32_t number, const cadDetail* detail)
{
    if (detail == nullptr) {
        getMessagingSystem().assertionFailed("truss", __LINE__, -1, "cD != NULL");
        return nullptr;
    }
    const SparsePtrArray<lobject*>& objects = detail->getPicture().getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* text = dynamic_cast<const textObj*>(objects.getAt(i));
        if (text == nullptr) {
            continue;
        }
        const std::string& label = text->getText();
        if (!startsWithNoCase(label, "TR-") && !startsWithNoCase(label, "FTR-")) {
            continue;
        }
        // A label without a digit matches no number.
        const long long labelNumber = firstNumber(label);
        // The test for a negative keeps a label without a usable number from matching a truss
        // number of -1.
        if (labelNumber >= 0 && labelNumber == number) {
            return text;
        }
    }
    return nullptr;
}
