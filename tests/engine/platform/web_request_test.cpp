/*
 * Sends web requests to a small HTTP server on the loopback address, and to local files, and
 * checks the result, status, text and error they end with. After send(), the tests move a request
 * on either by polling through pollUntilDone() or by stepping world frames while a routine waits
 * for it. The server answers on threads of its own, so a slow handler does not hold up the test's
 * loop. Running requests are state shared by the whole process, which is why the fixture aborts
 * whatever is left after each test.
 */
#include "engine/platform/web_request.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/clock.h"
#include "engine/scene/component.h"
#include "support/world_fixture.h"

namespace nw {
namespace {

using namespace std::chrono_literals;

// A server on 127.0.0.1 and a port the system picks, for as long as the test runs.
class LoopbackServer {
 public:
  // The handlers are registered and the port is bound before the thread starts, so port_ has its
  // final value before anything reads it. The constructor returns once the accept loop runs, and a
  // test can send at once.
  LoopbackServer() {
    // Echoes the content type, the raw body and then the decoded fields, so a test sees both what
    // went over the wire and what a server makes of it. The fields come out in key order, not in
    // the order they were sent.
    server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
      std::string echo = req.get_header_value("Content-Type") + "\n" + req.body + "\n";
      for (const auto& [key, value] : req.params) echo += key + "=" + value + "\n";
      res.set_content(echo, "text/plain");
    });
    server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("plain answer", "text/plain");
    });
    // The 300 ms are longer than the timeout and the short poll used in the tests below, and far
    // shorter than their five-second deadlines.
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(300ms);
      res.set_content("late answer", "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    // This answer states its length up front, so a client can tell from the header that it is too
    // large.
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(9000, 'x'), "text/plain");
    });
    // Sends the same 9000 bytes as nine chunks of 1000, with offset counting what has already gone
    // out. A chunked answer carries no total length, so a size limit has to be applied while the
    // data arrives.
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 9000) {
          sink.done();
          return true;
        }
        const std::string chunk(1000, 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/redirect",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    // One request per connection: a kept-alive connection holds stop() up for the keep-alive time.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server whose accept loop runs.
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~LoopbackServer() { stop(); }
  // May run twice: once from a test that wants the port closed and again from the destructor. The
  // thread is no longer joinable the second time, and joining it again would throw.
  void stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Polls as the frame loop would, until the request is done or five seconds of wall time have passed.
bool pollUntilDone(const std::shared_ptr<WebRequest>& request) {
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!request->isDone() && std::chrono::steady_clock::now() < deadline) WebRequests::pollAll(10);
  return request->isDone();
}

class WebRequestTest : public test::WorldTest {
 protected:
  // Transfers still running, for example after a failed assertion, are ended before the world is
  // torn down and before the server member stops in its destructor.
  void TearDown() override {
    WebRequests::abortAll();
    test::WorldTest::TearDown();
  }
  LoopbackServer server;
};

TEST_F(WebRequestTest, PostFieldsArriveFormEncoded) {
  auto request = WebRequest::post(
      server.url("/form"),
      {{"action", "getAllTables"}, {"ssid", "a b&c=d"}, {"pass", "пароль+/%?"}, {"empty", ""}});
  request->send();
  ASSERT_TRUE(pollUntilDone(request));
  ASSERT_EQ(request->result(), WebResult::Success) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
  // A space is sent as %20 and a plus sign as %2B, so decoding cannot mix them up, and each
  // Cyrillic letter becomes two escaped UTF-8 bytes. The body keeps the order in which the fields
  // were given; the decoded lines below it are sorted by key.
  EXPECT_EQ(
      request->text(),
      "application/x-www-form-urlencoded\n"
      "action=getAllTables&ssid=a%20b%26c%3Dd&pass=%D0%BF%D0%B0%D1%80%D0%BE%D0%BB%D1%8C%2B%2F%25%3F&empty=\n"
      "action=getAllTables\n"
      "empty=\n"
      "pass=пароль+/%?\n"
      "ssid=a b&c=d\n");
}

