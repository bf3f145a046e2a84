#include "dialogwidgets/PropertyControl.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <numbers>
#include <sstream>
#include <type_traits>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include "dialogs/ItemLengthText.h"
#include "dialogs/modalDialog.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/AngleText.h"
#include "foundation/DisplayStyles.h"
#include "foundation/LengthFormatting.h"
#include "foundation/LengthParsing.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"

namespace {

constexpr int kPropertyControlNoChangeTextId = 8068;    // "No Change"
constexpr int kPropertyControlDefaultMarkTextId = 8048; // " (D)"
constexpr int kPropertyControlUnreadableEntry = 272032147;
// A typed number outside the field's range, with the range in the field's
// own notation; the second form for a field without an upper bound.
constexpr int kPropertyControlOutsideRange = 272032330;
constexpr int kPropertyControlBelowMinimum = 272032331;
constexpr long long kUnsupportedKind = 314002937;
constexpr long long kItemsBeforeValues = 314007721;
// The source named by the reports of the kindsInPropertyControl.
constexpr const char* kKindsFile = "PropertyControlDef";

constexpr double kPropertyControlTwoPi = 2.0 * std::numbers::pi;

template <typename T>
constexpr bool kIsInteger = std::is_same_v<T, unsigned char> || std::is_same_v<T, short> || std::is_same_v<T, int> ||
                            std::is_same_v<T, long>;

// Colour settings are shown by their owner (a colour button): the control
// only keeps the value and the state.
template <typename T>
constexpr bool kIsColour = std::is_same_v<T, byLayerColor>;

template <typename T>
constexpr bool kIsClamped = kIsInteger<T> || std::is_same_v<T, double> || std::is_same_v<T, unsigned short>;

constexpr uint32_t kindsInPropertyControl(std::initializer_list<int> list)
{
    uint32_t mask = 0;
    for (const int kind : list) {
        mask |= 1u << kind;
    }
    return mask;
}

// The kindsInPropertyControl each value type shows and reads.
template <typename T>
constexpr uint32_t supportedKinds()
{
    if constexpr (std::is_same_v<T, unsigned char>) {
        return kindsInPropertyControl({kPlain, kCount, kIntegerLength});
    } else if constexpr (std::is_same_v<T, short>) {
        return kindsInPropertyControl({kPlain, kCount, kIntegerLength, kLength});
    } else if constexpr (std::is_same_v<T, int>) {
        return kindsInPropertyControl({kPlain, kCount, kIntegerLength, kLength, kPercent});
    } else if constexpr (std::is_same_v<T, long>) {
        return kindsInPropertyControl({kPlain, kCount, kIntegerLength, kPercent});
    } else if constexpr (std::is_same_v<T, double>) {
        return kindsInPropertyControl({kPlain, kFraction8, kFraction16, kFraction32, kFraction64, kFraction128, kLength, kDimension,
                      kAngle, kDirection, kSlope, kPercent, kCurrency});
    } else {
        return ~0u;
    }
}

template <typename T>
bool supports(int kind)
{
    return kind >= 0 && kind < 32 && (supportedKinds<T>() & (1u << kind)) != 0;
}

// The leading decimal number of a text as C's atol reads it: blanks skipped,
// an optional sign, digits up to the first other character; 0 without any.
// Values beyond the range saturate.
long long leadingInteger(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        value = value > LLONG_MAX / 100 ? LLONG_MAX / 10 : value * 10 + (text[at] - '0');
    }
    return negative ? -value : value;
}

// C's atof in the "C" locale, whatever locale the process or thread runs in.
double leadingReal(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text.c_str(), nullptr, cLocale);
}

template <typename T>
T clampRead(long long value)
{
    if constexpr (std::is_same_v<T, unsigned char>) {
        return static_cast<T>(std::clamp<long long>(value, 0, 255));
    } else if constexpr (std::is_same_v<T, short>) {
        return static_cast<T>(std::clamp<long long>(value, -32768, 32767));
    } else {
        return static_cast<T>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    }
}

std::string integerText(long long value, int kind, bool isDefault)
{
    switch (kind) {
    case kIntegerLength: {
        std::string text = formatLengthString(static_cast<int>(value), false, true);
        if (isDefault) {
            text += loadResourceString(kPropertyControlDefaultMarkTextId);
        }
        return text;
    }
    case kLength:
        return formatLengthStyleString(static_cast<double>(value), gLengthDisplayStyle, true);
    case kPercent:
        return std::to_string(value) + "%";
    default:
        return std::to_string(value);
    }
}

