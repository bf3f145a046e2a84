/*
 * Decides whether a report, question or failed check is dropped, logged, queued, shown or thrown.
 * A report becomes a MessageRecord and passes through submitReport, which queues it or hands it to
 * displayMessage; questions and failed checks go to displayMessage directly, since they need an
 * answer at once. displayMessage asks the suppressors, writes the logs, compares with recent
 * history and then acts by the current mode. Queued records wait until flushDeferredMessages runs
 * with the dialog mode on top. The modes, history and queue are shared by all threads, and the
 * private steps rely on their caller holding the one mutex.
 */
#include "error/MessagingSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

#include <boost/format.hpp>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "draw/windContext.h"
#include "error/FailedCheckHold.h"
#include "error/MessageCatalog.h"
#include "error/MessageLog.h"
#include "error/ShowingScope.h"
#include "error/SuppressionStore.h"
#include "error/VixException.h"
#include "host/DebugOutput.h"
#include "host/SystemMessageBox.h"

// Points into the record that displayMessage is working on, so it is valid only until
// withdrawMarker sets it back to null.
const pvector* currentMessageMarker = nullptr;

namespace {

constexpr int kInternalErrorMessage = 272000001;

// The live messaging system; null before first use and after destruction.
MessagingSystem* gMessagingSystem = nullptr;

// Held by every step that reads or changes the messaging system's state
// (modes, history, held messages, suppressors, remembered answers, the logs),
// since loader threads report while the main thread does. Recursive: showing
// a message may report another. Never destroyed, so that reports made while
// the process exits still find it.
std::recursive_mutex& messagingMutex()
{
    static auto* mutex = new std::recursive_mutex();
    return *mutex;
}

using MessagingLock = std::lock_guard<std::recursive_mutex>;

void destroyMessagingSystem()
{
    // The pointer is null before the destructor runs, so a later call of getMessagingSystem builds
    // a new instance instead of using the dead one.
    delete std::exchange(gMessagingSystem, nullptr);
}

// The set does not own its entries: each suppressor inserts and erases itself, and both happen
// under the messaging mutex because isSuppressed walks the set.
std::set<error::implementation::MessageSuppressor*>& suppressors()
{
    static std::set<error::implementation::MessageSuppressor*> registered;
    return registered;
}

// Identity-tagged pointers mark invalid entries with their top bit.
bool isInvalidTaggedPointer(const void* pointer)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(pointer);
    return bits == 0 || (bits >> (sizeof(bits) * 8 - 1)) != 0;
}

} // namespace


namespace {
std::string joinedValues(const MessageValues& values);
}

// The variant holds one of three types, so the last get cannot fail. Doubles go through the stream
// format, which drops trailing zeros: 2.5 gives "2.5", where std::to_string would give "2.500000".
std::string MessageValue::toString() const
{
    if (const auto* text = std::get_if<std::string>(&mValue)) {
        return *text;
    }
    if (const auto* integer = std::get_if<long long>(&mValue)) {
        return std::to_string(*integer);
    }
    return (boost::format("%1%") % std::get<double>(mValue)).str();
}

namespace {

// Placeholders are "%N%" with N from 1 to this; anything else with a percent
// sign is text, so that a damaged catalogue entry cannot ask for an absurd
// argument number.
constexpr unsigned kMostPlaceholderNumber = 99;

} // namespace

// Works in a single pass, so a percent sign inside an inserted value is never taken for a
// placeholder. With the values 3 and 7, "%1% of %2%" becomes "3 of 7", and "%3%" vanishes. Without
// any values the text comes back untouched, placeholders included.
std::string formatMessageText(const std::string& text, const MessageValues& values)
{
    if (values.empty()) {
        return text;
    }
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '%') {
            size_t j = i + 1;
            unsigned number = 0;
            // At most two digits are read, which keeps the number from overflowing. In "%100%" the
            // scan stops after "10", finds a digit instead of the closing percent sign, and the
            // text stays as it is.
            while (j < text.size() && j - i <= 2 && text[j] >= '0' && text[j] <= '9') {
                number = number * 10 + unsigned(text[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < text.size() && text[j] == '%' && number >= 1 && number <= kMostPlaceholderNumber) {
                if (number <= values.size()) {
                    out += values[number - 1].toString();
                }
                i = j + 1;
                continue;
            }
        }
        // Only this one character is copied when no placeholder matched, and the scan resumes
        // right after it. So in "5%%1%" the first percent sign is kept and "%1%" is still filled
        // in.
        out += text[i];
        ++i;
    }
    return out;
}

