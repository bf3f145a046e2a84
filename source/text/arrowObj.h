#pragma once
// The old leader record of texts: files of earlier layouts kept up to two
// leaders inside each text. Read from such files and turned into ordinary
// arrow lines (a line, or a polyline where the leader bends) from the
// point where they leave their text.
#include <cstddef>
#include <cstdint>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

class baseIOStream;
class basePlan;
class CADObject;
class cadBlock;
class Document;
class rootTextObject;

class arrowObj {
public:
    static constexpr int kMaxArrows = 2;

    // Straight leaders, none in use, arrowheads of style 11 and five
    // inches of fine steps, no leader setting, the colour by layer.
    arrowObj();

    // The record as the file version stores it.
    void read(baseIOStream& stream, int32_t version);

    // The tip, the bend point and whether leader i runs straight; a leader
    // number beyond the record is reported (and answered by leader 0).
    const Location2& tipAt(int i) const;
    const Location2& kneeAt(int i) const;
    bool isStraight(int i) const;
    void setTip(int i, const Location2& point);
    void setKnee(int i, const Location2& point);
    void setStraight(int i, bool straight);

    int16_t getCount() const { return mCount; }
    void setCount(int16_t count) { mCount = count; }
    int16_t getFlagValue() const { return mFlagValue; }
    void setFlagValue(int16_t value) { mFlagValue = value; }
    int16_t getStyle() const { return mStyle; }
    void setStyle(int16_t style) { mStyle = style; }
    int16_t getSize() const { return mSize; }
    void setSize(int16_t size) { mSize = size; }
    int16_t getLeaderSetting() const { return mLeaderSetting; }
    const byLayerColor& getColor() const { return mColor; }
    void setColor(const byLayerColor& colour) { mColor = colour; }

    // A new line or polyline for leader i of the text (nothing for a leader
    // number not in use): from the text's anchor for it, through the bend
    // point when the two legs differ by more than a degree, to the tip,
    // with an arrowhead of the record's settings, on the text's layer. With
    // a plan of a document the leader joins that document's identities; it
    // is tied to the text only by addLeadersToPlan. Nothing for an object
    // that is no CAD object or keeps no leaders.
    CADObject* makeLeaderObject(basePlan* plan, rootTextObject& text, int leader) const;
    // Every leader in use into the plan's picture: queued behind the objects
    // being read with queue, else added at once. An absent plan is reported.
    // Each leader's start is tied to the text so that it follows the text:
    // at once when added, and for queued leaders (the file being read has
    // not yet given every object its final identity) by attachReadLeaders.
    void addLeadersToPlan(basePlan* plan, rootTextObject& text, bool queue) const;
    // Every leader in use into the CAD block the text belongs to, made
    // without a plan. An absent block is reported.
    void addLeadersToBlock(cadBlock* block, rootTextObject& text) const;
    // The leaders of a text just read go to the plan the stream reads
    // (queued behind its objects), else to the CAD block whose contents it
    // reads; read for anything else they are dropped.
    void handOverLeaders(baseIOStream& stream, rootTextObject& text) const;

    // After the document is read: each leader queued while reading it is
    // tied to its text at the point it leaves the text, when both are still
    // objects of the document. The waiting leaders of the document are then
    // forgotten, as they are by dropReadLeaders (a read that failed, or the
    // document going).
    static void attachReadLeaders(Document& document);
    static void dropReadLeaders(const Document& document);
    // How many leaders of the document wait to be tied.
    static size_t countReadLeaders(const Document& document);

private:
    bool checkIndex(int i, const char* check) const;

    Location2 mTips[kMaxArrows];
    Location2 mKnees[kMaxArrows];
    bool mStraight[kMaxArrows] = {true, true};
    int16_t mCount = 0;
    int16_t mFlagValue = 0;
    int16_t mStyle = 11;
    int16_t mSize = 80;
    int16_t mLeaderSetting = -1;
    byLayerColor mColor;
};
