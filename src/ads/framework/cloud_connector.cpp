/*
 * Sends an all-tables request, waits for it in a routine and turns its outcome into an event.
 * requestAllTables chooses POST or GET, waitForAnswer checks once a frame, and finish parses the
 * body. Failures on the client side are worded like answer bodies, so they pass through the same
 * parser. The generation number taken at the start decides at the end whether anyone is still
 * told.
 */
#include "src/ads/framework/cloud_connector.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "src/ads/framework/sheet_response.h"
#include "src/ads/framework/zur_cloud.h"

namespace nw::game {
namespace {

// Replaces the secret in both its plain and its form-encoded shape: "a&b" may also appear as
// "a%26b". An empty secret would match at every position, so it returns early. The search resumes
// 8 characters on, behind the asterisks just written; otherwise a secret such as "*" would be
// found in its own replacement forever.
std::string blankOut(std::string text, const std::string& secret) {
  if (secret.empty()) return text;
  const std::string encoded = WebRequest::formEncode(secret);
  for (const std::string* s : {&secret, &encoded}) {
    for (size_t at = text.find(*s); at != std::string::npos; at = text.find(*s, at + 8))
      text.replace(at, s->size(), "********");
  }
  return text;
}

}  // namespace

void CloudConnector::update() { ZURCloud::pump(*this); }

void CloudConnector::logStatus(std::string text) const {
  Log::info(blankOut(std::move(text), service.password));
}

void CloudConnector::requestAllTables() {
  const FormFields fields = {{"action", "getAllTables"}, {"ssid", spreadsheetId}, {"pass", service.password}};
  const unsigned generation = generation_;
  if (service.endpoint.empty()) {
    // This ends within the call: `failed` fires before requestAllTables returns, so callers must
    // have their state ready first.
    finish("CONN_ERRORno sheet service is configured (sheet_service.json in the data directory)", 0,
           generation);
    return;
  }
  std::shared_ptr<WebRequest> request;
  if (service.usePost) {
    request = WebRequest::post(service.endpoint, fields);
  } else {
    // Values are percent-encoded: an id holding "&" or "#" must not rewrite the request.
    std::string url = service.endpoint + "?";
    for (const auto& [key, value] : fields)
      url += WebRequest::formEncode(key) + "=" + WebRequest::formEncode(value) + "&";
    request = WebRequest::get(std::move(url));
  }
  request->setMaxBodyBytes(kMaxAnswerBytes);
  // Only the endpoint is logged, because a GET address also carries the password.
  logStatus("Establishing Connection at URL " + service.endpoint);
  request->send();
  startRoutine(waitForAnswer(std::move(request), generation));
}

Routine CloudConnector::waitForAnswer(std::shared_ptr<WebRequest> request, unsigned generation) {
  float elapsed = 0;
  while (!request->isDone()) {
    elapsed += Time::deltaTime();
    if (elapsed >= timeOutLimit) {
      // Abandoned: its own end, whenever it comes, reports nothing.
      request->abort();
      finish("TIME_OUT", elapsed, generation);
      co_return;
    }
    co_await NextFrame{};
  }
  if (request->isNetworkError()) {
    finish("CONN_ERRORConnection error after " + formatFloat(elapsed) + " seconds: " + request->error(),
           elapsed, generation);
  } else {
    finish(request->text(), elapsed, generation);
  }
}

void CloudConnector::finish(const std::string& body, float elapsed, unsigned generation) {
  SheetResponse response = parseSheetResponse(body);
  const std::string status = response.message + " Time: " + formatFloat(elapsed);
  const bool report = generation == generation_;
  if (response.ok) {
    if (report) processed.invoke(CloudResultKind::AllTables, response.sheetNames, response.rawData);
    logStatus(status);
  } else {
    logStatus(status);
    if (report) failed.invoke(response.code);
  }
}

}  // namespace nw::game
