/*
 * Resolves the typed diameter to a band number and the connection text to a connection type, then
 * uses these two keys to pick table rows, whose texts go to the view as they stand. Both keys are
 * settled before the first write, so either early return leaves the earlier results in place.
 */
#include "key_lookup.h"

#include "diameter_text.h"
#include "section_table.h"
#include "width_table.h"

namespace vantrel {

void runLookup(LookupView& view) {
    // The diameter is checked first: with both inputs wrong, the range message alone is shown.
    const std::optional<float> diameter = readDiameter(view.diameterText());
    // A diameter that cannot be converted and one that no band holds both end as an empty band;
    // text without a number reads as 0, below the first band, and is refused here too.
    const std::optional<int> band = diameter ? findBand(*diameter) : std::nullopt;
    if (!band) {
        view.showMessage(outOfRangeMessage);
        return;
    }
    const std::optional<Connection> connection = recogniseConnection(view.connectionText());
    if (!connection) {
        view.showMessage(unknownConnectionMessage);
        return;
    }

    // For 25 the band is 6: key 8×7, depth deviation +0.2, radii 0.16 and 0.25.
    const SectionBand& section = sectionOf(*band);
    const ConnectionType& type = connectionTypeOf(*connection);
    // Only the width deviations depend on both keys.
    const WidthDeviations& width = widthDeviationsOf(widthGroupOf(*band), *connection);
    const std::string_view depthUpper = depthUpperDeviationOf(*band);
    const RadiusGroup& radius = radiusGroupOf(*band);

    // The order in which the fields are written is the window's established order.
    view.setResult(ResultField::TJ, section.keySection);
    view.setResult(ResultField::TJL, section.lengthRange);
    view.setFitCaption(FitFrame::Frame轴, type.shaftFit);
    view.setFitCaption(FitFrame::Frame毂, type.hubFit);
    view.setResult(ResultField::T轴s, width.shaftUpper);
    view.setResult(ResultField::T轴x, width.shaftLower);
    view.setResult(ResultField::T毂s, width.hubUpper);
    view.setResult(ResultField::T毂x, width.hubLower);
    view.setResult(ResultField::T轴t, section.shaftDepth);
    view.setResult(ResultField::T轴tx, depthLowerDeviation);
    view.setResult(ResultField::T轴ts, depthUpper);
    view.setResult(ResultField::T毂t1, section.hubDepth);
    view.setResult(ResultField::T毂t1x, depthLowerDeviation);
    view.setResult(ResultField::T毂t1s, depthUpper);
    view.setResult(ResultField::Txr, radius.smallest);
    view.setResult(ResultField::Tdr, radius.largest);
}

} // namespace vantrel