long long integerRead(const std::string& text, int kind)
{
    if (kind == kIntegerLength) {
        int16_t status = 1;
        return parseItemLengthText(text, status);
    }
    return leadingInteger(text);
}

int fractionDenominator(int kind)
{
    return 8 << (kind - kFraction8);
}

double slopeRun()
{
    return gUseMetric != 0 ? 100.0 : 12.0;
}

int angleStyleOf(int kind)
{
    const int style = gAngleDisplayStyle;
    if (kind == kDirection && (style == kAngleStyleBearing || style == kAngleStyleSlope)) {
        return kAngleStyleDegreesMinutesSeconds;
    }
    return style;
}

std::string realText(double value, int kind, int precision, int32_t north)
{
    value += 0.0; // a negative zero shows as zero
    switch (kind) {
    case kPlain:
        return formatFixedString(value, static_cast<int16_t>(precision), 1);
    case kFraction8:
    case kFraction16:
    case kFraction32:
    case kFraction64:
    case kFraction128:
        return bestFractionText(value, fractionDenominator(kind), true);
    case kLength:
        return formatLengthStyleString(value, gLengthDisplayStyle, true);
    case kDimension:
        return formatDisplayLength(value);
    case kAngle:
    case kDirection:
        return formatAngleString(value * 180.0 / std::numbers::pi, angleStyleOf(kind), north);
    case kSlope:
        return formatLengthStyleString(std::tan(value) * slopeRun(), gLengthDisplayStyle, true);
    case kPercent:
        return formatFixedString(value, 6, 1) + "%";
    case kCurrency:
        return formatMoney(value, true, true);
    default:
        return {};
    }
}

// Reads a real of a kind into value; invalid is set for the length kindsInPropertyControl
// when the text is no length, which leaves the value as it was.
void realRead(const std::string& text, int kind, int32_t north, double& value, bool& invalid)
{
    switch (kind) {
    case kPlain:
    case kPercent:
        value = leadingReal(text);
        return;
    case kFraction8:
    case kFraction16:
    case kFraction32:
    case kFraction64:
    case kFraction128: {
        std::string rest;
        value = parseNumber(text, rest);
        return;
    }
    case kLength: {
        int16_t error = 0;
        const double read = parseLengthString(text, nullptr, &error, kParseLengthDefault);
        invalid = error != 0;
        if (!invalid) {
            value = read;
        }
        return;
    }
    case kDimension: {
        double read = 0.0;
        std::string rest;
        invalid = !parseLengthWithUnits(text, &read, rest);
        if (!invalid) {
            value = read;
        }
        return;
    }
    case kAngle:
    case kDirection:
        value = parseAngleString(text, nullptr, nullptr, north) * std::numbers::pi / 180.0;
        return;
    case kSlope: {
        int16_t error = 0;
        const double rise = parseLengthString(text, nullptr, &error, kParseLengthDefault);
        // A slope that is only shown again keeps its angle: rounding the
        // rise to the text would make it drift.
        if (error == 0 && realText(value, kind, 0, north) != text) {
            value = std::atan(rise / slopeRun());
        }
        return;
    }
    case kCurrency:
        value = parseMoney(text);
        return;
    default:
        return;
    }
}

// The "No Change" text as the comparison sees it, made once.
const std::string& normalisedNoChange()
{
    static const std::string text = collapseWhitespace(loadResourceString(kPropertyControlNoChangeTextId), true);
    return text;
}

bool holdsDefaultMarker(const std::string& text)
{
    int16_t status = 1;
    parseItemLengthText(text, status);
    return status == -2;
}

} // namespace

// --- The value holder --------------------------------------------------------------

template <typename T>
PropertyControlBase<T>::PropertyControlBase(int kind, T minimum, T maximum)
    : mMinimum(std::move(minimum)), mMaximum(std::move(maximum)), mKind(kind)
{
}

template <typename T>
int32_t PropertyControlBase<T>::getNorthAngle() const
{
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!\"Implement getNorthGeo\"");
    return 0;
}

template <typename T>
void PropertyControlBase<T>::showNoChange()
{
    if constexpr (!kIsColour<T>) {
        writeText(loadResourceString(kPropertyControlNoChangeTextId));
    }
}

