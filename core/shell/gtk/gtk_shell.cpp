// The Linux desktop shell: a GtkWindow hosting a WebKitGTK web view, run by a GtkApplication
// so that a second start hands its files to the running one over the session bus instead of
// opening a second window. Pages come from the embedded asset table under the custom scheme
// tivra://app/; the page's calls arrive on the "ipc" script message channel. What the pages
// are, who may call and how answers and events reach the page is shared with every shell
// (core/shell/*.hpp); this file only hands it over to WebKitGTK. Closing the window lets the
// page finish what it must store first.

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/app/identity.hpp"
#include "core/shell/gtk/dialogs_gtk.hpp"
#include "core/shell/gtk/main_thread.hpp"
#include "core/shell/gtk/prompt_dialog.hpp"
#include "core/shell/gtk/webkit_transport.hpp"
#include "core/shell/local_origin.hpp"
#include "core/shell/page_calls.hpp"
#include "core/shell/page_events.hpp"
#include "core/shell/page_rendering.hpp"
#include "core/shell/shell.hpp"
#include "core/support/log.hpp"
#include "core/support/platform.hpp"

namespace tivra::shell {
namespace {

std::string_view text_of(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

// Asked to close, the window first runs the page's window.__TIVRA_CLOSING__ (when the page has
// one: work it must finish, such as a clip still to be stored) to its end, and waits for it
// at most this long. When the user closed the window (`closedBy` "user"), the page may answer
// "keep-open" at once: it asks the user first and closes the window itself (close_window).
constexpr char kPageClosingScript[] =
    "const finish = window.__TIVRA_CLOSING__;\n"
    "if (typeof finish !== \"function\") return true;\n"
    "const mayKeepOpen = closedBy === \"user\";\n"
    "return (await finish(mayKeepOpen)) === \"keep-open\" ? \"keep-open\" : true;";
constexpr guint kPageClosingWaitMs = 3000;

class GtkShell final : public DesktopShell {
 public:
  explicit GtkShell(GtkApplication* application) : application_(application) {}
  ~GtkShell() override { g_object_unref(application_); }

  std::shared_ptr<bridge::DialogProvider> dialogs() override { return dialogs_; }

  bool hand_over(const std::vector<std::string>& files) override {
    GApplication* application = G_APPLICATION(application_);
    if (!g_application_get_is_remote(application)) return false;
    // Running the application here sends the files (or, without files, an activation) to the
    // running one, waits until the message has left and lets go of the session bus. The paths
    // are absolute, so none of them reads as an option.
    std::vector<std::string> args{g_get_prgname() ? g_get_prgname() : "tivra"};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    g_application_run(application, static_cast<int>(args.size()), argv.data());
    return true;
  }

  int run(ShellOptions options) override {
    options_ = std::move(options);
    calls_ = std::make_unique<PageCalls>(*options_.dispatcher, gtk::run_on_main);
    if (options_.window_closer) {
      options_.window_closer->set([this] {
        gtk::run_on_main([this] {
          log_line("👋 The page closes the window");
          destroy_window();
        });
      });
    }
    // The window is created when the application is activated, once the loop runs; the
    // setup step follows. A later start activates it again or hands it files.
    g_signal_connect(application_, "activate", G_CALLBACK(&GtkShell::on_activate), this);
    g_signal_connect(application_, "open", G_CALLBACK(&GtkShell::on_open), this);
    // Asked to end by the session or a terminal: the window closes as if the user closed it.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      g_unix_signal_add(signal, &GtkShell::on_end_signal, this);
    }
    // The application runs while it has its window; closing the window ends the loop.
    return g_application_run(G_APPLICATION(application_), 0, nullptr);
  }

 private:
  static void on_activate(GtkApplication*, gpointer self_ptr) {
    static_cast<GtkShell*>(self_ptr)->show_window();
  }

  static void on_open(GtkApplication*, GFile** files, gint count, gchar*, gpointer self_ptr) {
    auto* self = static_cast<GtkShell*>(self_ptr);
    std::vector<std::string> paths;
    for (gint i = 0; i < count; ++i) {
      // Only local files can be added; another sender could name a remote location.
      if (char* path = g_file_get_path(files[i])) {
        paths.emplace_back(path);
        g_free(path);
      }
    }
    self->show_window();
    if (self->options_.files_handed_over && !paths.empty()) {
      self->options_.files_handed_over(std::move(paths));
    }
  }

  // Creates the window the first time; later brings it to the front.
  void show_window() {
    if (ending_) return;
    if (window_) {
      gtk_window_present(GTK_WINDOW(window_));
    } else {
      create_window();
    }
  }

  void create_window() {
    // The pages are dark: GTK's own parts of them (open drop-down lists, tooltips, the native
    // dialogs) take the theme's dark variant too.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);

    WebKitWebsiteDataManager* data_manager = nullptr;
    auto data_dir = platform::app_data_dir(app::kIdentifier);
    auto cache_dir = platform::app_cache_dir(app::kIdentifier);
    if (data_dir && cache_dir) {
      data_manager =
          webkit_website_data_manager_new("base-data-directory", data_dir->c_str(),
                                          "base-cache-directory", cache_dir->c_str(), nullptr);
    } else {
      data_manager = webkit_website_data_manager_new(nullptr);
    }
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);

    const std::string scheme(app::kScheme);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &GtkShell::on_scheme_request,
                                           this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "ipc", nullptr);
    g_signal_connect(content, "script-message-with-reply-received::ipc",
                     G_CALLBACK(&GtkShell::on_ipc_message), this);
    // This shell's transport first, then the page script that stands on it.
    const std::string page_script = gtk::webkit_transport_script() + "\n" + options_.user_script;
    WebKitUserScript* script =
        webkit_user_script_new(page_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);

