/*
 * Drives BridgeDispatcher through Dispatch with a small table of recording commands, then checks
 * which command ran and what reply script, if any, comes back. A reply calls the page's callback
 * with a code and optional data. Object and method names match in any case; a wrong or null object
 * gets nothing; an unknown method answers 404; calls with no usable callback still run their
 * command. Bounds on the argument text's size decide whether the command can read its arguments
 * and whether anyone is answered, and deferred work is handed back in the outcome instead of being
 * run.
 */
#include "bridge/dispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

// A command table whose commands record that they ran and with what.
class DispatcherTest : public testing::Test {
 protected:
  // Each command appends its name to ran_, so tests can check what ran and in what order;
  // GetScreenSize also marks arguments that failed to read, and Echo returns its text member
  // untrimmed, or empty when it is missing.
  DispatcherTest() {
    dispatcher_.Add("GetScreenSize", [this](const PageCallArgs& args) {
      ran_.push_back("GetScreenSize" + std::string(args.valid() ? "" : " (invalid)"));
      ReplyData data;
      data.Text("GetScreenSize", u"1920,1040");
      return CommandResult(data);
    });
    dispatcher_.Add("Close", [this](const PageCallArgs&) {
      ran_.push_back("Close");
      return CommandResult();
    });
    dispatcher_.Add("Echo", [this](const PageCallArgs& args) {
      ran_.push_back("Echo");
      ReplyData data;
      data.Text("Echo", args.String("text", Trim::kNo).value_or(u""));
      return CommandResult(data);
    });
  }

  // Keeps only the reply; nullopt means nothing is sent back to the page.
  std::optional<std::u16string> Call(const char* object, const char* method, const std::string& text) {
    return dispatcher_.Dispatch(object, method, text).reply;
  }

  BridgeDispatcher dispatcher_;
  std::vector<std::string> ran_;
};

// Argument text as the page writes it: an array whose element 1 is the text of an object; the
// second has no callbackName, so nobody can be answered.
constexpr char kWithCallback[] = R"([0,"{\"callbackName\":\"cb\"}"])";
constexpr char kWithoutCallback[] = R"([0,"{}"])";

// Both the object and the method are matched without regard to case, and each call runs the
// command once.
TEST_F(DispatcherTest, MethodNamesMatchWhateverTheirCase) {
  EXPECT_EQ(Call("reader", "getscreensize", kWithCallback),
            u"cb({\"code\":0, \"data\":{\"GetScreenSize\":\"1920,1040\"}})");
  EXPECT_EQ(Call("READER", "GETSCREENSIZE", kWithCallback),
            u"cb({\"code\":0, \"data\":{\"GetScreenSize\":\"1920,1040\"}})");
  EXPECT_EQ(ran_, (std::vector<std::string>{"GetScreenSize", "GetScreenSize"}));
}

TEST_F(DispatcherTest, CommandsWithoutDataAnswerTheShortForm) {
  EXPECT_EQ(Call("reader", "Close", kWithCallback), u"cb({\"code\":0})");
}

// The 404 reply needs a callback too; without one nothing is returned, and in neither case does
// any command run.
TEST_F(DispatcherTest, UnknownMethodsAnswer404AndRunNothing) {
  EXPECT_EQ(Call("reader", "NoSuchCommand", kWithCallback), u"cb({\"code\":404})");
  EXPECT_EQ(Call("reader", "NoSuchCommand", kWithoutCallback), std::nullopt);
  EXPECT_TRUE(ran_.empty());
}

// Unlike an unknown method under reader, a wrong or null object gets no 404 even with a callback,
// and a null method gets nothing either.
TEST_F(DispatcherTest, OtherObjectsAndMissingNamesGetNothing) {
  EXPECT_EQ(Call("writer", "Close", kWithCallback), std::nullopt);
  EXPECT_EQ(Call("writer", "NoSuchCommand", kWithCallback), std::nullopt);
  EXPECT_EQ(Call(nullptr, "Close", kWithCallback), std::nullopt);
  EXPECT_EQ(Call("reader", nullptr, kWithCallback), std::nullopt);
  EXPECT_TRUE(ran_.empty());
}

