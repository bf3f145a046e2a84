#pragma once
// The copy manager: copying the front plan's selection and pasting it. Here
// only its lifetime: it is closed down when the program ends.
class CopyManager {
public:
    static CopyManager& getInstance();
    // Tells the frame that what can be pasted may have changed (command
    // 20198).
    static void postPasteStateChanged();
    // Releases what the manager holds for the clipboard; later calls do nothing.
    void closeDown();
    bool isClosedDown() const { return mClosedDown; }

private:
    CopyManager() = default;
    bool mClosedDown = false;
};

// The material painter's current material (a material id; -1 for none).
class MaterialPainter {
public:
    static void clearCurrent();
    static int getCurrent();
    static void setCurrent(int materialId);
};
