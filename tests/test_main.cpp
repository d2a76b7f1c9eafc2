#include <gtest/gtest.h>
#include <cstdlib>

// Every test binary runs without a display or sound card. Set here rather than through
// CTest properties, which keep only the first variable of a list.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
