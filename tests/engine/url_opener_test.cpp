// Opening web pages: only http and https addresses reach the desktop's opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/url_opener.h"

namespace {

TEST(UrlOpener, OnlyWebAddressesAreAllowed) {
  // The scheme is matched without regard to case and must be followed by a host; a user name, a
  // port or a bracketed IPv6 host may be part of it. A space or line break anywhere refuses the
  // whole address.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/page", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"https://user@example.org:8443/x", true},
      {"https://[::1]:8080/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"example.org", false},
      {"https://", false},
      {"https:///path", false},
      {"https://exa mple.org", false},
      {"https://example.org/\nsecond", false},
      {"-https://example.org", false},
      {"", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(engine::UrlOpener::IsAllowed(url), allowed) << url;
  // Nothing but the length, 3020 characters, can refuse this address.
  EXPECT_FALSE(engine::UrlOpener::IsAllowed("https://example.org/" + std::string(3000, 'a')));
}

TEST(UrlOpener, RefusedAddressesNeverReachTheOpener) {
  std::vector<std::string> launched;
  // Stands in for the desktop's opener, so no browser starts and each address that gets through is
  // recorded.
  engine::UrlOpener::SetLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  });
  EXPECT_TRUE(engine::UrlOpener::Open("https://example.org/mods"));
  EXPECT_FALSE(engine::UrlOpener::Open("file:///home"));
  // The sink and the launcher hold references to local vectors, so both are detached before the
  // ASSERT below can leave the test early.
  engine::Log::RemoveSink(sink);
  engine::UrlOpener::SetLauncher({});
  EXPECT_EQ(launched, (std::vector<std::string>{"https://example.org/mods"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("file:///home"), std::string::npos);
}

}  // namespace
