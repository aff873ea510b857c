#include "webview/module/gatekeeper.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include "common/engine_error.h"

namespace movarek {
namespace {

// The program's own category: the module is not linked with the program's code.
Q_LOGGING_CATEGORY(gatekeeperLog, "sms-movarek")

constexpr qsizetype kLongestHead = 64 * 1024;
// A gateway that does not take the connection within this long is not reached.
constexpr int kConnectWaitMs = 30000;

using namespace engine_error;

// Why the connection to `upstream` could not be made, as the engine would have said it.
int connectFailure(QAbstractSocket::SocketError error, const Upstream& upstream) {
  if (upstream.proxy) return kProxyConnectionFailed;
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return kConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
      return kNameNotResolved;
    case QAbstractSocket::NetworkError:
      return kAddressUnreachable;
    case QAbstractSocket::SocketTimeoutError:
      return kConnectionTimedOut;
    default:
      return kConnectionFailed;
  }
}

// Where a refused connection was to go, for the log: never its path or query.
QString hostAndPort(const QUrl& url) {
  return url.host() + QLatin1Char(':') + QString::number(url.port(80));
}

QByteArray answer(int status, const QByteArray& reason, const QByteArray& page = {}) {
  const QByteArray body = page.isEmpty() ? reason + "\n" : page;
  return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
         "\r\nContent-Type: " + (page.isEmpty() ? "text/plain" : "text/html; charset=utf-8") +
         "\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\nProxy-Connection: close\r\n\r\n" + body;
}

// What the Eurotel page shows when the gateway could not be reached, in the engine's place.
QByteArray unreachablePage(int networkError) {
  return QStringLiteral(
             "<!DOCTYPE html><html lang=\"cs\"><meta charset=\"utf-8\">"
             "<title>SMS centrum Vertanix</title><p>Stránku SMS centra Vertanix nelze "
             "načíst: %1.</p></html>")
      .arg(QString::fromStdString(networkReason(networkError)))
      .toUtf8();
}

// The header lines of a head that are about the connection it came on, not about the request.
bool aboutTheConnection(const QByteArray& line) {
  const QByteArray name = line.left(line.indexOf(':')).trimmed().toLower();
  return name == "connection" || name == "proxy-connection" || name == "keep-alive" ||
         name == "proxy-authorization";
}

// A head with its first line replaced and every connection's header taken out: each request and
// its answer go on a connection of their own, closed after it.
QByteArray headFor(const QByteArray& firstLine, const QByteArray& head, const QByteArray& extra) {
  QByteArray made = firstLine + "\r\n";
  const QList<QByteArray> lines = head.split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
    if (!line.isEmpty() && !aboutTheConnection(line)) made += line + "\r\n";
  }
  return made + extra + "Connection: close\r\n\r\n";
}

// One connection of the engine: its request (or tunnel) passed on to the gateway, or refused.
class Passage : public QObject {
 public:
  Passage(Gatekeeper& keeper, QTcpSocket* client)
      : QObject(&keeper), keeper_(keeper), client_(client) {
    client_->setParent(this);
    connect(client_, &QTcpSocket::readyRead, this, &Passage::readClient);
    connect(client_, &QTcpSocket::disconnected, this, &Passage::close);
    connectWait_.setSingleShot(true);
    connect(&connectWait_, &QTimer::timeout, this,
            [this] { upstreamFailed(QAbstractSocket::SocketTimeoutError); });
  }

 private:
  void readClient() {
    const QByteArray bytes = client_->readAll();
    if (refused_) return;
    if (gateway_) {
      // The rest of a request's body, or a tunnel's bytes.
      if (gateway_->state() == QAbstractSocket::ConnectedState) {
        gateway_->write(bytes);
      } else {
        pending_ += bytes;
      }
      return;
    }
    head_ += bytes;
    const qsizetype end = head_.indexOf("\r\n\r\n");
    if (end < 0) {
      if (head_.size() > kLongestHead) refuse(431, "Request Header Fields Too Large", {});
      return;
    }
    const QByteArray rest = head_.mid(end + 4);
    head_.truncate(end + 2);
    begin(rest);
  }

