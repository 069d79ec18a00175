/*
 * Pins the two start addresses: ComposeStartUrl builds an https page with the time and app name as
 * the query and then appends the launch parameter verbatim.
 */
#include "browser/start_url.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(StartUrlTest, QueryThenTheLaunchParameterAtTheVeryEnd) {
  EXPECT_EQ(ComposeStartUrl("www.orvane.localhost:8443", 123456u, L"Orvane", L"&from=link"),
            L"https://www.orvane.localhost:8443/orvane.html?t=123456&appname=Orvane&from=link");
  // An empty launch parameter adds nothing, and the largest 32-bit time is printed unsigned.
  EXPECT_EQ(ComposeStartUrl("mall.example.com", 4294967295u, L"Renamed", L""),
            L"https://mall.example.com/orvane.html?t=4294967295&appname=Renamed");
}

TEST(StartUrlTest, TheDefaultPageIsPlainHttpWithoutAQuery) {
  EXPECT_EQ(DefaultPageUrl("www.orvane.localhost:8443"), L"http://www.orvane.localhost:8443/orvane.html");
}

}  // namespace
}  // namespace orvane