template <typename T>
bool PropertyControlBase<T>::isNoChangeShown()
{
    if (!mNoChange || kIsColour<T>) {
        return mNoChange;
    }
    const std::string text = collapseWhitespace(getText(), true);
    if (text == normalisedNoChange()) {
        return true;
    }
    if (text == "n") {
        // A single n typed over the text asks for "No Change" again.
        writeText(loadResourceString(kPropertyControlNoChangeTextId));
        return true;
    }
    return false;
}

template <typename T>
void PropertyControlBase<T>::writeText(const std::string& text)
{
    const bool updating = mUpdating;
    mUpdating = true;
    setText(text);
    mUpdating = updating;
    mWrittenText = text;
}

template <typename T>
void PropertyControlBase<T>::display(const T& value, bool isDefault)
{
    if constexpr (kIsColour<T>) {
        mNoChange = false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        writeText(value);
    } else if constexpr (std::is_same_v<T, fileString>) {
        writeText(value.str());
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, unsigned short>) {
        writeText(std::to_string(static_cast<int>(value)));
    } else {
        if (!supports<T>(mKind)) {
            reportInternalError(kKindsFile, __LINE__, kUnsupportedKind);
            return;
        }
        if constexpr (std::is_same_v<T, double>) {
            writeText(realText(value, mKind, mPrecision, getNorthAngle()));
        } else {
            writeText(integerText(static_cast<long long>(value), mKind, isDefault));
        }
    }
}

template <typename T>
T PropertyControlBase<T>::readValue()
{
    const std::string text = getText();
    if constexpr (kIsColour<T>) {
        return mValue;
    } else if constexpr (std::is_same_v<T, std::string>) {
        mValue = text;
    } else if constexpr (std::is_same_v<T, fileString>) {
        mValue = fileString(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        mValue = leadingInteger(text) != 0;
    } else if constexpr (std::is_same_v<T, unsigned short>) {
        std::istringstream stream(text);
        unsigned short read = 0;
        mValue = stream >> read ? read : 0;
    } else {
        if (!supports<T>(mKind)) {
            reportInternalError(kKindsFile, __LINE__, kUnsupportedKind);
            return mValue;
        }
        if constexpr (std::is_same_v<T, double>) {
            if (mKind == kCount || mKind == kIntegerLength) {
                reportInternalError(kKindsFile, __LINE__, kUnsupportedKind);
                return mValue;
            }
            const int32_t north = mKind == kAngle || mKind == kDirection ? getNorthAngle() : 0;
            realRead(text, mKind, north, mValue, mInvalid);
        } else {
            mValue = clampRead<T>(integerRead(text, mKind));
        }
    }
    return mValue;
}

template <typename T>
void PropertyControlBase<T>::reset()
{
    mValue = T{};
    mHasValue = false;
    mNoChange = false;
}

template <typename T>
void PropertyControlBase<T>::mergeValue(const T& value, bool isDefault)
{
    if (!mHasValue) {
        mValue = value;
        if (mAttached) {
            display(value, isDefault);
        }
        mHasValue = true;
        return;
    }
    if (mNoChange || value == mValue) {
        return;
    }
    mNoChange = true;
    if (mAttached) {
        showNoChange();
    }
}

template <typename T>
void PropertyControlBase<T>::setValue(const T& value, bool isDefault)
{
    mValue = value;
    if (mAttached) {
        display(value, isDefault);
    }
    mHasValue = true;
}

template <typename T>
void PropertyControlBase<T>::setNoChange()
{
    mNoChange = true;
    if (mAttached) {
        showNoChange();
    }
}

template <typename T>
bool PropertyControlBase<T>::isNoChange()
{
    return mAttached ? isNoChangeShown() : mNoChange;
}

template <typename T>
T PropertyControlBase<T>::getValue()
{
    return mAttached ? readValue() : mValue;
}

template <typename T>
void PropertyControlBase<T>::redisplay()
{
    if (mAttached && !isNoChangeShown()) {
        display(mValue, false);
    }
}

template <typename T>
void PropertyControlBase<T>::clampValue()
{
    if constexpr (kIsClamped<T>) {
        if (mValue < mMinimum) {
            mValue = mMinimum;
        } else if (mValue > mMaximum) {
            mValue = mMaximum;
        }
    }
}

template <typename T>
void PropertyControlBase<T>::clampAndRedisplay()
{
    clampValue();
    display(mValue, false);
}

template <typename T>
void PropertyControlBase<T>::validate()
{
    if (isNoChangeShown()) {
        return;
    }
    if constexpr (kIsInteger<T>) {
        if (holdsDefaultMarker(getText())) {
            return;
        }
    }
    if (mInvalid) {
        if (mReportInvalid) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kPropertyControlUnreadableEntry, nullptr, {});
        }
        mInvalid = false;
    }
    if constexpr (kIsClamped<T>) {
        if constexpr (std::is_same_v<T, double>) {
            // Angles come back into their range by whole turns first.
            if (mKind == kAngle || mKind == kDirection) {
                while (mValue > mMaximum && mValue - kPropertyControlTwoPi >= mMinimum) {
                    mValue -= kPropertyControlTwoPi;
                }
            }
        }
        reportTypedOutsideRange();
        clampAndRedisplay();
    }
}

