/*
 * Builds the single test route for the event channel: it reads a name and a count, starts a
 * detached thread that emits the events, and replies before any are sent.
 */
#include "devserver/test_events.hpp"

#include <thread>

#include "core/bridge/args.hpp"

namespace tivra::devserver {

std::map<std::string, DevRoute> event_test_routes(std::shared_ptr<EventSink> events) {
  return {
      {"/__test/events/emit",
       [events](const DevRequest& request) {
         auto body = bridge::parse_call_args(request.body);
         const Json* name = nullptr;
         const Json* count = nullptr;
         if (body.ok()) {
           const Json& fields = body.value().value;
           if (auto it = fields.find("name"); it != fields.end() && it->is_string()) name = &*it;
           if (auto it = fields.find("count"); it != fields.end() && it->is_number_unsigned()) {
             count = &*it;
           }
         }
         // The method is checked only after parsing, so a wrong method gets the same 400 as a bad
         // body, not a 405.
         if (request.method != "POST" || !name || !count) {
           return DevResponse{400, "application/json",
                              R"({"error":"expected POST {\"name\": text, \"count\": n}"})"};
         }
         // The name and count are copied out because they point into body, which is gone once the
         // handler returns; the captured shared_ptr keeps the sink alive until the last emit.
         std::thread([events, name = name->get<std::string>(), n = count->get<std::uint64_t>()] {
           for (std::uint64_t i = 0; i < n; ++i) events->emit(name, {{"index", i}});
         }).detach();
         return DevResponse{200, "application/json", Json({{"emitting", *count}}).dump()};
       }},
  };
}

}  // namespace tivra::devserver