namespace {

// The values 5 and "wall" give " (5, wall)", with the leading space so that the result can be
// added straight to a sentence. No values give an empty string.
std::string joinedValues(const MessageValues& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i == 0 ? " (" : ", ") + values[i].toString();
    }
    return values.empty() ? out : out + ")";
}

// The catalogue text of a code with its values filled in. A code the catalogue
// does not know gets the fall-back text, with the values appended so that the
// report still carries them.
std::string catalogueText(int code, const MessageValues& values)
{
    if (!getMessageCatalog().contains(code)) {
        return getErrorMessageText(code) + joinedValues(values);
    }
    return formatMessageText(getErrorMessageText(code), values);
}

} // namespace

MessagingSystem& getMessagingSystem()
{
    const MessagingLock lock(messagingMutex());
    if (gMessagingSystem == nullptr) {
        gMessagingSystem = new MessagingSystem();
        // Registered at every creation, so an instance made again during exit is destroyed as
        // well.
        std::atexit(destroyMessagingSystem);
    }
    return *gMessagingSystem;
}

MessagingSystem::MessagingSystem() = default;

MessagingSystem::~MessagingSystem() = default;

SuppressionStore& MessagingSystem::getStore(const MessageKind& kind)
{
    const MessagingLock lock(messagingMutex());
    // The scope indexes an array of three stores, so it is forced into 0 to 2: -1 becomes 0 and 7
    // becomes 2. The store itself is made on first request and then kept.
    const int scope = kind.rememberScope < 0 ? 0 : (kind.rememberScope > 2 ? 2 : kind.rememberScope);
    auto& store = mStores[scope];
    if (!store) {
        store = std::make_unique<SuppressionStore>(scope);
    }
    return *store;
}

void MessagingSystem::pushMode(int mode)
{
    const MessagingLock lock(messagingMutex());
    mModes.push_back(mode);
}

void MessagingSystem::popMode()
{
    const MessagingLock lock(messagingMutex());
    if (!mModes.empty()) {
        mModes.pop_back();
    }
}

int MessagingSystem::currentMode() const
{
    const MessagingLock lock(messagingMutex());
    // An empty stack means the default mode. submitReport and flushDeferredMessages test for the
    // empty stack themselves, because only a pushed mode may queue messages or release them.
    return mModes.empty() ? kModeMessageBox : mModes.back();
}

// The lock is held through the virtual calls, so a suppressor on another thread cannot finish
// withdrawing while it is being asked.
bool MessagingSystem::isSuppressed(int code) const
{
    const MessagingLock lock(messagingMutex());
    for (const error::implementation::MessageSuppressor* suppressor : suppressors()) {
        if (isInvalidTaggedPointer(suppressor)) {
            throw VixException("MessagingSystem", 629, kVixInvalidTaggedPointer, "*iter");
        }
        if (suppressor->suppresses(code)) {
            return true;
        }
    }
    return false;
}

void MessagingSystem::writeToLogs(const MessageRecord& record) const
{
    const std::string formatted = record.format();
    {
        const host::AlreadyLoggedOutput logged;
        host::outputDebugString(formatted + "\n");
    }
    MessageLog& log = getMessageLog();
    log.append(formatted);
    // Each append writes its own time stamp and tab, so this newline becomes a separate fragment
    // that closes the entry with a nearly blank line.
    log.append('\n');
}

