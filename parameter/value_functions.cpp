#include "parameter/value_functions.h"

#include <cstdio>
#include <cstdlib>

namespace Tolvek::Parameter
{

std::string formatValue(float x, int decimals)
{
    char buffer[128];
    const int written =
        std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, static_cast<double>(x));
    if (written < 0) return {};
    return buffer;
}

std::optional<float> parseValue(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin) return std::nullopt;
    // Overflow, "inf" and "nan" would hand the host a value no parameter can
    // hold; an underflow to (nearly) zero is still a usable number.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace Tolvek::Parameter
