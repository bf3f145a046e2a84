#pragma once
// The plain text of a plan: a box holding a multi-line text with tab stops,
// drawn in one font and size, optionally framed as a table, with a
// background fill, an arrow and a hyperlink. It also serves as a room's label and as
// the default text of the plan defaults.
//
// The box's axis starts at the middle of the top edge and runs down the
// text (its length is the box's height, its width the text's width); the
// baseline direction is the axis direction turned by +90 degrees.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/ArrowInterface.h"
#include "cad/BoxInterface.h"
#include "foundation/Location2.h"
#include "text/rootTextObject.h"

class Document;
class edit;
class arrowObj;

class textObj : public BoxInterface, public RecordArrowInterface, public rootTextObject {
public:
    static constexpr const char* kClassName = "textObj";
    static constexpr int16_t kType = 25;
    // Type names of the string table.
    static constexpr int32_t kTextTypeName = 6025;
    static constexpr int32_t kRoomLabelTypeName = 6032;
    // Default layers.
    static constexpr int32_t kRoomLabelLayer = -3;
    static constexpr int32_t kTextLayer = -4;

    // mTextFlags.
    static constexpr uint8_t kRoomLabel = 0x01;
    static constexpr uint8_t kHasTabs = 0x02;
    static constexpr uint8_t kGrid = 0x04;
    static constexpr uint8_t kColumnTitles = 0x08;
    static constexpr uint8_t kSingleLine = 0x10;
    static constexpr uint8_t kLegacyFit = 0x20;
    static constexpr uint8_t kHeading = 0x40;
    static constexpr uint8_t kLegacyArrow = 0x80;
    // mFitFlags.
    static constexpr uint8_t kHidden = 0x01;
    static constexpr uint8_t kFitWidth = 0x02;
    static constexpr uint8_t kFitHeight = 0x04;
    // Justifications.
    static constexpr int32_t kJustifyLeft = 0;
    static constexpr int32_t kJustifyCentre = 1;
    static constexpr int32_t kJustifyRight = 2;
    static constexpr int32_t kJustifyBoth = 3;
    static constexpr int kDefaultStopCount = 20;
    // Fill style 1 with the background colour: the box hides what lies
    // below the text.
    static constexpr int16_t kBackgroundFillStyle = 1;
    // A soft hyphen: where a word may break.
    static constexpr char kSoftHyphen = char(0xAD);

    // An empty text at (0, 0) running down the page, four unit lengths high,
    // with twenty tab stops every ten character widths and side margins of
    // half a character width.
    explicit textObj(Document* document);
    textObj(const textObj& other);
    textObj& operator=(const textObj& other);
    ~textObj() override;

    VISITABLE_AS(textObj, BoxInterface)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    // --- Text content ------------------------------------------------------------
    const std::string& getText() const { return mText; }
    // With refit set the box follows the new text.
    void setText(const std::string& text, bool refit = false);
    int32_t getJustification() const { return mJustification; }
    void setJustification(int32_t justification) { mJustification = justification; }
    uint8_t getTextFlags() const { return mTextFlags; }
    void setTextFlags(uint8_t flags) { mTextFlags = flags; }
    uint8_t getFitFlags() const { return mFitFlags; }
    void setFitFlags(uint8_t flags) { mFitFlags = uint8_t(flags & (kHidden | kFitWidth | kFitHeight)); }
    bool getFitWidth() const { return (mFitFlags & kFitWidth) != 0; }
    void setFitWidth(bool on);
    bool isRoomLabel() const { return (mTextFlags & kRoomLabel) != 0; }
    uint8_t getTabColumns() const { return mTabColumns; }
    double getLeftMargin() const { return mLeftMargin; }
    double getTopMargin() const { return mTopMargin; }
    double getRightMargin() const { return mRightMargin; }
    double getBottomMargin() const { return mBottomMargin; }
    void setMargins(double left, double top, double right, double bottom);
    // The text cut before its first sign or digit (kept whole without one)
    // and the number in the length format appended; an empty text stays.
    void setTrailingNumber(double value);
    const std::string& getHyperlink() const { return mHyperlink; }
    void setHyperlink(const std::string& link) { mHyperlink = link; }
    bool hasHyperlink() const { return mHyperlink.size() > 1; }
    // Whether a link may be opened: only a web address (http or https)
    // without blanks or control characters; a link read from a file is
    // never run as a program or a command.
    static bool isOpenableLink(const std::string& link);
    // (ui/textEntryDlg.cpp) Opens the link in the web browser when it may
    // be opened; anything else is refused with a message. Whether it opened.
    bool openHyperlink() const;
    // Opens the link through the desktop's opener, the link as one
    // argument: web and mail addresses and the program's and known document
    // files at once, a file that could start a program never, anything else
    // after the user agrees; a failure to open is reported.
    void followHyperlink() const;
    // The rotation of the view at the last drawing (not stored).
    double getViewAngle() const { return mViewAngle; }

