#include "section_table.h"

namespace vantrel {

// clang-format off
const std::array<SectionBand, 26> sectionBands = {{
    // over   up to   b×h        L            t       t1
    {   6.f,    8.f, "2×2",    "6～20",    "1.2",  "1"    },  // 1 (6 included)
    {   8.f,   10.f, "3×3",    "6～36",    "1.8",  "1.4"  },  // 2
    {  10.f,   12.f, "4×4",    "8～45",    "2.5",  "1.8"  },  // 3
    {  12.f,   17.f, "5×5",    "10～56",   "3.0",  "2.3"  },  // 4
    {  17.f,   22.f, "6×6",    "14～70",   "3.5",  "2.8"  },  // 5
    {  22.f,   30.f, "8×7",    "18～90",   "4.0",  "3.3"  },  // 6
    {  30.f,   38.f, "10×8",   "22～110",  "5.0",  "3.3"  },  // 7
    {  38.f,   44.f, "12×8",   "28～140",  "5.0",  "3.3"  },  // 8
    {  44.f,   50.f, "14×9",   "36～160",  "5.5",  "3.8"  },  // 9
    {  50.f,   58.f, "16×10",  "45～180",  "6.0",  "4.3"  },  // 10
    {  58.f,   65.f, "18×11",  "50～200",  "7.0",  "4.4"  },  // 11
    {  65.f,   75.f, "20×12",  "56～220",  "7.5",  "4.9"  },  // 12
    {  75.f,   85.f, "22×14",  "63～250",  "9.0",  "5.4"  },  // 13
    {  85.f,   95.f, "25×14",  "70～280",  "9.0",  "5.4"  },  // 14
    {  95.f,  110.f, "28×16",  "80～320",  "10.0", "6.4"  },  // 15
    { 110.f,  130.f, "32×18",  "90～360",  "11.0", "7.4"  },  // 16
    { 130.f,  150.f, "36×20",  "100～400", "12.0", "8.4"  },  // 17
    { 150.f,  170.f, "40×22",  "100～400", "13.0", "9.4"  },  // 18
    { 170.f,  200.f, "45×25",  "110～450", "15.0", "10.4" },  // 19
    { 200.f,  230.f, "50×28",  "125～500", "17.0", "11.4" },  // 20
    { 230.f,  260.f, "56×32",  "140～500", "20.0", "12.4" },  // 21
    { 260.f,  290.f, "63×32",  "160～500", "20.0", "12.4" },  // 22
    { 290.f,  330.f, "70×36",  "180～500", "22.0", "14.4" },  // 23
    { 330.f,  380.f, "80×40",  "200～500", "25.0", "15.4" },  // 24
    { 380.f,  440.f, "90×45",  "220～500", "28.0", "17.4" },  // 25
    { 440.f,  500.f, "100×50", "250～500", "31.0", "19.5" },  // 26
}};

const std::array<DepthDeviationGroup, 3> depthDeviationGroups = {{
    // bands      upper deviation of t and t1
    { { 1,  5},  "+0.1" },  // 6 (included) up to 22
    { { 6, 16},  "+0.2" },  // over 22 up to 130
    { {17, 26},  "+0.3" },  // over 130 up to 500
}};

const std::array<RadiusGroup, 7> radiusGroups = {{
    // bands      r smallest  r largest
    { { 1,  3},  "0.08",     "0.16" },  // 6 (included) up to 12
    { { 4,  6},  "0.16",     "0.25" },  // over 12 up to 30
    { { 7, 11},  "0.25",     "0.40" },  // over 30 up to 65
    { {12, 16},  "0.40",     "0.60" },  // over 65 up to 130
    { {17, 20},  "0.70",     "1.0"  },  // over 130 up to 230
    { {21, 23},  "1.2",      "1.6"  },  // over 230 up to 330
    { {24, 26},  "2.0",      "2.5"  },  // over 330 up to 500
}};
// clang-format on

std::optional<int> findBand(float d) {
    // Written so that NaN fails both tests and finds no band.
    if (!(d >= smallestDiameter && d <= largestDiameter)) {
        return std::nullopt;
    }
    // A diameter equal to a limit belongs to the band below it.
    for (std::size_t i = 0; i < sectionBands.size(); ++i) {
        if (d <= sectionBands[i].upTo) {
            return static_cast<int>(i) + 1;
        }
    }
    return std::nullopt;
}

const SectionBand& sectionOf(int band) {
    return sectionBands.at(static_cast<std::size_t>(band - 1));
}

std::string_view depthUpperDeviationOf(int band) {
    return groupHolding(depthDeviationGroups, band).upper;
}

const RadiusGroup& radiusGroupOf(int band) {
    return groupHolding(radiusGroups, band);
}

} // namespace vantrel
