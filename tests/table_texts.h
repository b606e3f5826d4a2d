// Every display text the key tables hold, for checks that a shown text came from a table.
#pragma once

#include "section_table.h"
#include "width_table.h"

#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::testing {

// Each text with the table it comes from.
inline std::vector<std::pair<std::string_view, std::string_view>> allTableTexts() {
    // The views stored here point at the tables' own characters, so copying a row or returning the
    // vector leaves them usable.
    std::vector<std::pair<std::string_view, std::string_view>> texts;
    for (const SectionBand& b : sectionBands) {
        for (std::string_view s : {b.keySection, b.lengthRange, b.shaftDepth, b.hubDepth}) {
            texts.emplace_back("section", s);
        }
    }
    for (const DepthDeviationGroup& g : depthDeviationGroups) {
        texts.emplace_back("depth deviation", g.upper);
    }
    for (const RadiusGroup& g : radiusGroups) {
        texts.emplace_back("radius", g.smallest);
        texts.emplace_back("radius", g.largest);
    }
    // The list holds addresses, so the three arrays, which share one type, are read in place.
    for (const auto* table :
         {&looseWidthDeviations, &normalWidthDeviations, &tightWidthDeviations}) {
        for (const WidthDeviations& w : *table) {
            for (std::string_view s : {w.shaftUpper, w.shaftLower, w.hubUpper, w.hubLower}) {
                texts.emplace_back("width deviation", s);
            }
        }
    }
    // The type's name is left out, as recogniseConnection matches it as input.
    for (const ConnectionType& c : connectionTypes) {
        texts.emplace_back("fit", c.shaftFit);
        texts.emplace_back("fit", c.hubFit);
    }
    // This constant belongs to no array, so none of the loops picks it up. Its text " 0" also
    // arrives from the width deviations; repeats are kept, and a caller that wants distinct texts
    // puts them in a set.
    texts.emplace_back("depth lower deviation", depthLowerDeviation);
    return texts;
}

} // namespace vantrel::testing
