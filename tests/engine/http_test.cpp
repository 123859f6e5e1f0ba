/*
 * Exercises the Http client against a LoopbackServer that answers from a script and records what
 * it received. Sending returns a shared HttpRequest at once; the tests then step an Engine or poll
 * a bare Http until that request is done, and compare both ends. Replies are mostly scripted by
 * the RequestID in the query, which is also how the records are looked up. Where a server and a
 * client share a test, the server is declared first, so the client is destroyed before it. The
 * last tests cover time and size limits.
 */
#include "engine/http.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "tests/support/loopback_server.h"

namespace {

using engine::Engine;
using engine::Http;
using engine::HttpRequest;
using testsupport::LoopbackServer;
using testsupport::ScriptedReply;
using Clock = std::chrono::steady_clock;

// Steps frames until `done` holds or the deadline passes; the short pause only spares the CPU.
bool StepUntil(Engine& engine, const std::function<bool()>& done, double seconds = 10.0) {
  // The deadline is on the steady clock, so a change of the system time cannot stretch or cut the
  // wait. The cast turns fractional seconds into the clock's own ticks.
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (!done()) {
    // Running out of time returns false and records no failure, so callers wrap the call in
    // ASSERT_TRUE. As `done` is tested first, a condition that already holds costs no frame.
    if (Clock::now() > deadline) return false;
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The same loop for tests that own an Http without an Engine, where nothing else would call Poll.
bool PollUntil(Http& http, const std::function<bool()>& done, double seconds = 10.0) {
  const auto deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (!done()) {
    if (Clock::now() > deadline) return false;
    http.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

ScriptedReply Reply(int status, std::string body) {
  ScriptedReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

ScriptedReply Delayed(double seconds, std::string body) {
  ScriptedReply reply = Reply(200, std::move(body));
  reply.delay_seconds = seconds;
  return reply;
}

TEST(Http, GetArrivesWithItsHeadersAndReadsTheReply) {
  LoopbackServer server;
  server.ReplyTo("104", Reply(200, R"({"ResponseCode":"0"})"));
  engine::LogCapture log;
  Engine engine;
  const std::string url = server.url() + "/probe.asp?RequestID=104&name=a%20b";
  auto request = engine.http().Get(url, {{"Cookie", "ASP=1; token=2"}, {"X-Game", "fishtable"}});
  EXPECT_EQ(request->url(), url);
  // Sending must not wait for the reply: the request is pending and counted in flight before the
  // first frame runs.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(engine.http().inFlight(), 1u);
  ASSERT_TRUE(StepUntil(engine, [&] { return request->isDone(); }));

  EXPECT_FALSE(request->hasError()) << request->error();
  EXPECT_FALSE(request->isCancelled());
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->status(), 200);
  EXPECT_EQ(request->text(), R"({"ResponseCode":"0"})");
  EXPECT_EQ(request->header("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(engine.http().inFlight(), 0u);

  const auto received = server.received();
  // The count is asserted before the first element is used, as indexing an empty vector would be
  // undefined.
  ASSERT_EQ(received.size(), 1u);
  const auto& got = received[0];
  EXPECT_EQ(got.method, "GET");
  EXPECT_EQ(got.path, "/probe.asp");
  // The query arrives as it was written: "%20" is neither decoded nor escaped a second time.
  EXPECT_EQ(got.query, "RequestID=104&name=a%20b");
  EXPECT_EQ(got.request_id, "104");
  EXPECT_EQ(got.header("cookie"), "ASP=1; token=2");
  EXPECT_EQ(got.header("X-GAME"), "fishtable");
  EXPECT_EQ(got.body, "");
  // Http never writes to the log: its requests carry secrets.
  EXPECT_EQ(log.text(), "");
}

TEST(Http, FormPostDeliversEachFieldByteForByte) {
  LoopbackServer server;
  server.ReplyTo("102", Reply(200, "{}"));
  Engine engine;
  // In the raw literal each backslash is a real character. The text mixes quotes, a space, "+",
  // "&", "=", "%" and non-ASCII letters, which would change a form's meaning if sent unescaped.
  const std::string json = R"({"method":"login","data":{"UserName":"nguyễn văn \"a\"","Pass":"p a+s&s=w%o\\rd\n#?/"}})";
  static constexpr char kBytes[] = "bytes \x01\x7f\xff\0 ~*'();:@$,";
  // sizeof counts the embedded zero byte and the terminator, and the minus one drops just the
  // terminator. A length found by searching for the first zero would lose the rest of the text.
  const std::string other(kBytes, sizeof kBytes - 1);
  auto request = engine.http().PostForm(server.url() + "/user_request.asp?RequestID=102",
                                        {{"jsonString", json}, {"a b&c", other}}, {{"Cookie", "ASP=9"}});
  ASSERT_TRUE(StepUntil(engine, [&] { return request->isDone(); }));
  ASSERT_FALSE(request->hasError()) << request->error();

  const auto received = server.receivedFor("102");
  ASSERT_EQ(received.size(), 1u);
  const auto& got = received[0];
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(got.header("Cookie"), "ASP=9");
  // Fields go out in the order given, and names are escaped as well as values.
  EXPECT_EQ(got.body,
            "jsonString=" + Http::UrlEncode(json) + "&" + Http::UrlEncode("a b&c") + "=" + Http::UrlEncode(other));
  // Exactly two decoded fields show that the "&" and "=" inside the name and the values did not
  // split them.
  ASSERT_EQ(got.form.size(), 2u);
  EXPECT_EQ(got.form.at("jsonString"), json);
  EXPECT_EQ(got.form.at("a b&c"), other);
}

TEST(Http, LargerFormBodyGoesOutWithoutExpectContinue) {
  LoopbackServer server;
  server.ReplyTo("103", Reply(200, "ok"));
  Engine engine;
  // Over libcurl's threshold for "Expect: 100-continue", under the stand-in's 8 KB form limit.
  const std::string big(6000, 'x');
  auto request = engine.http().PostForm(server.url() + "/u?RequestID=103", {{"jsonString", big}});
  ASSERT_TRUE(StepUntil(engine, [&] { return request->isDone(); }));
  EXPECT_FALSE(request->hasError()) << request->error();
  EXPECT_EQ(request->status(), 200);
  const auto received = server.receivedFor("103");
  ASSERT_EQ(received.size(), 1u);
  // A server that ignores the expectation would leave the body waiting for a second.
  EXPECT_EQ(received[0].header("Expect"), "");
  EXPECT_EQ(received[0].form.at("jsonString"), big);
}

TEST(Http, UrlEncodeKeepsOnlyUnreservedCharacters) {
  struct Case {
    // A std::string, so that a single zero byte can be a case; it must come out as "%00".
    std::string text;
    std::string encoded;
  };
  const Case cases[] = {
      {"", ""},
      {"azAZ09-._~", "azAZ09-._~"},
      {" ", "%20"},
      {"+", "%2B"},
      {"&=?/#%", "%26%3D%3F%2F%23%25"},
      {"\"{}\\", "%22%7B%7D%5C"},
      {"*'()!", "%2A%27%28%29%21"},
      {"\r\n", "%0D%0A"},
      {std::string("\0", 1), "%00"},
      {"\xff", "%FF"},
      {"Đổi", "%C4%90%E1%BB%95i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Escaping works on bytes, not letters: "Đổi" is two bytes, three bytes and a plain "i",
    // giving five escapes and one letter. A space becomes "%20" and never "+".
    EXPECT_EQ(Http::UrlEncode(c.text), c.encoded);
  }
}

TEST(Http, ErrorStatusIsAReplyNotATransportError) {
  LoopbackServer server;
  server.ReplyTo("106", Reply(500, "Lỗi máy chủ"));
  server.ReplyTo("107", Reply(404, ""));
  Engine engine;
  auto failed = engine.http().Get(server.url() + "/x?RequestID=106");
  auto missing = engine.http().Get(server.url() + "/x?RequestID=107");
  auto unscripted = engine.http().Get(server.url() + "/nothing-here");
  ASSERT_TRUE(StepUntil(engine, [&] { return failed->isDone() && missing->isDone() && unscripted->isDone(); }));
  // hasError tells only whether a reply came back. Callers have to check the status themselves,
  // because a 500 arrives with its body and an empty error.
  EXPECT_FALSE(failed->hasError());
  EXPECT_EQ(failed->error(), "");
  EXPECT_EQ(failed->status(), 500);
  EXPECT_EQ(failed->text(), "Lỗi máy chủ");
  EXPECT_FALSE(missing->hasError());
  EXPECT_EQ(missing->status(), 404);
  EXPECT_EQ(unscripted->status(), 404);
  EXPECT_EQ(unscripted->text(), "");
}

TEST(Http, ReplyHeadersAreCaseInsensitiveAndSetCookiesJoinInOrder) {
  LoopbackServer server;
  ScriptedReply reply = Reply(200, "{}");
  reply.headers = {{"Set-Cookie", "ASP=1; path=/"}, {"X-Server", "stand-in"}, {"Set-Cookie", "B=2; HttpOnly"}};
  server.ReplyTo("102", reply);
  server.ReplyTo("101", Reply(200, "{}"));
  Engine engine;
  auto request = engine.http().Get(server.url() + "/?RequestID=102");
  auto plain = engine.http().Get(server.url() + "/?RequestID=101");
  ASSERT_TRUE(StepUntil(engine, [&] { return request->isDone() && plain->isDone(); }));
  for (const char* name : {"Set-Cookie", "SET-COOKIE", "set-cookie"}) {
    // Repeated headers are joined with "; " in order of arrival, even with another header between
    // them. Cookie attributes use the same separator, so a reader must tell "path=/" from the next
    // cookie by its name.
    EXPECT_EQ(request->header(name), "ASP=1; path=/; B=2; HttpOnly") << name;
  }
  EXPECT_EQ(request->header("x-server"), "stand-in");
  // A missing header gives no value, which stays distinct from a header that is present but empty.
  EXPECT_EQ(request->header("X-Missing"), std::nullopt);
  EXPECT_EQ(plain->header("Set-Cookie"), std::nullopt);
}

TEST(Http, TransportFailuresCompleteWithAnError) {
  std::string closed_port_url;
  {
    LoopbackServer gone;
    // The server is destroyed at the end of this block, which leaves a port number that nobody
    // listens on, so connecting is refused quickly.
    closed_port_url = gone.url();
  }
  LoopbackServer server;
  ScriptedReply drop;
  drop.drop = true;
  server.ReplyTo("103", drop);

  struct Case {
    const char* what;
    // Each row is a function and not a finished request, because every case is sent through its
    // own Http.
    std::function<std::shared_ptr<HttpRequest>(Http&)> send;
  };
  // The rows mix failures found on the network with requests refused before sending. The address
  // with a zero byte needs its explicit length: 15 characters, the zero and "x" make 17, while a
  // shorter read would see a valid address.
  const Case cases[] = {
      {"dropped connection", [&](Http& h) { return h.Get(server.url() + "/?RequestID=103"); }},
      {"dropped form post",
       [&](Http& h) {
         return h.PostForm(server.url() + "/?RequestID=103", {{"jsonString", "{}"}});
       }},
      {"refused port", [&](Http& h) { return h.Get(closed_port_url + "/?RequestID=104"); }},
      {"empty address", [](Http& h) { return h.Get(""); }},
      {"not an address", [](Http& h) { return h.Get("not a url at all"); }},
      {"unsupported scheme", [&](Http& h) { return h.Get("ftp://127.0.0.1:1/file"); }},
      {"file scheme", [](Http& h) { return h.Get("file:///etc/passwd"); }},
      {"line break in a header",
       [&](Http& h) {
         // Passed on as it is, the line break would end the Cookie line and turn the rest of the
         // value into a header of its own.
         return h.Get(server.url() + "/?RequestID=109", {{"Cookie", "a=1\r\nX-Injected: 1"}});
       }},
      {"bad header name",
       [&](Http& h) {
         return h.Get(server.url() + "/?RequestID=109", {{"Bad Name", "1"}});
       }},
      {"NUL in the address", [&](Http& h) { return h.Get(server.url() + std::string("/?RequestID=109\0x", 17)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Http http;  // fresh each time: no connection is reused between cases
    std::shared_ptr<HttpRequest> request;
    // Bad arguments are reported through the returned request, not by an exception, so callers
    // have a single path for errors.
    ASSERT_NO_THROW(request = c.send(http));
    ASSERT_TRUE(PollUntil(http, [&] { return request->isDone(); }));
    EXPECT_TRUE(request->hasError());
    EXPECT_FALSE(request->isCancelled());
    EXPECT_FALSE(request->error().empty());
    // The message stays on one line, whatever the address or header contained.
    EXPECT_EQ(request->error().find_first_of("\r\n"), std::string::npos) << request->error();
    // Status 0 means that no reply was received, which separates these cases from an HTTP error
    // status.
    EXPECT_EQ(request->status(), 0);
    EXPECT_EQ(request->text(), "");
    EXPECT_EQ(http.inFlight(), 0u);
  }
  // Requests refused before sending never reached the server.
  EXPECT_TRUE(server.receivedFor("109").empty());
}

TEST(Http, AnAddressUnderTheReservedDomainInvalidFailsWithoutALookup) {
  // The shipped development configuration names such a host: no run waits on a resolver for it.
  for (const char* url : {"https://dev.fishtable.invalid/probe", "http://INVALID./x", "https://a.b.Invalid:8080/x?y=1"}) {
    SCOPED_TRACE(url);
    Http http;
    std::shared_ptr<HttpRequest> request = http.Get(url);
    // The request is done before Poll has run even once. The rows show that letter case, a
    // trailing dot and a port do not hide the reserved ending.
    EXPECT_TRUE(request->isDone()) << "failed before any lookup";
    EXPECT_TRUE(request->hasError());
    EXPECT_NE(request->error().find("never resolves"), std::string::npos) << request->error();
    EXPECT_EQ(http.inFlight(), 0u);
  }
  // A name that only holds the word is asked for as any other.
  std::string closed;
  {
    LoopbackServer gone;
    closed = std::to_string(gone.port());
  }
  Http http;
  // Here "invalid" is the first label and not the last, so the request is really started. The
  // closed port then makes it fail soon, with some other message.
  std::shared_ptr<HttpRequest> request = http.Get("http://invalid.localhost:" + closed + "/");
  EXPECT_EQ(http.inFlight(), 1u);
  ASSERT_TRUE(PollUntil(http, [&] { return request->isDone(); }));
  EXPECT_EQ(request->error().find("never resolves"), std::string::npos) << request->error();
}

TEST(Http, CancelledRequestIsDoneAtOnceAndNeverGetsItsReply) {
  LoopbackServer server;
  server.ReplyTo("102", Delayed(0.3, "late reply"));
  server.ReplyTo("101", Delayed(0.6, "later"));
  Engine engine;
  auto cancelled = engine.http().Get(server.url() + "/?RequestID=102");
  // Waits until the server holds the request, so that the cancel meets one already on the wire and
  // not one still waiting to be sent.
  ASSERT_TRUE(StepUntil(engine, [&] { return server.receivedFor("102").size() == 1; }));
  // Sent after the first, answered after the first reply was due: once it is done, that reply would
  // have arrived had the request not been cancelled.
  auto witness = engine.http().Get(server.url() + "/?RequestID=101");
  cancelled->Cancel();
  EXPECT_TRUE(cancelled->isDone());
  EXPECT_TRUE(cancelled->isCancelled());
  // A cancelled request counts as failed too, so code that tells the two apart has to ask
  // isCancelled.
  EXPECT_TRUE(cancelled->hasError());
  // The count drops within Cancel itself, without a Poll; the one left is the witness.
  EXPECT_EQ(engine.http().inFlight(), 1u);

  ASSERT_TRUE(StepUntil(engine, [&] { return witness->isDone(); }));
  EXPECT_EQ(witness->text(), "later");
  EXPECT_EQ(cancelled->text(), "");
  EXPECT_EQ(cancelled->status(), 0);
  EXPECT_EQ(cancelled->header("Content-Type"), std::nullopt);

  // Cancelling a finished request changes nothing.
  witness->Cancel();
  EXPECT_FALSE(witness->isCancelled());
  EXPECT_FALSE(witness->hasError());
  EXPECT_EQ(witness->text(), "later");
}

TEST(Http, DelayedReplyDoesNotBlockTheFrameLoop) {
  LoopbackServer server;
  server.ReplyTo("103", Delayed(0.4, "slow"));
  Engine engine;
  auto request = engine.http().Get(server.url() + "/?RequestID=103");
  const std::int64_t first_frame = engine.time().frameCount();
  double longest_step = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!request->isDone() && Clock::now() < deadline) {
    // The loop is written out here because each Step is timed alone; the pause of a millisecond
    // stays outside the measurement.
    const auto before = Clock::now();
    engine.Step();
    longest_step = std::max(longest_step, std::chrono::duration<double>(Clock::now() - before).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->text(), "slow");
  // Frames went on while the server sat on the reply; none of them waited for it.
  EXPECT_GT(engine.time().frameCount() - first_frame, 20);
  // The limit is half of the 0.4 second delay: a step that waited for the reply would take longer
  // than that, while an ordinary slow frame has room.
  EXPECT_LT(longest_step, 0.2);
}

// Records what a routine sees when it resumes after waiting for a request. `request` must be set
// before Wait runs, since Wait copies the pointer and its condition dereferences it.
struct Waiter : engine::Component {
  std::shared_ptr<HttpRequest> request;
  std::optional<std::thread::id> resumed_on;
  bool done_at_resume = false;
  std::string text_at_resume;
  // -1 means not resumed yet.
  std::int64_t resumed_frame = -1;

  engine::Routine Wait() {
    // The local copy lives in the routine's own frame and the condition captures another, so the
    // request stays alive whatever later happens to the member.
    auto r = request;
    engine::WaitUntil done{[r] { return r->isDone(); }};
    co_await done;
    resumed_on = std::this_thread::get_id();
    done_at_resume = r->isDone();
    text_at_resume = r->text();
    resumed_frame = engine().time().frameCount();
  }
};

TEST(Http, RoutineWaitingForARequestResumesOnTheMainThread) {
  LoopbackServer server;
  server.ReplyTo("105", Delayed(0.1, "pong"));
  Engine engine;
  auto& waiter = engine.activeScene().CreateObject("DataService").AddComponent<Waiter>();
  waiter.request = engine.http().Get(server.url() + "/?RequestID=105");
  engine.Step();
  // Taken before the routine starts, so the later comparison proves that it resumed in a later
  // frame and not inside StartRoutine.
  const std::int64_t started = engine.time().frameCount();
  waiter.StartRoutine(waiter.Wait());
  ASSERT_TRUE(StepUntil(engine, [&] { return waiter.resumed_on.has_value(); }));
  EXPECT_EQ(*waiter.resumed_on, std::this_thread::get_id());
  EXPECT_TRUE(waiter.done_at_resume);
  EXPECT_EQ(waiter.text_at_resume, "pong");
  EXPECT_GT(waiter.resumed_frame, started);
}

TEST(Http, RequestOutlivesTheObjectThatWaitedForIt) {
  LoopbackServer server;
  server.ReplyTo("103", Delayed(0.2, "accepted"));
  Engine engine;
  auto& object = engine.activeScene().CreateObject("DataService");
  auto& waiter = object.AddComponent<Waiter>();
  // The test keeps its own pointer to read the outcome; `object` and `waiter` are not touched
  // after the Destroy call.
  auto request = engine.http().Get(server.url() + "/?RequestID=103");
  waiter.request = request;
  waiter.StartRoutine(waiter.Wait());
  engine.activeScene().Destroy(object);
  engine.Step();
  ASSERT_TRUE(StepUntil(engine, [&] { return request->isDone(); }));
  // Destroying the object ends the waiting, not the sending: the request still completes normally
  // and is not cancelled.
  EXPECT_FALSE(request->hasError()) << request->error();
  EXPECT_EQ(request->text(), "accepted");
}

TEST(Http, DrainWaitsForAnInFlightPost) {
  LoopbackServer server;
  server.ReplyTo("103", Delayed(0.3, R"({"ResponseCode":"0"})"));
  Http http;
  auto request =
      http.PostForm(server.url() + "/user_request.asp?RequestID=103", {{"jsonString", R"({"SubmitRuning":1})"}});
  // Drain does the polling itself, so no frame loop is needed, and it returns true once nothing is
  // in flight. The 10 seconds are an upper bound; the reply is due after 0.3.
  EXPECT_TRUE(http.Drain(10.0));
  EXPECT_TRUE(request->isDone());
  EXPECT_FALSE(request->hasError()) << request->error();
  EXPECT_EQ(request->text(), R"({"ResponseCode":"0"})");
  ASSERT_EQ(server.receivedFor("103").size(), 1u);
  EXPECT_EQ(server.receivedFor("103")[0].form.at("jsonString"), R"({"SubmitRuning":1})");
  // Nothing in flight: at once.
  EXPECT_TRUE(http.Drain(0.0));
}

TEST(Http, DrainGivesUpAfterItsTime) {
  LoopbackServer server;
  server.ReplyTo("103", Delayed(5.0, "too late"));
  Http http;
  auto request = http.Get(server.url() + "/?RequestID=103");
  const auto started = Clock::now();
  EXPECT_FALSE(http.Drain(0.2));
  const double waited = std::chrono::duration<double>(Clock::now() - started).count();
  // The lower bound leaves 10 milliseconds for clock rounding. The upper one shows that Drain did
  // not stay for the reply, due after 5 seconds.
  EXPECT_GE(waited, 0.19);
  EXPECT_LT(waited, 2.0);
  // Giving up leaves the request as it was, pending and counted, so a later Poll or Drain can
  // still finish it.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(http.inFlight(), 1u);
  // A negative time or NaN must not turn into an endless wait; with a request still pending the
  // answer is false.
  for (double odd : {-1.0, std::numeric_limits<double>::quiet_NaN()}) EXPECT_FALSE(http.Drain(odd));
}

TEST(Http, RequestsStillInFlightFailWhenTheClientCloses) {
  LoopbackServer server;
  server.ReplyTo("103", Delayed(5.0, "too late"));
  std::shared_ptr<HttpRequest> request;
  {
    Http http;
    request = http.Get(server.url() + "/?RequestID=103");
    // Makes sure that the request has reached the server before the block ends and destroys the
    // client.
    ASSERT_TRUE(PollUntil(http, [&] { return server.received().size() == 1; }));
  }
  // Destroying Http completes what is pending with an error, so a holder of the shared pointer
  // never waits on a request that nobody drives any more. It is reported as a failure, not as a
  // cancel.
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->hasError());
  EXPECT_FALSE(request->isCancelled());
  EXPECT_NE(request->error(), "");
  request->Cancel();  // harmless once the client is gone
  EXPECT_FALSE(request->isCancelled());
}

TEST(HttpLoopbackServer, ScriptsRepliesInOrderAndTheLastOneRepeats) {
  LoopbackServer server;
  server.ReplyTo("101", Reply(200, "first"));
  // Replies for one RequestID form a queue: each is used once, except that the last one stays and
  // repeats until another is added.
  server.ReplyTo("101", Reply(201, "second"));
  server.ReplyToPath("/user_request.asp", Reply(202, "by path"));
  int balance = 100;
  // The handler computes its reply from the request and takes precedence over scripted replies for
  // the same RequestID, even one added later.
  server.Handle("106", [&balance](const testsupport::ReceivedRequest& request) {
    balance -= 10;
    return Reply(200, request.form.count("jsonString") ? std::to_string(balance) : "no form");
  });
  server.ReplyTo("106", Reply(500, "shadowed by the handler"));
  Http http;
  // Returns the status, a space and the body, so an empty 404 reads "404 " with the space kept.
  // EXPECT is used because ASSERT needs a function that returns void.
  auto get = [&](const std::string& target) {
    auto request = http.Get(server.url() + target);
    EXPECT_TRUE(PollUntil(http, [&] { return request->isDone(); }));
    return std::to_string(request->status()) + " " + request->text();
  };
  EXPECT_EQ(get("/user_request.asp?RequestID=101"), "200 first");
  EXPECT_EQ(get("/user_request.asp?RequestID=101"), "201 second");
  EXPECT_EQ(get("/user_request.asp?RequestID=101"), "201 second");
  server.ReplyTo("101", Reply(203, "third"));  // replaces the repeating reply at once
  EXPECT_EQ(get("/user_request.asp?RequestID=101"), "203 third");
  // A reply by path is used when the RequestID has no script of its own; with neither, the server
  // answers 404.
  EXPECT_EQ(get("/user_request.asp?RequestID=102"), "202 by path");
  EXPECT_EQ(get("/other.asp?RequestID=102"), "404 ");
  EXPECT_EQ(get("/card?provider=VMS&RequestID=110&pin=1"), "404 ");
  auto post = http.PostForm(server.url() + "/user_request.asp?RequestID=106", {{"jsonString", "{}"}});
  ASSERT_TRUE(PollUntil(http, [&] { return post->isDone(); }));
  EXPECT_EQ(post->text(), "90");

  const auto all = server.received();
  // Seven calls of `get` and one post. The list is in order of arrival, so index 5 is the
  // unscripted path and index 6 the card request, whose RequestID is found in the middle of the
  // query.
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all[6].request_id, "110");
  EXPECT_EQ(all[6].query, "provider=VMS&RequestID=110&pin=1");
  EXPECT_EQ(all[5].path, "/other.asp");
  EXPECT_EQ(server.receivedFor("101").size(), 4u);
  EXPECT_EQ(server.receivedFor("106")[0].method, "POST");
  EXPECT_TRUE(server.receivedFor("999").empty());
  // Eight requests are already there, so no waiting time is needed. The ninth never comes, and the
  // call gives up after 0.05 seconds.
  EXPECT_TRUE(server.WaitForRequests(8, 0.0));
  EXPECT_FALSE(server.WaitForRequests(9, 0.05));
}

}  // namespace

namespace {

TEST(HttpLimits, AServerThatAcceptsAndStallsFailsAsATransportErrorAtTheTotalTimeout) {
  LoopbackServer server;
  server.ReplyToPath("/slow", Delayed(10.0, "late"));
  Http http;
  Http::Limits limits;
  limits.totalTimeoutSeconds = 1;
  // Set before Get, so that the request starts under the shorter limit.
  http.SetLimits(limits);
  const auto start = Clock::now();
  std::shared_ptr<HttpRequest> request = http.Get(server.url() + "/slow");
  ASSERT_TRUE(PollUntil(http, [&] { return request->isDone(); }, 8.0));
  // Five seconds is well below the server's delay of ten, so finishing by then can only be the
  // timeout at work and not the late reply.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
  EXPECT_TRUE(request->hasError());
  EXPECT_FALSE(request->isCancelled());
  EXPECT_EQ(request->error(), "the server did not answer in time");
  EXPECT_EQ(http.inFlight(), 0u);
}

TEST(HttpLimits, ARepliesUpToTheCapArriveAndALargerOneFailsWithoutBeingKept) {
  LoopbackServer server;
  const std::size_t cap = Http::Limits{}.maxReplyBytes;
  EXPECT_EQ(cap, 1024u * 1024u);
  // The cap is inclusive: 1,048,576 bytes arrive in full, and a single byte more fails the
  // request.
  server.ReplyToPath("/fits", Reply(200, std::string(cap, 'a')));
  server.ReplyToPath("/over", Reply(200, std::string(cap + 1, 'b')));
  Http http;
  std::shared_ptr<HttpRequest> fits = http.Get(server.url() + "/fits");
  std::shared_ptr<HttpRequest> over = http.Get(server.url() + "/over");
  ASSERT_TRUE(PollUntil(http, [&] { return fits->isDone() && over->isDone(); }));
  EXPECT_FALSE(fits->hasError()) << fits->error();
  EXPECT_EQ(fits->text().size(), cap);
  EXPECT_TRUE(over->hasError());
  EXPECT_EQ(over->error(), "the reply is larger than 1 MiB");
  // A failed request may keep part of the body, but never more than the cap.
  EXPECT_LE(over->text().size(), cap);
}

TEST(HttpLimits, TheBoundsComeFromTheSettingsAndABadValueKeepsTheDefault) {
  std::string error;
  std::optional<engine::Settings> settings = engine::Settings::Parse(
      R"({"requestTimeoutSeconds": 90, "requestConnectTimeoutSeconds": 0, "requestLowSpeedBytes": -4,)"
      R"( "requestLowSpeedSeconds": "twenty"})",
      &error);
  ASSERT_TRUE(settings) << error;
  // Each key falls back alone: zero, a negative number and a text are replaced by their defaults,
  // while the valid 90 is still taken.
  const Http::Limits limits = Http::Limits::FromSettings(*settings);
  const Http::Limits defaults;
  EXPECT_EQ(limits.totalTimeoutSeconds, 90);
  EXPECT_EQ(limits.connectTimeoutSeconds, defaults.connectTimeoutSeconds);
  EXPECT_EQ(limits.lowSpeedBytes, defaults.lowSpeedBytes);
  EXPECT_EQ(limits.lowSpeedSeconds, defaults.lowSpeedSeconds);
  // These pin the defaults themselves; the comparisons above would still hold if a default
  // changed.
  EXPECT_EQ(defaults.totalTimeoutSeconds, 60);
  EXPECT_EQ(defaults.lowSpeedSeconds, 30);
}

}  // namespace