bool MessagingSystem::isRecentDuplicate(const MessageRecord& record) const
{
    // A message with a choice of buttons is never treated as a repeat, since its caller waits for
    // a real answer.
    if (!(record.buttons == kButtonsOK)) {
        return false;
    }
    // Only the newest records are compared: a flood of messages must not make
    // every further report walk all of them.
    size_t looked = 0;
    for (auto it = mHistory.rbegin(); it != mHistory.rend() && looked < kMostDuplicateCandidates; ++it, ++looked) {
        // Records that were not shown are passed over, though they use up the candidate count. The
        // time is thus measured from the last showing: shown at second 100, a repeat at 102 is
        // dropped, but one at 103 is shown again.
        if (!it->shown) {
            continue;
        }
        if (record.time - it->time > 2) {
            // History runs from old to new, so once a shown record is too old, the ones before it
            // need no look.
            return false;
        }
        if (it->sameMessage(record)) {
            return true;
        }
    }
    return false;
}

void MessagingSystem::addToHistory(const MessageRecord& record)
{
    mHistory.push_back(record);
    // The number is given before trimming and the counter never goes back, which keeps the deque
    // sorted by sequence as historySince requires. With a limit of 0 the new record is dropped at
    // once but still counted.
    mHistory.back().sequence = ++mRecordsTaken;
    while (mHistory.size() > mHistoryLimit) {
        mHistory.pop_front();
    }
}

std::vector<MessageRecord> MessagingSystem::historySince(uint64_t count) const
{
    const MessagingLock lock(messagingMutex());
    // The kept records are in sequence order: the first one after the count
    // is found by its number, wherever the cap has moved the front.
    const auto first = std::partition_point(mHistory.begin(), mHistory.end(),
                                            [count](const MessageRecord& record) { return record.sequence <= count; });
    // If records 5 to 14 are kept, a count of 11 yields 12, 13 and 14, and a count of 2 yields all
    // ten. The result is a copy, so it stays valid when the history changes later.
    return {first, mHistory.end()};
}

void MessagingSystem::setHistoryLimit(size_t limit)
{
    const MessagingLock lock(messagingMutex());
    mHistoryLimit = limit;
    while (mHistory.size() > mHistoryLimit) {
        mHistory.pop_front();
    }
}

// Draws in each open view of the front view's document that has type 1 or 2 or is a vector view.
// Without a front view or its document nothing is drawn.
void MessagingSystem::drawMarkerInViews(const MessageRecord& record) const
{
    TovelView* front = getFrontView();
    if (front == nullptr || front->getDocument() == nullptr) {
        return;
    }
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* view = getViewSlot(i);
        if (view == nullptr || !view->isOpen() || view->getDocument() != front->getDocument()) {
            continue;
        }
        if (view->getViewType() == 1 || view->getViewType() == 2 || view->isVectorView()) {
            windContext context(view);
            record.marker.drawMidpointCircle(context);
        }
    }
}

// Runs the same drawing over the views a second time and clears the global pointer, which would
// otherwise outlive the record. Every way out of displayMessage after the marker is set, the
// explicit throw included, has to pass here.
void MessagingSystem::withdrawMarker(const MessageRecord& record) const
{
    if (record.hasMarker) {
        drawMarkerInViews(record);
        currentMessageMarker = nullptr;
    }
}

// The order of the steps matters. A suppressed code leaves no trace in logs or history, whereas a
// repeat is logged and recorded but not shown. kAnswerNone therefore means that nobody answered,
// and callers must not read it as a choice.
int MessagingSystem::displayMessage(MessageRecord& record)
{
    const MessagingLock lock(messagingMutex());
    if (isSuppressed(record.code)) {
        return kAnswerNone;
    }
    writeToLogs(record);
    if (isRecentDuplicate(record)) {
        addToHistory(record);
        return kAnswerNone;
    }
    if (record.hasMarker) {
        currentMessageMarker = &record.marker;
        drawMarkerInViews(record);
    }
    int answer = kAnswerNone;
    switch (currentMode()) {
    case kModeThrow:
        // Messages of icon kind 2 do not throw; they are logged and recorded, and the caller
        // carries on. For the others the exception leaves before the record reaches the history,
        // so only the logs hold it.
        if (record.kind.iconKind != 2) {
            withdrawMarker(record);
            throw std::logic_error(record.format());
        }
        break;
    case kModeDialog:
        answer = showMessageDialog(record);
        break;
    case kModeMessageBox:
        answer = showMessageBox(record);
        break;
    default:
        // A mode without a case above shows nothing: the message is logged and recorded, and the
        // answer stays kAnswerNone.
        break;
    }
    // The history stores a copy, so this comes after the display step: only then does the copy
    // carry the shown flag that isRecentDuplicate looks for.
    addToHistory(record);
    withdrawMarker(record);
    return answer;
}

