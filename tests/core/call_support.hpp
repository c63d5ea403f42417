#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string_view>

#include "core/bridge/args.hpp"
#include "core/bridge/dispatcher.hpp"

namespace tivra::bridge {

// Calls the dispatcher with its arguments as JSON text, and hands the answer to `done`.
inline void call_async(Dispatcher& d, std::string_view name, std::string_view args_json,
                       Reply done) {
  auto args = parse_call_args(args_json);
  ASSERT_TRUE(args.ok()) << args_json << ": " << args.error();
  d.call(name, args.value(), std::move(done));
}

// Calls the dispatcher and waits for its one answer.
inline Answer call_and_wait(Dispatcher& d, std::string_view name, std::string_view args_json,
                            std::chrono::seconds timeout = std::chrono::seconds(10)) {
  auto promise = std::make_shared<std::promise<Answer>>();
  auto future = promise->get_future();
  call_async(d, name, args_json, [promise](Answer a) { promise->set_value(std::move(a)); });
  if (future.wait_for(timeout) != std::future_status::ready) {
    ADD_FAILURE() << name << " " << args_json << ": no answer within " << timeout.count() << " s";
    return Answer::failure("no answer");
  }
  return future.get();
}

}  // namespace tivra::bridge
