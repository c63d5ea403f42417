#pragma once
// Small helpers for the media tests: a fresh folder, environment and working directory that
// are restored at the end, and scripts written at test time.
#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tivra::media::testing {
namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
#ifdef _WIN32
    for (unsigned n = ::GetTickCount() ^ ::GetCurrentProcessId();; ++n) {
      path_ = fs::temp_directory_path() / ("tivra-media-test-" + std::to_string(n));
      if (::CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
#else
    std::string pattern = (fs::temp_directory_path() / "tivra-media-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
#endif
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const {
    return path_;
  }

 private:
  fs::path path_;
};

// Sets (or with nullopt, unsets) an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Windows: the C run-time's copy and the system's own (which the core reads) both change.
  void set(const std::optional<std::string>& value) {
#ifdef _WIN32
    ::_putenv_s(name_, value ? value->c_str() : "");
    const std::wstring wide_name(name_, name_ + std::char_traits<char>::length(name_));
    ::SetEnvironmentVariableW(
        wide_name.c_str(),
        value ? fs::path(std::u8string(value->begin(), value->end())).c_str() : nullptr);
#else
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
#endif
  }

  const char* name_;
  std::optional<std::string> old_;
};

class ScopedCwd {
 public:
  explicit ScopedCwd(const fs::path& to) : old_(fs::current_path()) { fs::current_path(to); }
  ~ScopedCwd() {
    std::error_code ec;
    fs::current_path(old_, ec);
  }
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  fs::path old_;
};

// The value of a text result, or its failure text.
template <class R>
std::string text_of(const R& result) {
  return result.ok() ? result.value() : result.error();
}

// This user's private folder for temporary work when the system temporary folder is `temp`
// (and no runtime folder is set).
inline fs::path user_folder(const fs::path& temp) {
#ifdef _WIN32
  return temp / "tivra";
#else
  return temp / ("tivra-" + std::to_string(::geteuid()));
#endif
}

inline void write_file(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

#ifndef _WIN32
// An executable shell script with the given body.
inline void write_script(const fs::path& path, const std::string& body) {
  write_file(path, "#!/bin/sh\n" + body + "\n");
  chmod(path.c_str(), 0755);
}

// A small memory file system mounted over a new folder while it lives (root only). The mount
// is made in a mount namespace of this test process's own, so nothing outside it sees it.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, const char* size) : at_(at) {
    fs::create_directories(at);
    static const bool own_namespace =
        ::unshare(CLONE_NEWNS) == 0 &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    mounted_ = own_namespace && ::mount("tivra-test", at.c_str(), "tmpfs", 0,
                                        (std::string("size=") + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  fs::path at_;
  bool mounted_ = false;
};
#endif

}  // namespace tivra::media::testing
