// The gatekeeper as the web engine meets it, over raw sockets: what of a request reaches the
// gateway, what of an answer reaches the engine, and the bounds it keeps whatever either does.
#include "webview/module/gatekeeper.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <atomic>
#include <regex>
#include <thread>

#include "common/engine_error.h"
#include "raw_socket.h"
#include "send/send_failure.h"

namespace movarek::testing {
namespace {

using namespace std::chrono_literals;
using Clock = Gatekeeper::Clock;

const std::string kTunnelOpen = "HTTP/1.1 200 Connection established\r\n\r\n";
const std::string kClosing = "Connection: close\r\nProxy-Connection: close\r\n";

class GatekeeperTest : public ::testing::Test {
 protected:
  // The gatekeeper for the gateway `host` on the stand-in gateway's port; its time the test's.
  void start(const std::string& host = "127.0.0.1", Resolver resolve = systemResolver()) {
    authority_ = host + ":" + std::to_string(gateway.port());
    keeper_ = std::make_unique<RunningGatekeeper>(
        QUrl(QString::fromStdString("http://" + authority_ + "/")),
        Gatekeeper::Seams{[this] { return Clock::time_point(Clock::duration(passed_)); },
                          std::move(resolve)});
  }

  // Moved on the gatekeeper's own thread, between its other work, as a clock would move.
  void passTime(Clock::duration time) {
    QMetaObject::invokeMethod(
        &keeper(), [&] { passed_ += time.count(); }, Qt::BlockingQueuedConnection);
    keeper().checkTimesNow();
  }

  Gatekeeper& keeper() { return **keeper_; }
  RawSocket client() { return RawSocket::at(keeper().port()); }
  // `text` with each "GW" the gateway's host and port.
  std::string gw(const std::string& text) const {
    return std::regex_replace(text, std::regex("GW"), authority_);
  }

  // A send's GET of `path`, and the head the gateway gets for it.
  std::string sendRequest(const std::string& path = "/x") {
    return gw("GET http://GW" + path + " HTTP/1.1\r\nX-Movarek-Send: ") +
           keeper().sendMark().toStdString() + "\r\n\r\n";
  }
  std::string passedOn(const std::string& path = "/x") const {
    return gw("GET " + path + " HTTP/1.1\r\nHost: GW\r\nConnection: close\r\n\r\n");
  }

  // What the send of `path` is told in the end.
  SendOutcome outcomeOf(const std::string& path) {
    const auto failure = keeper().takeFailure(QUrl(QString::fromStdString(gw("http://GW" + path))));
    return failure ? sendOutcome(LoadFailure{LoadFailure::Kind::NetworkError, *failure})
                   : SendOutcome::Sent;
  }

  std::optional<PassageReport> onlyPassage() {
    const auto reports = keeper().report();
    return reports.size() == 1 ? std::optional(reports[0]) : std::nullopt;
  }

