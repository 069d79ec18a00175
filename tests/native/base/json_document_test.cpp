/*
 * Checks that ParseJsonDocument accepts exactly one JSON value, with only blanks around it, and
 * rejects any nesting deeper than the limit it is given. A table of texts and limits runs through
 * one parameterized test that compares has_value() with the expected outcome. A separate test
 * calls the one-argument form and expects kJsonNestingLimit as its default.
 */
#include "base/json_document.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace orvane {
namespace {

// Nested(3) gives "[[[]]]", three arrays deep, which is exactly the depth a limit of 3 still
// accepts in the cases below.
std::string Nested(int depth) {
  const auto size = static_cast<std::size_t>(depth);
  return std::string(size, '[') + std::string(size, ']');
}

struct ReadCase {
  std::string text;
  int nestingLimit;
  bool read;
};

class JsonDocumentTest : public testing::TestWithParam<ReadCase> {};

TEST_P(JsonDocumentTest, ReadsOneBoundedValue) {
  EXPECT_EQ(ParseJsonDocument(GetParam().text, GetParam().nestingLimit).has_value(), GetParam().read);
}

// Each limit is probed at its edge: a depth equal to the limit reads, and one more fails.
// Comments, single quotes, trailing text, an unfinished array and empty text all fail too.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDocumentTest,
    testing::Values(ReadCase{R"({"a":[1,"b",null]})", kJsonNestingLimit, true},
                    ReadCase{" {} \n", kJsonNestingLimit, true},  // blanks around the value
                    ReadCase{Nested(kJsonNestingLimit), kJsonNestingLimit, true},
                    ReadCase{Nested(kJsonNestingLimit + 1), kJsonNestingLimit, false},
                    ReadCase{Nested(3), 3, true},
                    ReadCase{Nested(4), 3, false},
                    ReadCase{Nested(1000), 3, false},
                    ReadCase{"{} {}", kJsonNestingLimit, false},  // anything after the value
                    ReadCase{"[1] x", kJsonNestingLimit, false},
                    ReadCase{"// note\n{}", kJsonNestingLimit, false},
                    ReadCase{"{'a':1}", kJsonNestingLimit, false},
                    ReadCase{"[1,", kJsonNestingLimit, false},
                    ReadCase{"", kJsonNestingLimit, false}));

TEST(JsonDocumentDefaultTest, TheDefaultLimitIsTheDocumentsLimit) {
  EXPECT_TRUE(ParseJsonDocument(Nested(kJsonNestingLimit)).has_value());
  EXPECT_FALSE(ParseJsonDocument(Nested(kJsonNestingLimit + 1)).has_value());
}

}  // namespace
}  // namespace orvane
