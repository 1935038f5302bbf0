#pragma once
// The sheet service's connector: one per running scene, made on demand by the remote sheet reader. It sends
// one all-tables request at a time, waits for it frame by frame on game time (10 s at most), takes the answer
// apart and reports it through its two events, each request exactly once. Its frame step runs the reader's
// queue pump.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/platform/web_request.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/routine.h"
#include "src/ads/framework/sheet_service_config.h"

namespace nw::game {

enum class CloudResultKind { AllTables };

class CloudConnector : public Behaviour {
 public:
  NW_COMPONENT(CloudConnector)
  /// Book id of the current request.
  std::string spreadsheetId;
  /// Seconds of game time a request may take.
  float timeOutLimit = 10.0f;
  /// Where and how requests go; read from the data directory when the reader makes the connector.
  SheetServiceConfig service;

  template <class V>
  void reflect(V&) {}

  /// An answer the service gave for the current book: the kind, its sheet names and their JSON texts.
  Multicast<CloudResultKind, const std::vector<std::string>&, const std::vector<std::string>&> processed;
  /// A failed request: "PASS_ERROR", "MISSING_PARAM", "TIME_OUT", "CONN_ERROR" or the body as it came.
  Multicast<const std::string&> failed;

  /// Sends the all-tables request for spreadsheetId. Without a configured endpoint it fails at once.
  void requestAllTables();
  /// The request in flight (if any) runs to its end and logs its status line, but reports to nobody.
  void abandon() { ++generation_; }
  /// Largest answer taken, bytes.
  static constexpr size_t kMaxAnswerBytes = 8u << 20;

  void update() override;

 private:
  Routine waitForAnswer(std::shared_ptr<WebRequest> request, unsigned generation);
  void finish(const std::string& body, float elapsed, unsigned generation);
  /// Logs `text` with the password blanked out, whatever put it there (a service that echoes its request).
  void logStatus(std::string text) const;

  unsigned generation_ = 0;
};

}  // namespace nw::game