    // --- Layout (TextObjLayout.cpp) ---------------------------------------------------
    // The text cut at its line ends: each line keeps the CR or LF that ends
    // it, and an LF that follows another line end makes no line.
    std::vector<std::string> splitLines() const;
    // A line cut at its tabs into cells; a tab at the end makes an empty
    // last cell, as the columns count it.
    static std::vector<std::string> splitCells(const std::string& line);
    // The text wrapped to the box's width inside its margins.
    std::vector<std::string> wrapText() const;
    // The width of a line in plan units, one trailing CR left out.
    double measureLine(const std::string& line) const;
    // The widest line plus the side margins.
    double getWidestLine() const;
    // The laid-out text's rectangle (x1, y1 top left; y2 below y1).
    void getTextExtent(double& x1, double& y1, double& x2, double& y2) const;
    double getBoxHeight() const;
    void countTabColumns();
    int32_t getTabStopCount() const { return int32_t(mTabStops.size()); }
    const std::vector<int16_t>& getTabStops() const { return mTabStops; }
    void clearTabStops() { mTabStops.clear(); }
    // Stops beyond the stored ones are made, continuing the last step, and
    // stored.
    int16_t getTabStop(int32_t index);
    void setTabStop(int32_t index, int16_t value);
    void widenTabColumn(int32_t index, double width);
    void fitTabColumns();
    // Margins back to their defaults, the tab columns widened to their
    // cells and the box grown (or, under the fit flags, sized) to the text.
    void fitToText();

    // Texts of old record files that fitted their box afterwards: the box
    // takes the laid-out text's size (moved to keep its middle in files of
    // the oldest versions).
    void fitLegacyBox(int32_t version);
    // Where leader i of an old leader record leaves the text: the middle of
    // the left or right side when its point lies beyond that side, else the
    // top or bottom end of the box's axis, whichever half the point is in.
    Location2 getArrowAnchor(int arrow, const arrowObj& record) const;
    bool getLeaderAttachPoint(const arrowObj& record, int leader, Location2& point) const override
    {
        point = getArrowAnchor(leader, record);
        return true;
    }
    // The old leader record after a text of older files, its leaders made
    // arrow lines of the plan being read.
    void readLegacyLeaders(baseIOStream& stream, int32_t version);

    // --- The room label's reading of the text -------------------------------------------
    // The number by which rooms name their label; -1 for none. Not stored:
    // rooms find their label again by its identity.
    int32_t getObjectId() const { return mObjectId; }
    void setObjectId(int32_t id) { mObjectId = id; }
    const std::string& getFontFace() const;
    void setFontFace(const std::string& face);
    // The centre of the box, and moving the box so that its centre lies on
    // the point.
    void setPosition(const Location2& position);
    // The direction of the box's axis in radians: a room's label takes
    // -pi/2, read horizontally.
    double getDirection() const;
    void setDirection(double radians);
    double getTextHeight() const { return getTextSize(); }
    void setTextHeight(double height);
    // The angle the text is read at, in degrees counter-clockwise.
    double getReadingAngleDegrees() const;
    // Widens [low, high] along x by the text's box about its position.
    void addExtentTo(double range[2]) const;
    // A label that its room has not shown yet: cleared when the room shows it.
    bool isNeverDisplayed() const { return mNeverDisplayed; }
    void setNeverDisplayed(bool on) { mNeverDisplayed = on; }

