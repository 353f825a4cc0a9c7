/*
 * Asks the desktop portal for a picture of the screen and waits for it in a local event loop, so
 * that an answer sent as a D-Bus signal comes back as a plain return value. takeScreenshot makes a
 * token, has PortalResponse listen on the request path built from it, sends the call, waits for
 * the reply and then for the signal. Unavailable means that no request got under way: no bus, no
 * subscription or an error reply. A timeout counts as Failed instead.
 */
#include "icons/capture/DesktopScreenshotPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <optional>

namespace gw {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

QString newToken() {
  // A random 32-bit number as eight hex digits with leading zeros: 42 gives "glyphwork0000002a".
  // Letters and digits are valid in an object path, of which the token becomes the last part.
  return QStringLiteral("glyphwork%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

PortalScreenshot unavailable(const QString& detail) {
  return {PortalScreenshot::Outcome::Unavailable, QString(), detail};
}

}  // namespace

// Receives the Response of one request path and ends the wait for it.
class PortalResponse : public QObject {
  Q_OBJECT
 public:
  // The loop is kept by reference and has to outlive this object.
  PortalResponse(QDBusConnection bus, QEventLoop& loop) : bus_(std::move(bus)), loop_(loop) {}
  ~PortalResponse() override { unwatch(); }

  bool watch(const QString& path) {
    unwatch();
    path_ = path;
    // The slot is found by its text signature, so this string, the one in unwatch and the slot's
    // parameters have to change together.
    return bus_.connect(kService, path_, kRequest, QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
  }
  void unwatch() {
    // An empty path means that nothing is subscribed, which makes repeated calls harmless, as when
    // the destructor runs after an explicit unwatch.
    if (path_.isEmpty()) return;
    bus_.disconnect(kService, path_, kRequest, QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
    path_.clear();
  }
  const QString& path() const { return path_; }
  const std::optional<PortalScreenshot>& answer() const { return answer_; }

 public slots:
  void response(uint code, const QVariantMap& results) {
    // Stored before the loop is told to quit. A signal that comes before the call's reply is thus
    // kept, and takeScreenshot finds it later.
    answer_ = portalOutcome(code, results.value(QStringLiteral("uri")).toString());
    loop_.quit();
  }

 private:
  QDBusConnection bus_;
  QEventLoop& loop_;
  QString path_;
  std::optional<PortalScreenshot> answer_;
};

QString portalRequestPath(const QString& uniqueBusName, const QString& token) {
  QString sender = uniqueBusName;
  if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
  // A D-Bus object path allows only letters, digits and underscores between its slashes, so the
  // colon and the dots of the bus name cannot stay.
  sender.replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

PortalScreenshot portalOutcome(unsigned code, const QString& uri) {
  switch (code) {
    case 0: {
      const QUrl url(uri);
      // A success code alone is not enough: a missing uri or one that is not a file, such as an
      // http address, ends as Failed.
      if (!url.isLocalFile() || url.toLocalFile().isEmpty())
        return {PortalScreenshot::Outcome::Failed, QString(),
                QStringLiteral("the picture is not a local file: ") + uri};
      return {PortalScreenshot::Outcome::Taken, url.toLocalFile(), QString()};
    }
    case 1: return {PortalScreenshot::Outcome::Cancelled, QString(), QString()};
    default: return {PortalScreenshot::Outcome::Failed, QString(), QString()};
  }
}

PortalScreenshot DesktopScreenshotPortal::takeScreenshot() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return unavailable(QStringLiteral("no session bus"));

  // Declared before response, so it is destroyed after the object that refers to it.
  QEventLoop loop;
  PortalResponse response(bus, loop);
  const QString token = newToken();
  if (!response.watch(portalRequestPath(bus.baseService(), token)))
    return unavailable(QStringLiteral("the bus refused the subscription"));

  QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenshot, QStringLiteral("Screenshot"));
  const QVariantMap options{
      {QStringLiteral("handle_token"), token}, {QStringLiteral("interactive"), false}, {QStringLiteral("modal"), true}};
  call << QString() << options;
  // The portal may be started by this very call, which takes a while: the
  // windows are redrawn meanwhile, but no clicks or keys are handled until
  // the picture is there, since it is of the screen as it is now.
  QDBusPendingCallWatcher called(bus.asyncCall(call, kAnswerTimeoutMs));
  QObject::connect(&called, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  // The call ends by its reply or its timeout, whichever ends the loop.
  while (!called.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  const QDBusMessage reply = called.reply();
  // These two errors mean that no reply came in time, which is Failed. Other errors, such as an
  // unknown service, fall through to Unavailable with the bus's own text.
  if (const QString error = reply.errorName(); error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                                               error == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
    return {PortalScreenshot::Outcome::Failed, QString(), QStringLiteral("the desktop portal did not answer")};
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
    return unavailable(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());

  // Older portals choose the request path themselves.
  const QString handle = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
  // watch drops the expected path before it takes the returned one. With an answer already in hand
  // there is nothing left to listen for.
  if (!handle.isEmpty() && handle != response.path() && !response.answer()) response.watch(handle);

  if (!response.answer()) {
    // The signal gets a full timeout of its own, so the two waits together can last up to 120
    // seconds. An answer ends the loop sooner through response().
    QTimer::singleShot(kAnswerTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (response.answer()) return *response.answer();

  // Copied first, because unwatch clears the path that Close still needs. NoBlock sends the
  // message without waiting for a reply.
  const QString unanswered = response.path();
  response.unwatch();
  bus.call(QDBusMessage::createMethodCall(kService, unanswered, kRequest, QStringLiteral("Close")), QDBus::NoBlock);
  return {PortalScreenshot::Outcome::Failed, QString(), QStringLiteral("the desktop portal did not answer")};
}

}  // namespace gw

#include "DesktopScreenshotPortal.moc"