// Queues a report while a dialog or hold mode is pushed and displays it at once otherwise. A
// queued record reaches the logs only when it is flushed. Reports arriving during a flush are not
// queued, so the flush loop ends even if each display causes another report.
void MessagingSystem::submitReport(MessageRecord record)
{
    const MessagingLock lock(messagingMutex());
    const int mode = currentMode();
    if (!mModes.empty() && (mode == kModeDialog || mode == kModeHold)) {
        if (mFlushing) {
            // A flush is showing the held messages; one that arrives now is not
            // shown, but it is kept in the logs.
            writeToLogs(record);
            return;
        }
        mDeferred.push_back(std::move(record));
        return;
    }
    displayMessage(record);
}

void MessagingSystem::report(const char* file, int line, const MessageKind& kind, int code,
                             const pvector* marker, const std::string& extra)
{
    report(file, line, kind, code, marker, extra, {});
}

void MessagingSystem::report(const char* file, int line, const MessageKind& kind, int code,
                             const pvector* marker, const std::string& extra, const MessageValues& values)
{
    const MessagingLock lock(messagingMutex());
    // Checked before the record is built, because building an error record may write a dump.
    // displayMessage checks again, since a queued record may be shown much later, under other
    // suppressors.
    if (isSuppressed(code)) {
        return;
    }
    const std::string text = catalogueText(code, values);
    MessageRecord record(file ? file : "", line, kind, code, text, kButtonsOK, extra);
    if (marker != nullptr) {
        record.setMarker(*marker);
    }
    if (error::FailedCheckHold* hold = error::FailedCheckHold::holding(code)) {
        // The work that holds the code reports the fault once itself.
        writeToLogs(record);
        hold->noteHeld();
        return;
    }
    submitReport(std::move(record));
}

int MessagingSystem::ask(const char* file, int line, const MessageKind& kind, int code, const ButtonSet& buttons)
{
    return ask(file, line, kind, code, buttons, {});
}

// Never queues, because the caller needs the answer now. It has to cope with kAnswerNone, which
// comes back when the code is suppressed or the current mode shows nothing.
int MessagingSystem::ask(const char* file, int line, const MessageKind& kind, int code, const ButtonSet& buttons,
                         const MessageValues& values)
{
    const MessagingLock lock(messagingMutex());
    const std::string text = catalogueText(code, values);
    MessageRecord record(file ? file : "", line, kind, code, text, buttons, {});
    return displayMessage(record);
}

namespace {

#ifdef NDEBUG
bool gAssertionsMayEndProgram = false;
#else
bool gAssertionsMayEndProgram = true;
#endif
MessagingSystem::BeforeEndingHook gBeforeEndingHook = nullptr;
bool gBeforeEndingRan = false;

} // namespace

// Returns the old setting so that a caller can change it for a while and put it back.
bool MessagingSystem::setAssertionsMayEndProgram(bool offer)
{
    return std::exchange(gAssertionsMayEndProgram, offer);
}

bool MessagingSystem::assertionsMayEndProgram()
{
    return gAssertionsMayEndProgram;
}

MessagingSystem::BeforeEndingHook MessagingSystem::setBeforeEndingHook(BeforeEndingHook hook)
{
    // A newly set hook may run once, even if an earlier one has already run.
    gBeforeEndingRan = false;
    return std::exchange(gBeforeEndingHook, hook);
}

