/*
 * Builds the core both fronts share: the event hub comes first because the command services are
 * made from it, then the dispatcher, to which the dialog bridge, the SQL bridge and the command
 * table are added in that order. The services hold state that the bridges and commands share.
 */
#include "core/app/app_core.hpp"

#include "core/app/identity.hpp"
#include "core/bridge/dialog_plugin.hpp"
#include "core/bridge/sql_plugin.hpp"
#include "core/support/platform.hpp"

namespace tivra::app {

AppCore build_app_core(std::shared_ptr<bridge::DialogProvider> dialogs) {
  AppCore core;
  core.events = std::make_shared<bridge::EventHub>();
  core.services = bridge::make_command_services(core.events);
  core.dispatcher = std::make_unique<bridge::Dispatcher>();
  // The dialog bridge gets the services' own chosen_files list, so files picked in its dialogs are
  // the ones the table's text file commands may reach.
  core.dispatcher->add_plugin(
      "dialog",
      std::make_shared<bridge::DialogPlugin>(std::move(dialogs), core.services->chosen_files),
      bridge::DialogPlugin::allowed_commands());
  core.dispatcher->add_plugin(
      "sql",
      std::make_shared<bridge::SqlPlugin>([] { return platform::app_config_dir(kIdentifier); },
                                          core.events),
      bridge::SqlPlugin::allowed_commands());
  bridge::add_commands(*core.dispatcher, bridge::command_table(), core.services);
  return core;
}

}  // namespace tivra::app
