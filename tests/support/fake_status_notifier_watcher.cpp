// A StatusNotifierWatcher with a host, on the session bus that
// DBUS_SESSION_BUS_ADDRESS names: what a desktop's panel offers a tray
// program. It prints "ready" once it holds its name, then a line
// "item SERVICE SENDER" for every item that registers.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

#include <cstdio>

namespace {

// Used both as the bus name and as the interface of the signal sent on registration.
constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

class Watcher final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "<signal name=\"StatusNotifierItemRegistered\"><arg type=\"s\"/></signal>"
            "</interface>");
    }

    // Serves the watcher's own methods and the properties interface's Get and GetAll; returning
    // false reports any other message as unhandled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        // A registration without an argument matches no branch and returns false.
        if (member == "RegisterStatusNotifierItem" && !message.arguments().isEmpty()) {
            const QString item = message.arguments().first().toString();
            // Duplicates are kept: an item that registers twice is listed twice.
            items_ << item;
            // message.service() is the caller's unique bus name, the SENDER of the line; the flush
            // lets a test reading the pipe see it at once.
            std::printf("item %s %s\n", qPrintable(item), qPrintable(message.service()));
            std::fflush(stdout);
            connection.send(message.createReply());
            connection.send(QDBusMessage::createSignal("/StatusNotifierWatcher", kWatcher,
                                                       "StatusNotifierItemRegistered") << item);
            return true;
        }
        if (member == "RegisterStatusNotifierHost") {
            connection.send(message.createReply());
            return true;
        }
        if (member == "Get" && message.arguments().size() == 2) {
            // Get's arguments are the interface name and the property name; only the property name
            // is used.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(property(message.arguments()[1].toString())))));
            return true;
        }
        if (member == "GetAll") {
            QVariantMap all;
            for (const char* name : {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"})
                all.insert(name, property(name));
            connection.send(message.createReply(all));
            return true;
        }
        return false;
    }

private:
    QVariant property(const QString& name) const {
        if (name == "RegisteredStatusNotifierItems") return items_;
        if (name == "IsStatusNotifierHostRegistered") return true;
        // ProtocolVersion, like any unknown name, reads as 0.
        return 0;
    }

    QStringList items_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    // The object is registered before the name, so a client that finds the name also finds the
    // path answering.
    if (!bus.registerVirtualObject("/StatusNotifierWatcher", &watcher) || !bus.registerService(kWatcher)) {
        std::fprintf(stderr, "fake-sni-watcher: no session bus, or the watcher's name is taken\n");
        return 1;
    }
    // Printed only after both registrations succeed; a test waits for this line before using the
    // bus.
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
