/*
 * Tests reading a campaign from the service's response in two layers. ReadCampaignDocument parses
 * the outer JSON for errno and the sealed data and skey, hands them to an opener callback and
 * decodes the Base64 it returns as the payload. ReadCampaignPayload takes the first element of a
 * JSON array and fills DsktLinkConfig, with strict types for required members and defaults for
 * optional ones. CampaignRequestPath is checked for percent-encoding of the relation id.
 */
#include "campaign/dskt_link_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/json.h>

#include "crypto/base64.h"

namespace orvane {
namespace {

// One complete payload object: times are JSON strings, flags are booleans and active_time is a
// number, and the cases below vary them one at a time.
constexpr char kCampaign[] =
    R"({"stime":"1700000000","etime":"1700864000","icon":"https://cdn/i.ico","title":"限时兑换",)"
    R"("to_url":"/ExtParam=&from=dsktlink","is_login":true,"active_time":3,"new_link":false,"is_create":true})";

// The payload must be an array, and only its first element is read.
std::string Array(const std::string& object) { return "[" + object + "]"; }

// The outer document around an already opened payload: the opener hands back
// the payload's Base64, as the service's sealing would after opening.
std::string Envelope(const std::string& extra) {
  return "{" + extra + R"("data":"c2VhbGVk","skey":"a2V5"})";
}

// The opener records what it was given and returns the wanted payload as Base64; afterwards the
// test checks that the opener saw the envelope's data and skey unchanged.
std::optional<DsktLinkConfig> Read(const std::string& body, const std::string& payload) {
  std::vector<SealedCampaign> opened;
  auto result = ReadCampaignDocument(body, [&](const SealedCampaign& sealed) {
    opened.push_back(sealed);
    return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()));
  });
  if (!opened.empty()) {
    EXPECT_EQ(opened[0].data, "c2VhbGVk");
    EXPECT_EQ(opened[0].skey, "a2V5");
  }
  return result;
}

TEST(CampaignDocumentTest, AWholeCampaignFillsEveryField) {
  const auto config = Read(Envelope(R"("errno":0,)"), Array(kCampaign));
  ASSERT_TRUE(config);
  EXPECT_EQ(config->stime, 1700000000);
  EXPECT_EQ(config->etime, 1700864000);
  EXPECT_EQ(config->icon, L"https://cdn/i.ico");
  EXPECT_EQ(config->title, L"限时兑换");
  EXPECT_EQ(config->to_url, L"/ExtParam=&from=dsktlink");
  EXPECT_TRUE(config->is_login);
  EXPECT_EQ(config->active_time, 3u);
  EXPECT_FALSE(config->new_link);
  EXPECT_TRUE(config->is_create);
}

struct DocumentCase {
  const char* name;
  std::string body;
  std::string payload;
  bool accepted;
};

class CampaignDocumentCases : public testing::TestWithParam<DocumentCase> {};

TEST_P(CampaignDocumentCases, AcceptsOrRejects) {
  EXPECT_EQ(Read(GetParam().body, GetParam().payload).has_value(), GetParam().accepted);
}

std::string With(const std::string& from, const std::string& to) {
  std::string text = kCampaign;
  // Replaces only the first occurrence, and from must occur in kCampaign.
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A numeric errno must be 0 or absent, while errno as text is not checked. A payload string that
// holds JSON is parsed again, and stime must be strictly before etime.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignDocumentCases,
    testing::Values(
        DocumentCase{"errno_absent", Envelope(""), Array(kCampaign), true},
        DocumentCase{"errno_five", Envelope(R"("errno":5,)"), Array(kCampaign), false},
        DocumentCase{"errno_negative", Envelope(R"("errno":-1,)"), Array(kCampaign), false},
        DocumentCase{"errno_as_text", Envelope(R"("errno":"5",)"), Array(kCampaign), true},
        DocumentCase{"html_error_page", "<html><body>404 Not Found</body></html>", Array(kCampaign), false},
        DocumentCase{"outer_array", "[" + Envelope("") + "]", Array(kCampaign), false},
        DocumentCase{"data_not_text", R"({"data":1,"skey":"a2V5"})", Array(kCampaign), false},
        DocumentCase{"skey_missing", R"({"data":"c2VhbGVk"})", Array(kCampaign), false},
        DocumentCase{"payload_object_not_array", Envelope(""), kCampaign, false},
        DocumentCase{"payload_empty_array", Envelope(""), "[]", false},
        DocumentCase{"payload_as_string", Envelope(""), Json::valueToQuotedString(Array(kCampaign).c_str()), true},
        DocumentCase{"payload_string_not_json", Envelope(""), R"("not json")", false},
        DocumentCase{"payload_not_json", Envelope(""), "{[", false},
        DocumentCase{"payload_empty", Envelope(""), "", false},
        DocumentCase{"later_elements_ignored", Envelope(""), "[" + std::string(kCampaign) + ",1,\"x\"]", true},
        DocumentCase{"stime_equals_etime", Envelope(""), Array(With("1700864000", "1700000000")), false},
        DocumentCase{"stime_after_etime", Envelope(""), Array(With("\"1700000000\"", "\"1800000000\"")), false},
        DocumentCase{"stime_as_number", Envelope(""), Array(With("\"1700000000\"", "1700000000")), false},
        DocumentCase{"title_missing", Envelope(""), Array(With(R"("title":"限时兑换",)", "")), false},
        DocumentCase{"is_login_as_text", Envelope(""), Array(With("\"is_login\":true", "\"is_login\":\"true\"")),
                     false},
        DocumentCase{"new_link_missing", Envelope(""), Array(With(R"("new_link":false,)", "")), false}),
    [](const testing::TestParamInfo<DocumentCase>& param) { return std::string(param.param.name); });

