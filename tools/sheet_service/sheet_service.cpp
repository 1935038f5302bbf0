/*
 * Runs a small HTTP server on the loopback address that answers sheet requests from a JSON
 * workbook, or with a chosen fault. start() binds the port and runs the server on a thread of its
 * own. Each request to /exec is decoded, recorded, shown to the listener and delayed, and only
 * then does the current fault decide the reply; the regular reply is built by Impl::answer.
 * Setters may be called while requests are being handled, because shared state sits behind one
 * mutex or in atomics. stop() must wake held replies before it joins the thread.
 */
#include "tools/sheet_service/sheet_service.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace nw::tools {
namespace {

using Json = nlohmann::ordered_json;

// Splits before decoding, so an encoded '&' or '=' stays inside its value. For example
// "a=1&&b=x%3Dy&c" gives a="1", b="x=y" and c="": the empty part is skipped and a part without '='
// gets an empty value. Repeated keys are all kept, in order.
std::vector<std::pair<std::string, std::string>> decodeFields(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> fields;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('&', at);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    const size_t eq = part.find('=');
    const std::string key = part.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : part.substr(eq + 1);
    fields.emplace_back(httplib::detail::decode_url(key, true), httplib::detail::decode_url(value, true));
  }
  return fields;
}

SheetRequest readRequest(const httplib::Request& req) {
  SheetRequest r;
  r.method = req.method;
  r.path = req.path;
  if (req.method == "POST") {
    r.fields = decodeFields(req.body);
  } else {
    const size_t q = req.target.find('?');
    r.query = q == std::string::npos ? "" : req.target.substr(q + 1);
    r.fields = decodeFields(r.query);
  }
  return r;
}

// The first match wins when a key is repeated. The pointer refers into `r` and is valid only as
// long as its fields are; null means absent, which differs from an empty value.
const std::string* field(const SheetRequest& r, const std::string& key) {
  for (const auto& [k, v] : r.fields)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace

// The match is exact, and Fixed has no name here because it needs a body from answerWith().
std::optional<SheetFault> sheetFaultFromName(const std::string& name) {
  static const std::pair<const char*, SheetFault> kNames[] = {
      {"none", SheetFault::None},
      {"wrong-password", SheetFault::WrongPassword},
      {"missing-field", SheetFault::MissingField},
      {"garbage", SheetFault::Garbage},
      {"held", SheetFault::HeldBack},
      {"500", SheetFault::ServerError},
      {"redirect", SheetFault::Redirect},
      {"oversized", SheetFault::Oversized},
  };
  for (const auto& [n, f] : kNames)
    if (name == n) return f;
  return std::nullopt;
}

struct SheetService::Impl {
  httplib::Server server;
  std::thread thread;
  std::string password;
  // Guards the members below except `released`, and `stopping` too. `password` is written only in
  // the constructor, so handlers read it without the lock.
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  Json workbook;
  std::string redirect;
  std::string fixed;
  std::vector<SheetRequest> requests;
  std::function<void(const SheetRequest&)> listener;

  // The body of a regular answer to `r`.
  std::string answer(const SheetRequest& r) {
    // The order of checks decides the reply: a request with both a wrong password and an unknown
    // action gets PASS_ERROR.
    const std::string* action = field(r, "action");
    const std::string* ssid = field(r, "ssid");
    const std::string* pass = field(r, "pass");
    if (action == nullptr || ssid == nullptr || pass == nullptr) return "MISSING_PARAM";
    if (*pass != password) return "PASS_ERROR: the password does not match";
    if (*action != "getAllTables") return "UNKNOWN_ACTION";
    // The mutex is not recursive, so callers must not hold it here.
    std::lock_guard lock(mutex);
    const Json& books = workbook["books"];
    auto book = books.find(*ssid);
    if (book == books.end() || !book->is_object()) return "BOOK_ERROR: no such book";
    // Sheets follow one another with no separator: an empty "ads" sheet gives
    // "TBLS_DATA;TYPE_ads_ENDTYPE\n[]", and the next "TYPE_" comes straight after it.
    std::string body = "TBLS_DATA;";
    for (auto sheet = book->begin(); sheet != book->end(); ++sheet)
      body += "TYPE_" + sheet.key() + "_ENDTYPE\n" + sheet.value().dump();
    return body;
  }
};

SheetService::SheetService(std::string workbook, std::string password) : impl_(std::make_unique<Impl>()) {
  impl_->password = std::move(password);
  // A rejected workbook leaves the stored one null, which start() reports.
  setWorkbook(workbook);
}

SheetService::~SheetService() { stop(); }

bool SheetService::setWorkbook(const std::string& workbook) {
  // With exceptions turned off, bad text yields a discarded value. All checks come before the
  // swap, so a failure leaves the old workbook in place.
  Json parsed = Json::parse(workbook, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("books") ||
      !parsed["books"].is_object())
    return false;
  std::lock_guard lock(impl_->mutex);
  impl_->workbook = std::move(parsed);
  return true;
}

void SheetService::answerWith(std::string body) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->fixed = std::move(body);
  }
  // Switched after the body is stored, so a request that sees Fixed also finds the new body.
  fault_ = SheetFault::Fixed;
}