  void begin(const QByteArray& body) {
    const QList<QByteArray> requestLine = head_.left(head_.indexOf("\r\n")).split(' ');
    if (requestLine.size() != 3) return refuse(400, "Bad Request", {});
    const QByteArray& method = requestLine[0];
    const QByteArray& target = requestLine[1];
    if (method == "CONNECT") {
      const QUrl place(QStringLiteral("//") + QString::fromLatin1(target));
      const auto upstream = keeper_.upstreamFor(place.host(), static_cast<quint16>(place.port(0)));
      if (!upstream) return refuse(403, "Forbidden", hostAndPort(place));
      upstream_ = *upstream;
      tunnel_ = true;
      if (upstream_.proxy) {
        pending_ = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n" +
                   proxyAuthorization() + "\r\n";
      }
      pending_ += body;
      return connectUpstream();
    }
    url_ = QUrl::fromEncoded(target, QUrl::StrictMode);
    const auto upstream =
        url_.scheme() == QLatin1String("http")
            ? keeper_.upstreamFor(url_.host(), static_cast<quint16>(url_.port(80)))
            : std::nullopt;
    if (!upstream) return refuse(403, "Forbidden", hostAndPort(url_));
    upstream_ = *upstream;
    // The path and query as the engine wrote them, byte for byte.
    const qsizetype authorityEnd = target.indexOf('/', target.indexOf("//") + 2);
    const QByteArray originForm = authorityEnd < 0 ? "/" : target.mid(authorityEnd);
    pending_ =
        headFor(method + ' ' + (upstream_.proxy ? target : originForm) + ' ' + requestLine[2],
                head_, upstream_.proxy ? proxyAuthorization() : QByteArray()) +
        body;
    connectUpstream();
  }

  QByteArray proxyAuthorization() const {
    const QByteArray& authorization = upstream_.authorization;
    return authorization.isEmpty() ? QByteArray()
                                   : "Proxy-Authorization: " + authorization + "\r\n";
  }

  void refuse(int status, const QByteArray& reason, const QString& what) {
    refused_ = true;
    if (!what.isEmpty()) {
      qCWarning(gatekeeperLog).noquote()
          << "the web engine's connection to" << what << "refused: only the gateway is reached";
    }
    client_->write(answer(status, reason));
    client_->disconnectFromHost();
  }

  void connectUpstream() {
    gateway_ = new QTcpSocket(this);
    gateway_->setProxy(QNetworkProxy::NoProxy);
    connect(gateway_, &QTcpSocket::connected, this, &Passage::upstreamConnected);
    connect(gateway_, &QTcpSocket::readyRead, this, &Passage::readUpstream);
    connect(gateway_, &QTcpSocket::errorOccurred, this, &Passage::upstreamFailed);
    connectWait_.start(kConnectWaitMs);
    gateway_->connectToHost(upstream_.host, upstream_.port);
  }

  void upstreamConnected() {
    connectWait_.stop();
    if (tunnel_ && !upstream_.proxy) {
      client_->write("HTTP/1.1 200 Connection established\r\n\r\n");
    }
    gateway_->write(std::exchange(pending_, {}));
    requestWritten_ = true;
  }

  void readUpstream() {
    const QByteArray bytes = gateway_->readAll();
    if (tunnel_ || answerBegun_) {
      client_->write(bytes);
      return;
    }
    answerHead_ += bytes;
    const qsizetype end = answerHead_.indexOf("\r\n\r\n");
    if (end < 0 && answerHead_.size() <= kLongestHead) return;
    answerBegun_ = true;
    if (end < 0) {
      client_->write(std::exchange(answerHead_, {}));
      return;
    }
    const QByteArray head = answerHead_.left(end + 2);
    client_->write(headFor(head.left(head.indexOf("\r\n")), head, "Proxy-Connection: close\r\n") +
                   answerHead_.mid(end + 4));
    answerHead_.clear();
  }

  // The gateway ended the connection, or it failed: what it answered stays the answer; a request
  // it never answered is told to the engine as its network error would have been.
  void upstreamFailed(QAbstractSocket::SocketError error) {
    connectWait_.stop();
    if (answerBegun_ || (tunnel_ && requestWritten_)) {
      readUpstream();
      client_->disconnectFromHost();
      return;
    }
    const bool closed = error == QAbstractSocket::RemoteHostClosedError;
    const int failure = !requestWritten_ ? connectFailure(error, upstream_)
                        : closed         ? kEmptyResponse
                                         : kConnectionReset;
    if (url_.isValid()) keeper_.failed(url_, failure);
    client_->write(answer(502, "Bad Gateway", unreachablePage(failure)));
    client_->disconnectFromHost();
    gateway_->abort();
  }

