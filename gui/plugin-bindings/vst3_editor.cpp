/*
 * Runs the editor's life cycle and its parameter bindings. The constructor reads the template's
 * "size" attribute for the base view, and openFrame builds a frame from that template. While the
 * template is built, verifyView binds each tagged control whose listener is this editor to one
 * ParameterChangeListener per tag, kept in bindings. The control-listener callbacks find that
 * listener by the control's tag and pass the edit gesture on, and tag changes unbind and rebind.
 * closeFrame undoes openFrame in a fixed order, and the parameter finders walk the frame's views
 * from the topmost down to the bound control under a point.
 */
#include "gui/plugin-bindings/vst3_editor.h"

#include "gui/lib/controls/control.h"
#include "gui/lib/frame.h"
#include "gui/lib/timer.h"
#include "gui/plugin-bindings/parameter_change_listener.h"
#include "gui/plugin-bindings/ui_description_file.h"
#include "gui/uidescription/iuidescription.h"
#include "gui/uidescription/ui_attributes.h"

#include "base/source/updatehandler.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace VSTGUI
{
namespace
{

// Linear search over the entries. The first key equal to name wins, and the returned pointer lives
// only as long as attributes does.
const std::string* findAttribute(const UIAttributes& attributes, std::string_view name)
{
    for (const auto& [key, value] : attributes.entries())
        if (key == name) return &value;
    return nullptr;
}

// The template's "size" attribute ("width, height"), or an empty rect.
Steinberg::ViewRect templateSize(const IUIDescription* description, const std::string& name)
{
    // A missing description gives an empty rect, so the base view starts with no size.
    if (!description) return {};
    const UIAttributes* attributes = description->getViewAttributes(name.c_str());
    const std::string* size = attributes ? findAttribute(*attributes, "size") : nullptr;
    if (!size) return {};
    // Example: "400, 300.5" reads a width of 400 and stops at the comma. It then reads 300.5 after
    // the comma, since strtod skips the leading blank, and ceil makes the rect 0, 0, 400, 301.
    char* end = nullptr;
    const double width = std::strtod(size->c_str(), &end);
    // An end equal to the start means no digits were read. The comma must follow the first number
    // directly, so "400 ,300" stops at the blank and fails.
    if (end == size->c_str() || *end != ',') return {};
    const char* second = end + 1;
    const double height = std::strtod(second, &end);
    // The negated test also rejects NaN, because every comparison with NaN is false. The 1e5 cap
    // equals kMaxDescribedCoordinate and keeps the int32 cast in range.
    if (end == second || !(width > 0. && height > 0.) || width > 1e5 || height > 1e5) return {};
    return Steinberg::ViewRect(0, 0, static_cast<Steinberg::int32>(std::ceil(width)),
                               static_cast<Steinberg::int32>(std::ceil(height)));
}

bool hasTag(const CControl* control)
{
    // A tag of -1 marks an untagged control, and such a control is never bound.
    return control->getTag() != -1;
}

} // namespace

// A failed load leaves description null, which openFrame then reports instead of building
// anything.
VST3Editor::VST3Editor(Steinberg::Vst::EditController* controller, UTF8StringPtr templateName,
                       UTF8StringPtr xmlFile)
    : VST3Editor(loadUIDescription(xmlFile), controller, templateName)
{
}

// The base is initialised first, so templateSize still sees the parameter before it is moved into
// the member. A null template name counts as empty. The delegate is the controller itself when the
// controller derives from VST3EditorDelegate, otherwise null, and every delegate call checks for
// null.
VST3Editor::VST3Editor(SharedPointer<IUIDescription> description,
                       Steinberg::Vst::EditController* controller, UTF8StringPtr templateName)
    : FrameEditorView(controller, templateSize(description.get(), templateName ? templateName : ""))
    , controller(controller)
    , delegate(dynamic_cast<VST3EditorDelegate*>(controller))
    , description(std::move(description))
    , templateName(templateName ? templateName : "")
{
}

VST3Editor::~VST3Editor()
{
    // The base class's destructor can no longer reach closeFrame.
    if (FrameEditorView::isAttached()) removed();
    // For an editor that was never attached, this call is what releases the frame.
    close();
}

// Opening offscreen uses the same openFrame as attaching, and returns true at once for an editor
// that is already open.
bool VST3Editor::open()
{
    return openFrame();
}

// Either branch tears the frame down; removed() is the route for an attached editor.
void VST3Editor::close()
{
    // A window still showing the frame goes first.
    if (FrameEditorView::isAttached())
        removed();
    else
        closeFrame();
}

bool VST3Editor::openFrame()
{
    // An open editor is not rebuilt, so a second call keeps the existing views and bindings.
    if (getFrame()) return true;
    if (!description)
    {
        std::fprintf(stderr, "editor: no UI description for template \"%s\"\n",
                     templateName.c_str());
        return false;
    }
    // Parameters tell their dependents through the SDK's update handler; it must exist before
    // the first binding.
    Steinberg::UpdateHandler::instance();
    // Sub-controllers made while the template is built may already look for the frame; it
    // takes its size from the built template.
    adoptFrame(std::make_unique<CFrame>(CRect()));
    CFrame* frame = getFrame();
    // Takes the host's knob mode now; onIdle then reads it again on every tick.
    frame->setKnobMode(Steinberg::Vst::EditController::getHostKnobMode());
    // This editor is the controller for the build, so createView, verifyView and
    // createSubController run for the described views, and bindings fill up during this call.
    CView* view = description->createView(templateName.c_str(), this);
    // On failure, any bindings made so far are detached before the frame is released, so no
    // listener outlives a failed open.
    if (!view)
    {
        std::fprintf(stderr, "editor: the UI description has no template \"%s\"\n",
                     templateName.c_str());
        releaseBindings();
        releaseFrame();
        return false;
    }
    // A new frame is at zoom 1, so pixels are view units until applyScale.
    frame->setViewSize(CRect(0., 0., view->getWidth(), view->getHeight()), false);
    view->setViewSize(CRect(0., 0., view->getWidth(), view->getHeight()), false);
    frame->addView(view);
    applyScale();
    // didOpen comes after the views are built and bound, and the idle timer starts only after it.
    if (delegate) delegate->didOpen(this);
    // The timer captures this. closeFrame resets it before anything is released.
    idleTimer = std::make_unique<CVSTGUITimer>([this](CVSTGUITimer*) { onIdle(); }, kIdleRateMs);
    return true;
}

void VST3Editor::closeFrame()
{
    CFrame* frame = getFrame();
    // With no frame there is nothing to do, so close and the destructor can reach this more than
    // once.
    if (!frame) return;
    // A drag in progress ends while its binding can still tell the host.
    frame->platformOnMouseCancel();
    // willClose still sees the views and their bindings in place.
    if (delegate) delegate->willClose(this);
    // The timer stops first, so onIdle cannot deliver deferred updates during teardown.
    idleTimer.reset();
    // Listeners stop observing before the views die. The second release after removeAll also drops
    // any binding that was made while the views were being removed.
    releaseBindings();
    // Views and the sub-controllers they own go while the frame still exists: a sub-controller
    // unregisters from the frame in its destructor.
    frame->removeAll(true);
    releaseBindings();
    releaseFrame();
}

void VST3Editor::onIdle()
{
    // Each tick reads the host's knob mode again, so a change reaches an open frame within about
    // kIdleRateMs (30 ms).
    if (CFrame* frame = getFrame())
        frame->setKnobMode(Steinberg::Vst::EditController::getHostKnobMode());
    // Gone once the module's static objects are, while a host may still show the editor.
    if (auto* updates = Steinberg::UpdateHandler::instance(false)) updates->triggerDeferedUpdates();
}

void VST3Editor::releaseBindings()
{
    // A listener's release may reach back into the map; empty it first.
    auto released = std::move(bindings);
    // A moved-from map is valid but unspecified, so clear() makes it certainly empty before any
    // detach runs.
    bindings.clear();
    // detach ends open gestures and stops observing. Each listener is then released when the local
    // map goes out of scope.
    for (auto& [tag, listener] : released)
        listener->detach();
}

ParameterChangeListener* VST3Editor::listenerFor(const CControl* control) const
{
    // The lookup only tells which parameter the tag names. Callers that need the control itself to
    // be bound also check containsControl.
    const auto it = bindings.find(static_cast<Steinberg::Vst::ParamID>(control->getTag()));
    return it == bindings.end() ? nullptr : it->second.get();
}

void VST3Editor::bindControl(CControl* control)
{
    // Skips an editor without a controller, an untagged control and a control listening to another
    // object, so such controls never reach the edit controller.
    if (!controller || !hasTag(control) || control->getListener() != this) return;
    const auto tag = static_cast<Steinberg::Vst::ParamID>(control->getTag());
    auto it = bindings.find(tag);
    // The first control of a tag creates the listener. getParameterObject may give null for a tag
    // the controller does not know; the listener then only keeps that tag's controls in step.
    if (it == bindings.end())
        it = bindings
                 .emplace(tag, Steinberg::owned(new ParameterChangeListener(
                                   controller, controller->getParameterObject(tag), tag)))
                 .first;
    // Later controls of the same tag share this listener, and addControl sets each one from the
    // parameter.
    it->second->addControl(control);
}

void VST3Editor::unbindControl(CControl* control)
{
    // Searches by membership rather than by tag, so a control is found in whichever listener holds
    // it.
    for (auto it = bindings.begin(); it != bindings.end(); ++it)
    {
        if (!it->second->containsControl(control)) continue;
        it->second->removeControl(control);
        // A parameter nobody shows is no longer observed.
        if (!it->second->hasControls())
        {
            it->second->detach();
            bindings.erase(it);
        }
        // erase invalidated it, which is why the loop returns here.
        return;
    }
}

// Only views with a "custom-view-name" attribute go to the delegate; null lets the description
// build the view itself.
CView* VST3Editor::createView(const UIAttributes& attributes, const IUIDescription* description)
{
    const std::string* name = findAttribute(attributes, "custom-view-name");
    if (!delegate || !name) return nullptr;
    return delegate->createCustomView(name->c_str(), attributes, description, this);
}

CView* VST3Editor::verifyView(CView* view, const UIAttributes& attributes,
                              const IUIDescription* description)
{
    // A described control arrives here once its attributes are applied.
    if (auto* control = dynamic_cast<CControl*>(view))
    {
        // Bound when its tag was set; its range and entries are complete only now.
        if (ParameterChangeListener* listener = listenerFor(control);
            listener && listener->containsControl(control))
            listener->refreshControl(control);
        else
            bindControl(control);
    }
    // The delegate gets the last look after binding and may return a replacement.
    return delegate ? delegate->verifyView(view, attributes, description, this) : view;
}

IController* VST3Editor::createSubController(UTF8StringPtr name, const IUIDescription* description)
{
    return delegate ? delegate->createSubController(name, description, this) : nullptr;
}

// An edit on a control whose tag has no binding is dropped.
void VST3Editor::valueChanged(CControl* control)
{
    if (ParameterChangeListener* listener = listenerFor(control)) listener->performEdit(control);
}

void VST3Editor::controlBeginEdit(CControl* control)
{
    if (ParameterChangeListener* listener = listenerFor(control)) listener->beginEdit(control);
}

void VST3Editor::controlEndEdit(CControl* control)
{
    if (ParameterChangeListener* listener = listenerFor(control)) listener->endEdit(control);
}

void VST3Editor::controlTagWillChange(CControl* control)
{
    // With controlTagDidChange this moves a control between listeners, and drops a listener left
    // with no controls.
    unbindControl(control);
}

void VST3Editor::controlTagDidChange(CControl* control)
{
    bindControl(control);
}

CControl* VST3Editor::boundControlAt(const CViewContainer& container, const CPoint& where) const
{
    // Counts down from the last child, so the first hit is the topmost one; "i-- > 0" also handles
    // an empty container.
    for (uint32_t i = container.getNbViews(); i-- > 0;)
    {
        CView* child = container.getView(i);
        if (!child->isVisible() || !child->getViewSize().pointInside(where)) continue;
        if (CViewContainer* inner = child->asViewContainer())
        {
            // Nested containers are searched in their own coordinates. A point (120, 80) in a
            // container placed at (100, 50) becomes (20, 30).
            const CPoint local(where.x - child->getViewSize().left,
                               where.y - child->getViewSize().top);
            if (CControl* control = boundControlAt(*inner, local)) return control;
            // A container with no bound control under the point does not hide the siblings beneath
            // it.
            continue;
        }
        auto* control = dynamic_cast<CControl*>(child);
        if (!control) continue;
        const ParameterChangeListener* listener = listenerFor(control);
        // Only a control held by a listener that has a real parameter counts, so a tag the
        // controller does not know is never reported.
        if (listener && listener->getParameter() && listener->containsControl(control))
            return control;
    }
    return nullptr;
}

bool VST3Editor::findParameter(const CPoint& pos, Steinberg::Vst::ParamID& paramID,
                               Steinberg::Vst::EditController*& editController)
{
    CFrame* frame = getFrame();
    if (!frame || !controller) return false;
    // The delegate answers first, in frame pixels, and its answer is returned as it is.
    if (delegate && delegate->findParameter(pos, paramID, this))
    {
        editController = controller;
        return true;
    }
    // Frame pixels are divided by the zoom to get view units. At zoom 2, pixel (200, 100) is view
    // point (100, 50).
    const double zoom = frame->getZoom();
    const CControl* control = boundControlAt(*frame, CPoint(pos.x / zoom, pos.y / zoom));
    if (!control) return false;
    const auto tag = static_cast<Steinberg::Vst::ParamID>(control->getTag());
    // A private parameter's control is found but not named to the host.
    if (delegate && delegate->isPrivateParameter(tag)) return false;
    paramID = tag;
    editController = controller;
    return true;
}

Steinberg::tresult PLUGIN_API VST3Editor::findParameter(Steinberg::int32 xPos,
                                                        Steinberg::int32 yPos,
                                                        Steinberg::Vst::ParamID& resultTag)
{
    // The edit controller that was found is discarded; the host only gets the tag.
    Steinberg::Vst::EditController* found = nullptr;
    return findParameter(CPoint(xPos, yPos), resultTag, found) ? Steinberg::kResultTrue
                                                               : Steinberg::kResultFalse;
}

} // namespace VSTGUI