void MessagingSystem::runBeforeEndingHook()
{
    if (gBeforeEndingHook == nullptr || gBeforeEndingRan) {
        return;
    }
    // Set before the call, so that a failure inside the hook that leads back here does not start
    // it a second time.
    gBeforeEndingRan = true;
    try {
        gBeforeEndingHook();
    } catch (...) {
        // The program is ending anyway; what could be kept is kept.
    }
}

bool MessagingSystem::assertionFailed(const char* file, int line, int code, const std::string& expression)
{
    // Read once, so the buttons offered and the meaning given to the answer agree even if the
    // setting changes while the message is up.
    const bool mayEnd = gAssertionsMayEndProgram;
    MessageRecord record(file ? file : "", line, kError, code, "Assertion failed:  " + expression,
                         mayEnd ? kButtonsAssertion : kButtonsOK, {});
    if (error::FailedCheckHold* hold = error::FailedCheckHold::holding(code)) {
        // The work that holds the code reports the fault itself; the check
        // stays in the log for whoever looks into the fault.
        const MessagingLock lock(messagingMutex());
        // This branch does not reach displayMessage, so it has to ask the suppressors itself. The
        // hold is told of the failure even when the log entry is suppressed.
        if (!isSuppressed(code)) {
            writeToLogs(record);
        }
        hold->noteHeld();
        return false;
    }
    const int answer = displayMessage(record);
    if (!mayEnd) {
        return false;
    }
    if (answer == kAnswerAbort) {
        // The hook must come first, as the next call ends the process.
        runBeforeEndingHook();
        host::abortProcess(3);
    }
    // Any other answer, kAnswerNone included, lets the program go on after the failed check.
    return answer == kAnswerDebug;
}

void MessagingSystem::assertionFailedMessage(const char* file, int line, int code)
{
    if (assertionFailed(file, line, code, getErrorMessageText(code))) {
        host::breakIntoDebugger();
    }
}

// Shows the queued messages oldest first, and only while the dialog mode is on top; under another
// mode they stay queued. The mutex is recursive and does not stop this thread from coming back in
// during a display, so the two flags do.
void MessagingSystem::flushDeferredMessages()
{
    const MessagingLock lock(messagingMutex());
    if (mShowing) {
        return;
    }
    if (mModes.empty() || mFlushing) {
        return;
    }
    if (mModes.back() != kModeDialog) {
        return;
    }
    mFlushing = true;
    try {
        while (!mDeferred.empty()) {
            // Copied and removed before it is shown, so a display that throws does not leave the
            // same record at the front for the next flush.
            MessageRecord record = mDeferred.front();
            mDeferred.pop_front();
            displayMessage(record);
        }
    } catch (...) {
        // If the flag stayed set, later flushes would return at once and reports under a dialog or
        // hold mode would only be logged.
        mFlushing = false;
        throw;
    }
    mFlushing = false;
}

void MessagingSystem::clearRememberedAnswers()
{
    const MessagingLock lock(messagingMutex());
    // Going by kind reaches the stores through getStore, which makes one that does not exist yet.
    // Kinds of the same scope just clear their store again.
    for (const MessageKind* kind : {&kError, &kWarning, &kInformation, &kQuestion, &kQuestionRememberSession,
                                    &kQuestionRememberAlways}) {
        getStore(*kind).clear();
    }
}

