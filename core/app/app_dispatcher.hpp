#pragma once
#include <memory>

#include "core/bridge/dialog_provider.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/support/events.hpp"

namespace tivra::app {

// The dispatcher that answers the page, the same for the desktop window and the development
// server: the dialog bridge (its dialogs shown by `dialogs`) first, the SQL bridge on the
// application's configuration folder second, then the command table, whose commands emit
// their events to the page through `events`, and the text file commands, which reach only the
// files the user chose in the dialog bridge's dialogs.
std::unique_ptr<bridge::Dispatcher> build_dispatcher(
    std::shared_ptr<bridge::DialogProvider> dialogs, std::shared_ptr<EventSink> events);

}  // namespace tivra::app
