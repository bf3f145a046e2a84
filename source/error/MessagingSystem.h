#pragma once
// The single reporting service: reports, questions, failed checks and held
// messages, shown or logged as the current message mode decides.
#include <atomic>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "error/MessageKind.h"
#include "error/MessageRecord.h"

class pvector;
class SuppressionStore;

// A value filled into a numbered placeholder of a message text.
class MessageValue {
public:
    MessageValue(const std::string& text) : mValue(text) {}
    MessageValue(const char* text) : mValue(std::string(text ? text : "")) {}
    MessageValue(double number) : mValue(number) {}
    MessageValue(float number) : mValue(double(number)) {}
    template <class Integer, class = std::enable_if_t<std::is_integral_v<Integer>>>
    MessageValue(Integer number) : mValue(static_cast<long long>(number))
    {
    }

    const std::variant<long long, double, std::string>& value() const { return mValue; }
    std::string toString() const;

private:
    std::variant<long long, double, std::string> mValue;
};

using MessageValues = std::vector<MessageValue>;

// Fills the numbered placeholders ("%1%", "%2%" ...) of a text. Values beyond
// the placeholders are dropped, missing ones leave their placeholder empty,
// and a text that is no valid format is used as it stands with the values
// appended, so that a report always goes through.
std::string formatMessageText(const std::string& text, const MessageValues& values);

class MessagingSystem {
public:
    MessagingSystem();
    ~MessagingSystem();
    MessagingSystem(const MessagingSystem&) = delete;
    MessagingSystem& operator=(const MessagingSystem&) = delete;

    void report(const char* file, int line, const MessageKind& kind, int code,
                const pvector* marker = nullptr, const std::string& extra = {});
    void report(const char* file, int line, const MessageKind& kind, int code, const pvector* marker,
                const std::string& extra, const MessageValues& values);

    int ask(const char* file, int line, const MessageKind& kind, int code, const ButtonSet& buttons);
    int ask(const char* file, int line, const MessageKind& kind, int code, const ButtonSet& buttons,
            const MessageValues& values);

    // A failed internal check. True when the user chose Debug. A release
    // build reports it and goes on: it never offers to end the program. A
    // developer build also offers Abort and Debug; Abort saves the recovery
    // copies of the changed plans (the hook below) before the program ends.
    bool assertionFailed(const char* file, int line, int code, const std::string& expression);
    // Whether failed checks offer Abort and Debug (on in developer builds);
    // answers the previous setting.
    static bool setAssertionsMayEndProgram(bool offer);
    static bool assertionsMayEndProgram();
    // Runs before the program ends at an internal failure, so that what the
    // user changed can be recovered at the next start; answers the previous hook.
    using BeforeEndingHook = void (*)();
    static BeforeEndingHook setBeforeEndingHook(BeforeEndingHook hook);
    // Runs the hook once (a failure inside it is swallowed).
    static void runBeforeEndingHook();
    // A failed check described by a catalogue text; breaks into the debugger
    // itself when the user chose Debug.
    void assertionFailedMessage(const char* file, int line, int code);

    void flushDeferredMessages();
    int currentMode() const;
    // How many modes are pushed (0: the default mode is current).
    size_t modeDepth() const { return mModes.size(); }
    bool isShowingMessage() const { return mShowing; }
    void clearRememberedAnswers();
    bool isSuppressed(int code) const;

    // The store of remembered answers of a kind's remember scope.
    SuppressionStore& getStore(const MessageKind& kind);

    // What went through the display step, in order: the newest
    // kMostHistoryRecords records (older ones are dropped first).
    static constexpr size_t kMostHistoryRecords = 10000;
    // How far back the duplicate check looks, in records.
    static constexpr size_t kMostDuplicateCandidates = 64;
    const std::deque<MessageRecord>& history() const { return mHistory; }
    // How many records the history has taken in since the process started,
    // the dropped ones included: a count read before some work and handed to
    // historySince afterwards answers what the work reported, however full the
    // history was.
    uint64_t recordCount() const { return mRecordsTaken.load(); }
    // The kept records added after recordCount() answered count, oldest first.
    std::vector<MessageRecord> historySince(uint64_t count) const;
    // The number of records kept; a smaller number drops the oldest now.
    size_t getHistoryLimit() const { return mHistoryLimit; }
    void setHistoryLimit(size_t limit);
    const std::deque<MessageRecord>& deferred() const { return mDeferred; }

