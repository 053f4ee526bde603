#pragma once
// Integer steps that stop at the ends of int instead of wrapping. The campaign rules add to
// counters that no rule bounds (health from doctors' visits, training from attacks, walls,
// goods from trading); a counter that reaches the end of int stays there.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace valdane {

constexpr int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// a + b, held within int.
constexpr int AddSaturated(int a, long long b) {
    return ClampToInt(static_cast<long long>(a) + std::clamp<long long>(b, INT_MIN, INT_MAX));
}

// A double turned into an int, held within int (NaN gives 0).
constexpr int DoubleToIntSaturated(double v) {
    if (!(v == v)) return 0;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(v);
}

}  // namespace valdane
