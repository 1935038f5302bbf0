/*
 * Drives the sheet reader against the loopback service, from FetchBook through the queue, the
 * request and the answer to the callback, the status line and ReadSheet. The reader is static
 * while the scene belongs to the world, so a test that runs several cases resets both with
 * freshScene before each one. Within a case the order matters: write the configuration, call Init,
 * then fetch. Nothing completes without frames, so the tests step the world and often stop at the
 * very frame in which a callback came. Endpoint rules are also checked directly, without a
 * service.
 */
#include "src/ads/framework/zur_cloud.h"

#include <gtest/gtest.h>

#include "cloud_fixture.h"
#include "src/ads/framework/sheet_service_config.h"

namespace nw::game::test {
namespace {

using tools::SheetFault;

// A small row type for ReadSheet, which hands a visitor to `fields` to pair each JSON key with a
// member.
struct Row {
  std::string name;
  int rate = 0;
  template <class V>
  void fields(V& v) {
    v("name", name);
    v("rate", rate);
  }
};

class ZURCloudTest : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    wake();
  }
  /// An empty running scene and a reader that was never used.
  void freshScene() {
    // A new world alone would keep the stored books and the queue. The service and the captured
    // log are not reset here, so cases must clear the log or compare request counts themselves.
    ZURCloud::resetForTests();
    World::reset();
    world().beginScene("Test");
    wake();
  }
};

TEST_F(ZURCloudTest, EachAnswerEndsInOneCallbackAndItsStatusLineAndTheQueueGoesOn) {
  struct Case {
    const char* label;
    std::string body;
    bool ok;
    std::vector<std::string> sheets;
    std::string status;
    bool rowsRead;  // the sheet "ads" reads as rows afterwards
  };
  const std::string rows = R"([{"name":"pause","rate":1}])";
  // `ok` means the answer could be split into sheets, not that their JSON is valid: truncated JSON
  // succeeds here and only fails in ReadSheet. `rowsRead` also depends on the earlier good fetch.
  // A bare "TBLS_DATA" fails and leaves the old rows readable (true), while "TBLS_DATA;" succeeds
  // with no sheets and replaces them (false).
  const Case cases[] = {
      {"two sheets",
       "TBLS_DATA;TYPE_ads_ENDTYPE\n" + rows + "TYPE_more_ENDTYPE\n[]",
       true,
       {"ads", "more"},
       "All DB data received correctly.",
       true},
      {"marker and separator only", "TBLS_DATA;", true, {}, "All DB data received correctly.", false},
      {"marker with nothing after it",
       "TBLS_DATA",
       false,
       {},
       "Undefined server response: \nTBLS_DATA",
       true},
      {"CRLF after the marker",
       "TBLS_DATA\r\nTYPE_ads_ENDTYPE\n" + rows,
       true,
       {"ads"},
       "All DB data received correctly.",
       true},
      {"block without its end mark",
       "TBLS_DATA;TYPE_ads" + rows,
       true,
       {},
       "All DB data received correctly.",
       false},
      {"truncated JSON",
       "TBLS_DATA;TYPE_ads_ENDTYPE\n[{\"name\": \"pa",
       true,
       {"ads"},
       "All DB data received correctly.",
       false},
      {"wrong field type",
       "TBLS_DATA;TYPE_ads_ENDTYPE\n[{\"name\":\"pause\",\"rate\":\"often\"}]",
       true,
       {"ads"},
       "All DB data received correctly.",
       false},
      {"wrong password", "PASS_ERROR: no", false, {}, "Error: password incorrect.", true},
      {"missing field", "MISSING_PARAM", false, {}, "Parsing Error: Missing parameters.", true},
      {"another data marker", "OBJ_DATA;{}", false, {}, "Undefined server response: \nOBJ_DATA;{}", true},
      {"garbage", "<html>down</html>", false, {}, "Undefined server response: \n<html>down</html>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    freshScene();
    ZURCloud::Init();
    // A first, good fetch: what it stored must survive a failure after it.
    service.setFault(SheetFault::None);
    service.setWorkbook(R"({"books": {")" + std::string(kAdsBook) + R"(": {"ads": )" + rows + "}}}");
    BookCalls first;
    ZURCloud::FetchBook(kAdsBook, first.callback());
    ASSERT_TRUE(frameUntil([&] { return !first.calls.empty(); }));
    service.answerWith(c.body);
    // Drops the first fetch's status line, so the count of one below belongs to the answer under
    // test.
    log->clear();
    BookCalls calls, next;
    ZURCloud::FetchBook(kAdsBook, calls.callback());
    ZURCloud::FetchBook(kMainBook, next.callback());
    // frameUntil tests its condition before each frame, so it returns right after the frame that
    // ran the callback. The next book has not gone out yet, which the following checks rely on.
    ASSERT_TRUE(frameUntil([&] { return !calls.calls.empty(); }));
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0], std::make_pair(std::string(kAdsBook), c.ok));
    EXPECT_EQ(loggedStarting(c.status + " Time: "), 1);
    EXPECT_TRUE(ZURCloud::isCurrentFetched()) << "idle until the next frame's pump";
    EXPECT_EQ(ZURCloud::currentBookId(), kAdsBook);
    step();
    EXPECT_EQ(ZURCloud::currentBookId(), kMainBook) << "the next book goes out a frame later";
    EXPECT_FALSE(ZURCloud::isCurrentFetched());
    // Only the end of this fetch matters; its outcome is not checked.
    ASSERT_TRUE(frameUntil([&] { return !next.calls.empty(); }));
    // Extra frames, in which a second callback for the finished fetch would show up.
    step(3);
    EXPECT_EQ(calls.calls.size(), 1u) << "one callback per fetch";
    if (c.ok) {
      EXPECT_EQ(ZURCloud::book(kAdsBook)->sheetNames, c.sheets);
    }
    auto read = ZURCloud::ReadSheet<Row>(kAdsBook, "ads");
    EXPECT_EQ(read.has_value(), c.rowsRead);
    if (read) {
      EXPECT_EQ(read->at(0).name, "pause");
    }
  }
}

