#pragma once
// Windows only: for the platform files (*_windows.cpp). Text and paths in the shared code are
// UTF-8; every Windows call takes UTF-16, converted here at the call.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/support/utf16.hpp"

namespace tivra::win32 {

inline std::wstring wide(std::string_view utf8) {
  const std::u16string w = utf8_to_utf16(utf8);
  return std::wstring(w.begin(), w.end());
}

inline std::string narrow(std::wstring_view utf16) {
  return utf16_to_utf8(std::u16string(utf16.begin(), utf16.end()));
}

// Owns one Windows handle and closes it. Both "no handle" values (null and
// INVALID_HANDLE_VALUE) count as empty.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = other.release();
    }
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() {
    HANDLE h = handle_;
    handle_ = nullptr;
    return h;
  }
  void reset() {
    if (*this) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The value of the environment variable `name`; nothing when it is not set or empty.
inline std::optional<std::wstring> environment(const wchar_t* name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size <= 1) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD written = ::GetEnvironmentVariableW(name, value.data(), size);
  if (written == 0 || written >= size) return std::nullopt;
  value.resize(written);
  return value;
}

}  // namespace tivra::win32