TEST_F(WebRequestTest, GetFollowsRedirectsToWebAddressesOnly) {
  auto redirected = WebRequest::get(server.url("/redirect"));
  // The redirect itself is valid; it is the file address in it that must be turned down. The same
  // kind of address is accepted when the caller asks for it directly, as the file tests below
  // show.
  auto toFile = WebRequest::get(server.url("/to-file"));
  redirected->send();
  toFile->send();
  ASSERT_TRUE(pollUntilDone(redirected));
  ASSERT_TRUE(pollUntilDone(toFile));
  EXPECT_EQ(redirected->result(), WebResult::Success) << redirected->error();
  EXPECT_EQ(redirected->text(), "plain answer");
  EXPECT_EQ(toFile->result(), WebResult::ConnectionError)
      << "an answer must not send the game to a local file";
  EXPECT_TRUE(toFile->text().empty() || toFile->text().find("plain") == std::string::npos);
}

// The routine that waits for a request; the request belongs to it alone.
class Fetcher : public Behaviour {
 public:
  std::string url;
  std::string body;
  // Stays at -1 until the wait is over, so a value of 0 or more tells a test that the routine went
  // on.
  int resumedFrame = -1;
  // Weak, so that a test can see when the request is freed without keeping it alive.
  std::weak_ptr<WebRequest> watched;
  void start() override { startRoutine(fetch()); }
  Routine fetch() {
    auto request = WebRequest::get(url);
    watched = request;
    // The request is a local of the coroutine, so it stays owned through the wait and is released
    // when the routine ends or is destroyed.
    co_await request->wait();
    resumedFrame = Time::frameCount();
    body = request->text();
  }
};

TEST_F(WebRequestTest, ASlowAnswerIsWaitedForFrameByFrame) {
  auto* fetcher = make("Fetcher")->addComponent<Fetcher>();
  fetcher->url = server.url("/slow");
  wake();
  int framesWaiting = 0;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    step();
    // Checked straight after the step, so that the frame count compared below is still that of the
    // frame in which the routine resumed.
    if (fetcher->resumedFrame >= 0) break;
    ASSERT_TRUE(fetcher->watched.lock()) << "the routine holds its request while it waits";
    ++framesWaiting;
    // At 2 ms or more a frame, the 300 ms delay gives roughly 150 waiting frames or fewer. Asking
    // for more than 10 leaves room for a slow machine.
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_GE(fetcher->resumedFrame, 0) << "the answer never arrived";
  EXPECT_EQ(fetcher->resumedFrame, Time::frameCount()) << "the routine goes on in a frame of its own";
  EXPECT_GT(framesWaiting, 10) << "the frames went on while the answer was on its way";
  EXPECT_TRUE(fetcher->watched.expired()) << "the finished routine let its request go";
  EXPECT_EQ(fetcher->body, "late answer");
}

