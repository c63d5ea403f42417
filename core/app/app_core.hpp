#pragma once
#include <memory>

#include "core/bridge/commands.hpp"
#include "core/bridge/dialog_provider.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"

namespace tivra::app {

// What both fronts run on, the desktop window and the development server alike: the event
// channel to the page, the services of the commands, and the dispatcher that answers the
// page: the dialog bridge (its dialogs shown by the front's `dialogs`), the SQL bridge on the
// application's configuration folder, and the command table, whose text file commands reach
// only the files the user chose in the dialog bridge's dialogs.
struct AppCore {
  std::shared_ptr<bridge::EventHub> events;
  std::shared_ptr<bridge::CommandServices> services;
  std::unique_ptr<bridge::Dispatcher> dispatcher;
};

AppCore build_app_core(std::shared_ptr<bridge::DialogProvider> dialogs);

}  // namespace tivra::app
