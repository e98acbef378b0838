// dirpuck: creates and removes one directory by name for whatever program loads it.
// It keeps no state; errno carries the reason of a failure to the caller.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

extern "C" {

__attribute__((visibility("default"))) int mymkdir(const char* path) {
  if (path == nullptr) {
    errno = EFAULT;
    return -1;
  }
  // Default permissions, narrowed by the caller's umask; no parent is created.
  return ::mkdir(path, 0777) == 0 ? 0 : -1;
}

__attribute__((visibility("default"))) int myrdir(const char* path) {
  if (path == nullptr) {
    errno = EFAULT;
    return -1;
  }
  // Removes only an empty directory; its contents are never touched.
  return ::rmdir(path) == 0 ? 0 : -1;
}

}  // extern "C"
