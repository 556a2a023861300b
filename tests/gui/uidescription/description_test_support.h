/*
 * Helpers for UI description tests: a string joiner, two scope guards and a controller that logs
 * every builder callback into a caller-owned vector. One guard installs a process-wide logger and
 * the other a resource reader, each capturing its own this and clearing the hook on destruction.
 * Because the hooks hold this, the guards delete copying, which also leaves them without a move.
 */
#pragma once

#include "gui/lib/controller.h"
#include "gui/lib/view.h"
#include "gui/platform/resource_reader.h"
#include "gui/uidescription/ui_attributes.h"
#include "gui/uidescription/uidescription_log.h"

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace Vantle::Test
{

using VSTGUI::CView;
using VSTGUI::IController;
using VSTGUI::IControlListener;
using VSTGUI::IUIDescription;
using VSTGUI::UIAttributes;
using VSTGUI::UTF8StringPtr;

// Joins parts by appending (GCC 12 mistakes chains of string + for overlapping copies).
inline std::string joined(std::initializer_list<std::string_view> parts)
{
    std::string text;
    for (auto part : parts)
        text.append(part);
    return text;
}

// Collects the description's log lines while it lives.
struct LogCapture
{
    LogCapture()
    {
        // The hook captures this, so the capture must stay at one address while installed.
        VSTGUI::setUIDescriptionLogger([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { VSTGUI::setUIDescriptionLogger({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Matches any line containing the text as a substring.
    bool contains(std::string_view text) const
    {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;
};

// Serves named byte blobs as resources while it lives.
struct ResourceFixture
{
    ResourceFixture()
    {
        VSTGUI::setResourceReader(
            [this](std::string_view name) -> std::optional<std::vector<uint8_t>>
            {
                // Unknown names give nullopt; a found blob is returned by value in the optional.
                auto it = files.find(std::string(name));
                if (it == files.end()) return std::nullopt;
                return it->second;
            });
    }
    ~ResourceFixture() { VSTGUI::setResourceReader({}); }
    ResourceFixture(const ResourceFixture&) = delete;
    ResourceFixture& operator=(const ResourceFixture&) = delete;

    void add(std::string name, std::string_view text)
    {
        // Adding an existing name replaces its bytes.
        files[std::move(name)] = std::vector<uint8_t>(text.begin(), text.end());
    }

    std::map<std::string, std::vector<uint8_t>> files;
};

// Writes every question the builder asks into one shared log, named by the
// controller asked ("Editor: verify knob"); views are named by their
// "uidesc-label". Sub-controllers are more of the same, named as requested.
class RecordingController : public IController
{
public:
    RecordingController(std::vector<std::string>& log, std::string name,
                        std::map<std::string, CView*>* views = nullptr)
        : log(log)
        , name(std::move(name))
        , views(views)
    {
    }
    // Logs its own deletion so tests can check which controllers the description destroyed and in
    // what order.
    ~RecordingController() override { log.push_back(joined({"delete ", name})); }

    void valueChanged(VSTGUI::CControl*) override {}
    IControlListener* getControlListener(UTF8StringPtr tagName) override
    {
        log.push_back(joined({name, ": listener ", tagName}));
        // Returns itself, so controls report to this recorder, whose valueChanged does nothing.
        return this;
    }
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription*) override
    {
        const auto* label = attributes.getAttributeValue("uidesc-label");
        // Unlabelled views are logged as "?"; a later view with the same label overwrites the map
        // entry.
        const std::string viewName = label ? *label : "?";
        log.push_back(joined({name, ": verify ", viewName}));
        if (views) (*views)[viewName] = view;
        return view;
    }
    IController* createSubController(UTF8StringPtr subName, const IUIDescription*) override
    {
        log.push_back(joined({name, ": sub ", subName}));
        // The sub-controller shares the log and view map, and is allocated here for the caller to
        // delete.
        return new RecordingController(log, subName, views);
    }

    // Held by reference, so the vector must outlive every controller, including sub-controllers,
    // whose destructors write to it.
    std::vector<std::string>& log;
    std::string name;
    std::map<std::string, CView*>* views;
};

} // namespace Vantle::Test
