#pragma once

// A non-owning callback for the audio thread: one function pointer and the
// object it works on. Unlike std::function it never allocates, never throws
// and costs one indirect call. The object must outlive the callback.
//
//   auto onEvent = EventCallback::bind<&AudioComponent::deliverEvent>(*this);
//   auto onSlice = ProcessCallback::bind(probeLambda);

#include <type_traits>
#include <utility>

namespace VstImpl
{

template <typename Signature>
class RealtimeCallback;

template <typename Result, typename... Args>
class RealtimeCallback<Result(Args...)>
{
public:
    using Function = Result (*)(void* context, Args... args) noexcept;

    constexpr RealtimeCallback() noexcept = default;
    constexpr RealtimeCallback(Function function, void* context) noexcept
        : function(function)
        , context(context)
    {
    }

    // Calls object.*Method(args...); a void callback drops the method's
    // result, so Processor::process (which returns bool) binds directly.
    template <auto Method, typename Object>
    static RealtimeCallback bind(Object& object) noexcept
    {
        return RealtimeCallback(
            [](void* self, Args... args) noexcept -> Result
            {
                auto& target = *static_cast<Object*>(self);
                if constexpr (std::is_void_v<Result>)
                    (target.*Method)(std::forward<Args>(args)...);
                else
                    return (target.*Method)(std::forward<Args>(args)...);
            },
            &object);
    }

    // Calls callable(args...); the callable (a lambda, a functor) is kept by
    // address, not copied.
    template <typename Callable>
    requires std::is_invocable_r_v<Result, Callable&, Args...>
    static RealtimeCallback bind(Callable& callable) noexcept
    {
        return RealtimeCallback(
            [](void* self, Args... args) noexcept -> Result
            {
                auto& target = *static_cast<Callable*>(self);
                if constexpr (std::is_void_v<Result>)
                    target(std::forward<Args>(args)...);
                else
                    return target(std::forward<Args>(args)...);
            },
            &callable);
    }

    explicit operator bool() const noexcept { return function != nullptr; }

    // Only for a callback that is set.
    Result operator()(Args... args) const noexcept
    {
        return function(context, std::forward<Args>(args)...);
    }

private:
    Function function = nullptr;
    void* context = nullptr;
};

} // namespace VstImpl
