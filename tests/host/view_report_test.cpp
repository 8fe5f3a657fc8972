// The view's reports to its host: JSON that reads back exactly, tables cut
// to their counts (and never read past their capacity), and the info text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "report/aniview_report.h"
#include "report/json_writer.h"

namespace {

TEST(JsonWriter, NestsSeparatesAndEscapes) {
    kinor::JsonWriter json;
    json.begin_object();
    json.field("name", "a\"b\\c\nd\x01 振型");
    json.key("list");
    json.begin_array();
    json.value(1);
    json.begin_object();
    json.end_object();
    json.begin_array();
    json.end_array();
    json.value(true);
    json.null();
    json.end_array();
    json.field("n", std::uint32_t{4294967295u});
    json.end_object();
    EXPECT_EQ(
        json.text(),
        "{\"name\":\"a\\\"b\\\\c\\nd\\u0001 振型\",\"list\":[1,{},[],true,null],\"n\":4294967295}");
}

TEST(JsonWriter, NumbersReadBackAsTheSameValue) {
    for (const double d : {0.1, 1.0 / 3.0, 1e-300, -123456.789012345678, 5e300}) {
        kinor::JsonWriter json;
        json.value(d);
        EXPECT_EQ(std::strtod(json.text().c_str(), nullptr), d) << json.text();
    }
    for (const float f : {0.1f, 3.14159265f, 1e-30f, -7.5f}) {
        kinor::JsonWriter json;
        json.value(f);
        EXPECT_EQ(std::strtof(json.text().c_str(), nullptr), f) << json.text();
    }
    kinor::JsonWriter json;
    json.begin_array();
    json.value(std::numeric_limits<double>::quiet_NaN());
    json.value(std::numeric_limits<float>::infinity());
    json.end_array();
    EXPECT_EQ(json.text(), "[null,null]");  // JSON has no NaN or infinity
}

kinor::AnimationModel two_mode_model() {
    kinor::AnimationModel m;
    m.node_count = 2;
    m.mode_count = 2;
    m.mode_frequency[0] = 12.5;
    m.mode_frequency[1] = 40.25;
    m.mode_damping[0] = 0.012;
    m.mode_damping[1] = 0.5;
    m.part_count = 1;
    m.part_node_count[0] = 2;
    m.part_line_count[1] = 3;  // the extra line file's entry
    m.line_entry_count = 2;
    m.line_table = {-1, 2};
    m.source_labels = {"SSI", "ERA"};
    return m;
}

TEST(ViewReport, ModelJsonCutsTablesToTheirCounts) {
    kinor::AnimationModel m = two_mode_model();
    kinor::allocate_node_arrays(m);
    m.node_x[1] = 0.25f;
    const std::string json = kinor::model_json(m);
    EXPECT_NE(json.find("\"mode_frequency\":[12.5,40.25]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"part_node_count\":[2]"), std::string::npos);
    EXPECT_NE(json.find("\"part_line_count\":[0,3]"), std::string::npos);
    EXPECT_NE(json.find("\"line_table\":[-1,2]"), std::string::npos);
    EXPECT_NE(json.find("\"node_x\":[0,0.25]"), std::string::npos);
    EXPECT_NE(json.find("\"shape_x\":[0,0,0,0,0,0,0,0]"), std::string::npos);  // 4 slots
    EXPECT_NE(json.find("\"plane_points\":[]"), std::string::npos);
    kinor::release_node_arrays(m);
    EXPECT_NE(kinor::model_json(m).find("\"node_x\":null"), std::string::npos);
}

TEST(ViewReport, CountsOutsideTheTablesAreClamped) {
    kinor::AnimationModel m;
    m.mode_count = 100000;
    m.part_count = -4;
    m.line_entry_count = kinor::max_line_entries + 1;
    const std::string json = kinor::model_json(m);  // must not read past any table
    EXPECT_NE(json.find("\"part_node_count\":[]"), std::string::npos);
    const std::size_t start = json.find("\"mode_frequency\":[");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = json.find(']', start);
    const std::string list = json.substr(start, end - start);
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), kinor::max_modes - 1);
    const std::string info = kinor::model_info_text(m);
    EXPECT_NE(info.find("mode 200: "), std::string::npos);
    EXPECT_EQ(info.find("mode 201: "), std::string::npos);
}

TEST(ViewReport, InfoSummarisesTheModel) {
    const std::string info = kinor::model_info_text(two_mode_model());
    EXPECT_EQ(info,
              "parts: 1\nnodes: 2\nlines: 2\nplanes: 0\nmodes: 2\n"
              "mode 1: 12.5 Hz, 1.2 %, MPC 1.000, MPD 0 deg\nmode 2: 40.25 Hz, 50 %, MPC 1.000, "
              "MPD 0 deg\n"
              "result sources: SSI, ERA\n");
    // A travelling wave's collinearity is near zero: fixed decimals, no exponent.
    kinor::AnimationModel wave = two_mode_model();
    wave.mode_phase_collinearity[1] = 1.37e-33;
    wave.mode_phase_deviation[1] = 45.0;
    wave.mode_complex[1] = 1;
    EXPECT_NE(kinor::model_info_text(wave).find("mode 2: 40.25 Hz, 50 %, MPC 0.000, MPD 45 deg, "
                                                "complex\n"),
              std::string::npos)
        << kinor::model_info_text(wave);
}

}  // namespace
