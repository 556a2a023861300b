#pragma once

#include "gui/lib/point.h"

#include "pluginterfaces/vst/vsttypes.h"

namespace VSTGUI
{

class CView;
class IController;
class IUIDescription;
class UIAttributes;
class VST3Editor;

using UTF8StringPtr = const char*;

// What an edit controller adds to its editor: custom views, a last look at every described
// view, parameters it hides from the host's parameter finder, the open and close of the editor
// and sub-controllers by name. An edit controller that derives from this class is its editor's
// delegate; every default leaves the editor as it is. [ui]
class VST3EditorDelegate
{
public:
    virtual ~VST3EditorDelegate();

    // A view for a "custom-view-name"; the caller owns it. Null lets the description build one.
    virtual CView* createCustomView(UTF8StringPtr name, const UIAttributes& attributes,
                                    const IUIDescription* description, VST3Editor* editor);
    // Returns the view to keep: the one given or a replacement the caller then owns.
    virtual CView* verifyView(CView* view, const UIAttributes& attributes,
                              const IUIDescription* description, VST3Editor* editor);
    // Asked before the editor looks for a control under pos (frame pixels).
    virtual bool findParameter(const CPoint& pos, Steinberg::Vst::ParamID& paramID,
                               VST3Editor* editor);
    // A private parameter is never named to the host by the parameter finder.
    virtual bool isPrivateParameter(const Steinberg::Vst::ParamID paramID);
    // After the views are built and bound, before the window shows them.
    virtual void didOpen(VST3Editor* editor);
    // Before the bindings are released and the views destroyed.
    virtual void willClose(VST3Editor* editor);
    // The caller owns what is returned.
    virtual IController* createSubController(UTF8StringPtr name, const IUIDescription* description,
                                             VST3Editor* editor);
};

} // namespace VSTGUI
