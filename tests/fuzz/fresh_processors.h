#pragma once

// Processors for fuzz inputs that must not share one: each is made, set up
// and started for one input and never played before. They are made ahead, a
// batch per rate, because a set-up at another rate than the last rebuilds the
// process-wide wavetables, which takes longer than most inputs run: a batch
// pays for that once.

#include "tests/fuzz/fuzz_processor.h"

#include "plugin/audio_component.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Vantle::Test
{

class FreshProcessors
{
public:
    static constexpr auto& kRates = VstImpl::AudioComponent::kSupportedSampleRates;

    std::unique_ptr<FuzzProcessor> take(std::size_t rateIndex)
    {
        auto& stock = stocks[rateIndex];
        if (stock.empty())
            for (std::size_t i = 0; i < kBatch; ++i)
                stock.push_back(std::make_unique<FuzzProcessor>(kRates[rateIndex]));
        std::unique_ptr<FuzzProcessor> fresh = std::move(stock.back());
        stock.pop_back();
        return fresh;
    }

private:
    static constexpr std::size_t kBatch = 16;
    std::array<std::vector<std::unique_ptr<FuzzProcessor>>, kRates.size()> stocks;
};

} // namespace Vantle::Test