template <typename T>
void PropertyControlBase<T>::reportTypedOutsideRange()
{
    if constexpr (kIsClamped<T>) {
        // Only what the user typed: a value the program put into the field
        // is brought into the range without a word.
        if (!mReportInvalid || !(mValue < mMinimum || mMaximum < mValue) || getText() == mWrittenText) {
            return;
        }
        const std::string typed = getText();
        const std::string low = shownText(mMinimum);
        if (mMaximum == std::numeric_limits<T>::max()) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kPropertyControlBelowMinimum, nullptr,
                                        {}, {typed, low});
        } else {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kPropertyControlOutsideRange, nullptr,
                                        {}, {typed, low, shownText(mMaximum)});
        }
    }
}

template <typename T>
std::string PropertyControlBase<T>::shownText(const T& value) const
{
    // The same text as display writes for the value.
    if constexpr (std::is_same_v<T, unsigned short>) {
        return std::to_string(static_cast<int>(value));
    } else if constexpr (std::is_same_v<T, double>) {
        return realText(value, mKind, mPrecision, getNorthAngle());
    } else if constexpr (kIsInteger<T>) {
        return integerText(static_cast<long long>(value), mKind, false);
    } else {
        return {};
    }
}

template <typename T>
bool PropertyControlBase<T>::check()
{
    if (!mAttached || isNoChangeShown()) {
        return true;
    }
    if constexpr (kIsInteger<T>) {
        if (holdsDefaultMarker(getText())) {
            return true;
        }
    }
    const T kept = mValue;
    const bool keptInvalid = mInvalid;
    bool good = true;
    if constexpr (kIsClamped<T>) {
        const T read = readValue();
        good = !mInvalid && !(read < mMinimum) && !(mMaximum < read);
    }
    mValue = kept;
    mInvalid = keptInvalid;
    return good;
}

template <typename T>
void PropertyControlBase<T>::setAttached(bool attached)
{
    mAttached = attached;
    if (!mAttached || !mHasValue) {
        return;
    }
    if (mNoChange) {
        showNoChange();
    } else {
        display(mValue, false);
    }
}

// --- The control bound to a dialog item --------------------------------------------

template <typename T>
PropertyControl<T>::PropertyControl(int kind, T minimum, T maximum)
    : PropertyControlBase<T>(kind, std::move(minimum), std::move(maximum))
{
}

template <typename T>
void PropertyControl<T>::attach(modalDialog* dialog, int32_t itemId)
{
    mDialog = dialog;
    attachToDialogItem(dialog, itemId);
    create();
    this->setAttached(getAttachedControl() != nullptr);
}

template <typename T>
std::string PropertyControl<T>::getText() const
{
    wxWindow* control = getAttachedControl();
    if (control == nullptr) {
        return {};
    }
    if (auto* entry = dynamic_cast<wxTextEntry*>(control)) {
        return entry->GetValue().utf8_string();
    }
    return control->GetLabel().utf8_string();
}

template <typename T>
void PropertyControl<T>::setText(const std::string& text)
{
    wxWindow* control = getAttachedControl();
    if (control == nullptr) {
        return;
    }
    if (auto* entry = dynamic_cast<wxTextEntry*>(control)) {
        entry->SetValue(wxString::FromUTF8(text));
    } else {
        control->SetLabel(wxString::FromUTF8(text));
    }
}

template <typename T>
int32_t PropertyControl<T>::getNorthAngle() const
{
    if (mDialog == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "dialog");
        return 0;
    }
    return mDialog->getNorthAngle();
}

template <typename T>
void PropertyControl<T>::showNoChange()
{
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* box = dynamic_cast<wxCheckBox*>(getAttachedControl()); box != nullptr && box->Is3State()) {
            box->Set3StateValue(wxCHK_UNDETERMINED);
        }
    } else {
        PropertyControlBase<T>::showNoChange();
    }
}

