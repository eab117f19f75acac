#include <algorithm>
#include <cmath>
#include <numeric>

#include "editing/CRWLayoutCommands.h"

namespace rw {

double CRWLayoutCommands::SnapToGrid(double value, double step) {
    // A zero, negative or non-finite step has no multiples to snap to: snapping to 0 instead
    // would pile every field at the origin or size it away.
    if (!std::isfinite(step) || step <= 0.0) return value;
    const double base = std::floor(value / step) * step;
    return value - base >= step / 2 ? base + step : base;
}

void CRWLayoutCommands::SortArrayOfDoubles(std::vector<double>& values, std::vector<int32_t>& order) {
    order.resize(values.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal positions in selection order, as an exchange sort that never
    // swaps equals would, without its quadratic cost. NaN goes last so the order stays strict.
    std::stable_sort(order.begin(), order.end(), [&values](int32_t a, int32_t b) {
        const double x = values[static_cast<size_t>(a)];
        const double y = values[static_cast<size_t>(b)];
        if (std::isnan(y)) return !std::isnan(x);
        return x < y;
    });
    std::vector<double> sorted(values.size());
    for (size_t k = 0; k < order.size(); ++k) sorted[k] = values[static_cast<size_t>(order[k])];
    values = std::move(sorted);
}

}  // namespace rw