    // Used by the message dialog and the message box.
    int showMessageDialog(MessageRecord& record);
    int showMessageBox(MessageRecord& record);

private:
    friend class MessageModeGuard;
    friend class DefaultMessageModeScope;
    friend class ShowingScope;

    void pushMode(int mode);
    void popMode();
    int displayMessage(MessageRecord& record);
    bool isRecentDuplicate(const MessageRecord& record) const;
    void writeToLogs(const MessageRecord& record) const;
    void drawMarkerInViews(const MessageRecord& record) const;
    void withdrawMarker(const MessageRecord& record) const;
    void submitReport(MessageRecord record);

    std::deque<int> mModes;
    void addToHistory(const MessageRecord& record);

    std::deque<MessageRecord> mHistory;
    std::atomic<uint64_t> mRecordsTaken{0};
    size_t mHistoryLimit = kMostHistoryRecords;
    std::deque<MessageRecord> mDeferred;
    bool mFlushing = false;
    bool mShowing = false;
    std::unique_ptr<SuppressionStore> mStores[3];
};

// The process's messaging system, created on first use (and again when asked
// for during exit, after it was destroyed).
MessagingSystem& getMessagingSystem();

// Pushes a message mode for its lifetime.
class MessageModeGuard {
public:
    explicit MessageModeGuard(int mode);
    ~MessageModeGuard();
    MessageModeGuard(const MessageModeGuard&) = delete;
    MessageModeGuard& operator=(const MessageModeGuard&) = delete;

    // Pops the mode once; later calls and the destructor do nothing more.
    void release();

private:
    bool mActive = true;
};

// Sets the pushed modes aside for its lifetime, so that the default mode (a
// message box) is current, and puts them back when it ends.
class DefaultMessageModeScope {
public:
    DefaultMessageModeScope();
    ~DefaultMessageModeScope();
    DefaultMessageModeScope(const DefaultMessageModeScope&) = delete;
    DefaultMessageModeScope& operator=(const DefaultMessageModeScope&) = delete;

private:
    std::deque<int> mSetAside;
};

// The marker segment of the message being displayed, or null.
extern const pvector* currentMessageMarker;

// The internal-error trace: a report of message 272000001 carrying the trace
// code, shown only while "Display Internal Errors" is on.
void reportInternalErrorCode(const char* file, int line, long long code);

template <class... Unused>
inline void reportInternalError(const char* file, int line, long long code, const Unused&...)
{
    reportInternalErrorCode(file, line, code);
}

namespace error::implementation {

// Registered for its lifetime: suppresses the codes it answers true for.
// Reports of any thread ask the registered suppressors, so a derived class
// enrolls at the end of its constructor and withdraws at the start of its
// destructor: no report meets one that is partly built or partly destroyed.
class MessageSuppressor {
public:
    MessageSuppressor();
    virtual bool suppresses(int code) const = 0;
    virtual ~MessageSuppressor();

    MessageSuppressor(const MessageSuppressor&) = delete;
    MessageSuppressor& operator=(const MessageSuppressor&) = delete;

protected:
    void enroll();
    void withdraw();

private:
    bool mEnrolled = false;
};

class SpecificMessageSuppressor : public MessageSuppressor {
public:
    explicit SpecificMessageSuppressor(int code) : mCode(code) { enroll(); }
    ~SpecificMessageSuppressor() override { withdraw(); }
    bool suppresses(int code) const override { return code == mCode; }

private:
    int mCode;
};

// Suppresses one code for its lifetime, but only when asked to.
class SuppressErrorOptional {
public:
    SuppressErrorOptional(int code, bool suppress);
    ~SuppressErrorOptional();
    SuppressErrorOptional(const SuppressErrorOptional&) = delete;
    SuppressErrorOptional& operator=(const SuppressErrorOptional&) = delete;

private:
    SpecificMessageSuppressor* mSuppressor = nullptr;
};

} // namespace error::implementation

// A failed internal check: reported with its condition text, then, when the
// user asks for it, a stop in the debugger.
#define VIX_ASSERT(condition)                                                                  \
    do {                                                                                       \
        if (!(condition) &&                                                                    \
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, #condition)) {        \
            ::host::breakIntoDebugger();                                                       \
        }                                                                                      \
    } while (false)

namespace host {
void breakIntoDebugger();
}