TEST_F(ZURCloudTest, AHeldBackAnswerTimesOutOnceAfterTenSecondsOfGameTimeOnly) {
  service.setFault(SheetFault::HeldBack);
  ZURCloud::Init();
  BookCalls held, next;
  ZURCloud::FetchBook(kAdsBook, held.callback());
  ZURCloud::FetchBook(kMainBook, next.callback());
  // Frozen before the first frame, so no game time passes for the request until the scale is
  // restored.
  Time::setTimeScale(0);
  step(900);  // 15 s of real time, frozen
  EXPECT_TRUE(held.calls.empty());
  EXPECT_EQ(loggedStarting("Operation timed out"), 0);
  Time::setTimeScale(1);
  // 598 frames of 1/60 s make 9.97 s and 601 make 10.02 s. The two checks bracket the limit and
  // leave a little room for rounding in the summed frame times.
  step(598);
  EXPECT_TRUE(held.calls.empty()) << "just short of 10 s of game time";
  step(3);
  ASSERT_EQ(held.calls.size(), 1u);
  EXPECT_FALSE(held.calls[0].second);
  EXPECT_EQ(loggedStarting("Operation timed out, connection aborted. Check your internet connection and try "
                           "again. Time: 10"),
            1);
  // The abandoned answer is let go now; the queue has moved on to the next book, which answers.
  service.setFault(SheetFault::None);
  service.setHoldMs(0);
  ASSERT_TRUE(frameUntil([&] { return !next.calls.empty(); }));
  EXPECT_TRUE(next.calls[0].second);
  // Time for the abandoned answer to arrive late; it must cause neither a second callback nor a
  // second timeout line.
  step(30);
  EXPECT_EQ(held.calls.size(), 1u);
  EXPECT_EQ(loggedStarting("Operation timed out"), 1);
}

