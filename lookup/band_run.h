// Several tables group consecutive diameter bands that share their values.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

namespace vantrel {

struct BandRun {
    int firstBand;
    int lastBand;

    constexpr bool holds(int band) const { return band >= firstBand && band <= lastBand; }
};

// The group of a table whose band run holds `band`; every table covers bands 1 to 26.
template <typename Group, std::size_t N>
const Group& groupHolding(const std::array<Group, N>& groups, int band) {
    for (const Group& group : groups) {
        if (group.bands.holds(band)) {
            return group;
        }
    }
    throw std::out_of_range("diameter band outside 1 to 26");
}

} // namespace vantrel