  RawSocket gateway = RawSocket::at(0, true);
  std::string authority_;
  std::atomic<Clock::rep> passed_{0};
  std::unique_ptr<RunningGatekeeper> keeper_;
};

TEST_F(GatekeeperTest, ARequestGoesOnFramedAndRebuiltFromWhatWasChecked) {
  start();
  std::string overLimit = "GET http://GW/ HTTP/1.1\r\nX: ";
  overLimit.append(65537 - gw(overLimit).size(), 'a');
  const struct {
    const char* what;
    std::string request;
    std::string atGateway = {};  // empty: nothing reaches it
    std::string told = {};       // the start of what the engine is told then
  } cases[] = {
      {"the page's own Host and connection lines",
       "GET http://GW/s?a=%E4&b=/../c HTTP/1.1\r\nHost: router.local\r\nConnection: keep-alive\r\n"
       "Proxy-Connection: keep-alive\r\nX-Movarek-Send: guessed\r\nAccept: */*\r\n\r\n",
       "GET /s?a=%E4&b=/../c HTTP/1.1\r\nHost: GW\r\nAccept: */*\r\nConnection: close\r\n\r\n"},
      {"no path", "GET http://GW?q HTTP/1.1\r\n\r\n",
       "GET /?q HTTP/1.1\r\nHost: GW\r\nConnection: close\r\n\r\n"},
      {"a body by its length", "POST http://GW/f HTTP/1.1\r\nContent-Length: 5\r\n\r\nab=cd",
       "POST /f HTTP/1.1\r\nHost: GW\r\nContent-Length: 5\r\nConnection: close\r\n\r\nab=cd"},
      {"a chunked body",
       "POST http://GW/f HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;n=v\r\nabc\r\n0\r\nT: 1"
       "\r\n\r\n",
       "POST /f HTTP/1.1\r\nHost: GW\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
       "3;n=v\r\nabc\r\n0\r\nT: 1\r\n\r\n"},
      {"a second request after the first",
       "GET http://GW/a HTTP/1.1\r\n\r\nGET http://GW/b HTTP/1.1\r\n\r\n"},
      {"bytes past the body", "POST http://GW/a HTTP/1.1\r\nContent-Length: 1\r\n\r\nab"},
      {"broken chunks", "POST http://GW/a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nz\r\n"},
      {"two framings",
       "POST http://GW/ HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", "",
       "HTTP/1.1 400"},
      {"a name before @", "GET http://x@GW/ HTTP/1.1\r\n\r\n", "", "HTTP/1.1 400"},
      {"another host", "GET http://192.168.1.1/ HTTP/1.1\r\n\r\n", "", "HTTP/1.1 403"},
      {"another port", "GET http://127.0.0.1:1/ HTTP/1.1\r\n\r\n", "", "HTTP/1.1 403"},
      {"a tunnel elsewhere", "CONNECT 10.0.0.1:443 HTTP/1.1\r\n\r\n", "", "HTTP/1.1 403"},
      {"a head over the limit", overLimit, "", "HTTP/1.1 431"},
  };
  for (const auto& [what, request, atGateway, told] : cases) {
    RawSocket engine = client();
    engine.send(gw(request));
    if (atGateway.empty()) {
      EXPECT_TRUE(engine.read().starts_with(told)) << what;
      EXPECT_LT(gateway.accept(0).fd(), 0) << what;
      continue;
    }
    RawSocket taken = gateway.accept();
    std::string got = taken.read(gw(atGateway).size());
    taken.send("HTTP/1.1 204 No Content\r\n\r\n");
    ::shutdown(taken.fd(), SHUT_WR);
    EXPECT_EQ(got + taken.read(), gw(atGateway)) << what;
    EXPECT_EQ(engine.read(), "HTTP/1.1 204 No Content\r\n" + kClosing + "\r\n") << what;
  }
}

// Behind the user's own proxy, the request in absolute form and the tunnel are the gatekeeper's
// own, with the proxy's credentials.
TEST_F(GatekeeperTest, BehindTheUsersProxyTheRequestIsRebuiltForIt) {
  qputenv("http_proxy", "http://jan:heslo@127.0.0.1:" + QByteArray::number(gateway.port()));
  start("sms.example.cz");
  qunsetenv("http_proxy");
  const std::string credentials = "Proxy-Authorization: Basic amFuOmhlc2xv\r\n";
  RawSocket engine = client();
  engine.send("GET http://SMS.example.cz:" + std::to_string(gateway.port()) +
              "/x?y HTTP/1.1\r\nHost: jinde\r\n\r\n");
  const std::string absolute =
      gw("GET http://GW/x?y HTTP/1.1\r\nHost: GW\r\n") + credentials + "Connection: close\r\n\r\n";
  EXPECT_EQ(gateway.accept().read(absolute.size()), absolute);
  RawSocket tunnel = client();
  tunnel.send(gw("CONNECT GW HTTP/1.1\r\nHost: jinde\r\n\r\n"));
  RawSocket proxy = gateway.accept();
  const std::string connect = gw("CONNECT GW HTTP/1.1\r\nHost: GW\r\n") + credentials + "\r\n";
  EXPECT_EQ(proxy.read(connect.size()), connect);
  proxy.send("HTTP/1.1 200 OK\r\nVia: proxy\r\n\r\nws");
  EXPECT_EQ(tunnel.read(kTunnelOpen.size() + 2), kTunnelOpen + "ws");
}

// What the engine would take from the gateway itself it takes through the gatekeeper; a 502
// the gatekeeper makes once the request went on leaves the send uncertain, never unsent.
TEST_F(GatekeeperTest, AnAnswerTheEngineWouldTakeGoesOnAndNoOtherIsToldAsNotSent) {
  start();
  const std::string hints =
      "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n";
  const struct {
    const char* what;
    std::string answer;
    std::string told;  // the start of what the engine gets
    SendOutcome outcome;
  } cases[] = {
      {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\nConnection: keep-alive\n\nok",
       "HTTP/1.1 200 OK\nContent-Length: 2\n" + kClosing + "\nok", SendOutcome::Sent},
      {"informational answers first",
       hints + "HTTP/1.1 200 OK\r\nKeep-Alive: timeout=5\r\n\tmax=3\r\n\r\nx",
       hints + "HTTP/1.1 200 OK\r\n" + kClosing + "\r\nx", SendOutcome::Sent},
      {"no HTTP answer at all", "hello", "hello", SendOutcome::Sent},
      {"a head over the limit", "HTTP/1.1 200 OK\r\nX: " + std::string(300000, 'a') + "\r\n\r\n",
       "HTTP/1.1 502 Bad Gateway", SendOutcome::Unknown},
      {"no answer", "", "HTTP/1.1 502 Bad Gateway", SendOutcome::Unknown},
  };
  int path = 0;
  for (const auto& [what, answer, told, outcome] : cases) {
    const std::string target = "/a" + std::to_string(++path);
    RawSocket engine = client();
    engine.send(sendRequest(target));
    RawSocket taken = gateway.accept();
    EXPECT_EQ(taken.read(passedOn(target).size()), passedOn(target)) << what;
    taken.send(answer);
    ::shutdown(taken.fd(), SHUT_WR);
    EXPECT_TRUE(engine.read().starts_with(told)) << what;
    EXPECT_EQ(outcomeOf(target), outcome) << what;
  }
}

TEST_F(GatekeeperTest, SlowAndIdleConnectionsEnd) {
  start();
  const struct {
    const char* what;
    bool gatewayTakesIt;
    Clock::duration bound;
    std::string told;
  } cases[] = {{"a head that never comes whole", false, 10s, ""},
               {"a gateway that never answers", true, 5min, "HTTP/1.1 502 Bad Gateway"}};
  const auto passages = [this](std::size_t count) {
    const QDeadlineTimer deadline(kWaitMs);
    while (keeper().report().size() != count && !deadline.hasExpired()) continue;
  };
  for (const auto& [what, gatewayTakesIt, bound, told] : cases) {
    RawSocket engine = client();
    engine.send(gatewayTakesIt ? sendRequest() : gw("GET http://GW/x HTTP/1.1\r\n"));
    passages(1);
    const RawSocket silent = gatewayTakesIt ? gateway.accept() : RawSocket();
    if (gatewayTakesIt) {
      EXPECT_EQ(silent.read(passedOn().size()), passedOn()) << what;
    }
    passTime(bound - 1s);
    EXPECT_FALSE(engine.stirred()) << what;
    passTime(1s);
    EXPECT_TRUE(engine.read().starts_with(told)) << what;
    passages(0);
  }
  EXPECT_EQ(outcomeOf("/x"), SendOutcome::Unknown);
}

TEST_F(GatekeeperTest, APageCannotTakeTheConnectionsASendNeeds) {
  start();
  std::vector<RawSocket> tunnels;
  std::vector<RawSocket> taken;
  for (int opened = 0; opened <= 256; ++opened) {
    tunnels.push_back(client());
    tunnels.back().send(gw("CONNECT GW HTTP/1.1\r\n\r\n"));
    if (opened < 256) taken.push_back(gateway.accept());
    const std::string told = tunnels.back().read(kTunnelOpen.size());
    ASSERT_TRUE(opened < 256 ? told == kTunnelOpen : told.starts_with("HTTP/1.1 503")) << opened;
  }
  RawSocket send = client();
  send.send(sendRequest());
  EXPECT_EQ(gateway.accept().read(passedOn().size()), passedOn());
}

// A page that never reads an answer without end, and a gateway that never reads an upload:
// the side that cannot go on is no longer read, and the program holds a few buffers of it.
TEST_F(GatekeeperTest, NeitherSideThatStopsReadingMakesTheProgramHoldMore) {
  constexpr qint64 kMostHeld = 256 * 1024;
  constexpr std::size_t kNoFlowControl = 512 << 20;
  start();
  const auto pushUntil = [&](const RawSocket& into, bool PassageReport::*held) {
    const std::string piece(65536, 'x');
    std::size_t pushed = 0;
    while (pushed < kNoFlowControl) {
      const std::size_t sent = into.sendSome(piece);
      pushed += sent;
      if (sent == 0 && onlyPassage() && (*onlyPassage()).*held) break;
      if (sent == 0) into.waitFor(POLLOUT, 20);
    }
    return pushed;
  };
  RawSocket engine = client();
  engine.send(sendRequest());
  RawSocket taken = gateway.accept();
  taken.read(passedOn().size());
  taken.send("HTTP/1.1 200 OK\r\n\r\n");
  const std::size_t answered = pushUntil(taken, &PassageReport::gatewayHeld);
  ASSERT_LT(answered, kNoFlowControl);
  EXPECT_LE(onlyPassage()->buffered, kMostHeld);
  // Read after all, the answer comes whole, to its end.
  const std::string end(1 << 20, 'y');
  std::thread rest([&] {
    taken.send(end);
    ::shutdown(taken.fd(), SHUT_WR);
  });
  const std::string got = engine.read();
  rest.join();
  EXPECT_EQ(got.size(), ("HTTP/1.1 200 OK\r\n" + kClosing + "\r\n").size() + answered + end.size());
  EXPECT_TRUE(got.ends_with(end));

  RawSocket uploader = client();
  uploader.send(gw("POST http://GW/u HTTP/1.1\r\nContent-Length: 1073741824\r\n\r\n"));
  RawSocket neverReads = gateway.accept();
  ASSERT_LT(pushUntil(uploader, &PassageReport::clientHeld), kNoFlowControl);
  EXPECT_LE(onlyPassage()->buffered, kMostHeld);
}

// Another program, or another user of the machine, gets nothing from the gatekeeper: not the
// tunnel to the gateway, nor the user's proxy and its credentials.
TEST_F(GatekeeperTest, OnlyThisProgramsOwnConnectionsGetIn) {
  start();
  std::vector<QStringList> clients{{}};
  if (::geteuid() == 0 && !::getpwnam("movarek-tester")) {
    QProcess::execute("useradd", {"--system", "--no-create-home", "movarek-tester"});
  }
  if (const passwd* other = ::getpwnam("movarek-tester"); ::geteuid() == 0 && other) {
    clients.push_back({"setpriv", QStringLiteral("--reuid=%1").arg(other->pw_uid),
                       QStringLiteral("--regid=%1").arg(other->pw_gid), "--clear-groups"});
  }
  for (QStringList command : clients) {
    command << "bash"
            << "-c"
            << QStringLiteral(
                   "exec 3<>/dev/tcp/127.0.0.1/%1; echo connected; "
                   "printf 'CONNECT %2 HTTP/1.1\\r\\n\\r\\n' >&3; cat <&3")
                   .arg(keeper().port())
                   .arg(QString::fromStdString(authority_));
    QProcess stranger;
    stranger.start(command.takeFirst(), command);
    ASSERT_TRUE(stranger.waitForFinished(kWaitMs)) << command.join(' ').toStdString();
    EXPECT_EQ(stranger.readAllStandardOutput(), "connected\n") << command.join(' ').toStdString();
    EXPECT_LT(gateway.accept(0).fd(), 0);
  }
  if (clients.size() == 1) GTEST_SKIP() << "acting as another user takes root";
}

// The gateway's name first led to this computer: later answers that lead into the local
// network elsewhere are not followed, and the send is told as not sent.
TEST_F(GatekeeperTest, TheGatewaysNameLeadsIntoTheLocalNetworkOnlyWhereItFirstDid) {
  const QList<QList<QHostAddress>> answers{
      {QHostAddress("127.0.0.1")},
      {QHostAddress("10.1.2.3")},
      {QHostAddress("fe80::1")},
      {QHostAddress("192.168.1.1"), QHostAddress("127.0.0.1")}};
  std::atomic<int> asked{0};
  start("gateway.test",
        [&](const QString&, QObject*, auto answered) { answered(answers[asked++]); });
  for (const bool passes : {true, false, false, true}) {
    const std::string path = "/" + std::to_string(asked);
    RawSocket engine = client();
    engine.send(sendRequest(path));
    if (passes) {
      EXPECT_EQ(gateway.accept().read(passedOn(path).size()), passedOn(path)) << path;
    } else {
      EXPECT_TRUE(engine.read().starts_with("HTTP/1.1 502")) << path;
      EXPECT_EQ(outcomeOf(path), SendOutcome::NotSent) << path;
    }
  }
}

}  // namespace
}  // namespace movarek::testing
