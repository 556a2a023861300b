#pragma once

namespace VSTGUI
{

class UIViewFactory;

// The toolkit's creators, registered by family.
void registerViewCreators(UIViewFactory& factory);
void registerControlCreators(UIViewFactory& factory);
void registerKnobCreators(UIViewFactory& factory);
void registerParamDisplayCreators(UIViewFactory& factory);
void registerButtonCreators(UIViewFactory& factory);
void registerSliderCreator(UIViewFactory& factory);
void registerViewSwitchContainerCreator(UIViewFactory& factory);

// All of the above.
void registerStandardViewCreators(UIViewFactory& factory);

} // namespace VSTGUI