TEST_F(WebRequestTest, ACallerDestroyedWhileWaitingLeavesTheRequestToFinishAlone) {
  auto* fetcher = make("Fetcher")->addComponent<Fetcher>();
  fetcher->url = server.url("/slow");
  wake();
  step();
  // Copied out before the object is destroyed, because fetcher must not be read after that.
  std::weak_ptr<WebRequest> request = fetcher->watched;
  world().destroy(&fetcher->gameObject());
  step();
  ASSERT_FALSE(request.expired()) << "the running transfer keeps its request";
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // Waits on the number of running transfers, since no caller is left to ask. Locking the weak
  // pointer for longer would keep the request alive and spoil the last check.
  while (WebRequests::running() > 0 && std::chrono::steady_clock::now() < deadline) {
    step();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(WebRequests::running(), 0u);
  EXPECT_TRUE(request.expired()) << "nobody holds a finished request that no caller wants";
}

TEST_F(WebRequestTest, FailuresAreReportedAsNetworkOrHttpErrors) {
  // Starting and stopping a server yields a port that nothing listens on any more, so a connection
  // to it is refused at once instead of hanging.
  LoopbackServer closed;
  const std::string refusedUrl = closed.url("/text");
  closed.stop();
  struct Case {
    const char* name;
    std::shared_ptr<WebRequest> request;
    WebResult result;
    long status;
    // A piece of the message rather than the whole, as the wording may vary: "imed out" matches
    // with either a capital or a small t.
    const char* errorPart;
  };
  auto timedOut = WebRequest::get(server.url("/slow"));
  // Shorter than the 300 ms the handler sleeps, so the limit passes before any answer comes.
  timedOut->setTimeout(0.05f);
  // A status of 0 stands for a request that got no HTTP answer. Those with 500 and 404 did reach
  // the server and count as protocol errors, not connection errors.
  Case cases[] = {
      {"refused", WebRequest::get(refusedUrl), WebResult::ConnectionError, 0, "127.0.0.1"},
      {"http 500", WebRequest::get(server.url("/fail")), WebResult::ProtocolError, 500,
       "500 Internal Server Error"},
      {"http 404", WebRequest::get(server.url("/none")), WebResult::ProtocolError, 404, "404 Not Found"},
      {"timed out", timedOut, WebResult::ConnectionError, 0, "imed out"},
      {"no such file", WebRequest::get("file:///nonexistent/nightward.txt"), WebResult::ConnectionError, 0,
       ""},
      {"other scheme", WebRequest::get("ftp://127.0.0.1/x"), WebResult::ConnectionError, 0, "unsupported"},
      {"no scheme", WebRequest::get("/etc/hostname"), WebResult::ConnectionError, 0, "unsupported"},
  };
  // All are sent before the first is waited for, so they run side by side, and polling for one
  // moves the others on too.
  for (Case& c : cases) c.request->send();
  for (Case& c : cases) {
    ASSERT_TRUE(pollUntilDone(c.request)) << c.name;
    EXPECT_EQ(c.request->result(), c.result) << c.name << ": " << webResultName(c.request->result());
    EXPECT_EQ(c.request->isNetworkError(), c.result == WebResult::ConnectionError) << c.name;
    EXPECT_EQ(c.request->isHttpError(), c.result == WebResult::ProtocolError) << c.name;
    EXPECT_EQ(c.request->responseCode(), c.status) << c.name;
    EXPECT_FALSE(c.request->error().empty()) << c.name;
    EXPECT_NE(c.request->error().find(c.errorPart), std::string::npos)
        << c.name << ": " << c.request->error();
  }
  // Index 1 is the "http 500" row, so the order of the table matters here.
  EXPECT_EQ(cases[1].request->text(), "broken") << "the body of an HTTP error is kept";
}

TEST_F(WebRequestTest, AnAnswerPastItsSizeLimitFails) {
  for (const char* path : {"/big", "/big-chunked"}) {
    auto request = WebRequest::get(server.url(path));
    // The 9000 bytes exceed this limit, and the request must fail without handing out the part
    // that did arrive. The second request sets the limit to exactly 9000 and succeeds, so the
    // limit itself is still allowed.
    request->setMaxBodyBytes(4096);
    request->send();
    ASSERT_TRUE(pollUntilDone(request)) << path;
    EXPECT_EQ(request->result(), WebResult::ConnectionError) << path;
    EXPECT_EQ(request->error(), "the answer is larger than 4096 bytes") << path;
    EXPECT_TRUE(request->text().empty()) << path;
    auto roomy = WebRequest::get(server.url(path));
    roomy->setMaxBodyBytes(9000);
    roomy->send();
    ASSERT_TRUE(pollUntilDone(roomy)) << path;
    EXPECT_EQ(roomy->result(), WebResult::Success) << path;
    EXPECT_EQ(roomy->text().size(), 9000u) << path;
  }
}

// A TLS server with a certificate no authority signed: the peer check must refuse it.
TEST_F(WebRequestTest, AnUnverifiedCertificateIsRefused) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("nightward-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
  const std::string make =
      "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
      "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
      key + "' -out '" + cert + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl to make a certificate";
  httplib::SSLServer tls(cert.c_str(), key.c_str());
  tls.Get("/text",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  const int port = tls.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::sleep_for(1ms);
  auto request = WebRequest::get("https://127.0.0.1:" + std::to_string(port) + "/text");
  request->send();
  // The outcome is only stored here and asserted after the clean-up. A failing ASSERT_TRUE returns
  // from the test at once, and destroying a thread that has not been joined would end the whole
  // program.
  const bool done = pollUntilDone(request);
  tls.stop();
  thread.join();
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(done);
  EXPECT_EQ(request->result(), WebResult::ConnectionError) << request->error();
  EXPECT_NE(request->text(), "secret");
}

TEST_F(WebRequestTest, AbortEndsARunningRequest) {
  auto request = WebRequest::get(server.url("/slow"));
  request->send();
  // Gives the transfer a chance to get under way. The handler sleeps for 300 ms, so the request
  // cannot have finished yet.
  WebRequests::pollAll(20);
  ASSERT_FALSE(request->isDone());
  request->abort();
  // The result is there as soon as abort() returns, with no poll in between. The second abort and
  // the poll further down must leave it as it is.
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_EQ(request->error(), "aborted");
  EXPECT_EQ(WebRequests::running(), 0u);
  request->abort();
  WebRequests::pollAll();
  EXPECT_EQ(request->error(), "aborted");
}

// Adds a folder of its own for tests that read file addresses, and removes it with its contents
// after each of them.
class FileAddressTest : public WebRequestTest {
 protected:
  void SetUp() override {
    WebRequestTest::SetUp();
    // The name holds spaces and characters outside ASCII. The tests put the path into the address
    // unescaped, so such paths have to work as they stand.
    dir = std::filesystem::temp_directory_path() / ("nightward web " + std::to_string(::getpid()) + " 图片");
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    WebRequestTest::TearDown();
  }
  std::filesystem::path dir;
};

TEST_F(FileAddressTest, ReadsAPngAsATexture) {
  Texture picture;
  picture.width = 3;
  picture.height = 2;
  // Gives each of the six pixels different bytes while staying within a byte: i * 40 reaches 200
  // and i * 50 reaches 250. The first pixel has 0 as its last byte, so its other values must
  // survive that as well.
  for (int i = 0; i < 6; ++i) {
    const uint8_t px[4] = {static_cast<uint8_t>(i * 40), static_cast<uint8_t>(255 - i), 7,
                           static_cast<uint8_t>(i * 50)};
    picture.pixels.insert(picture.pixels.end(), px, px + 4);
  }
  const std::string path = (dir / "Loading1.png").string();
  ASSERT_TRUE(writePng(picture, path));

  auto request = WebRequest::getTexture("file://" + path);
  request->send();
  ASSERT_TRUE(pollUntilDone(request));
  ASSERT_EQ(request->result(), WebResult::Success) << request->error();
  auto texture = request->texture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width, 3);
  EXPECT_EQ(texture->height, 2);
  EXPECT_EQ(texture->pixels, picture.pixels);
  // Column 2 of row 1 is pixel 1 * 3 + 2 = 5, whose first byte is 5 * 40 = 200. With the rows
  // upside down it would be pixel 2, with 80.
  EXPECT_EQ(texture->pixel(2, 1)[0], 200) << "rows run from the top";
}

TEST_F(FileAddressTest, TextAndUndecodablePictures) {
  const std::string path = (dir / "notes.txt").string();
  std::ofstream(path) << "not a picture";
  // One file is read in both ways, so the difference in outcome comes from the decoding alone.
  auto text = WebRequest::get("file://" + path);
  auto picture = WebRequest::getTexture("file://" + path);
  text->send();
  picture->send();
  ASSERT_TRUE(pollUntilDone(text));
  ASSERT_TRUE(pollUntilDone(picture));
  EXPECT_EQ(text->result(), WebResult::Success) << text->error();
  EXPECT_EQ(text->text(), "not a picture");
  // The bytes arrived and only turning them into a picture failed, so this is a data error and not
  // a connection error.
  EXPECT_EQ(picture->result(), WebResult::DataProcessingError);
  EXPECT_FALSE(picture->texture());
  EXPECT_NE(picture->error().find("texture"), std::string::npos) << picture->error();
}

}  // namespace
}  // namespace nw
