#include "core/bridge/dispatcher.hpp"

namespace tivra::bridge {
namespace {
constexpr std::string_view kPluginPrefix = "plugin:";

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

Dispatcher::Dispatcher(std::shared_ptr<SerialWorker> command_worker)
    : command_worker_(std::move(command_worker)) {}

void Dispatcher::add_plugin(std::string service, std::shared_ptr<Plugin> plugin,
                            std::set<std::string> allowed_commands) {
  plugins_[std::move(service)] = PluginEntry{std::move(plugin), std::move(allowed_commands)};
}

void Dispatcher::add_command(std::string name, Decoder decoder) {
  commands_[std::move(name)] = CommandEntry{std::move(decoder), false};
}

void Dispatcher::add_immediate_command(std::string name, Decoder decoder) {
  commands_[std::move(name)] = CommandEntry{std::move(decoder), true};
}

void Dispatcher::call(std::string_view name, const CallArgs& args, Reply raw_reply) {
  Reply reply = answer_once(std::move(raw_reply));
  try {
    if (name.substr(0, kPluginPrefix.size()) == kPluginPrefix) {
      std::string_view rest = name.substr(kPluginPrefix.size());
      const auto bar = rest.find('|');
      std::string_view service = rest.substr(0, bar);
      std::string_view command = bar == std::string_view::npos ? "" : rest.substr(bar + 1);
      auto it = plugins_.find(service);
      if (it == plugins_.end()) {
        return reply(Answer::failure("plugin " + std::string(service) + " not found"));
      }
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
    if (it->second.immediate) return reply(run_guarded(decoded.value()));
    command_worker_->post([job = std::move(decoded).value(), reply] { reply(run_guarded(job)); });
  } catch (const std::exception& e) {
    reply(Answer::failure(e.what()));
  }
}

}  // namespace tivra::bridge
