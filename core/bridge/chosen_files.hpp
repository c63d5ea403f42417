#pragma once
#include <mutex>
#include <set>
#include <string>

namespace tivra::bridge {

// The paths the user chose in the file dialogs since the application started: those answered
// by an open dialog may be read, those answered by a save dialog may be written. The file
// commands accept no other path, so the page can reach only the files the user picked.
// Paths are compared as the dialog answered them, letter for letter.
class ChosenFiles {
 public:
  void chosen_for_reading(const std::string& path);
  void chosen_for_writing(const std::string& path);

  bool may_read(const std::string& path) const;
  bool may_write(const std::string& path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> readable_;
  std::set<std::string> writable_;
};

}  // namespace tivra::bridge
