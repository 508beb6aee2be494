// The kit tests' own main (the kit's main() would call the game): each process
// works in a temporary directory of its own, removed at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "kit_tests.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  std::filesystem::current_path(pattern);
  int result = RUN_ALL_TESTS();
  std::filesystem::current_path("/");
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