TEST(CampaignDocumentTest, OptionalMembersKeepTheirDefaults) {
  // Removes active_time and then is_create with its leading comma, 17 characters, to show that
  // both are optional.
  const auto withoutBoth = ReadCampaignPayload(Array(With(R"("active_time":3,)", "").replace(
      With(R"("active_time":3,)", "").find(R"(,"is_create":true)"), 17, "")));
  ASSERT_TRUE(withoutBoth);
  EXPECT_EQ(withoutBoth->active_time, 0u);
  EXPECT_FALSE(withoutBoth->is_create);
  // Negative, fractional, quoted and too large for 32 bits: each reads as 0 instead of rejecting
  // the campaign.
  for (const char* odd : {"-1", "1.5", "\"3\"", "4294967296"}) {
    const auto config = ReadCampaignPayload(Array(With("\"active_time\":3", std::string("\"active_time\":") + odd)));
    ASSERT_TRUE(config) << odd;
    EXPECT_EQ(config->active_time, 0u) << odd;
  }
  // A number where a boolean belongs leaves is_create false, whereas the wrong type for is_login
  // rejects the whole campaign.
  const auto mistypedCreate = ReadCampaignPayload(Array(With("\"is_create\":true", "\"is_create\":1")));
  ASSERT_TRUE(mistypedCreate);
  EXPECT_FALSE(mistypedCreate->is_create);
}

TEST(CampaignDocumentTest, TimesAreReadUpToTheirFirstNonDigit) {
  // A trailing suffix after the digits is ignored.
  const auto config = ReadCampaignPayload(Array(With("\"1700864000\"", "\"1700864000 UTC\"")));
  ASSERT_TRUE(config);
  EXPECT_EQ(config->etime, 1700864000);
  // A time that is no number at all reads as 0, and 0 is not after 1700000000.
  EXPECT_FALSE(ReadCampaignPayload(Array(With("\"1700864000\"", "\"soon\""))));
}

TEST(CampaignDocumentTest, APayloadThatIsNotStrictBase64IsRefused) {
  // Opener output the Base64 decoder rejects (empty, outside the alphabet, padding in the middle)
  // rejects the whole document.
  for (const std::string opened : {"", "not base64!", "WwAb=A=="}) {
    EXPECT_FALSE(ReadCampaignDocument(Envelope(""), [&](const SealedCampaign&) { return opened; })) << opened;
  }
}

TEST(CampaignDocumentTest, DeepNestingIsRefusedNotFollowed) {
  // Both readers refuse input nested 100000 deep instead of parsing it.
  EXPECT_FALSE(ReadSealedCampaign(std::string(100000, '[') + std::string(100000, ']')));
  EXPECT_FALSE(ReadCampaignPayload(std::string(100000, '[') + std::string(100000, ']')));
}

struct PathCase {
  std::wstring id;
  std::string query;
};

class CampaignRequestPathTest : public testing::TestWithParam<PathCase> {};

TEST_P(CampaignRequestPathTest, TheRelationIdStaysOneQueryValue) {
  // The time is printed in full as an unsigned 32-bit value, and the id is percent-encoded as
  // UTF-8.
  EXPECT_EQ(CampaignRequestPath(4294967295u, GetParam().id),
            "/main/cdn_client/v1/relations/e?t=4294967295&relation_id=" + GetParam().query);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CampaignRequestPathTest,
    testing::Values(PathCase{L"spring-2026_v1.0~a", "spring-2026_v1.0~a"},
                    PathCase{L"a&t=0#frag ment", "a%26t%3D0%23frag%20ment"},
                    PathCase{L"活动", "%E6%B4%BB%E5%8A%A8"}, PathCase{L"", ""},
                    PathCase{L"50%/x?y", "50%25%2Fx%3Fy"}));

}  // namespace
}  // namespace orvane
