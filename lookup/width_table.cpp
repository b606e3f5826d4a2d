#include "width_table.h"

namespace vantrel {

// clang-format off
const std::array<ConnectionType, 3> connectionTypes = {{
    { Connection::Loose,  "较松键联接", "轴H9", "毂D10" },
    { Connection::Normal, "一般键联接", "轴N9", "毂Js9" },
    { Connection::Tight,  "较紧键联接", "轴P9", "毂P9"  },
}};

const std::array<WidthGroup, 8> widthGroups = {{
    // bands      key widths b
    { { 1,  2},  "2, 3"              },  // 6 (included) up to 10
    { { 3,  5},  "4, 5, 6"           },  // over 10 up to 22
    { { 6,  7},  "8, 10"             },  // over 22 up to 38
    { { 8, 11},  "12, 14, 16, 18"    },  // over 38 up to 65
    { {12, 15},  "20, 22, 25, 28"    },  // over 65 up to 110
    { {16, 20},  "32, 36, 40, 45, 50" }, // over 110 up to 230
    { {21, 24},  "56, 63, 70, 80"    },  // over 230 up to 380
    { {25, 26},  "90, 100"           },  // over 380 up to 500
}};

// Shaft H9, hub D10.
const std::array<WidthDeviations, 8> looseWidthDeviations = {{
    //  shaft upper  shaft lower  hub upper  hub lower
    { "+0.025",     " 0",        "+0.060",  "+0.020" },  // 1
    { "+0.030",     " 0",        "+0.078",  "+0.030" },  // 2
    { "+0.036",     " 0",        "+0.098",  "+0.040" },  // 3
    { "+0.043",     " 0",        "+0.120",  "+0.050" },  // 4
    { "+0.052",     " 0",        "+0.149",  "+0.065" },  // 5
    { "+0.062",     " 0",        "+0.180",  "+0.080" },  // 6
    { "+0.074",     " 0",        "+0.220",  "+0.100" },  // 7
    { "+0.087",     " 0",        "+0.260",  "+0.120" },  // 8
}};

// Shaft N9, hub Js9.
const std::array<WidthDeviations, 8> normalWidthDeviations = {{
    //  shaft upper  shaft lower  hub upper   hub lower
    { "-0.004",     "-0.029",    "+0.0125",  "-0.0125" },  // 1
    { " 0",         "-0.030",    "+0.015",   "-0.015"  },  // 2
    { " 0",         "-0.036",    "+0.018",   "-0.018"  },  // 3
    { " 0",         "-0.043",    "+0.0215",  "-0.0215" },  // 4
    { " 0",         "-0.052",    "+0.026",   "-0.026"  },  // 5
    { " 0",         "-0.062",    "+0.031",   "-0.031"  },  // 6
    { " 0",         "-0.074",    "+0.037",   "-0.037"  },  // 7
    { " 0",         "-0.087",    "+0.0435",  "-0.0435" },  // 8
}};

// Shaft P9, hub P9: the hub takes the shaft's deviations.
const std::array<WidthDeviations, 8> tightWidthDeviations = {{
    //  shaft upper  shaft lower  hub upper  hub lower
    { "-0.006",     "-0.031",    "-0.006",  "-0.031" },  // 1
    { "-0.012",     "-0.042",    "-0.012",  "-0.042" },  // 2
    { "-0.015",     "-0.051",    "-0.015",  "-0.051" },  // 3
    { "-0.018",     "-0.061",    "-0.018",  "-0.061" },  // 4
    { "-0.022",     "-0.074",    "-0.022",  "-0.074" },  // 5
    { "-0.026",     "-0.088",    "-0.026",  "-0.088" },  // 6
    { "-0.032",     "-0.106",    "-0.032",  "-0.106" },  // 7
    { "-0.037",     "-0.124",    "-0.037",  "-0.124" },  // 8
}};
// clang-format on

std::optional<Connection> recogniseConnection(std::string_view text) {
    for (const ConnectionType& type : connectionTypes) {
        if (text == type.name) {
            return type.connection;
        }
    }
    return std::nullopt;
}

const ConnectionType& connectionTypeOf(Connection connection) {
    return connectionTypes.at(static_cast<std::size_t>(connection));
}

int widthGroupOf(int band) {
    const WidthGroup& group = groupHolding(widthGroups, band);
    return static_cast<int>(&group - widthGroups.data()) + 1;
}

const WidthDeviations& widthDeviationsOf(int group, Connection connection) {
    const auto index = static_cast<std::size_t>(group - 1);
    switch (connection) {
    case Connection::Loose:
        return looseWidthDeviations.at(index);
    case Connection::Normal:
        return normalWidthDeviations.at(index);
    case Connection::Tight:
        return tightWidthDeviations.at(index);
    }
    return tightWidthDeviations.at(index); // not reached: every connection is handled above
}

} // namespace vantrel
