/*
 * Carries out web requests through one curl multi handle shared by them all. A request is built by
 * get or post, and send hands it to the poller, which turns its settings into curl options and
 * keeps it in a table of running transfers. Polling lets curl move bytes through the body and
 * header callbacks, then takes ended transfers out of the table and has each request judge its own
 * outcome. The time-out and the size limit have to be set before send, since the curl options are
 * made there.
 */
#include "engine/platform/web_request.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace nw {

namespace {

constexpr const char* kUserAgent = "Nightward/0.1";
constexpr long kMaxRedirects = 10;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// curl refuses spaces in addresses and reads '?' and '#' as query and fragment. File paths hold such
// characters (and non-ASCII names), so a file address is percent-encoded here; '%' is kept as it is, so an
// address that was already encoded passes unchanged.
std::string encodeFileUrl(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  constexpr size_t kScheme = 7;  // "file://"
  std::string out(url.substr(0, kScheme));
  for (unsigned char c : url.substr(kScheme)) {
    const bool keep = std::isalnum(c) || std::strchr("/-._~%:@!$&'()*+,;=", c) != nullptr;
    // strchr also finds the terminator of its list, so a zero byte counts as kept and needs the
    // second test to be encoded.
    if (keep && c != 0) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half of the byte, then the low half: '#' is 0x23, so "a#b" becomes "a%23b" and the
      // name is not cut at a fragment.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string trimLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

struct WebRequestPoller {
  // What one running transfer needs besides its curl handle. It lives on the heap because curl is
  // given its address and that of errorBuffer before it is moved into the table.
  struct Transfer {
    std::shared_ptr<WebRequest> request;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
  };

  struct System : EngineSystem {
    void beginFrame() override { WebRequests::pollAll(); }
  };

  CURLM* multi = nullptr;
  // The shared pointer in each entry is what keeps a request alive while curl holds raw pointers
  // to it.
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
  System system;
  bool systemInstalled = false;

  static WebRequestPoller& get() {
    // Never destroyed: requests kept in static storage elsewhere may outlive any destruction order.
    static WebRequestPoller* poller = new WebRequestPoller();
    return *poller;
  }

  WebRequestPoller() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }

  // curl calls this with each piece of the body. With a limit of 100 bytes and 80 held, a piece of
  // 20 is taken and one of 21 refused.
  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    const size_t bytes = size * count;
    if (r->maxBodyBytes_ > 0 && r->body_.size() + bytes > r->maxBodyBytes_) {
      // curl reports the refusal as a plain write error, so this flag is what tells finish the
      // real cause.
      r->bodyTooLarge_ = true;
      return CURL_WRITEFUNC_ERROR;
    }
    r->body_.append(data, bytes);
    return bytes;
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    std::string_view line(data, size * count);
    // Each answer along a redirect chain starts with its status line; the last one is the final answer's.
    if (line.starts_with("HTTP/")) static_cast<WebRequest*>(user)->statusLine_ = trimLine(line);
    return size * count;
  }

  void start(const std::shared_ptr<WebRequest>& request) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
      request->fail(WebResult::ConnectionError, "cannot start a transfer");
      return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    WebRequest& r = *request;
    const std::string url = startsWithNoCase(r.url_, "file://") ? encodeFileUrl(r.url_) : r.url_;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A secure address must not be walked down to a plain one by a redirect.
    const bool secure = startsWithNoCase(r.url_, "https://");
    // Neither list has file, so a web answer cannot redirect to a local file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequestPoller::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequestPoller::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    // An announced length over the limit ends the transfer early; onBody counts what really
    // arrives, which also covers answers that announce no length.
    if (r.maxBodyBytes_ > 0)
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes_));
    if (r.timeoutSeconds_ > 0)
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds_ * 1000.0f));
    if (r.method_ == WebRequest::Method::Post) {
      transfer->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
      // Without this curl waits for a "100 Continue" before sending a larger body.
      transfer->headers = curl_slist_append(transfer->headers, "Expect:");
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
      // The size goes in before the body: COPYPOSTFIELDS copies that many bytes, and without it
      // would stop at the first zero byte.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.postBody_.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.postBody_.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      curl_slist_free_all(transfer->headers);
      curl_easy_cleanup(easy);
      request->fail(WebResult::ConnectionError, "cannot start a transfer");
      return;
    }
    r.handle_ = easy;
    transfers.emplace(easy, std::move(transfer));
    if (!systemInstalled) {
      World::get().addSystem(&system);
      systemInstalled = true;
    }
  }

  // Takes the transfer out of curl; the caller completes the request it returns.
  std::shared_ptr<WebRequest> release(CURL* easy) {
    auto it = transfers.find(easy);
    if (it == transfers.end()) return nullptr;
    std::unique_ptr<Transfer> transfer = std::move(it->second);
    transfers.erase(it);
    curl_multi_remove_handle(multi, easy);
    curl_slist_free_all(transfer->headers);
    transfer->request->handle_ = nullptr;
    return std::move(transfer->request);
  }

  void poll(int waitMs) {
    if (transfers.empty()) return;
    if (waitMs > 0) curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      // The message and the transfer's error text are read out before release, which removes the
      // handle from curl and frees the Transfer; neither may be used afterwards.
      const CURLcode code = msg->data.result;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      const std::string errorText = transfer != nullptr ? transfer->errorBuffer : "";
      std::shared_ptr<WebRequest> request = release(easy);
      curl_easy_cleanup(easy);
      if (request) {
        request->responseCode_ = status;
        request->finish(static_cast<int>(code), errorText.c_str());
      }
    }
  }

  void abort(WebRequest& request) {
    CURL* easy = static_cast<CURL*>(request.handle_);
    // The table may hold the last reference, so `keep` holds the request until fail has written to
    // it.
    std::shared_ptr<WebRequest> keep = release(easy);
    curl_easy_cleanup(easy);
    request.fail(WebResult::ConnectionError, "aborted");
  }
};

