#pragma once
// Dialog fields that edit one property of several objects at once.
//
// The owner feeds a field the value of every selected object: when they
// agree the field shows that value, when they differ it shows "No Change",
// and on OK only the fields that no longer show "No Change" are written back.
// PropertyControlBase holds the value, merges, validates and keeps the
// "No Change" state; its display kind decides how the value becomes text and
// how text becomes a value again. PropertyControl binds it to a control of a
// dialog page through windowItem.
//
// `long` fields hold 32 bits, as in the stored objects: what they read is
// kept within the 32-bit range.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/windowItem.h"
#include "foundation/rgbColor.h"
#include "shell/fileString.h"

// The display kinds of property controls.
enum PropertyKind : int {
    kPlain = 0,          // plain number
    kCount = 1,          // whole number (the same text as kPlain)
    kIntegerLength = 2,  // length held in integer length steps
    kFraction8 = 3,      // number with a fraction of at most eighths
    kFraction16 = 4,
    kFraction32 = 5,
    kFraction64 = 6,
    kFraction128 = 7,
    kLength = 8,         // length in the current length style
    kDimension = 9,      // length in dimension notation
    kAngle = 10,         // angle (radians) in the current angle style
    kDirection = 11,     // the same, never as a bearing or a slope
    kSlope = 12,         // angle (radians) shown as rise per run
    kPercent = 13,       // percentage
    kCurrency = 14       // money amount
};

template <typename T>
class PropertyControlBase {
public:
    PropertyControlBase(int kind, T minimum, T maximum);
    virtual ~PropertyControlBase() = default;

    // The text the bound control shows, and replacing it.
    virtual std::string getText() const = 0;
    virtual void setText(const std::string& text) = 0;
    // The north of bearing angles, in seconds of arc.
    virtual int32_t getNorthAngle() const;
    virtual void showNoChange();
    virtual bool isNoChangeShown();
    // Shows a value according to the kind; isDefault adds the default marker
    // to integer lengths.
    virtual void display(const T& value, bool isDefault);
    // Reads the control's text into the value according to the kind.
    virtual T readValue();

    // Forgets the merged values.
    void reset();
    void setKind(int kind) { mKind = kind; }
    int getKind() const { return mKind; }
    void setMinimum(const T& value) { mMinimum = value; }
    void setMaximum(const T& value) { mMaximum = value; }
    void setRange(const T& minimum, const T& maximum)
    {
        mMinimum = minimum;
        mMaximum = maximum;
    }
    void setPrecision(int precision) { mPrecision = precision; }
    void setReportInvalid(bool report) { mReportInvalid = report; }

    // Adds the value of one more selected object: the first is kept, any
    // other value puts the control into the "No Change" state.
    void mergeValue(const T& value, bool isDefault = false);
    // Stores and shows one value; the "No Change" state stays as it is.
    void setValue(const T& value, bool isDefault = false);
    void setNoChange();
    // Whether the control shows (or, detached, holds) "No Change".
    bool isNoChange();
    // The value: read from the control when attached, else the stored one.
    T getValue();
    const T& getStoredValue() const { return mValue; }
    bool hasValue() const { return mHasValue; }
    bool isAttached() const { return mAttached; }
    bool isInvalid() const { return mInvalid; }

    // Writes the value again with the current display settings, unless the
    // control shows "No Change".
    void redisplay();
    void clampAndRedisplay();
    // The check made when the control loses the focus: an entry that could
    // not be read is reported, numbers are brought into the range and
    // rewritten in their canonical form.
    void validate();
    // Whether the entry is acceptable as it stands: "No Change", a control
    // without a window, or text that reads as a value within the range.
    // Nothing is changed or reported.
    bool check();

protected:
    // Binds or unbinds the display; binding shows the pending state.
    void setAttached(bool attached);
    // Writes a text with change notifications ignored meanwhile.
    void writeText(const std::string& text);
    void clampValue();
    // A typed value outside the range is reported with the range.
    void reportTypedOutsideRange();
    // The text the field shows for a value.
    std::string shownText(const T& value) const;

    int mPrecision = 6;
    T mValue{};
    T mMinimum;
    T mMaximum;
    bool mHasValue = false;
    bool mNoChange = false;
    bool mUpdating = false;
    bool mAttached = false;
    bool mInvalid = false;
    bool mReportInvalid = true;
    int mKind;
    // The text the program last wrote into the field: anything else was typed.
    std::string mWrittenText;
};

class modalDialog;

// A property control bound to the control with an id on a dialog page.
template <typename T>
class PropertyControl : public PropertyControlBase<T>, public windowItem {
public:
    PropertyControl(int kind, T minimum, T maximum);

    // Takes over the control of the dialog's current page with the id and
    // shows the pending state.
    virtual void attach(modalDialog* dialog, int32_t itemId);

    std::string getText() const override;
    void setText(const std::string& text) override;
    int32_t getNorthAngle() const override;
    void showNoChange() override;
    bool isNoChangeShown() override;
    void display(const T& value, bool isDefault) override;
    T readValue() override;

    void onValueChanged() override;
    void onEditKillFocus() override;

protected:
    modalDialog* mDialog = nullptr;
};

// A combo box whose entries carry numbers: the value is the number of the
// selected entry (-1 with none selected), and "No Change" is no selection.
class PropertyControlComboBox : public PropertyControl<long> {
public:
    PropertyControlComboBox();

    void showNoChange() override;
    bool isNoChangeShown() override;
    void display(const long& value, bool isDefault) override;
    long readValue() override;
};

// A combo box that fills its own entries after the values were merged, and
// offers "No Change" (number -1) as its first entry when they differed.
class PropertyControlStringComboBox : public PropertyControlComboBox {
public:
    // Entries with their numbers; the second form numbers them 0, 1, 2 ...
    void setItems(const std::vector<std::pair<std::string, long>>& entries);
    void setItems(const std::vector<std::string>& texts);

    void showNoChange() override;
    bool isNoChangeShown() override;

private:
    bool mNoChangeEntry = false;
};

// The value types of property controls, instantiated once in the library.
#define OLVARO_PROPERTY_VALUE_TYPES(X) \
    X(bool)                            \
    X(unsigned char)                   \
    X(short)                           \
    X(unsigned short)                  \
    X(int)                             \
    X(long)                            \
    X(double)                          \
    X(std::string)                     \
    X(fileString)                      \
    X(byLayerColor)

#define OLVARO_DECLARE_PROPERTY_CONTROL(T)        \
    extern template class PropertyControlBase<T>; \
    extern template class PropertyControl<T>;
OLVARO_PROPERTY_VALUE_TYPES(OLVARO_DECLARE_PROPERTY_CONTROL)
#undef OLVARO_DECLARE_PROPERTY_CONTROL