    // --- The text's own arrow ---------------------------------------------------------
    // The settings live in the own arrow record while the text has one;
    // without it kind, size and colour are the plan's defaults and both ends
    // refer to nothing. The arrow starts at the top end of the box's axis
    // and ends at its bottom end.
    bool canHaveArrows() const override { return true; }
    bool hasArrows() const override { return getEndRecord() != nullptr; }
    // A text's arrow has one head: nowhere to keep a second.
    bool allowsArrowBothEnds() const override { return false; }
    bool getArrowBothEnds() const override { return false; }
    void setArrowBothEnds(bool) override {}
    Location2 getArrowEndPoint() const override { return getAxis().getEndPoint(ENDV); }
    Location2 getArrowStartPoint() const override { return getAxis().getStart(); }

    // --- Plan object answers --------------------------------------------------------------
    void getTypeLayerId(LayerID& id) const override;
    int32_t getTypeNameStringId() const override;
    bool isNotText() const override { return false; }
    bool isWrittenAsRecord() const override { return (mFitFlags & kHidden) == 0; }
    void drawObject(drawingContext& context) override;
    // Drawn on the edit surface of the controller's pick, which stays on the
    // context for the drawing only.
    void drawSelected(drawingContext& context, edit& controller) override;
    using BoxInterface::drawSelected;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // A click anywhere inside the box, or within the tolerance of it, picks
    // the text, as its words fill it: in modes 2 and 5 the distance is
    // lowered to just within the tolerance (nearer than a filled box).
    void refineHit(FindInfo& info, FindInfoResult& result) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centre, double sx, double sy) override;
    // Grows the box by the distance on every side. Shrinking is refused where
    // the box would be no wider than two average characters and its side
    // margins, or no longer than its text; a change clears both fit flags,
    // and one that leaves the box shorter than its text is taken back.
    void offsetOutline(double distance) override;
    // A side dragged to a size: the width (sides 0 and 1) never below two
    // average characters and the side margins, the length (sides 2 and 3)
    // never below the text; the fit flag of the side's axis is cleared. The
    // box still grows to a text wider than it, and a box snug on its text
    // follows the text's height.
    void resizeSide(int side, double size) override;
    // Kind 17 first meets the line down the text's right edge (the box's
    // right side moved in to the widest line); a point near it snaps to it.
    // Other kinds, and a miss, are the box's.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    lobject* clone() const override;
    bool isEqualTo(const lobject& other) const override;
    // (ui/textEntryDlg.cpp) The text entry dialog over the edit's texts.
    int32_t openDialog(edit& context) override;
    // The object identity alone, as some files hold it inside the text part.
    baseIOStream& readTextIdentity(baseIOStream& stream) override;

    // --- Stored form (TextObjStream.cpp) ---------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

protected:
    void takeLegacyHeader(baseIOStream& stream, const LegacyHeader& header) override;
    ArrowRecord* ownArrowRecord() const override { return getEndRecord(); }
    void makeOwnArrowRecord() override { makeEndRecord(); }
    void dropOwnArrowRecord() override { dropEndRecord(); }

private:
    void copyTextPart(const textObj& other);
    // The baseline direction: the axis direction turned by +90 degrees.
    Vector2 baseline() const;
    double availableWidth() const { return getWidth() - mLeftMargin - mRightMargin; }

    int32_t mJustification = kJustifyLeft;
    std::string mText;
    uint8_t mTabColumns = 0;
    uint8_t mTextFlags = 0;
    uint8_t mFitFlags = 0;
    std::vector<int16_t> mTabStops;
    double mViewAngle = 0.0;
    std::string mHyperlink;
    double mLeftMargin = 0.0;
    double mTopMargin = 0.0;
    double mRightMargin = 0.0;
    double mBottomMargin = 0.0;
    int32_t mObjectId = -1;
    bool mNeverDisplayed = false;
};

// A text of the plan defaults' text at the point: the size when positive,
// a box 20 sizes wide and 1.5 sizes high.
textObj* createTextObject(const std::string& text, const Location2& point, double size, Document* document);
// The default text and the default room label of the plan defaults.
textObj* createDefaultText(Document* document);
textObj* createDefaultRoomLabel(Document* document);