TEST_F(DispatcherTest, CallsWithoutACallbackStillHaveTheirEffect) {
  EXPECT_EQ(Call("reader", "Close", kWithoutCallback), std::nullopt);
  // A one-element array: the command runs with its defaults; nobody to answer.
  EXPECT_EQ(Call("reader", "GetScreenSize", R"(["{\"callbackName\":\"cb\"}"])"), std::nullopt);
  // Text that is not JSON still runs Close; only the reply is lost.
  EXPECT_EQ(Call("reader", "Close", "not json"), std::nullopt);
  // The middle entry shows the one-element array reached GetScreenSize with args.valid() false.
  EXPECT_EQ(ran_, (std::vector<std::string>{"Close", "GetScreenSize (invalid)", "Close"}));
}

TEST_F(DispatcherTest, ValuesReachThePageIntact) {
  // Quotes, a backslash and a line separator in a value stay inside their string.
  const std::string text = R"([0,"{\"callbackName\":\"cb\",\"text\":\"a\\\"b\\\\c\u2028d\"}"])";
  // U+2028 arrives through the JSON escape, is decoded, and leaves as the six-character escape
  // again, not as the raw character.
  EXPECT_EQ(Call("reader", "Echo", text), u"cb({\"code\":0, \"data\":{\"Echo\":\"a\\\"b\\\\c\\u2028d\"}})");
}

TEST_F(DispatcherTest, AnUnsafeCallbackNameGetsNoReply) {
  // The name contains a call and a semicolon, so it is not a plain name; the command still runs,
  // but no reply is formed.
  EXPECT_EQ(Call("reader", "Close", R"([0,"{\"callbackName\":\"alert(document.cookie);cb\"}"])"),
            std::nullopt);
  EXPECT_EQ(ran_, (std::vector<std::string>{"Close"}));
}

// AfterReply attaches work to the result; Dispatch returns it in afterReply for the caller to run
// after the reply is sent, so closes stays 0 until the test calls it.
TEST_F(DispatcherTest, WorkAfterTheReplyIsHandedBackNotRun) {
  int closes = 0;
  dispatcher_.Add("CloseLater", [&closes](const PageCallArgs&) {
    return CommandResult().AfterReply([&closes] { ++closes; });
  });
  PageCallOutcome outcome = dispatcher_.Dispatch("reader", "CloseLater", kWithCallback);
  EXPECT_EQ(outcome.reply, u"cb({\"code\":0})");
  EXPECT_EQ(closes, 0);
  ASSERT_TRUE(outcome.afterReply);
  outcome.afterReply();
  EXPECT_EQ(closes, 1);
  // Without a callback the work still follows the call.
  outcome = dispatcher_.Dispatch("reader", "CloseLater", kWithoutCallback);
  EXPECT_EQ(outcome.reply, std::nullopt);
  ASSERT_TRUE(outcome.afterReply);
  // A command that attaches nothing leaves afterReply empty.
  EXPECT_FALSE(dispatcher_.Dispatch("reader", "Close", kWithCallback).afterReply);
}

// An argument text of exactly size bytes: {"text":"xx..."} with the
// callback's member before or after the long one.
std::string SizedCall(std::size_t size, bool callbackFirst, const std::string& callback) {
  const std::string member = R"(\"callbackName\":\")" + callback + R"(\")";
  const std::string head = callbackFirst ? R"([0,"{)" + member + R"(,\"text\":\")" : R"([0,"{\"text\":\")";
  const std::string tail = callbackFirst ? R"(\"}"])" : R"(\",)" + member + R"(}"])";
  std::string text = head;
  // The filler is size minus the fixed head and tail, which makes the text exactly size bytes;
  // size must exceed head plus tail, or the unsigned subtraction wraps.
  text.append(size - head.size() - tail.size(), 'x');
  return text + tail;
}

