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

  std::optional<std::u16string> Call(const char* object, const char* method, const std::string& text) {
    return dispatcher_.Dispatch(object, method, text).reply;
  }

  BridgeDispatcher dispatcher_;
  std::vector<std::string> ran_;
};

constexpr char kWithCallback[] = R"([0,"{\"callbackName\":\"cb\"}"])";
constexpr char kWithoutCallback[] = R"([0,"{}"])";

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

TEST_F(DispatcherTest, UnknownMethodsAnswer404AndRunNothing) {
  EXPECT_EQ(Call("reader", "NoSuchCommand", kWithCallback), u"cb({\"code\":404})");
  EXPECT_EQ(Call("reader", "NoSuchCommand", kWithoutCallback), std::nullopt);
  EXPECT_TRUE(ran_.empty());
}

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
  EXPECT_EQ(Call("reader", "Close", "not json"), std::nullopt);
  EXPECT_EQ(ran_, (std::vector<std::string>{"Close", "GetScreenSize (invalid)", "Close"}));
}

TEST_F(DispatcherTest, ValuesReachThePageIntact) {
  // Quotes, a backslash and a line separator in a value stay inside their string.
  const std::string text = R"([0,"{\"callbackName\":\"cb\",\"text\":\"a\\\"b\\\\c\u2028d\"}"])";
  EXPECT_EQ(Call("reader", "Echo", text), u"cb({\"code\":0, \"data\":{\"Echo\":\"a\\\"b\\\\c\\u2028d\"}})");
}

TEST_F(DispatcherTest, AnUnsafeCallbackNameGetsNoReply) {
  EXPECT_EQ(Call("reader", "Close", R"([0,"{\"callbackName\":\"alert(document.cookie);cb\"}"])"),
            std::nullopt);
  EXPECT_EQ(ran_, (std::vector<std::string>{"Close"}));
}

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
  EXPECT_FALSE(dispatcher_.Dispatch("reader", "Close", kWithCallback).afterReply);
}

TEST(AnswerTest, OneMemberAnswers) {
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, Answer("Logout", 1).data()), u"cb({\"code\":0, \"data\":{\"Logout\":1}})");
  EXPECT_EQ(FormatReply(u"cb", kReplyOk, Answer("Name", u"a\"b").data()),
            u"cb({\"code\":0, \"data\":{\"Name\":\"a\\\"b\"}})");
}

}  // namespace
}  // namespace orvane