    WebKitWebsitePolicies* policies =
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                         "user-content-manager", content, "website-policies",
                                         policies, nullptr));
    g_object_unref(policies);
    g_object_unref(content);
    g_object_unref(context);

    WebKitSettings* settings = webkit_web_view_get_settings(view_);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
    // The Web Inspector only when asked for (TIVRA_INSPECTOR=1).
    webkit_settings_set_enable_developer_extras(settings, options_.inspector);
    if (choose_page_rendering(rendering_facts()) == PageRendering::painted) {
      webkit_settings_set_hardware_acceleration_policy(settings,
                                                       WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&GtkShell::on_decide_policy), this);
    // The page's own background (#0B1120) until it paints, so a start shows no white window.
    const GdkRGBA page_background{11 / 255.0, 17 / 255.0, 32 / 255.0, 1.0};
    webkit_web_view_set_background_color(view_, &page_background);

    const auto& cfg = options_.window;
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The window shows the same colour until the web view's first frame, not the theme's grey.
    GtkCssProvider* window_style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(window_style, "window { background-color: #0B1120; }", -1,
                                    nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_),
                                   GTK_STYLE_PROVIDER(window_style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(window_style);
    gtk_application_add_window(application_, GTK_WINDOW(window_));
    gtk_window_set_icon_name(GTK_WINDOW(window_), std::string(app::kIdentifier).c_str());
    gtk_window_set_title(GTK_WINDOW(window_), std::string(cfg.title).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), cfg.width, cfg.height);
    GdkGeometry hints{};
    hints.min_width = cfg.min_width;
    hints.min_height = cfg.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window_), cfg.resizable);
    gtk_window_set_role(GTK_WINDOW(window_), std::string(app::kWindowLabel).c_str());
    // The application holds itself while it has a window: closing it ends the loop, once the
    // page has finished.
    g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkShell::on_close_asked), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(&GtkShell::on_window_destroyed), this);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    dialogs_->set_parent(GTK_WINDOW(window_));
    gtk::handle_prompts(view_, GTK_WINDOW(window_));
    gtk_widget_show_all(window_);
    gtk_widget_grab_focus(GTK_WIDGET(view_));

    const std::string start = std::string(app::kOrigin) + options_.start_path;
    webkit_web_view_load_uri(view_, start.c_str());
    if (options_.events) {
      page_events_ = std::make_unique<PageEvents>(
          options_.events, gtk::run_on_main, [view = view_](const std::string& script) {
            webkit_web_view_evaluate_javascript(view, script.data(),
                                                static_cast<gssize>(script.size()), nullptr,
                                                nullptr, nullptr, nullptr, nullptr);
          });
    }

    if (options_.setup) options_.setup();
  }

  static gboolean on_end_signal(gpointer self_ptr) {
    auto* self = static_cast<GtkShell*>(self_ptr);
    if (!self->ending_) {
      self->ending_ = true;
      log_line("🛑 Asked to end: closing the window");
      if (self->window_) {
        self->close_after_page();
      } else {
        g_application_quit(G_APPLICATION(self->application_));
      }
    }
    return G_SOURCE_CONTINUE;
  }

  // The window's close button: the window stays until the page has finished.
  static gboolean on_close_asked(GtkWidget*, GdkEvent*, gpointer self_ptr) {
    static_cast<GtkShell*>(self_ptr)->close_after_page();
    return TRUE;
  }

  void close_after_page() {
    if (closing_ || !window_) return;
    closing_ = true;
    page_closing_ = g_cancellable_new();
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    // Asked to end by a signal, the window closes whatever the page would ask.
    g_variant_dict_insert(&arguments, "closedBy", "s", ending_ ? "signal" : "user");
    webkit_web_view_call_async_javascript_function(
        view_, kPageClosingScript, -1, g_variant_dict_end(&arguments), nullptr, nullptr,
        page_closing_, &GtkShell::on_page_finished, this);
    closing_wait_ = g_timeout_add(kPageClosingWaitMs, &GtkShell::on_closing_wait_over, this);
  }

  static void on_page_finished(GObject* view, GAsyncResult* result, gpointer self_ptr) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view),
                                                                            result, &error);
    bool keep_open = false;
    if (value) {
      if (jsc_value_is_string(value)) {
        char* text = jsc_value_to_string(value);
        keep_open = text_of(text) == "keep-open";
        g_free(text);
      }
      g_object_unref(value);
    }
    if (error) {
      if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        log_line(std::string("⚠️ The page failed to finish before closing: ") + error->message);
      }
      g_error_free(error);
    }
    auto* self = static_cast<GtkShell*>(self_ptr);
    if (keep_open) {
      self->stay_open();
    } else {
      self->destroy_window();
    }
  }

  // The page keeps the window: it asks the user first, and closes it itself when they agree.
  void stay_open() {
    log_line("✋ The page keeps the window open and asks first");
    if (closing_wait_ != 0) {
      g_source_remove(closing_wait_);
      closing_wait_ = 0;
    }
    g_clear_object(&page_closing_);
    closing_ = false;
  }

  static gboolean on_closing_wait_over(gpointer self_ptr) {
    auto* self = static_cast<GtkShell*>(self_ptr);
    self->closing_wait_ = 0;
    log_line("⏳ The page did not finish within " + std::to_string(kPageClosingWaitMs / 1000) +
             " s: the window closes anyway");
    self->destroy_window();
    return G_SOURCE_REMOVE;
  }

  void destroy_window() {
    if (closing_wait_ != 0) {
      g_source_remove(closing_wait_);
      closing_wait_ = 0;
    }
    if (page_closing_) {
      g_cancellable_cancel(page_closing_);
      g_clear_object(&page_closing_);
    }
    if (!window_) return;
    // The window goes from the screen first; the page (and a video it plays) ends with its
    // web process at once instead of after the window's teardown.
    gtk_widget_hide(window_);
    if (view_) webkit_web_view_terminate_web_process(view_);
    gtk_widget_destroy(window_);
  }

  static void on_window_destroyed(GtkWidget*, gpointer self_ptr) {
    auto* self = static_cast<GtkShell*>(self_ptr);
    // The view goes with the window: no event may reach it after that.
    self->page_events_.reset();
    self->window_ = nullptr;
    self->view_ = nullptr;
    self->ending_ = true;
  }

  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer) {
    const auto found = local_origin_answer(text_of(webkit_uri_scheme_request_get_uri(request)),
                                           text_of(webkit_uri_scheme_request_get_path(request)));
    if (!found) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "Not served");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    const assets::AssetAnswer& answer = *found;
    GBytes* bytes = g_bytes_new(answer.body.data(), answer.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(answer.body.size()));
    webkit_uri_scheme_response_set_status(response, answer.status, nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Without Content-Type in the header map too, style sheets are refused.
    soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
    for (const auto& [name, value] : answer.headers) {
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  // Navigation away from the application's own origin is refused, as are new windows.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (!is_own_page(text_of(uri))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
    }
    return FALSE;
  }

  // One envelope text per call; the answer text goes back as the message's reply, on the
  // main thread, where the reply and its script context are held until then.
  static gboolean on_ipc_message(WebKitUserContentManager*, JSCValue* message,
                                 WebKitScriptMessageReply* reply, gpointer self_ptr) {
    auto* self = static_cast<GtkShell*>(self_ptr);
    std::string envelope;
    if (jsc_value_is_string(message)) {
      char* text = jsc_value_to_string(message);
      envelope = text;
      g_free(text);
    }
    const char* page = self->view_ ? webkit_web_view_get_uri(self->view_) : nullptr;
    JSCContext* context = jsc_value_get_context(message);
    webkit_script_message_reply_ref(reply);
    g_object_ref(context);
    self->calls_->receive(text_of(page), envelope, [reply, context](std::string answer) {
      return_text(context, reply, answer);
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
    return TRUE;
  }

  static void return_text(JSCContext* context, WebKitScriptMessageReply* reply,
                          const std::string& text) {
    JSCValue* value = jsc_value_new_string(context, text.c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }

  GtkApplication* application_;
  ShellOptions options_;
  std::shared_ptr<gtk::GtkDialogs> dialogs_ = std::make_shared<gtk::GtkDialogs>();
  std::unique_ptr<PageCalls> calls_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::unique_ptr<PageEvents> page_events_;
  bool ending_ = false;
  // Asked to close: waiting for the page to finish (at most until closing_wait_ fires).
  bool closing_ = false;
  GCancellable* page_closing_ = nullptr;
  guint closing_wait_ = 0;
};

}  // namespace

std::unique_ptr<DesktopShell> create_desktop_shell(int& argc, char**& argv, std::string& error) {
  if (!gtk_init_check(&argc, &argv)) {
    error = "cannot open the display";
    return nullptr;
  }
  // One application per session: the identifier names it on the session bus, where a later
  // start finds it. Without a session bus every start runs on its own.
  GtkApplication* application =
      gtk_application_new(std::string(app::kIdentifier).c_str(), G_APPLICATION_HANDLES_OPEN);
  GError* failure = nullptr;
  if (!g_application_register(G_APPLICATION(application), nullptr, &failure)) {
    error = std::string("cannot register the application: ") + failure->message;
    g_error_free(failure);
    g_object_unref(application);
    return nullptr;
  }
  return std::make_unique<GtkShell>(application);
}

}  // namespace tivra::shell
