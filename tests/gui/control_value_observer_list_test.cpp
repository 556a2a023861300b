/*
 * Checks that ControlValueObserverList stays consistent when observers add or remove entries from
 * inside notify. An observer removed during a pass is not called later in that pass. One added
 * during a pass waits for the next pass. Registration order is kept.
 */
#include "gui/lib/control_value_observer_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace Vantle::Test
{
namespace
{

struct NamedObserver : IControlValueObserver
{
    // Each observer appends its name to a shared log, so one vector records the order of all
    // calls.
    NamedObserver(std::string name, std::vector<std::string>& heard)
        : name(std::move(name))
        , heard(heard)
    {
    }
    void controlValueChanged(CControl*) override
    {
        heard.push_back(name);
        if (onHeard) onHeard();
    }

    std::string name;
    std::vector<std::string>& heard;
    std::function<void()> onHeard;
};

TEST(ControlValueObserverList, ObserversMayComeAndGoWhileTheyAreTold)
{
    std::vector<std::string> heard;
    NamedObserver a("a", heard), b("b", heard), c("c", heard), d("d", heard);
    ControlValueObserverList list;
    list.add(&a);
    list.add(&b);
    list.add(&c);
    // a is added twice but is heard once per pass, and size is 3 afterwards, so a duplicate add
    // does not create a second entry.
    list.add(&a);
    // a rebuilds a page: the page's switch b goes, a new one d comes.
    a.onHeard = [&]
    {
        list.remove(&b);
        list.add(&d);
    };
    list.notify(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"})) << "b is gone, d waits for the next";

    heard.clear();
    a.onHeard = nullptr;
    list.notify(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c", "d"})) << "registration order kept";
    EXPECT_EQ(list.size(), 3u);

    heard.clear();
    // c removes itself during its own call. It is still heard in that pass and is absent from the
    // next.
    c.onHeard = [&] { list.remove(&c); };
    list.notify(nullptr);
    list.notify(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c", "d", "a", "d"}));
}

} // namespace
} // namespace Vantle::Test