template <typename T>
bool PropertyControl<T>::isNoChangeShown()
{
    if constexpr (std::is_same_v<T, bool>) {
        auto* box = dynamic_cast<wxCheckBox*>(getAttachedControl());
        return box != nullptr && box->Is3State() && box->Get3StateValue() == wxCHK_UNDETERMINED;
    } else {
        return PropertyControlBase<T>::isNoChangeShown();
    }
}

template <typename T>
void PropertyControl<T>::display(const T& value, bool isDefault)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* box = dynamic_cast<wxCheckBox*>(getAttachedControl())) {
            const bool updating = this->mUpdating;
            this->mUpdating = true;
            box->Set3StateValue(value ? wxCHK_CHECKED : wxCHK_UNCHECKED);
            this->mUpdating = updating;
        } else if (auto* button = dynamic_cast<wxRadioButton*>(getAttachedControl())) {
            // Checking a radio button unchecks the others of its group.
            const bool updating = this->mUpdating;
            this->mUpdating = true;
            button->SetValue(value);
            this->mUpdating = updating;
        }
    } else {
        PropertyControlBase<T>::display(value, isDefault);
    }
}

template <typename T>
T PropertyControl<T>::readValue()
{
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* button = dynamic_cast<wxRadioButton*>(getAttachedControl())) {
            this->mValue = button->GetValue();
            return this->mValue;
        }
        auto* box = dynamic_cast<wxCheckBox*>(getAttachedControl());
        this->mValue = box != nullptr && box->Get3StateValue() == wxCHK_CHECKED;
        return this->mValue;
    } else {
        return PropertyControlBase<T>::readValue();
    }
}

template <typename T>
void PropertyControl<T>::onValueChanged()
{
    if (!this->mUpdating) {
        readValue();
    }
}

template <typename T>
void PropertyControl<T>::onEditKillFocus()
{
    this->validate();
}

// --- Combo boxes --------------------------------------------------------------------

PropertyControlComboBox::PropertyControlComboBox() : PropertyControl<long>(kCount, INT32_MIN, INT32_MAX) {}

void PropertyControlComboBox::showNoChange()
{
    setSelectedEntry(-1);
}

bool PropertyControlComboBox::isNoChangeShown()
{
    return getSelectedEntry() < 0;
}

void PropertyControlComboBox::display(const long& value, bool)
{
    const bool updating = mUpdating;
    mUpdating = true;
    const int32_t count = getEntryCount();
    for (int32_t index = 0; index < count; ++index) {
        if (getEntryData(index) == value) {
            setSelectedEntry(index);
            break;
        }
    }
    mUpdating = updating;
}

long PropertyControlComboBox::readValue()
{
    const int32_t selected = getSelectedEntry();
    mValue = selected < 0 ? -1 : getEntryData(selected);
    return mValue;
}

void PropertyControlStringComboBox::setItems(const std::vector<std::pair<std::string, long>>& entries)
{
    clearEntries();
    mNoChangeEntry = false;
    if (!mHasValue) {
        reportInternalError(kKindsFile, __LINE__, kItemsBeforeValues);
        return;
    }
    const bool updating = mUpdating;
    mUpdating = true;
    if (mNoChange) {
        setEntryData(addEntry(loadResourceString(kPropertyControlNoChangeTextId)), -1);
        mNoChangeEntry = true;
    }
    for (const auto& [text, data] : entries) {
        setEntryData(addEntry(text), static_cast<int32_t>(data));
    }
    mUpdating = updating;
    if (mNoChange) {
        showNoChange();
    } else {
        display(mValue, false);
    }
}

void PropertyControlStringComboBox::setItems(const std::vector<std::string>& texts)
{
    std::vector<std::pair<std::string, long>> entries;
    entries.reserve(texts.size());
    for (const std::string& text : texts) {
        entries.emplace_back(text, static_cast<long>(entries.size()));
    }
    setItems(entries);
}

void PropertyControlStringComboBox::showNoChange()
{
    if (mNoChangeEntry) {
        display(-1, false);
    }
}

bool PropertyControlStringComboBox::isNoChangeShown()
{
    return mNoChangeEntry && getSelectedEntry() == 0;
}

#define OLVARO_DEFINE_PROPERTY_CONTROL(T) \
    template class PropertyControlBase<T>; \
    template class PropertyControl<T>;
OLVARO_PROPERTY_VALUE_TYPES(OLVARO_DEFINE_PROPERTY_CONTROL)
#undef OLVARO_DEFINE_PROPERTY_CONTROL
