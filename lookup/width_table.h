// Keyway width limit deviations in shaft and hub, by connection type and width group,
// with the fit symbols that caption them.
#pragma once

#include "band_run.h"

#include <array>
#include <optional>
#include <string_view>

namespace vantrel {

enum class Connection { Loose, Normal, Tight };

struct ConnectionType {
    Connection connection;
    std::string_view name;     // as listed in the connection type box
    std::string_view shaftFit; // caption of the shaft frame
    std::string_view hubFit;   // caption of the hub frame
};
// In the order they are tried: loose, normal, tight.
extern const std::array<ConnectionType, 3> connectionTypes;

// An exact, whole-text match against the three names; anything else is no type.
std::optional<Connection> recogniseConnection(std::string_view text);
const ConnectionType& connectionTypeOf(Connection connection);

struct WidthGroup {
    BandRun bands;
    std::string_view keyWidths; // the key widths b of its bands, e.g. "2, 3"
};
extern const std::array<WidthGroup, 8> widthGroups;

struct WidthDeviations {
    std::string_view shaftUpper;
    std::string_view shaftLower;
    std::string_view hubUpper;
    std::string_view hubLower;
};
// Indexed by width group 1..8 (index 0 is group 1).
extern const std::array<WidthDeviations, 8> looseWidthDeviations;
extern const std::array<WidthDeviations, 8> normalWidthDeviations;
extern const std::array<WidthDeviations, 8> tightWidthDeviations;

// Width group 1..8 of a diameter band 1..26.
int widthGroupOf(int band);
const WidthDeviations& widthDeviationsOf(int group, Connection connection);

} // namespace vantrel
