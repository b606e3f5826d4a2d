// Parallel-key sections by shaft diameter band: key b×h, key lengths, keyway depths and
// corner radii. Every value is a display text, shown exactly as it stands.
#pragma once

#include "band_run.h"

#include <array>
#include <optional>
#include <string_view>

namespace vantrel {

// One diameter band: shafts over `over` up to and including `upTo` millimetres
// (the first band also includes its lower limit).
struct SectionBand {
    float over;
    float upTo;
    std::string_view keySection;  // b×h
    std::string_view lengthRange; // shortest～longest key length L
    std::string_view shaftDepth;  // t
    std::string_view hubDepth;    // t1
};

// Bands numbered 1 to 26; index 0 of the array is band 1.
extern const std::array<SectionBand, 26> sectionBands;

struct DepthDeviationGroup {
    BandRun bands;
    std::string_view upper; // upper deviation of both t and t1
};
extern const std::array<DepthDeviationGroup, 3> depthDeviationGroups;

struct RadiusGroup {
    BandRun bands;
    std::string_view smallest;
    std::string_view largest;
};
extern const std::array<RadiusGroup, 7> radiusGroups;

// The lower deviation of both keyway depths, for every band.
inline constexpr std::string_view depthLowerDeviation = " 0";

inline constexpr float smallestDiameter = 6.0f;
inline constexpr float largestDiameter = 500.0f;

// The band 1..26 holding diameter d, or nothing when d is below 6, above 500 or NaN.
std::optional<int> findBand(float d);

const SectionBand& sectionOf(int band);
std::string_view depthUpperDeviationOf(int band);
const RadiusGroup& radiusGroupOf(int band);

} // namespace vantrel