int MessagingSystem::showMessageBox(MessageRecord& record)
{
    SuppressionStore& store = getStore(record.kind);
    if (store.getScope() != 0) {
        // A result of 0 means that no answer is remembered. A remembered answer returns before the
        // box and leaves the shown flag unset, so the record does not count as a showing in the
        // duplicate check.
        if (const int remembered = store.lookup(record)) {
            return remembered;
        }
    }
    ShowingScope showing(*this);
    unsigned style = host::kMbTaskModal;
    if (record.kind == kError) {
        style |= host::kMbIconError;
    } else if (record.kind == kWarning) {
        style |= host::kMbIconWarning;
    } else if (record.kind == kInformation) {
        style |= host::kMbIconInformation;
    } else if (record.kind == kQuestion || record.kind == kQuestionRememberSession ||
               record.kind == kQuestionRememberAlways) {
        style |= host::kMbIconQuestion;
    }
    const ButtonSet& b = record.buttons;
    if (b == kButtonsOKCancel) {
        style |= host::kMbOkCancel;
    } else if (b == kButtonsYesNo) {
        style |= host::kMbYesNo;
    } else if (b == kButtonsYesNoCancel) {
        style |= host::kMbYesNoCancel;
    } else if (b == kButtonsRetryCancel) {
        style |= host::kMbRetryCancel;
    } else if (b == kButtonsAbortRetryIgnore) {
        style |= host::kMbAbortRetryIgnore;
    } else {
        // A button set that matches none of the above gets a plain OK box.
        style |= host::kMbOk;
    }
    // displayMessage holds the mutex during this call: reports from other threads wait until the
    // box closes, while this thread can still report.
    const int result = host::messageBox(record.text, record.kind.name, style);
    record.shown = true;
    switch (result) {
    case host::kIdOk: return kAnswerOK;
    case host::kIdCancel: return kAnswerCancel;
    case host::kIdAbort: return kAnswerAbort;
    case host::kIdRetry: return kAnswerRetry;
    case host::kIdIgnore: return kAnswerIgnore;
    case host::kIdYes: return kAnswerYes;
    case host::kIdNo: return kAnswerNo;
    default: return kAnswerNone;
    }
}

MessageModeGuard::MessageModeGuard(int mode)
{
    getMessagingSystem().pushMode(mode);
}

MessageModeGuard::~MessageModeGuard()
{
    release();
}

// Pops whatever mode is on top, not necessarily the one this guard pushed, so nested guards have
// to be released in reverse order.
void MessageModeGuard::release()
{
    if (mActive) {
        mActive = false;
        getMessagingSystem().popMode();
    }
}

DefaultMessageModeScope::DefaultMessageModeScope()
{
    const MessagingLock lock(messagingMutex());
    // With the stack empty, reports are displayed at once and flushes do nothing. The lock covers
    // only the swap, and the stack is shared, so the change applies to every thread until the
    // scope ends.
    mSetAside.swap(getMessagingSystem().mModes);
}

DefaultMessageModeScope::~DefaultMessageModeScope()
{
    const MessagingLock lock(messagingMutex());
    // Modes still pushed inside the scope move into mSetAside here and disappear with it.
    getMessagingSystem().mModes.swap(mSetAside);
}

// Does nothing unless the preference is on. The trace code travels as the first value, so it fills
// "%1%" in the catalogue text, or is appended in brackets if the catalogue lacks the message.
void reportInternalErrorCode(const char* file, int line, long long code)
{
    if (!getPrefMgr().getFlag(kPrefDisplayInternalErrors)) {
        return;
    }
    getMessagingSystem().report(file, line, kWarning, kInternalErrorMessage, nullptr, {}, {MessageValue(code)});
}

namespace error::implementation {

MessageSuppressor::MessageSuppressor() = default;

MessageSuppressor::~MessageSuppressor()
{
    // Has no effect if the derived destructor has already withdrawn, as the flag is then cleared.
    withdraw();
}

void MessageSuppressor::enroll()
{
    const MessagingLock lock(messagingMutex());
    if (!mEnrolled) {
        suppressors().insert(this);
        mEnrolled = true;
    }
}

// Waits for the mutex, so once it returns no other thread is still inside suppresses() of this
// object and its destruction can go on.
void MessageSuppressor::withdraw()
{
    const MessagingLock lock(messagingMutex());
    if (mEnrolled) {
        suppressors().erase(this);
        mEnrolled = false;
    }
}

SuppressErrorOptional::SuppressErrorOptional(int code, bool suppress)
{
    if (suppress) {
        mSuppressor = new SpecificMessageSuppressor(code);
    }
}

SuppressErrorOptional::~SuppressErrorOptional()
{
    // The pointer is null when no suppression was asked for, and deleting null does nothing.
    delete mSuppressor;
}

} // namespace error::implementation
