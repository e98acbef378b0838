// The directory library, loaded the way its users load it: by dlopen.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using DirFn = int (*)(const char*);

// Loads the library anew for each test, looks up its two functions by name and gives the test an
// empty directory of its own to work in. The tests hold both functions to the convention of mkdir
// and rmdir: 0 on success, -1 with errno set on failure.
class DirpuckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW binds every symbol at load, so an unresolved one fails here and not in the middle
    // of a test.
    handle_ = dlopen(DIRPUCK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    mk_ = reinterpret_cast<DirFn>(dlsym(handle_, "mymkdir"));
    rm_ = reinterpret_cast<DirFn>(dlsym(handle_, "myrdir"));
    ASSERT_NE(mk_, nullptr);
    ASSERT_NE(rm_, nullptr);
    // The process id keeps test processes running at the same time out of each other's directory.
    root_ = fs::temp_directory_path() / ("dirpuck_test_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directory(root_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    // A fatal assertion in SetUp skips the test body but not TearDown, so the handle may still be
    // null here.
    if (handle_ != nullptr) dlclose(handle_);
  }
  void* handle_ = nullptr;
  DirFn mk_ = nullptr;
  DirFn rm_ = nullptr;
  fs::path root_;
};

TEST_F(DirpuckTest, CreateThenRemoveLeavesNothing) {
  const std::string dir = (root_ / "new").string();
  EXPECT_EQ(mk_(dir.c_str()), 0);
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(rm_(dir.c_str()), 0);
  EXPECT_FALSE(fs::exists(dir));
}

TEST_F(DirpuckTest, FailuresReturnMinusOneWithErrno) {
  const std::string existing = (root_ / "exists").string();
  fs::create_directory(existing);
  const std::string full = (root_ / "full").string();
  fs::create_directory(full);
  std::ofstream(full + "/keep.txt") << "x";

  struct Case {
    const char* what;
    DirFn fn;
    std::string path;
    int expected_errno;
  } cases[] = {
      {"create an existing directory", mk_, existing, EEXIST},
      {"create under a missing parent", mk_, (root_ / "no" / "child").string(), ENOENT},
      {"remove a directory that holds a file", rm_, full, ENOTEMPTY},
      {"remove a missing path", rm_, (root_ / "absent").string(), ENOENT},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that an errno left by the one before cannot satisfy the check.
    errno = 0;
    EXPECT_EQ(c.fn(c.path.c_str()), -1) << c.what;
    EXPECT_EQ(errno, c.expected_errno) << c.what;
  }
  // The failed removal left the directory and its file in place; no parent was created.
  EXPECT_TRUE(fs::exists(full + "/keep.txt"));
  EXPECT_FALSE(fs::exists(root_ / "no"));
}

TEST_F(DirpuckTest, NullPathIsRefused) {
  errno = 0;
  EXPECT_EQ(mk_(nullptr), -1);
  EXPECT_EQ(errno, EFAULT);
  errno = 0;
  EXPECT_EQ(rm_(nullptr), -1);
  EXPECT_EQ(errno, EFAULT);
}

}  // namespace
