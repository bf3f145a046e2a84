#include "roof/trussDetails.h"

#include <cctype>

#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"

namespace {

constexpr int16_t kTrussDetailsKind = 3;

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
        if (value > 0x7FFFFFFF) {
            return -1;
        }
    }
    return value;
}

} // namespace

trussDetails* findTrussDetails(Document& document)
{
    plan* first = document.getFloorPlan(1);
    if (first == nullptr) {
        return nullptr;
    }
    for (lobject* object : first->getAnnotationList()) {
        if (object != nullptr && object->which() == kTrussDetailsKind) {
            return dynamic_cast<trussDetails*>(object);
        }
    }
    return nullptr;
}

const trussDetail* findTrussDetail(int32_t number, const trussDetails* container)
{
    if (container == nullptr) {
        getMessagingSystem().assertionFailed("TrussDetails", __LINE__, -1, "cD != NULL");
        return nullptr;
    }
    for (const trussDetail& detail : container->getDetails()) {
        const std::string& name = detail.getName();
        if ((startsWithNoCase(name, "TR-") || startsWithNoCase(name, "FTR-")) && firstNumber(name) == number) {
            return &detail;
        }
    }
    return nullptr;
}
