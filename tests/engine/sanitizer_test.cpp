// In the sanitized build (./x test --sanitize) a report of undefined behaviour stops the
// program, so it fails the test that caused it instead of scrolling past in the output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

TEST(Sanitizers, UndefinedBehaviourStopsTheProgram) {
#ifndef GLOAMREEL_SANITIZED
  GTEST_SKIP() << "not a sanitized build (./x test --sanitize runs this)";
#else
  const std::string command = std::string(GLOAMREEL_BUILD_DIR) + "/tests/sanitizer_probe 2>&1";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = pclose(p);
  EXPECT_NE(out.find("runtime error"), std::string::npos) << out;
  EXPECT_EQ(out.find("carried on"), std::string::npos) << out;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
#endif
}

}  // namespace