// What the page hears: Echo's whole text, Echo with an empty text, or no reply at all.
enum class Heard { kWhole, kEmpty, kNothing };

struct SizeCase {
  const char* name;
  std::size_t size;
  bool callbackFirst;
  const char* callback;
  Heard heard;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// Inherits DispatcherTest, so Echo and the recording vector are already in place.
class DispatcherSizeTest : public DispatcherTest, public testing::WithParamInterface<SizeCase> {};

// Up to the bound the command reads its arguments; past it the page still
// hears the command's answer to arguments it cannot read, wherever the
// callback lies; only past what any runtime carries, or to a name that is
// not plain, nobody is answered. The command runs every time.
TEST_P(DispatcherSizeTest, LargeCallsAreAnsweredUpToTheCeiling) {
  const SizeCase& c = GetParam();
  const std::string text = SizedCall(c.size, c.callbackFirst, c.callback);
  // Confirms that SizedCall built exactly the size under test before anything is dispatched.
  ASSERT_EQ(text.size(), c.size);
  const std::optional<std::u16string> reply = Call("reader", "Echo", text);
  EXPECT_EQ(ran_, std::vector<std::string>{"Echo"});
  switch (c.heard) {
    case Heard::kWhole: {
      ASSERT_TRUE(reply);
      const std::u16string head = u"cb({\"code\":0, \"data\":{\"Echo\":\"";
      EXPECT_EQ(reply->substr(0, head.size()), head);
      // filler counts the characters between the reply's head and its closing "}}); each must be
      // x, and more than size - 64 of them means nearly all the padding came back.
      const std::size_t filler = reply->size() - head.size() - std::u16string(u"\"}})").size();
      EXPECT_EQ(reply->find_first_not_of(u'x', head.size()), head.size() + filler);
      EXPECT_GT(filler, c.size - 64);
      break;
    }
    case Heard::kEmpty:
      EXPECT_EQ(reply, u"cb({\"code\":0, \"data\":{\"Echo\":\"\"}})");
      break;
    case Heard::kNothing:
      EXPECT_EQ(reply, std::nullopt);
      break;
  }
}

// At kMaxArgumentTextBytes Echo reads its text; one byte over, it gets none and replies empty, and
// the callback is found on either side of the long member. A name that is not plain gets nothing.
// At kMaxAnsweredArgumentTextBytes an empty answer still goes out; one byte over, nobody is
// answered.
INSTANTIATE_TEST_SUITE_P(
    Bounds, DispatcherSizeTest,
    testing::Values(SizeCase{"AtTheBound", kMaxArgumentTextBytes, true, "cb", Heard::kWhole},
                    SizeCase{"AtTheBoundCallbackLast", kMaxArgumentTextBytes, false, "cb", Heard::kWhole},
                    SizeCase{"OverTheBound", kMaxArgumentTextBytes + 1, true, "cb", Heard::kEmpty},
                    SizeCase{"OverTheBoundCallbackLast", kMaxArgumentTextBytes + 1, false, "cb", Heard::kEmpty},
                    SizeCase{"OverTheBoundUnsafeName", kMaxArgumentTextBytes + 1, true, "cb()", Heard::kNothing},
                    SizeCase{"AtTheCeiling", kMaxAnsweredArgumentTextBytes, false, "cb", Heard::kEmpty},
                    SizeCase{"OverTheCeiling", kMaxAnsweredArgumentTextBytes + 1, true, "cb", Heard::kNothing}),
    [](const testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.name); });

TEST(AnswerTest, OneMemberAnswers) {
  // Answer makes a one-member data object; a number member is written bare, and a text member is
  // quoted with its quote escaped.
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, Answer("Logout", 1).data()), u"cb({\"code\":0, \"data\":{\"Logout\":1}})");
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, Answer("Name", u"a\"b").data()),
            u"cb({\"code\":0, \"data\":{\"Name\":\"a\\\"b\"}})");
}

}  // namespace
}  // namespace orvane
