#pragma once
#include <string>
#include <utility>
#include <variant>

namespace tivra {

// A failure text on its way into any Result: `return Failure{"No clips to export."};`.
struct Failure {
  std::string text;
};

// What an operation that can fail answers: its value, or one plain failure text. Failures are
// values here: the core reports them to the page instead of throwing.
template <class T>
class [[nodiscard]] Result {
 public:
  static Result success(T value) { return Result(std::in_place_index<0>, std::move(value)); }
  static Result failure(std::string text) {
    return Result(std::in_place_index<1>, std::move(text));
  }
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.text)) {}

  bool ok() const { return state_.index() == 0; }
  // The value; only for a success.
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  // The failure text; only for a failure.
  const std::string& error() const { return std::get<1>(state_); }

 private:
  template <std::size_t I, class V>
  Result(std::in_place_index_t<I> index, V&& v) : state_(index, std::forward<V>(v)) {}

  std::variant<T, std::string> state_;
};

// An operation that answers no value: done, or a failure text.
template <>
class [[nodiscard]] Result<void> {
 public:
  static Result success() { return Result(); }
  static Result failure(std::string text) { return Result(Failure{std::move(text)}); }
  Result(Failure failure) : error_(std::move(failure.text)), ok_(false) {}

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  Result() = default;

  std::string error_;
  bool ok_ = true;
};

}  // namespace tivra
