#include "webview/module/gateway_route.h"

#include <QHostInfo>
#include <QProcessEnvironment>
#include <QUrl>

#include "webview/module/local_network.h"

namespace movarek {
namespace {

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

Resolver systemResolver() {
  return [](const QString& name, QObject* context,
            std::function<void(const QList<QHostAddress>&)> answered) {
    QHostInfo::lookupHost(name, context, [answered = std::move(answered)](const QHostInfo& info) {
      answered(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
    });
  };
}

QList<QHostAddress> GatewayAddresses::admitted(const QList<QHostAddress>& answer) {
  if (!first_ && !answer.isEmpty()) first_ = answer;
  QList<QHostAddress> admitted;
  for (const QHostAddress& address : answer) {
    if (!onLocalNetwork(address) || first_->contains(address)) admitted << address;
  }
  return admitted;
}

}  // namespace movarek
