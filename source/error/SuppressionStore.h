#pragma once
// Remembered answers of one remember scope: 0 never remembers, 1 remembers for
// the session, 2 also keeps its answers in "Dialogs Suppressed.int".
#include <array>
#include <map>
#include <string>

#include "error/MessageRecord.h"

// The file of the permanent answers, in the user settings folder.
inline constexpr const char* kSuppressionFileName = "Dialogs Suppressed.int";

class SuppressionStore {
public:
    // A store of scope 2 keeps its file in the user settings folder.
    explicit SuppressionStore(int scope);
    // A store of scope 2 keeps its file in folder; it loads the file here.
    SuppressionStore(int scope, const std::string& folder);
    // A store of scope 2 whose answers changed writes its file.
    ~SuppressionStore();
    SuppressionStore(const SuppressionStore&) = delete;
    SuppressionStore& operator=(const SuppressionStore&) = delete;

    int getScope() const { return mScope; }
    // The file of a store of scope 2, empty for the other scopes.
    std::string getFilePath() const;

    // Stores the answer unless the scope is 0, the answer is no answer code,
    // or the code has one already.
    void remember(const MessageRecord& record, int answer);
    // The remembered answer for the record's code, 0 for none.
    int lookup(const MessageRecord& record) const;
    void clear();
    bool empty() const { return mAnswers.empty(); }

    // Adds the answers of the file (scope 2 only): one "<code> <label>" per
    // line; damaged lines and unknown labels are skipped, codes already held
    // keep their answer. A missing file adds nothing.
    void load();
    // Writes every answer to the file (scope 2 only), replacing it only once
    // the new file is complete. False when it could not be written.
    bool save();

private:
    int answerOfLabel(const std::string& label) const;

    int mScope;
    std::string mFolder;
    std::map<MessageRecord, int> mAnswers;
    // Answers were added or cleared since the file was read or written.
    bool mChanged = false;
    // The answer labels by code 1 to 8, taken when the store is made so that
    // saving at process exit needs nothing else that may be gone by then.
    std::array<std::string, 8> mLabels;
};