TEST_F(ZURCloudTest, TheServiceReceivesTheThreeFieldsInOrderWithAwkwardIdsIntact) {
  struct Case {
    bool post;
    std::string id;
    std::string query;  // the raw query a GET carries
  };
  const std::string valid = "1aB-_cD2eF3gH4iJ5kL6mN7oP8qR9sT0uV-wX_yZ012";
  // Each field ends with "&", the last one included, so the expected query has a trailing
  // separator.
  const std::string pass = std::string("&pass=") + kPassword + "&";
  // Escaping keeps an id from adding fields of its own: in "a&pass=evil#top" the "&", "=" and "#"
  // become %26, %3D and %23, so the service still sees one ssid and one pass. A space becomes %20,
  // "ü" its two UTF-8 bytes, and a literal plus %2B. POST cases expect an empty query because
  // their fields travel in the body.
  const Case cases[] = {
      {true, valid, ""},
      {false, valid, "action=getAllTables&ssid=" + valid + pass},
      {false, "a&pass=evil#top", "action=getAllTables&ssid=a%26pass%3Devil%23top" + pass},
      {true, "a&pass=evil#top", ""},
      {false, "space and ü+", "action=getAllTables&ssid=space%20and%20%C3%BC%2B" + pass},
      {false, "", "action=getAllTables&ssid=" + pass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.post ? "POST " : "GET ") + c.id);
    freshScene();
    configure(R"({"endpoint": ")" + service.endpoint() + R"(", "password": ")" + kPassword +
              R"(", "usePost": )" + (c.post ? "true" : "false") + "}");
    // The service counts requests over the whole test, so each case compares with the number at
    // its start.
    const size_t before = service.requestCount();
    log->clear();
    ZURCloud::Init();
    BookCalls calls;
    ZURCloud::FetchBook(c.id, calls.callback());
    ASSERT_TRUE(frameUntil([&] { return !calls.calls.empty(); }));
    ASSERT_EQ(service.requestCount(), before + 1);
    const tools::SheetRequest r = service.requests().back();
    EXPECT_EQ(r.method, c.post ? "POST" : "GET");
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"action", "getAllTables"}, {"ssid", c.id}, {"pass", kPassword}};
    // Compared as an ordered list, so a change in the order of the fields fails as well as a
    // changed value.
    EXPECT_EQ(r.fields, fields);
    EXPECT_EQ(r.query, c.query);
    EXPECT_EQ(loggedStarting("Establishing Connection at URL " + service.endpoint()), 1);
  }
  EXPECT_FALSE(passwordLogged());
}

