/*
 * Registers each family of built-in view creators on the factory, one call per family, in the
 * order listed.
 */
#include "gui/uidescription/creators/standard_view_creators.h"

namespace VSTGUI
{

void registerStandardViewCreators(UIViewFactory& factory)
{
    registerViewCreators(factory);
    registerControlCreators(factory);
    registerKnobCreators(factory);
    registerParamDisplayCreators(factory);
    registerButtonCreators(factory);
    registerSliderCreator(factory);
    registerViewSwitchContainerCreator(factory);
}

} // namespace VSTGUI
