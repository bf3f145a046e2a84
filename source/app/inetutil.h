#pragma once
// The program's questions to its maker's web server (is there an update or
// an upgrade?) and the opening of links that text objects carry.
#include <cstdint>
#include <string>

// Fetches pages over HTTP. Pages that send the browser on with a meta
// refresh are followed, a bounded number of times.
class httpProtocol {
public:
    // The most pages one fetch follows through meta refreshes, and the most
    // bytes read of a page.
    static constexpr int kMaxRedirects = 5;
    static constexpr size_t kMaxPageBytes = 64 * 1024;

    explicit httpProtocol(const std::string& agent);
    virtual ~httpProtocol();
    httpProtocol(const httpProtocol&) = delete;
    httpProtocol& operator=(const httpProtocol&) = delete;

    // Makes the session ready; unless quiet, a failure asks the user to try
    // again ("Could Not Connect", OK and Cancel).
    bool connect(bool directOnly, bool quiet);
    // The page at the address (after its redirects) into page; true when
    // some page of the chain was read.
    bool getPage(const std::string& url, std::string& page, bool quiet);

private:
    // One GET; false when it failed.
    bool fetch(const std::string& url, std::string& page);
    // Unless quiet, asks whether to try again.
    bool askRetry(bool quiet);

    std::string mAgent;
    void* mHandle = nullptr;
};

// The address of a page's meta refresh (searched exactly, in lower case).
bool findMetaRefresh(const std::string& page, std::string& url);

// The query after the server's address: "/cgi-bin/updates?9+259+Oct%2015%202009"
// (upgrades: "/cgi-bin/upgrades?..."). The blanks of the build date are sent
// as %20, as a request line cannot carry them.
std::string makeUpdateQuery(bool upgrade);

// Whether the server's answer names a new program: it starts with "http:".
// The address opened is the answer without its closing line end; one that
// still holds blanks or control characters is not an address.
bool isUpdateAnswer(const std::string& body, std::string* address = nullptr);

// Opens a link of a text object after its checks: web addresses, folders and
// listed document types open at once, programs and scripts are refused with
// a message, anything else only after the user agrees.
void openHyperlink(const std::string& target);
bool isSafeHyperlinkTarget(const std::string& target);
bool hasUrlPrefix(const std::string& target);
bool hasBlockedExtension(const std::string& target);
bool hasProgramDocumentExtension(const std::string& target);
bool hasKnownDocumentExtension(const std::string& target);
void reportBlockedHyperlink(const std::string& target);