void SheetService::setRedirect(std::string location) {
  std::lock_guard lock(impl_->mutex);
  impl_->redirect = std::move(location);
}

// Meaningful only after start() has succeeded, since port_ is set there.
std::string SheetService::endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/exec"; }

std::vector<SheetRequest> SheetService::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

size_t SheetService::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}

void SheetService::onRequest(std::function<void(const SheetRequest&)> listener) {
  std::lock_guard lock(impl_->mutex);
  impl_->listener = std::move(listener);
}

bool SheetService::start(int port, std::string& error) {
  if (impl_->workbook.is_null()) {
    error = "the workbook is not valid: it must be a JSON object with an object \"books\"";
    return false;
  }
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    const SheetRequest r = readRequest(req);
    std::function<void(const SheetRequest&)> listener;
    {
      std::lock_guard lock(impl_->mutex);
      impl_->requests.push_back(r);
      // Copied so that it runs without the lock and may itself call requests() or onRequest(). The
      // request is already recorded by then.
      listener = impl_->listener;
    }
    if (listener) listener(r);
    if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_.load()));
    // Read after the listener and the delay, so a listener can choose the fault for the very
    // request it is shown.
    switch (fault_.load()) {
      case SheetFault::None:
        res.set_content(impl_->answer(r), "text/plain");
        return;
      case SheetFault::WrongPassword:
        res.set_content("PASS_ERROR", "text/plain");
        return;
      case SheetFault::MissingField:
        res.set_content("MISSING_PARAM", "text/plain");
        return;
      case SheetFault::Garbage: {
        std::string echo = "<html>Service unavailable:";
        for (const auto& [k, v] : r.fields) echo += " " + k + "=" + v;
        res.set_content(echo + "</html>", "text/html");
        return;
      }
      case SheetFault::HeldBack: {
        // Waiting releases the mutex, so other requests carry on. If `stopping` is already set,
        // the wait ends at once.
        std::unique_lock lock(impl_->mutex);
        impl_->released.wait_for(lock, std::chrono::milliseconds(holdMs_.load()),
                                 [this] { return impl_->stopping; });
        // answer() locks the same mutex, so keeping it here would deadlock.
        lock.unlock();
        res.set_content(impl_->answer(r), "text/plain");
        return;
      }
      case SheetFault::ServerError:
        res.status = 500;
        res.set_content("Internal failure", "text/plain");
        return;
      case SheetFault::Redirect: {
        std::string location;
        {
          std::lock_guard lock(impl_->mutex);
          // By default a GET with query "a=1" goes to "/moved?a=1", while a POST goes to plain
          // "/moved".
          location =
              impl_->redirect.empty() ? "/moved" + (r.query.empty() ? "" : "?" + r.query) : impl_->redirect;
        }
        // Status 307 makes the client repeat the method and body, so a POST keeps its fields.
        res.set_redirect(location, 307);
        return;
      }
      case SheetFault::Fixed: {
        std::lock_guard lock(impl_->mutex);
        res.set_content(impl_->fixed, "text/plain");
        return;
      }
      case SheetFault::Oversized:
        // 9u << 20 is 9437184 spaces inside an empty array, so the sheet is still valid JSON and
        // only its size is unusual.
        res.set_content("TBLS_DATA;TYPE_ads_ENDTYPE\n[" + std::string(9u << 20, ' ') + "]", "text/plain");
        return;
    }
  };
  // Where a redirect goes by default: the regular answer, whatever the fault.
  auto moved = [this](const httplib::Request& req, httplib::Response& res) {
    // Skips the listener, delay and fault, but is recorded, so a followed default redirect counts
    // as two requests.
    const SheetRequest r = readRequest(req);
    {
      std::lock_guard lock(impl_->mutex);
      impl_->requests.push_back(r);
    }
    res.set_content(impl_->answer(r), "text/plain");
  };
  // One request per connection: a kept-alive connection would hold stop() up for the keep-alive time.
  impl_->server.set_keep_alive_max_count(1);
  impl_->server.Post("/exec", handle);
  impl_->server.Get("/exec", handle);
  impl_->server.Post("/moved", moved);
  impl_->server.Get("/moved", moved);
  // Binding happens before the thread starts, so the port is known and a failure can be returned
  // to the caller.
  port_ = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1")
                    : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) {
    error = "cannot listen on 127.0.0.1 port " + std::to_string(port);
    return false;
  }
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void SheetService::stop() {
  {
    // Set under the lock so that a held handler cannot miss the wake-up between testing the flag
    // and going to sleep.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->released.notify_all();
  impl_->server.stop();
  // The check lets stop() run twice, as when the destructor follows an explicit call, or without a
  // successful start().
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace nw::tools
