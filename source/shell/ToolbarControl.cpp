#include "shell/ToolbarControl.h"

#include <map>
#include <utility>

#include "error/MessagingSystem.h"
#include "shell/CommandIds.h"
#include "shell/ToolbarMgr.h"

namespace {

constexpr long long kUnknownControlKind = 314001664;
constexpr const char* kToolbarControlSource = "ToolbarControl";

const std::vector<int32_t>& noChildren()
{
    static const std::vector<int32_t> empty;
    return empty;
}

std::string buttonPictureName(int32_t id)
{
    return "btn" + std::to_string(id) + "_24";
}

ToggleStateSource& toggleSource()
{
    static ToggleStateSource installed;
    return installed;
}

// The material painter's scope and the arc creation mode start here.
constexpr int32_t kInitialArcMode = 23431;
constexpr int32_t kInitialPainterScope = 321;

using ToggleQuery = bool (*)(int32_t id);

bool renderingTechniquePressed(int32_t id)
{
    const ToggleStateSource& source = toggleSource();
    const bool plan = source.frontIsPlanWindow ? source.frontIsPlanWindow() : false;
    const int technique = source.renderingTechnique ? source.renderingTechnique() : -1;
    if (id == 725) {
        return plan && (technique < 0 || technique == 0);
    }
    return plan && technique == 1;
}

bool texturesPressed(int32_t)
{
    return toggleSource().texturesShown ? toggleSource().texturesShown() : false;
}

bool printPreviewPressed(int32_t)
{
    return toggleSource().inPrintPreview ? toggleSource().inPrintPreview() : false;
}

bool arcModePressed(int32_t id)
{
    return id == (toggleSource().arcCreationMode ? toggleSource().arcCreationMode() : kInitialArcMode);
}

bool painterScopePressed(int32_t id)
{
    return id == (toggleSource().painterScope ? toggleSource().painterScope() : kInitialPainterScope);
}

bool painterBlendPressed(int32_t)
{
    return toggleSource().painterBlends ? toggleSource().painterBlends() : true;
}

const std::map<int32_t, ToggleQuery>& toggleTable()
{
    static const std::map<int32_t, ToggleQuery> table = {
        {725, renderingTechniquePressed},   {818, renderingTechniquePressed},   {23459, texturesPressed},
        {20105, printPreviewPressed},       {204, arcModePressed},              {23431, arcModePressed},
        {321, painterScopePressed},         {23441, painterScopePressed},       {23442, painterScopePressed},
        {23443, painterScopePressed},       {23444, painterScopePressed},       {23479, painterBlendPressed},
    };
    return table;
}

} // namespace

bool isToolbarSetCommand(int32_t id)
{
    return id >= kFirstToolbarSetCommand && id < kToolbarSetCommandEnd;
}

bool isLibraryItemCommand(int32_t id)
{
    return id >= kFirstLibraryItemCommand && id <= kLastLibraryItemCommand;
}

ToolbarControl::~ToolbarControl() = default;

std::shared_ptr<ToolbarControl> ToolbarControl::create(int kind, int32_t id, int32_t mask)
{
    std::shared_ptr<ToolbarControl> control;
    if (kind >= kToolbarCommandKind && kind <= kToolbarToggleKind) {
        control = std::make_shared<ToolbarButton>();
    } else if (kind == kToolbarComboKind) {
        control = std::make_shared<ToolbarComboBox>();
    } else {
        reportInternalError(kToolbarControlSource, __LINE__, kUnknownControlKind);
        return nullptr;
    }
    control->setId(id);
    control->setKind(kind);
    control->setWindowMask(static_cast<int16_t>(mask));
    return control;
}

bool ToolbarControl::setLabel(const std::string&, bool)
{
    return false;
}

bool ToolbarControl::isAvailableFor(int padState) const
{
    if (padState == kAllViewsPadState) {
        return true;
    }
    return (mMask & (int32_t{1} << (padState % 32))) != 0;
}

ToolbarButton& ToolbarControl::asButton()
{
    return NullToolbarButton::shared();
}

const ToolbarButton& ToolbarControl::asButton() const
{
    return NullToolbarButton::shared();
}

std::string ToolbarControl::pictureName() const
{
    return buttonPictureName(mId);
}

bool ToolbarButton::setLabel(const std::string& text, bool redraw)
{
    if (text == mLabel) {
        return false;
    }
    mLabel = text;
    mLabelDrawn = redraw && !text.empty();
    return redraw;
}

int32_t ToolbarButton::firstEnabledChild() const
{
    const ToolbarMgr& manager = ToolbarMgr::getInstance();
    for (const int32_t child : mChildren) {
        if (manager.isToolbarCommand(child) && manager.getControl(child).isEnabled()) {
            return child;
        }
    }
    return -1;
}

const std::vector<int32_t>& NullToolbarButton::getChildren() const
{
    return noChildren();
}

NullToolbarButton& NullToolbarButton::shared()
{
    static NullToolbarButton button;
    return button;
}

const std::vector<int32_t>& ToolbarComboBox::getChildren() const
{
    return noChildren();
}

std::vector<std::string> pictureCandidates(int32_t commandId)
{
    std::vector<std::string> names;
    if (isToolbarSetCommand(commandId)) {
        names.push_back(ToolbarMgr::getInstance().getSetPicturePath(commandId - kFirstToolbarSetCommand));
        names.push_back("DEFAULTTBSET");
        return names;
    }
    if (isLibraryItemCommand(commandId)) {
        names.push_back(customBitmapPath(commandId));
        commandId = kFirstLibraryItemCommand;
    }
    names.push_back(buttonPictureName(commandId));
    names.push_back("BTN100_24");
    return names;
}

bool isToggleCommandPressed(int32_t commandId)
{
    const auto& table = toggleTable();
    const auto found = table.find(commandId);
    return found != table.end() && found->second(commandId);
}

ToggleStateSource setToggleStateSource(ToggleStateSource source)
{
    return std::exchange(toggleSource(), std::move(source));
}
