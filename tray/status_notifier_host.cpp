/*
 * Asks the session bus whether a StatusNotifierWatcher is registered and, if so, reads its
 * IsStatusNotifierHostRegistered property with one blocking call.
 */
#include "tray/status_notifier_host.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace zr::tray {

bool statusNotifierHostPresent() {
    static const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // A missing bus or watcher gives false at once, without the two-second wait below.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kWatcher)) return false;
    QDBusMessage question = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                                           QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
    // Properties.Get takes the interface name, here the same as the service name, then the
    // property name.
    question << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    constexpr int kAnswerWithinMs = 2000;
    const QDBusReply<QDBusVariant> answer = bus.call(question, QDBus::Block, kAnswerWithinMs);
    // A timeout or error reply leaves the answer invalid, which also gives false.
    return answer.isValid() && answer.value().variant().toBool();
}

}  // namespace zr::tray