  void close() {
    if (gateway_) gateway_->abort();
    deleteLater();
  }

  Gatekeeper& keeper_;
  QTcpSocket* client_;
  Upstream upstream_;              // where it goes, once admitted
  QTcpSocket* gateway_ = nullptr;  // the connection there
  QByteArray head_;
  QByteArray pending_;  // what goes to the gateway once connected
  QByteArray answerHead_;
  QUrl url_;  // a request's, not a tunnel's
  bool tunnel_ = false;
  bool refused_ = false;
  bool requestWritten_ = false;
  bool answerBegun_ = false;
  QTimer connectWait_;
};

// "http://user:password@host:port/" of the environment, as an upstream.
std::optional<Upstream> proxyOf(const QString& address) {
  const QUrl url(address.contains(QLatin1String("://")) ? address
                                                        : QStringLiteral("http://") + address);
  if (!url.isValid() || url.host().isEmpty() || url.scheme() != QLatin1String("http")) {
    return std::nullopt;
  }
  Upstream proxy{url.host(), static_cast<quint16>(url.port(80)), true};
  if (!url.userName().isEmpty()) {
    proxy.authorization =
        "Basic " + (url.userName() + QLatin1Char(':') + url.password()).toUtf8().toBase64();
  }
  return proxy;
}

// no_proxy's names: a host itself, a domain (with or without its leading dot), or "*".
bool bypassed(const QString& host, const QString& noProxy) {
  for (QString name : noProxy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    name = name.trimmed().toLower();
    if (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    name = name.section(QLatin1Char(':'), 0, 0);
    if (name == QLatin1String("*") || host == name || host.endsWith(QLatin1Char('.') + name)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<Upstream> usersProxy(const QString& host) {
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const auto variable = [&](const char* small, const char* large) {
    const QString value = environment.value(QString::fromLatin1(small));
    return value.isEmpty() ? environment.value(QString::fromLatin1(large)) : value;
  };
  const QString address = variable("http_proxy", "HTTP_PROXY");
  if (address.isEmpty() || bypassed(host.toLower(), variable("no_proxy", "NO_PROXY"))) {
    return std::nullopt;
  }
  return proxyOf(address);
}

Gatekeeper& Gatekeeper::forGateway(const QUrl& gateway) {
  static Gatekeeper* const keeper = [] {
    auto* made = new Gatekeeper;
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("gatekeeper"));
    made->moveToThread(thread);
    thread->start();
    QMetaObject::invokeMethod(
        made, [made] { made->listen(); }, Qt::BlockingQueuedConnection);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread,
                     [thread] {
                       thread->quit();
                       thread->wait(1000);
                     });
    return made;
  }();
  keeper->setGateway(gateway);
  return *keeper;
}

void Gatekeeper::setGateway(const QUrl& gateway) {
  QMutexLocker held(&gatewayLock_);
  host_ = gateway.host();
  gatewayPort_ = static_cast<quint16>(gateway.port(80));
  upstream_ = usersProxy(host_).value_or(Upstream{host_, gatewayPort_});
}

void Gatekeeper::listen() {
  server_ = new QTcpServer(this);
  server_->setProxy(QNetworkProxy::NoProxy);
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* client = server_->nextPendingConnection()) new Passage(*this, client);
  });
  if (!server_->listen(QHostAddress::LocalHost, 0)) {
    qCWarning(gatekeeperLog).noquote()
        << "the web engine's gatekeeper cannot listen:" << server_->errorString();
  }
  port_ = server_->serverPort();
}

std::optional<Upstream> Gatekeeper::upstreamFor(const QString& host, quint16 port) const {
  QMutexLocker held(&gatewayLock_);
  if (port != gatewayPort_ || host.compare(host_, Qt::CaseInsensitive) != 0) return std::nullopt;
  return upstream_;
}

std::optional<int> Gatekeeper::takeFailure(const QUrl& url) {
  QMutexLocker held(&failuresLock_);
  const auto found = failures_.find(url);
  if (found == failures_.end()) return std::nullopt;
  const int failure = found->second;
  failures_.erase(found);
  return failure;
}

void Gatekeeper::failed(const QUrl& url, int networkError) {
  QMutexLocker held(&failuresLock_);
  // Only sends look them up; a page's failures are not kept for long.
  if (failures_.size() > 100) failures_.clear();
  failures_[url] = networkError;
}

}  // namespace movarek
