// The stable JSON layout of the content files.

#include <gtest/gtest.h>

#include "platform/serialize/JsonLayout.h"

namespace NomvaleTest {
namespace {

TEST(JsonLayout, KeepsKeyOrderAndPutsSmallRecordsOnOneLine) {
    // ordered_json keeps the order of insertion; plain nlohmann::json sorts its keys and would put
    // "alpha" before "zeta".
    nlohmann::ordered_json doc;
    doc["zeta"] = 1;
    doc["alpha"] = {{"type", "Green"}, {"name", "kiwi"}};
    doc["colours"] = {"Green", "Red"};
    // The two names together take about 100 characters, too long for one line, so each element
    // gets its own line, the null included.
    doc["paths"] = {"audio/voice/a_rather_long_clip_name_number_one.ogg",
                    "audio/voice/a_rather_long_clip_name_number_two.ogg", nullptr};
    // A list of records is broken up even when it is short, while the record inside stays on one
    // line with its nested "info".
    doc["records"] = nlohmann::ordered_json::array({{{"clip", nullptr}, {"info", {{"n", 2}}}}});
    doc["empty"] = nlohmann::ordered_json::array();
    EXPECT_EQ(Nomvale::JsonLayout::Dump(doc),
              "{\n"
              "  \"zeta\": 1,\n"
              "  \"alpha\": {\"type\": \"Green\", \"name\": \"kiwi\"},\n"
              "  \"colours\": [\"Green\", \"Red\"],\n"
              "  \"paths\": [\n"
              "    \"audio/voice/a_rather_long_clip_name_number_one.ogg\",\n"
              "    \"audio/voice/a_rather_long_clip_name_number_two.ogg\",\n"
              "    null\n"
              "  ],\n"
              "  \"records\": [\n"
              "    {\"clip\": null, \"info\": {\"n\": 2}}\n"
              "  ],\n"
              "  \"empty\": []\n"
              "}\n");
}

}  // namespace
}  // namespace NomvaleTest
