#include <gtest/gtest.h>

#include "engine/Debug.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests capture log lines themselves; the console stays quiet unless asked.
  if (!std::getenv("OUTPOST_TEST_LOG")) engine::Debug::SetConsoleEnabled(false);
  return RUN_ALL_TESTS();
}