TEST_F(ZURCloudTest, ThePasswordNeverReachesTheLogOnAnyPath) {
  struct Case {
    const char* label;
    SheetFault fault;
    bool post;
  };
  // GET has cases of its own because there the password is part of the URL, which a connection
  // line, an echoed answer or a redirect could repeat.
  const Case cases[] = {
      {"answered", SheetFault::None, true},
      {"answered by GET", SheetFault::None, false},
      {"wrong password", SheetFault::WrongPassword, true},
      {"missing field", SheetFault::MissingField, true},
      {"garbage echoing the request", SheetFault::Garbage, true},
      {"garbage echoing the GET", SheetFault::Garbage, false},
      {"server error", SheetFault::ServerError, false},
      {"redirect", SheetFault::Redirect, false},
      {"oversized", SheetFault::Oversized, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    freshScene();
    configure(R"({"endpoint": ")" + service.endpoint() + R"(", "password": ")" + kPassword +
              R"(", "usePost": )" + (c.post ? "true" : "false") + "}");
    service.setFault(c.fault);
    log->clear();
    ZURCloud::Init();
    BookCalls calls;
    ZURCloud::FetchBook(kAdsBook, calls.callback());
    ASSERT_TRUE(frameUntil([&] { return !calls.calls.empty(); }));
    // A redirect counts as success: it ends in a good answer, unlike the other faults listed.
    EXPECT_EQ(calls.calls[0].second, c.fault == SheetFault::None || c.fault == SheetFault::Redirect);
    EXPECT_GE(loggedStarting("Establishing Connection at URL "), 1);
    EXPECT_FALSE(passwordLogged());
  }
  // An unreadable file that holds the password, and a closed port.
  for (const std::string& file :
       {std::string(R"({"password": ")") + kPassword + "\x01\"}",
        std::string(R"({"endpoint": "http://127.0.0.1:9/exec", "password": ")") + kPassword + "\"}"}) {
    freshScene();
    // The first file has a raw control byte inside a JSON string, which JSON forbids, so an error
    // message quoting the input would show the password. The second file is valid and gets as far
    // as a connection that fails.
    configure(file);
    ZURCloud::Init();
    BookCalls calls;
    ZURCloud::FetchBook(kAdsBook, calls.callback());
    ASSERT_TRUE(frameUntil([&] { return !calls.calls.empty(); }));
    EXPECT_FALSE(calls.calls[0].second);
    EXPECT_FALSE(passwordLogged());
  }
}

TEST_F(ZURCloudTest, AnOversizedAnswerFailsAsAConnectionError) {
  service.setFault(SheetFault::Oversized);
  ZURCloud::Init();
  BookCalls calls;
  ZURCloud::FetchBook(kAdsBook, calls.callback());
  ASSERT_TRUE(frameUntil([&] { return !calls.calls.empty(); }));
  EXPECT_FALSE(calls.calls[0].second);
  EXPECT_EQ(loggedStarting("Connection error after "), 1);
  // No good fetch came before, so the failure leaves no entry for the book at all, not an empty
  // one.
  EXPECT_EQ(ZURCloud::book(kAdsBook), nullptr);
}

TEST_F(ZURCloudTest, WithoutAnAcceptedEndpointNothingIsSentAndTheFetchFailsAtOnce) {
  // The first file names no endpoint; the second names one with plain http and a host that is not
  // loopback.
  for (const std::string& file :
       {std::string("{}"), std::string(R"({"endpoint": "http://10.1.2.3/exec"})")}) {
    SCOPED_TRACE(file);
    freshScene();
    configure(file);
    log->clear();
    ZURCloud::Init();
    BookCalls calls;
    ZURCloud::FetchBook(kAdsBook, calls.callback());
    // One frame is enough, since there is no network answer to wait for.
    step();
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_FALSE(calls.calls[0].second);
    EXPECT_EQ(loggedStarting("no sheet service is configured"), 1);
    EXPECT_EQ(loggedStarting("<color=red><b>Ошибка получения данных из книги (" + std::string(kAdsBook)), 1);
  }
  // Holds for both cases together, as the service is created anew for each test.
  EXPECT_EQ(service.requestCount(), 0u);
}

TEST(SheetServiceConfigTest, OnlyHttpsOrLoopbackHttpAddressesAreUsed) {
  const std::pair<const char*, bool> cases[] = {
      {"https://sheets.example.org/macros/exec", true},
      {"HTTPS://sheets.example.org:8443/exec", true},
      {"http://127.0.0.1:8765/exec", true},
      {"http://localhost/exec", true},
      {"http://[::1]:80/exec", true},
      {"http://sheets.example.org/exec", false},
      {"http://127.0.0.1.example.org/exec", false},
      {"http://127.0.0.1@example.org/exec", false},
      {"https://user:pw@example.org/exec", false},
      {"https://example.org/exec?x=1", false},
      {"ftp://example.org/", false},
      {"https://exa mple.org/", false},
      {"https:///exec", false},
  };
  // rejectEndpoint returns the reason for refusing, so an empty string means the address is
  // accepted.
  for (const auto& [endpoint, accepted] : cases)
    EXPECT_EQ(SheetServiceConfig::rejectEndpoint(endpoint).empty(), accepted) << endpoint;
}

TEST_F(ZURCloudTest, CallbacksOfOneIdAreCalledTogetherAndARefetchWaitsForItsOwnFetch) {
  ZURCloud::Init();
  BookCalls a, b, again;
  ZURCloud::FetchBook(kAdsBook, a.callback());
  // This callback asks for the same book while the callbacks of the first fetch are being run. The
  // new one must neither run in that same round nor be lost.
  ZURCloud::FetchBook(kAdsBook, [&](const std::string& id, bool ok) {
    b.calls.emplace_back(id, ok);
    ZURCloud::FetchBook(kAdsBook, again.callback());
  });
  ASSERT_TRUE(frameUntil([&] { return !a.calls.empty(); }));
  EXPECT_EQ(b.calls.size(), 1u) << "both callbacks at the first fetch's end, the earlier first";
  EXPECT_TRUE(again.calls.empty());
  // Every FetchBook sends a request of its own, even for an id already queued: two from the calls
  // above and one from the callback. Waiting for all three and an empty queue gives surplus
  // callbacks the time to appear before the counts are checked.
  ASSERT_TRUE(frameUntil([&] {
    return service.requestCount() == 3 && ZURCloud::fetchQueue().empty() && ZURCloud::isCurrentFetched();
  }));
  EXPECT_EQ(a.calls.size(), 1u);
  EXPECT_EQ(b.calls.size(), 1u);
  EXPECT_EQ(again.calls.size(), 1u) << "the refetch asked for inside a callback is answered by a later fetch";
}

TEST_F(ZURCloudTest, ReadingWhatWasNeverFetchedIsAnErrorAndNothing) {
  EXPECT_FALSE(ZURCloud::ReadSheet<Row>("nobody", "ads"));
  EXPECT_EQ(log->count("Данные по книге (nobody) НЕ ПОЛУЧЕНЫ"), 1);
  ZURCloud::Init();
  BookCalls calls;
  ZURCloud::FetchBook(kAdsBook, calls.callback());
  ASSERT_TRUE(frameUntil([&] { return !calls.calls.empty(); }));
  // Sheet names are matched by case: the book has "ads" but not "Ads".
  EXPECT_FALSE(ZURCloud::ReadSheet<Row>(kAdsBook, "Ads"));
  EXPECT_EQ(log->count("Нет листа с именем \"Ads\" в книге (" + std::string(kAdsBook) + ")"), 1);
  // The two sheets are the fixture's "ads" and "characters".
  EXPECT_EQ(loggedStarting("<color=blue><b>Получено 2 лист(ов) из книги (" + std::string(kAdsBook)), 1);
}

}  // namespace
}  // namespace nw::game::test
