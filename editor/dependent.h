#pragma once

// An observer for the SDK's FObject dependents (a parameter's addDependent /
// removeDependent) that forwards every update to a callback, so classes that
// are not FObjects can watch parameters. Reference counted: the owner holds
// one reference and must removeDependent before it releases it, because the
// update handler keeps a plain pointer. [ui] update runs on the notifying
// thread, in this program the UI thread.

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/iupdatehandler.h"

#include <atomic>
#include <functional>

namespace Steinberg
{

class Dependent : public IDependent
{
public:
    using Callback = std::function<void(FUnknown* changedUnknown, int32 message)>;

    // Starts with one reference, held by the creator.
    Dependent() = default;
    explicit Dependent(Callback callback)
        : callback(std::move(callback))
    {
    }
    Dependent(const Dependent&) = delete;
    Dependent& operator=(const Dependent&) = delete;

    void setCallback(Callback function) { callback = std::move(function); }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;
    void PLUGIN_API update(FUnknown* changedUnknown, int32 message) override;

protected:
    // Only release deletes.
    virtual ~Dependent() = default;

private:
    std::atomic<int32> refCount{1};
    Callback callback;
};

} // namespace Steinberg
