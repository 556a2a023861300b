#pragma once

#include "gui/lib/control_value_observer.h"
#include "gui/lib/view_container.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI
{

class CVSTGUITimer;
class IController;
class IUIDescription;

// Shows one of several templates as its only page, chosen by the value of the
// controls that carry its switch tag: index = normalized value * (pages - 1),
// rounded. A new page is built from the description with the controller that
// was in charge when the container itself was described; the old page leaves
// the tree at once and is deleted, with its sub-controllers, on the next tick
// of the UI clock.
//
// The container follows the tag, not a control: while attached it hears the
// frame's control values (IControlValueObserver), so it sees a control of that
// tag whoever moves it (the user, a parameter binding, the host) and however
// often the control is rebuilt on another page; on attaching it takes the value
// of the first such control in the frame.
class UIViewSwitchContainer : public CViewContainer, private IControlValueObserver
{
public:
    explicit UIViewSwitchContainer(const CRect& size);
    ~UIViewSwitchContainer() override;

    // The description is kept alive while the container lives when it is a
    // shared UIDescription; otherwise it must outlive the container, as the
    // controller must.
    void setPageSource(const IUIDescription* description, IController* controller);
    void setTemplateNames(std::vector<std::string> names);
    const std::vector<std::string>& getTemplateNames() const { return templateNames; }
    // -1 follows no control.
    void setSwitchControlTag(int32_t tag) { switchTag = tag; }
    int32_t getSwitchControlTag() const { return switchTag; }
    // A page change fades the old page out over this time; 0 switches at once.
    void setAnimationTime(uint32_t ms) { animationTimeMs = ms; }
    uint32_t getAnimationTime() const { return animationTimeMs; }

    // Shows the page of index (clamped); builds it at once when attached,
    // otherwise when the container is attached.
    void setCurrentViewIndex(int32_t index);
    int32_t getCurrentViewIndex() const { return currentIndex; }
    CView* getCurrentView() const { return currentPage; }

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

private:
    void controlValueChanged(CControl* control) override;
    int32_t indexFor(const CControl& control) const;
    const CControl* findSwitchControl(const CView& root) const;
    void showPage(int32_t index);
    void retire(CView* page);
    void fadeStep();
    void finishFade();

    const IUIDescription* description = nullptr;
    std::shared_ptr<const void> descriptionOwner;
    IController* controller = nullptr;
    std::vector<std::string> templateNames;
    int32_t switchTag = -1;
    int32_t currentIndex = 0;
    CView* currentPage = nullptr;
    CView* fadingPage = nullptr;
    uint32_t animationTimeMs = 0;
    uint32_t fadeElapsedMs = 0;
    std::unique_ptr<CVSTGUITimer> fadeTimer;
    // Replaced pages leave the tree at once and are deleted on the next timer
    // tick: a switch happens inside some control's setValue, and that control,
    // or whoever is walking a list of controls, may belong to the old page.
    std::vector<std::unique_ptr<CView>> retiredPages;
    std::unique_ptr<CVSTGUITimer> retireTimer;
    bool switching = false;
};

} // namespace VSTGUI
