// nightward-sheet-service: the loopback sheet service on 127.0.0.1, serving a workbook file.
//
//   nightward-sheet-service --workbook content/sheets/workbook.json --password Ab3dE6gH [--port 8765]
//                           [--fault garbage] [--delay-ms 200] [--port-file FILE]
//
// It prints its endpoint, then one line per request (method, path, field names; the password only as
// whether it matched), and runs until interrupted.

#include <CLI/CLI.hpp>
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "tools/sheet_service/sheet_service.h"

namespace {
// The handler only sets this flag, since little else is permitted inside a signal handler; the
// loop at the end of main polls it every 50 ms.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Loopback sheet service for Nightward"};
  std::string workbookFile, password, faultName = "none", portFile;
  int port = 0, delayMs = 0;
  app.add_option("--workbook", workbookFile, "JSON workbook file")->required();
  app.add_option("--password", password, "what the \"pass\" field must hold")->required();
  app.add_option("--port", port, "port on 127.0.0.1 (0: any free one)");
  app.add_option("--fault", faultName,
                 "none, wrong-password, missing-field, garbage, held, 500, redirect, oversized");
  app.add_option("--delay-ms", delayMs, "milliseconds every answer waits");
  app.add_option("--port-file", portFile, "file the chosen port is written to once listening");
  CLI11_PARSE(app, argc, argv);

  std::ifstream in(workbookFile, std::ios::binary);
  if (!in) {
    std::cerr << "nightward-sheet-service: cannot read \"" << workbookFile << "\"\n";
    return 1;
  }
  // The workbook is read once, so main does not pick up edits made to the file after startup.
  std::stringstream text;
  text << in.rdbuf();
  auto fault = nw::tools::sheetFaultFromName(faultName);
  if (!fault) {
    std::cerr << "nightward-sheet-service: unknown fault \"" << faultName << "\"\n";
    return 2;
  }
  nw::tools::SheetService service(text.str(), password);
  // Fault, delay and request callback are all set before start, so they are in place for the first
  // request.
  service.setFault(*fault);
  service.setDelayMs(delayMs);
  // The password is captured by reference, which holds because it is declared before the service
  // and so outlives it. Each line is built in full before it goes to cout. A matching password
  // prints as pass(matches), while another field such as tab with value 3 prints as tab=3.
  service.onRequest([&password](const nw::tools::SheetRequest& r) {
    std::ostringstream line;
    line << r.method << " " << r.path;
    for (const auto& [key, value] : r.fields) {
      line << " " << key;
      if (key == "pass")
        line << (value == password ? "(matches)" : "(wrong)");
      else
        line << "=" << value;
    }
    std::cout << line.str() << std::endl;
  });
  std::string error;
  if (!service.start(port, error)) {
    std::cerr << "nightward-sheet-service: " << error << "\n";
    return 1;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::cout << "listening at " << service.endpoint() << std::endl;
  if (!portFile.empty()) {
    // The temporary stream closes at the end of this statement, so the port is fully written
    // before the rename. A script polling for the final name therefore never reads a half-written
    // file.
    std::ofstream(portFile + ".tmp") << service.port() << "\n";
    std::rename((portFile + ".tmp").c_str(), portFile.c_str());
  }
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Shutdown runs here on the main thread, not in the handler, up to about 50 ms after the signal.
  service.stop();
  return 0;
}
