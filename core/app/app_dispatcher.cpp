/*
 * Builds a dispatcher from a dialog provider and an event sink. The dialog bridge is added first,
 * then the SQL bridge on the configuration folder, then the app commands, which emit through
 * `events`, and last the text file commands. One ChosenFiles list made here is the only link
 * between the dialog bridge and the text file commands.
 */
#include "core/app/app_dispatcher.hpp"

#include "core/app/identity.hpp"
#include "core/bridge/commands.hpp"
#include "core/bridge/dialog_plugin.hpp"
#include "core/bridge/sql_plugin.hpp"
#include "core/bridge/text_file_commands.hpp"
#include "core/support/platform.hpp"

namespace tivra::app {

std::unique_ptr<bridge::Dispatcher> build_dispatcher(
    std::shared_ptr<bridge::DialogProvider> dialogs, std::shared_ptr<EventSink> events) {
  auto dispatcher = std::make_unique<bridge::Dispatcher>();
  // This list is shared, not copied: the dialog bridge fills it, and register_text_file_commands
  // reads it.
  auto chosen = std::make_shared<bridge::ChosenFiles>();
  dispatcher->add_plugin("dialog",
                         std::make_shared<bridge::DialogPlugin>(std::move(dialogs), chosen),
                         bridge::DialogPlugin::allowed_commands());
  // The folder is asked for through a lambda, each time the bridge calls it, and not fixed here.
  dispatcher->add_plugin("sql", std::make_shared<bridge::SqlPlugin>([] {
                           return platform::app_config_dir(kIdentifier);
                         }),
                         bridge::SqlPlugin::allowed_commands());
  bridge::register_app_commands(*dispatcher, std::move(events));
  bridge::register_text_file_commands(*dispatcher, chosen);
  return dispatcher;
}

}  // namespace tivra::app
