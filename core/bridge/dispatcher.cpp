/*
 * Routes a call name either to a plugin, through its allowed-command set, or to a command, through
 * its decoder and lane. Each command's decoder runs on the caller's thread. Its job then runs
 * either right there (immediate lane) or on the serial worker that belongs to its lane. Every path
 * ends in one call of the reply wrapped by answer_once, and exceptions become failure answers.
 */
#include "core/bridge/dispatcher.hpp"

#include <stdexcept>

namespace tivra::bridge {
namespace {
constexpr std::string_view kPluginPrefix = "plugin:";

// Any exception thrown by a job becomes a failure answer, so a throwing job still answers instead
// of leaving the page waiting.
Answer run_guarded(const Job& job) {
  try {
    return job();
  } catch (const std::exception& e) {
    return Answer::failure(e.what());
  } catch (...) {
    return Answer::failure("Unknown failure.");
  }
}
}  // namespace

void Dispatcher::add_plugin(std::string service, std::shared_ptr<Plugin> plugin,
                            std::set<std::string> allowed_commands) {
  if (plugins_.contains(service)) {
    throw std::logic_error("the plugin `" + service + "` is added twice");
  }
  plugins_.emplace(std::move(service), PluginEntry{std::move(plugin), std::move(allowed_commands)});
}

void Dispatcher::add_command(std::string name, Lane lane, Decoder decoder) {
  if (commands_.contains(name)) {
    throw std::logic_error("the command `" + name + "` is added twice");
  }
  // Each queued lane gets one worker, created when its first command is added and shared by every
  // later command on that lane. This is what makes `workers_.at` in `call` find it. The immediate
  // lane never gets a worker.
  if (lane != Lane::immediate && !workers_.contains(lane)) {
    workers_.emplace(lane, std::make_shared<SerialWorker>());
  }
  commands_.emplace(std::move(name), CommandEntry{std::move(decoder), lane});
}

void Dispatcher::call(std::string_view name, const CallArgs& args, Reply raw_reply) {
  Reply reply = answer_once(std::move(raw_reply));
  try {
    // "plugin:dialog|open" splits into service "dialog" and command "open". Without '|' the
    // command is empty, and it is checked against the allowed set like any other.
    if (name.substr(0, kPluginPrefix.size()) == kPluginPrefix) {
      std::string_view rest = name.substr(kPluginPrefix.size());
      const auto bar = rest.find('|');
      std::string_view service = rest.substr(0, bar);
      std::string_view command = bar == std::string_view::npos ? "" : rest.substr(bar + 1);
      auto it = plugins_.find(service);
      if (it == plugins_.end()) {
        return reply(Answer::failure("plugin " + std::string(service) + " not found"));
      }
      // The allowed set is checked before the plugin sees the call, so a command left out of the
      // set never reaches it.
      if (!it->second.allowed.contains(std::string(command))) {
        return reply(Answer::failure("Command " + std::string(name) + " not allowed by ACL"));
      }
      return it->second.plugin->call(command, args, reply);
    }
    auto it = commands_.find(name);
    if (it == commands_.end()) {
      return reply(Answer::failure("Command " + std::string(name) + " not found"));
    }
    auto decoded = it->second.decoder(args);
    if (!decoded.ok()) return reply(Answer::failure(decoded.error()));
    if (it->second.lane == Lane::immediate) return reply(run_guarded(decoded.value()));
    workers_.at(it->second.lane)->post([job = std::move(decoded).value(), reply] {
      reply(run_guarded(job));
    });
  } catch (const std::exception& e) {
    reply(Answer::failure(e.what()));
  }
}

}  // namespace tivra::bridge
