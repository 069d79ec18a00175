// The encrypted exchange and the suite's environment state, end to end: the
// tests' start page calls Encrypt through the world's real runtime, hands
// the result to the site's web service (which checks it with the bridge
// key's private half), and the service's sealed answer to Decrypt; the
// environment state comes from the installed tray-login module and its
// variants, which note every call.
#include <windows.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf_convert.h"
#include "crypto/base64.h"
#include "crypto/request_signature.h"
#include "support/kill_orvane_win.h"
#include "support/message_box_win.h"
#include "support/page_run_win.h"
#include "support/percent_encoding.h"
#include "support/trace_file_win.h"

namespace orvane {
namespace {

constexpr wchar_t kTrayLogin[] = L"C:\\Program Files\\VelSafe\\guardmon\\VelTrayLogin.tpi";
constexpr wchar_t kTrayLoginCalls[] = L"VelTrayLoginCalls.log";
// What the world's module answers: its state in ANSI bytes, and the ciphered form.
constexpr char kModuleState[] = "env=ok;label=\xbb\xb7\xbe\xb3\xd5\xfd\xb3\xa3;level=3";
constexpr char kModuleCipheredState[] = "CIPHERED:656E763D6F6B3B6C6576656C3D33";

using test::PercentEncoded;

Json::Value Parse(const std::string& line) {
  Json::Value value;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream stream(line);
  if (!Json::parseFromStream(builder, stream, &value, &errors)) return Json::Value();
  return value;
}

std::string Base64Of(std::string_view bytes) {
  return Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The Base64 length of the ciphertext of n bytes: whole blocks, 1 to 16 of padding.
std::size_t CipherTextLength(std::size_t n) {
  if (n == 0) return 0;
  const std::size_t cipher = (n / 16 + 1) * 16;
  return 4 * ((cipher + 2) / 3);
}

// One variant of the tray-login module in the suite's place for a test; the
// installed one back afterwards.
class ScopedTrayLogin {
 public:
  explicit ScopedTrayLogin(const std::wstring& variant) {
    kept_ = std::wstring(kTrayLogin) + L".kept";
    EXPECT_TRUE(MoveFileExW(kTrayLogin, kept_.c_str(), MOVEFILE_REPLACE_EXISTING));
    const std::wstring source = L"C:\\orvane-world\\tray-login\\" + variant + L"\\VelTrayLogin.tpi";
    EXPECT_TRUE(CopyFileW(source.c_str(), kTrayLogin, FALSE));
  }
  ~ScopedTrayLogin() { MoveFileExW(kept_.c_str(), kTrayLogin, MOVEFILE_REPLACE_EXISTING); }
  ScopedTrayLogin(const ScopedTrayLogin&) = delete;
  ScopedTrayLogin& operator=(const ScopedTrayLogin&) = delete;

 private:
  std::wstring kept_;
};

class CryptoCommandsTest : public testing::Test {
 protected:
  // The prefix reuses process ids: calls of earlier runs must not count.
  void SetUp() override { DeleteFileW(test::TracePath(kTrayLoginCalls).c_str()); }
  void TearDown() override { test::EndEveryOrvane(); }

  // The page's report of one exchange.
  Json::Value Exchange(std::size_t size, const std::string& signdata) {
    auto program = test::Start("exchange", L"&size=" + std::to_wstring(size) + L"&signdata=" +
                                               AsciiToWide(PercentEncoded(signdata)));
    const std::string done = program->WaitForReport("done", 120000);
    EXPECT_NE(done, "") << "the page never finished the exchange";
    return Parse(done)["data"];
  }

  // The replies of the page's calls of GetMiniEnvState, answering the
  // damaged-suite notice when it shows; and how many notices showed.
  Json::Value MiniEnvState(DWORD& processId, int& notices) {
    auto program = test::Start("calls", L"&calls=" + AsciiToWide(PercentEncoded(R"([["GetMiniEnvState",{}]])")));
    processId = program->info.dwProcessId;
    notices = 0;
    std::string done;
    const ULONGLONG deadline = GetTickCount64() + 60000;
    while (done.empty() && GetTickCount64() < deadline) {
      if (const test::FoundBox box = test::FindMessageBox(processId); box.window) {
        ++notices;
        test::PressOk(box.window);
        Sleep(500);
      }
      for (const std::string& line : test::ReportsOf(program->run)) {
        if (line.find("\"event\":\"done\"") != std::string::npos) done = line;
      }
      Sleep(100);
    }
    EXPECT_NE(done, "") << "the page never finished";
    return Parse(done)["data"][0];
  }

  static std::size_t Calls(const std::string& call, DWORD processId) {
    return test::CountTraceLines(kTrayLoginCalls, call + " " + std::to_string(processId));
  }
};

void ExpectExchange(const Json::Value& seen, std::size_t size, const std::string& ansiSigndata,
                    int codepage) {
  SCOPED_TRACE(seen.toStyledString());
  const Json::Value& encrypt = seen["encrypt"];
  EXPECT_EQ(encrypt["code"], 0);
  EXPECT_EQ(encrypt["skey"].asString().size(), 344u);
  EXPECT_EQ(encrypt["qLength"].asUInt64(), CipherTextLength(size));
  if (encrypt["q"].isString()) {
    // The signature over the bytes this code page gives the signdata.
    EXPECT_EQ(encrypt["sign"].asString(),
              SignEncryptReply(ansiSigndata, encrypt["skey"].asString(), encrypt["q"].asString()));
  }

  const Json::Value& site = seen["site"];
  EXPECT_EQ(site["signOk"], true);
  EXPECT_EQ(site["signCodepage"], codepage);
  EXPECT_EQ(site["skeyOk"], true);
  EXPECT_TRUE(std::regex_match(site["bundle"].asString(),
                               std::regex(R"re(\{"key":"[A-Za-z0-9+/]{22}==", "iv":"[A-Za-z0-9+/]{22}=="\})re")))
      << site["bundle"].asString();
  EXPECT_EQ(site["plaintextMatches"], true);

  const Json::Value& decrypt = seen["decrypt"];
  EXPECT_EQ(decrypt["code"], 0);
  EXPECT_EQ(decrypt["matches"], true);
  EXPECT_EQ(decrypt["length"].asUInt64(), 4 * ((size + 2) / 3));
  if (decrypt["text"].isString() && seen["plaintext"].isString()) {
    // The service answers the bytes it received, each turned by 0x5A.
    std::vector<std::uint8_t> expected = Base64Decode(seen["plaintext"].asString());
    for (std::uint8_t& b : expected) b ^= 0x5A;
    EXPECT_EQ(decrypt["text"].asString(), Base64Encode(expected));
  }
}

TEST_F(CryptoCommandsTest, TheServiceOpensWhatEncryptSealedAndDecryptOpensItsAnswer) {
  for (const std::size_t size : {0u, 15u, 16u, 100000u}) {
    SCOPED_TRACE("plaintext of " + std::to_string(size) + " bytes");
    ExpectExchange(Exchange(size, "order-42"), size, "order-42", 936);
    test::EndEveryOrvane();
  }
}

// Large calls through the real runtime: 4 MiB of argument text is
// encrypted; one byte over the program's 16 MiB bound still gets Encrypt's
// answer to arguments it cannot read (empty texts) rather than no answer.
TEST_F(CryptoCommandsTest, LargeCallsAreAnswered) {
  struct Case {
    std::size_t bytes;
    bool encrypted;
  };
  for (const Case& c : {Case{4u << 20, true}, Case{(16u << 20) + 1, false}}) {
    SCOPED_TRACE("argument text of " + std::to_string(c.bytes) + " bytes");
    auto program = test::Start("large-encrypt", L"&bytes=" + std::to_wstring(c.bytes));
    const std::string done = program->WaitForReport("done", 120000);
    ASSERT_NE(done, "") << "the page never finished";
    const Json::Value seen = Parse(done)["data"];
    ASSERT_EQ(seen["bytes"].asUInt64(), c.bytes) << done;
    ASSERT_EQ(seen["code"], 0) << done;
    EXPECT_EQ(seen["skeyLength"].asUInt64(), c.encrypted ? 344u : 0u);
    EXPECT_EQ(seen["signLength"].asUInt64() > 0, c.encrypted);
    // Encrypt takes the plaintext as Base64 (the "a"s are), so q is about as long as the text.
    EXPECT_EQ(seen["qLength"].asUInt64() > c.bytes / 2, c.encrypted);
    EXPECT_EQ(seen["qLength"].asUInt64() == 0, !c.encrypted);
    test::EndEveryOrvane();
  }
}

// The commands' own readers: empty arguments still encrypt and sign, and
// Decrypt without both texts answers empty at once.
TEST_F(CryptoCommandsTest, ArgumentsTheCommandsReadAndTheReplyOrder) {
  const std::string calls = R"([["Encrypt",{}],["Encrypt",{"plaintext":7,"signdata":" s "}],)"
                            R"(["Decrypt",{}],["Decrypt",{"skey":"x"}],["Decrypt",{"q":"x"}],)"
                            R"(["Decrypt",{"skey":" ","q":"AAAAAAAAAAAAAAAAAAAAAA=="}]])";
  auto program = test::Start("calls", L"&calls=" + AsciiToWide(PercentEncoded(calls)));
  const std::string done = program->WaitForReport("done");
  ASSERT_NE(done, "") << "the page never finished";
  const Json::Value replies = Parse(done)["data"];
  ASSERT_EQ(replies.size(), 6u) << done;
  for (const Json::Value& reply : replies) EXPECT_EQ(reply["code"], 0);

  // Nothing to encrypt: no data, a sealed key all the same, and the
  // signature over the key and the salt. A plaintext that is not a string
  // is absent; signdata is trimmed.
  for (const auto& [index, signdata] : {std::pair{0u, ""}, std::pair{1u, "s"}}) {
    const Json::Value& data = replies[index]["data"];
    EXPECT_EQ(data["q"], "");
    EXPECT_EQ(data["skey"].asString().size(), 344u);
    EXPECT_EQ(data["sign"].asString(), SignEncryptReply(signdata, data["skey"].asString(), ""));
  }
  for (Json::ArrayIndex i = 2; i < 6; ++i) EXPECT_EQ(replies[i]["data"]["Decrypt"], "") << i;
  // The members in the order the page has always received them.
  const std::size_t q = done.find("\"q\":");
  const std::size_t skey = done.find("\"skey\":");
  const std::size_t sign = done.find("\"sign\":");
  EXPECT_LT(q, skey);
  EXPECT_LT(skey, sign);
}

// Under code page 936, as on the suite's users' machines. Wine takes it from
// LC_ALL when a process starts, and the programs a test starts inherit it:
// these cases have a CTest entry of their own with LC_ALL=zh_CN.UTF-8 and
// ORVANE_EXPECT_CODEPAGE=936, and are skipped elsewhere.
class CryptoCommandsChineseTest : public CryptoCommandsTest {
 protected:
  void SetUp() override {
    CryptoCommandsTest::SetUp();
    if (!std::getenv("ORVANE_EXPECT_CODEPAGE")) GTEST_SKIP() << "runs in the code page 936 entry";
    ASSERT_EQ(GetACP(), 936u) << "LC_ALL=zh_CN.UTF-8 did not reach Wine";
  }
};

TEST_F(CryptoCommandsChineseTest, ChineseSigndataIsSignedInTheUsersCodePage) {
  // "订单中文" in code page 936.
  const std::string gbk = "\xb6\xa9\xb5\xa5\xd6\xd0\xce\xc4";
  ExpectExchange(Exchange(16, "\xe8\xae\xa2\xe5\x8d\x95\xe4\xb8\xad\xe6\x96\x87"), 16, gbk, 936);
}

TEST_F(CryptoCommandsTest, EnvironmentStateFromTheSuitesModule) {
  DWORD processId = 0;
  int notices = 0;
  const Json::Value reply = MiniEnvState(processId, notices);
  SCOPED_TRACE(reply.toStyledString());
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(reply["code"], 0);
  // Under the prefix's code page the state's bytes come back as they were.
  EXPECT_EQ(reply["data"]["State"].asString(), Base64Of(kModuleState));
  EXPECT_EQ(reply["data"]["CipheredState"].asString(), kModuleCipheredState);
  EXPECT_EQ(Calls("GetMiniEnvState", processId), 1u);
  EXPECT_EQ(Calls("GetMiniEnvStateEncrypted", processId), 1u);
  EXPECT_EQ(Calls("FreeMiniEnvBuf", processId), 2u);
}

TEST_F(CryptoCommandsChineseTest, EnvironmentStateUnderTheChineseCodePage) {
  DWORD processId = 0;
  int notices = 0;
  const Json::Value reply = MiniEnvState(processId, notices);
  EXPECT_EQ(reply["data"]["State"].asString(), Base64Of(kModuleState)) << reply.toStyledString();
}

struct VariantCase {
  const wchar_t* variant;
  std::size_t loads, stateCalls, cipherCalls, frees;
  int notices;
};

TEST_F(CryptoCommandsTest, VariantsOfTheModuleAnswerEmptyTexts) {
  const VariantCase cases[] = {
      // Without the export that takes buffers back, neither state export is called.
      {L"no-free", 1, 0, 0, 0, 0},
      {L"no-state", 1, 1, 0, 0, 0},
      {L"no-cipher", 1, 1, 1, 1, 0},
      // Never loaded: the suite's integrity check refuses it, with its notice.
      {L"unsigned", 0, 0, 0, 0, 1},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(std::string(c.variant, c.variant + lstrlenW(c.variant)));
    const ScopedTrayLogin variant(c.variant);
    DWORD processId = 0;
    int notices = 0;
    const Json::Value reply = MiniEnvState(processId, notices);
    SCOPED_TRACE(reply.toStyledString());
    EXPECT_EQ(reply["code"], 0);
    EXPECT_EQ(reply["data"]["State"], "");
    EXPECT_EQ(reply["data"]["CipheredState"], "");
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(Calls("Loaded", processId), c.loads);
    EXPECT_EQ(Calls("GetMiniEnvState", processId), c.stateCalls);
    EXPECT_EQ(Calls("GetMiniEnvStateEncrypted", processId), c.cipherCalls);
    EXPECT_EQ(Calls("FreeMiniEnvBuf", processId), c.frees);
    test::EndEveryOrvane();
  }
}

}  // namespace
}  // namespace orvane
