// Any contents of the per-user preferences and MIDI controller map files, read
// by the edit controller's initialize: the controller starts whole, answers
// every controller number with a parameter it has or none, and never rewrites
// either file. The input is the preferences text, a NUL, then the map text.

#include "plugin/controller_instance.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/vst/config_home.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Holds one edit controller through its IEditController and IMidiMapping interfaces; initialize
// and terminate are left to the caller, and the IPtr members release the instance when the struct
// goes out of scope.
struct Controller
{
    Controller()
    {
        FUnknown* unknown = Vantle::createControllerInstance(nullptr);
        VANTLE_FUZZ_CHECK(unknown);
        edit = FUnknownPtr<IEditController>(unknown);
        // The FUnknownPtr query took a reference of its own, so the one from the create function
        // is dropped here and the instance lives as long as edit or midi holds it.
        unknown->release();
        midi = FUnknownPtr<IMidiMapping>(edit);
        VANTLE_FUZZ_CHECK(edit && midi);
    }

    // Collected as a set, so comparing two controllers ignores the order in which they list their
    // parameters.
    std::set<ParamID> parameterTags()
    {
        std::set<ParamID> tags;
        for (int32 i = 0; i < edit->getParameterCount(); ++i)
        {
            ParameterInfo info{};
            VANTLE_FUZZ_CHECK(edit->getParameterInfo(i, info) == kResultOk);
            tags.insert(info.id);
        }
        return tags;
    }

    IPtr<IEditController> edit;
    IPtr<IMidiMapping> midi;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Static so the per-user directory lasts the whole run: the controller reads the files written
    // below, never the user's own.
    static const Vantle::Test::ConfigHome home;
    // Taken once, before the first input writes any file; every input must give exactly this set
    // of tags.
    static const std::set<ParamID> tags = []
    {
        Controller controller;
        VANTLE_FUZZ_CHECK(controller.edit->initialize(nullptr) == kResultOk);
        auto found = controller.parameterTags();
        controller.edit->terminate();
        return found;
    }();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // With no NUL, find gives npos and split becomes the size: the whole input is preferences and
    // the map is empty. With "ab\0cd", split is 2, giving preferences "ab" and map "cd".
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string preferences(input.substr(0, split));
    // Without the min, a missing NUL would make the start one past the size, and substr would
    // throw.
    const std::string mapping(input.substr(std::min(split + 1, input.size())));
    Vantle::Test::writeFile(home.file("preferences.txt"), preferences);
    Vantle::Test::writeFile(home.file("midimapping.txt"), mapping);

    {
        Controller controller;
        VANTLE_FUZZ_CHECK(controller.edit->initialize(nullptr) == kResultOk);
        VANTLE_FUZZ_CHECK(controller.parameterTags() == tags);
        // One number past each end of 0..129 is tried, and both must be refused with
        // kInvalidArgument.
        for (int16 number = -1; number <= 130; ++number)
        {
            ParamID id = 0;
            const tresult answer = controller.midi->getMidiControllerAssignment(0, 0, number, id);
            if (number < 0 || number > 129)
                VANTLE_FUZZ_CHECK(answer == kInvalidArgument);
            else if (answer == kResultOk)
                VANTLE_FUZZ_CHECK(tags.count(id) == 1);
            else
                VANTLE_FUZZ_CHECK(answer == kResultFalse);
        }
        VANTLE_FUZZ_CHECK(controller.edit->terminate() == kResultOk);
    }

    // Read after terminate, so initialize, the lookups and terminate must have left both files
    // byte for byte as written.
    VANTLE_FUZZ_CHECK(Vantle::Test::readFile(home.file("preferences.txt")) == preferences);
    VANTLE_FUZZ_CHECK(Vantle::Test::readFile(home.file("midimapping.txt")) == mapping);
    return 0;
}
