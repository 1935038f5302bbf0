#pragma once
// Web requests: GET or form POST to http(s) and file addresses, answered as text or as a decoded texture.
// They run asynchronously and are polled once per frame on the game thread (WebRequests::pollAll, which the
// world's beginFrame calls once a request was sent); results are read on the game thread only.
//
//   auto request = WebRequest::post(url, {{"action", "getAllTables"}, {"ssid", id}});
//   request->send();
//   co_await request->wait();
//   if (request->result() == WebResult::Success) use(request->text());
//
// TLS peers and host names are always verified against the system's certificate store, and a redirect from
// an https address only ever goes to another https address.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/texture.h"
#include "engine/scene/routine.h"

namespace nw {

enum class WebResult {
  /// Not sent yet, or still running.
  InProgress,
  Success,
  /// No answer: unreachable host, refused connection, TLS failure, time-out, unreadable file, aborted.
  ConnectionError,
  /// The server answered with a status of 400 or more; the body is still in text().
  ProtocolError,
  /// An answer arrived but could not be turned into the asked-for result (a texture that is no picture).
  DataProcessingError,
};

/// "in progress", "success", "connection error", "protocol error", "data processing error".
const char* webResultName(WebResult result);

using FormFields = std::vector<std::pair<std::string, std::string>>;

class WebRequest {
 public:
  enum class Method { Get, Post };
  enum class Download { Text, Texture };

  static std::shared_ptr<WebRequest> get(std::string url, Download download = Download::Text);
  /// A POST whose body is `fields` form-encoded (application/x-www-form-urlencoded), in the given order.
  static std::shared_ptr<WebRequest> post(std::string url, FormFields fields);
  /// A GET whose answer is decoded as a picture (texture()).
  static std::shared_ptr<WebRequest> getTexture(std::string url) {
    return get(std::move(url), Download::Texture);
  }

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  /// Gives up after this many seconds of real time (a connection error); 0, the default, waits for ever.
  void setTimeout(float seconds) { timeoutSeconds_ = seconds; }
  /// An answer whose body grows past this many bytes fails as a connection error; 0, the default, takes any
  /// size.
  void setMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
  /// Starts the request; it runs on in the background even when every caller drops it. A second send does
  /// nothing. An address that is not http, https or file fails at once with a connection error.
  void send();
  /// Stops a running request; it ends as a connection error "aborted". Does nothing once done.
  void abort();

  bool isDone() const { return result_ != WebResult::InProgress; }
  WebResult result() const { return result_; }
  bool isNetworkError() const { return result_ == WebResult::ConnectionError; }
  bool isHttpError() const { return result_ == WebResult::ProtocolError; }
  /// One line for a failed request: the network error text, the HTTP status line ("HTTP/1.1 500 Internal
  /// Server Error") or why the data could not be used; empty while running and on success.
  const std::string& error() const { return error_; }
  /// The HTTP status of the final answer; 0 before an answer and for file addresses.
  long responseCode() const { return responseCode_; }
  /// The body of the answer (also for HTTP errors). For texture downloads, the raw bytes.
  const std::string& text() const { return body_; }
  /// The decoded picture of a texture download that succeeded; null otherwise.
  std::shared_ptr<const Texture> texture() const { return texture_; }
  const std::string& url() const { return url_; }
  Method method() const { return method_; }
  /// The form-encoded body a POST sends ("a=1&b=x%20y").
  const std::string& postBody() const { return postBody_; }

  /// For `co_await request->wait()` inside a routine: resumes in the first frame in which the request is done
  /// (sends it first when that has not happened yet). The wait keeps the request alive.
  WaitUntil wait();

  /// Percent-encodes one form key or value (unreserved characters stay, everything else becomes %XX).
  static std::string formEncode(std::string_view text);

 private:
  WebRequest(Method method, std::string url, Download download);
  friend struct WebRequestPoller;
  void finish(int curlCode, const char* errorBuffer);
  void fail(WebResult result, std::string error);

  Method method_;
  std::string url_;
  Download download_;
  std::string postBody_;
  float timeoutSeconds_ = 0;
  size_t maxBodyBytes_ = 0;
  bool bodyTooLarge_ = false;
  bool sent_ = false;
  void* handle_ = nullptr;  // the transfer while it runs
  WebResult result_ = WebResult::InProgress;
  std::string error_;
  long responseCode_ = 0;
  std::string statusLine_;
  std::string body_;
  std::shared_ptr<const Texture> texture_;
  std::weak_ptr<WebRequest> self_;
};

namespace WebRequests {
/// Advances every running request and completes those that ended (on the calling, i.e. the game, thread).
/// With `waitMs` > 0 it first sleeps until there is network activity or that many milliseconds passed
/// (tools and tests; the frame loop passes 0).
void pollAll(int waitMs = 0);
/// Requests sent and not yet done.
size_t running();
/// Aborts every running request (shutdown, tests).
void abortAll();
}  // namespace WebRequests

}  // namespace nw