const char* webResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress:
      return "in progress";
    case WebResult::Success:
      return "success";
    case WebResult::ConnectionError:
      return "connection error";
    case WebResult::ProtocolError:
      return "protocol error";
    case WebResult::DataProcessingError:
      return "data processing error";
  }
  return "unknown";
}

WebRequest::WebRequest(Method method, std::string url, Download download)
    : method_(method), url_(std::move(url)), download_(download) {}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::get(std::string url, Download download) {
  std::shared_ptr<WebRequest> r(new WebRequest(Method::Get, std::move(url), download));
  // Weak, so that the request does not own itself; send and wait turn it into a shared pointer.
  r->self_ = r;
  return r;
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, FormFields fields) {
  std::shared_ptr<WebRequest> r(new WebRequest(Method::Post, std::move(url), Download::Text));
  r->self_ = r;
  for (const auto& [key, value] : fields) {
    // The body is empty only before the first field, so separators fall between fields; even an
    // empty key adds its '='.
    if (!r->postBody_.empty()) r->postBody_ += '&';
    r->postBody_ += formEncode(key);
    r->postBody_ += '=';
    r->postBody_ += formEncode(value);
  }
  return r;
}

// Encodes byte by byte, so a UTF-8 character takes one %XX per byte. A space becomes %20, not '+',
// and '&' and '=' inside a value become %26 and %3D, which keeps them apart from the separators
// post adds.
std::string WebRequest::formEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

void WebRequest::send() {
  if (sent_) return;
  // Set before the address is checked, so a refused request stays failed and is not tried again.
  sent_ = true;
  if (!startsWithNoCase(url_, "http://") && !startsWithNoCase(url_, "https://") &&
      !startsWithNoCase(url_, "file://")) {
    fail(WebResult::ConnectionError, "unsupported address: only http, https and file addresses are fetched");
    return;
  }
  std::shared_ptr<WebRequest> self = self_.lock();
  WebRequestPoller::get().start(self);
}

void WebRequest::abort() {
  // A request that was not sent has no handle: it is left as it is and can still be sent.
  if (isDone() || handle_ == nullptr) return;
  WebRequestPoller::get().abort(*this);
}

WaitUntil WebRequest::wait() {
  send();
  std::shared_ptr<WebRequest> self = self_.lock();
  return WaitUntil{[self] { return self->isDone(); }};
}

// Setting the result is what makes isDone true. The body is left alone, so the answer to an HTTP
// error stays readable.
void WebRequest::fail(WebResult result, std::string error) {
  result_ = result;
  error_ = std::move(error);
}

// Settles the outcome, first match wins: size limit, curl error, HTTP status, picture decoding,
// success. The size test comes first because a body refused by onBody also arrives here as a curl
// error.
void WebRequest::finish(int curlCode, const char* errorBuffer) {
  const auto code = static_cast<CURLcode>(curlCode);
  if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
    body_.clear();
    fail(WebResult::ConnectionError, "the answer is larger than " + std::to_string(maxBodyBytes_) + " bytes");
    return;
  }
  if (code != CURLE_OK) {
    // curl's detail line ("Failed to connect to 127.0.0.1 port 9 after 0 ms: ...") says more than its code.
    const bool detailed = errorBuffer != nullptr && *errorBuffer != '\0';
    fail(WebResult::ConnectionError,
         detailed ? trimLine(errorBuffer) : std::string(curl_easy_strerror(code)));
    return;
  }
  // File addresses have status 0 and pass, as does any status below 400.
  if (responseCode_ >= 400) {
    fail(WebResult::ProtocolError,
         statusLine_.empty() ? "HTTP status " + std::to_string(responseCode_) : statusLine_);
    return;
  }
  if (download_ == Download::Texture) {
    auto texture = std::make_shared<Texture>();
    std::string reason;
    if (!decodeImage(body_.data(), body_.size(), *texture, &reason)) {
      fail(WebResult::DataProcessingError, "cannot decode the texture: " + reason);
      return;
    }
    texture_ = std::move(texture);
  }
  result_ = WebResult::Success;
}

namespace WebRequests {
void pollAll(int waitMs) { WebRequestPoller::get().poll(waitMs); }

size_t running() { return WebRequestPoller::get().transfers.size(); }

void abortAll() {
  WebRequestPoller& poller = WebRequestPoller::get();
  // Each abort takes its transfer out of the table, so the loop ends; the local pointer keeps the
  // request alive through its own abort.
  while (!poller.transfers.empty()) {
    std::shared_ptr<WebRequest> request = poller.transfers.begin()->second->request;
    request->abort();
  }
}
}  // namespace WebRequests

}  // namespace nw
