/*
 * Implements the page switch container. While attached, it listens to the frame's control values,
 * maps the tagged control's value to a page index and builds that page from the description. The
 * file-scope counters pageNesting and pagesThisBuild are shared by all instances. They cap the
 * recursion that occurs when a new page holds another switch container, which builds its own page
 * on attaching. A replaced page is removed without being deleted and is handed to a timer for
 * deletion. With an animation time set, the old page instead stays as fadingPage beside the new
 * one, a 16 ms timer lowers its alpha, and finishFade then retires it.
 */
#include "gui/uidescription/ui_view_switch_container.h"

#include "gui/lib/controls/control.h"
#include "gui/lib/frame.h"
#include "gui/lib/timer.h"
#include "gui/uidescription/uidescription.h"
#include "gui/uidescription/uidescription_log.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{
namespace
{

constexpr uint32_t kFadeTickMs = 16;
// Pages that hold switch containers whose pages hold switch containers...:
// deeper than this is a description that names itself.
constexpr int kMaxPageNesting = 8;
// Pages built while the outermost one is built: several switches per page at
// every level would multiply beyond any editor's needs.
constexpr int kMaxPagesPerBuild = 16;
int pageNesting = 0;
int pagesThisBuild = 0;

} // namespace

UIViewSwitchContainer::UIViewSwitchContainer(const CRect& size)
    : CViewContainer(size)
{
    setTransparency(true);
}

UIViewSwitchContainer::~UIViewSwitchContainer()
{
    if (auto* owner = getFrame()) owner->unregisterControlValueObserver(this);
}

void UIViewSwitchContainer::setPageSource(const IUIDescription* source, IController* pageController)
{
    description = source;
    controller = pageController;
    descriptionOwner.reset();
    // Only a UIDescription can be pinned. lock() yields an empty pointer when no shared_ptr owns
    // it, leaving the caller to keep the description alive.
    if (const auto* shared = dynamic_cast<const UIDescription*>(source))
        descriptionOwner = shared->weak_from_this().lock();
}

void UIViewSwitchContainer::setTemplateNames(std::vector<std::string> names)
{
    templateNames = std::move(names);
}

void UIViewSwitchContainer::setCurrentViewIndex(int32_t index)
{
    // When detached, the index is only stored; attached() builds the page later.
    if (isAttached())
        showPage(index);
    else
        currentIndex = index;
}

bool UIViewSwitchContainer::attached(CView* parent)
{
    if (!CViewContainer::attached(parent)) return false;
    getFrame()->registerControlValueObserver(this);
    int32_t index = currentIndex;
    // The first control found with the switch tag overrides the stored index.
    if (const CControl* control = findSwitchControl(*getFrame())) index = indexFor(*control);
    showPage(index);
    return true;
}

bool UIViewSwitchContainer::removed(CView* parent)
{
    if (auto* owner = getFrame()) owner->unregisterControlValueObserver(this);
    // A fade in progress ends here, so the fading page is retired and its timer stops before the
    // container leaves the frame.
    finishFade();
    return CViewContainer::removed(parent);
}

void UIViewSwitchContainer::controlValueChanged(CControl* control)
{
    // While a page is being built, the new page's controls may report values. The switching flag
    // makes those reports no-ops.
    if (switching || switchTag == -1 || !control || control->getTag() != switchTag) return;
    showPage(indexFor(*control));
}

int32_t UIViewSwitchContainer::indexFor(const CControl& control) const
{
    // For three templates, last is 2. A value of 0.6 gives 1.2, which is page 1, and 0.75 gives
    // 1.5, which rounds to page 2. With no templates, last is 0 and the index is always 0.
    const auto last = static_cast<float>(std::max<size_t>(templateNames.size(), 1) - 1);
    return static_cast<int32_t>(std::lround(control.getValueNormalized() * last));
}

const CControl* UIViewSwitchContainer::findSwitchControl(const CView& root) const
{
    if (switchTag == -1) return nullptr;
    if (const auto* control = dynamic_cast<const CControl*>(&root);
        control && control->getTag() == switchTag)
        return control;
    // The search is depth-first in child order and returns the first control carrying the tag.
    if (const auto* container = const_cast<CView&>(root).asViewContainer())
        for (uint32_t i = 0; i < container->getNbViews(); ++i)
            if (const CControl* found = findSwitchControl(*container->getView(i))) return found;
    return nullptr;
}

void UIViewSwitchContainer::showPage(int32_t index)
{
    if (templateNames.empty() || !description) return;
    // For three templates, an index of 7 becomes 2 and -1 becomes 0.
    index = std::clamp<int32_t>(index, 0, static_cast<int32_t>(templateNames.size()) - 1);
    // The same index does nothing only while a page is shown. With no page yet, or after a failed
    // build, the page is built again.
    if (currentPage && index == currentIndex) return;
    // The outermost switch resets the count, and every page built at any depth adds to it.
    if (pageNesting == 0) pagesThisBuild = 0;
    if (pageNesting >= kMaxPageNesting || ++pagesThisBuild > kMaxPagesPerBuild)
    {
        logUIDescription({"view switch pages nest too deep or too often at template '",
                          templateNames[index], "'"});
        return;
    }
    ++pageNesting;
    switching = true;
    CView* page = description->createView(templateNames[index].c_str(), controller);
    // Any earlier fade is finished after the new page is built, so at most one page is ever
    // fading.
    finishFade();
    currentIndex = index;
    if (CView* old = std::exchange(currentPage, nullptr))
    {
        // A fade needs a new page and an attached container; otherwise the old page is retired at
        // once.
        if (animationTimeMs > 0 && page && isAttached())
        {
            fadingPage = old;
            fadingPage->setMouseEnabled(false);
            fadeElapsedMs = 0;
            fadeTimer =
                std::make_unique<CVSTGUITimer>([this](CVSTGUITimer*) { fadeStep(); }, kFadeTickMs);
        }
        else
            retire(old);
    }
    if (page)
    {
        const CRect area(0., 0., getWidth(), getHeight());
        page->setViewSize(area, false);
        page->setMouseableArea(area);
        currentPage = page;
        if (fadingPage)
            addView(page, fadingPage);
        else
            addView(page);
    }
    switching = false;
    --pageNesting;
}

void UIViewSwitchContainer::retire(CView* page)
{
    // The page is taken out without deletion, and retiredPages becomes its owner.
    removeView(page, false);
    retiredPages.emplace_back(page);
    if (!retireTimer)
        retireTimer = std::make_unique<CVSTGUITimer>(
            [this](CVSTGUITimer* timer)
            {
                timer->stop();
                // The list moves into a local, so the pages are deleted when the callback returns.
                // clear() leaves the member in a known empty state after the move.
                auto doomed = std::move(retiredPages);
                retiredPages.clear();
            },
            1, false);
    retireTimer->start();
}

void UIViewSwitchContainer::fadeStep()
{
    // With 100 ms, the alpha is 0.84 after the first tick and 0.04 at 96 ms. At 112 ms the elapsed
    // time passes the limit and the fade finishes.
    fadeElapsedMs += kFadeTickMs;
    if (!fadingPage || fadeElapsedMs >= animationTimeMs)
    {
        finishFade();
        return;
    }
    fadingPage->setAlphaValue(1.f - static_cast<float>(fadeElapsedMs) /
                                        static_cast<float>(animationTimeMs));
}

void UIViewSwitchContainer::finishFade()
{
    // The timer is stopped but kept; the next fade replaces it.
    if (fadeTimer) fadeTimer->stop();
    if (CView* page = std::exchange(fadingPage, nullptr)) retire(page);
}

} // namespace VSTGUI
