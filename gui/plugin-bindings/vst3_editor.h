#pragma once

// The product-neutral editor of a VST3 edit controller: it builds a frame from a template of a
// UI description, binds every control whose listener it is to the edit controller's parameter
// of the control's tag, delivers the SDK's deferred updates on its idle timer and lets the host
// find the parameter under the mouse. The frame exists only while the editor is open (attached
// to a host window, or opened offscreen). [ui]

#include "gui/lib/controller.h"
#include "gui/lib/shared_pointer.h"
#include "gui/plugin-bindings/frame_editor_view.h"
#include "gui/plugin-bindings/iparameter_finder.h"
#include "gui/plugin-bindings/vst3_editor_delegate.h"

#include "base/source/fobject.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstplugview.h"

#include <map>
#include <memory>
#include <string>

namespace VSTGUI
{

class CControl;
class CViewContainer;
class CVSTGUITimer;
class IUIDescription;
class ParameterChangeListener;

class VST3Editor : public FrameEditorView,
                   public IController,
                   public IParameterFinder,
                   public Steinberg::Vst::IParameterFinder
{
public:
    // The description is read through the process's resource reader by file name.
    VST3Editor(Steinberg::Vst::EditController* controller, UTF8StringPtr templateName,
               UTF8StringPtr xmlFile);
    VST3Editor(SharedPointer<IUIDescription> description,
               Steinberg::Vst::EditController* controller, UTF8StringPtr templateName);
    ~VST3Editor() override;

    // Builds the frame, its views and their bindings without a window (offscreen rendering,
    // tests); attached() does the same. False when the template cannot be built.
    bool open();
    // Releases the bindings and destroys the views and the frame; removed() does the same.
    void close();
    bool isOpen() const { return getFrame() != nullptr; }

    // Scales the frame; an attached editor asks the host to resize. False for factor <= 0.
    bool setZoomFactor(double factor) { return FrameEditorView::setZoomFactor(factor); }
    double getZoomFactor() const { return FrameEditorView::getZoomFactor(); }
    CFrame* getFrame() const { return FrameEditorView::getFrame(); }
    Steinberg::Vst::EditController* getController() const { return controller; }
    const IUIDescription* getUIDescription() const { return description.get(); }
    VST3EditorDelegate* getDelegate() const { return delegate; }

    // IController
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes,
                      const IUIDescription* description) override;
    IController* createSubController(UTF8StringPtr name,
                                     const IUIDescription* description) override;

    // IControlListener: a control's edit gesture goes to the edit controller.
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;

    // VSTGUI::IParameterFinder
    bool findParameter(const CPoint& pos, Steinberg::Vst::ParamID& paramID,
                       Steinberg::Vst::EditController*& controller) override;
    // Steinberg::Vst::IParameterFinder: the host's question, in the window's pixels.
    Steinberg::tresult PLUGIN_API findParameter(Steinberg::int32 xPos, Steinberg::int32 yPos,
                                                Steinberg::Vst::ParamID& resultTag) override;

    OBJ_METHODS(VST3Editor, FrameEditorView)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::Vst::IParameterFinder)
    END_DEFINE_INTERFACES(FrameEditorView)
    REFCOUNT_METHODS(FrameEditorView)

    // The number of parameters that have bound controls (for tests and diagnostics).
    size_t getBoundParameterCount() const { return bindings.size(); }

    // How often the idle timer delivers deferred updates.
    static constexpr uint32_t kIdleRateMs = 30;

protected:
    bool openFrame() override;
    void closeFrame() override;

private:
    void bindControl(CControl* control);
    void unbindControl(CControl* control);
    ParameterChangeListener* listenerFor(const CControl* control) const;
    // The topmost visible control bound to a parameter at where (the container's coordinates).
    CControl* boundControlAt(const CViewContainer& container, const CPoint& where) const;
    void releaseBindings();
    void onIdle();

    Steinberg::Vst::EditController* controller;
    VST3EditorDelegate* delegate = nullptr;
    SharedPointer<IUIDescription> description;
    std::string templateName;
    std::map<Steinberg::Vst::ParamID, Steinberg::IPtr<ParameterChangeListener>> bindings;
    std::unique_ptr<CVSTGUITimer> idleTimer;
};

} // namespace VSTGUI
