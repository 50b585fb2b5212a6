#include "sessionbus.h"

#if defined(__linux__)

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dbus/dbus.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(2);
// What libdbus cannot connect to fails at once, and Qt then goes on without the session bus.
constexpr char leftOut[] = "disabled:";

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

enum class Reach { Connects, Full, Missing, NotAsked };

// libdbus connects with a blocking connect(), which never returns from a socket whose queue
// of connections is full and that accepts none: this connects once without blocking first.
// Missing for a socket that is not there or refuses, where libdbus fails at once.
Reach ReachOf(const char* name, bool abstract)
{
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    const std::size_t length = std::strlen(name);
    if (length + offset >= sizeof where.sun_path)
        return Reach::Missing;
    std::memcpy(where.sun_path + offset, name, length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Reach::NotAsked;
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + length +
                                             (abstract ? 0 : 1));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&where), size) == 0;
    const int error = errno;
    ::close(fd);
    if (connected)
        return Reach::Connects;
    return error == EAGAIN ? Reach::Full : Reach::Missing;
}

// The entries of a D-Bus address list in turn, as libdbus tries them: the first socket
// that is there decides. A transport other than a unix socket is left to libdbus unasked.
Reach FirstReach(const char* addresses)
{
    DBusAddressEntry** entries = nullptr;
    int count = 0;
    if (!dbus_parse_address(addresses, &entries, &count, nullptr))
        return Reach::NotAsked;
    Reach reach = Reach::Missing;
    for (int i = 0; i < count && reach == Reach::Missing; ++i) {
        const char* path = dbus_address_entry_get_value(entries[i], "path");
        const char* abstract = dbus_address_entry_get_value(entries[i], "abstract");
        if (std::strcmp(dbus_address_entry_get_method(entries[i]), "unix") != 0 ||
            (!path && !abstract))
            reach = Reach::NotAsked;
        else
            reach = ReachOf(path ? path : abstract, !path);
    }
    dbus_address_entries_free(entries);
    return reach;
}

// Connects to the bus as Qt does and goes through what Qt's screen-reader bridge then waits
// on: the authentication, then the bus's Hello. Only silence until the deadline counts; a
// bus that refuses or fails fails Qt as quickly.
bool Silent(const char* address, Clock::time_point deadline)
{
    DBusConnection* connection = dbus_connection_open_private(address, nullptr);
    if (!connection)
        return false;
    // The time limit of send_with_reply_and_block does not cover the authentication: the
    // call first writes its message out, which waits without a limit until the bus has let
    // the connection in. So the authentication is driven here, each wait bounded.
    while (!dbus_connection_get_is_authenticated(connection) && MillisecondsLeft(deadline) > 0 &&
           dbus_connection_read_write(connection, MillisecondsLeft(deadline))) {
    }
    bool silent = dbus_connection_get_is_connected(connection);
    if (silent && dbus_connection_get_is_authenticated(connection)) {
        DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                          DBUS_INTERFACE_DBUS, "Hello");
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply = dbus_connection_send_with_reply_and_block(
            connection, hello, std::max(MillisecondsLeft(deadline), 1), &error);
        // libdbus names a connection that the bus closed before answering "no reply" too.
        silent = !reply && dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) &&
                 dbus_connection_get_is_connected(connection);
        if (reply)
            dbus_message_unref(reply);
        dbus_error_free(&error);
        dbus_message_unref(hello);
    }
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return silent;
}

// Whether the bus at the addresses takes connections and then never answers.
bool Hung(const char* addresses, Clock::time_point deadline)
{
    switch (FirstReach(addresses)) {
    case Reach::Connects:
        return Silent(addresses, deadline);
    case Reach::Full:
        return true;
    default:
        return false;
    }
}

// The runtime folder's "bus" socket, which libdbus takes when it is this user's.
std::string RuntimeBus()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime)
        return {};
    const std::string bus = std::string(runtime) + "/bus";
    struct stat status {};
    if (::lstat(bus.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) ||
        status.st_uid != ::getuid())
        return {};
    char* escaped = dbus_address_escape_value(bus.c_str());
    std::string address = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return address;
}

} // namespace

void LeaveOutAHungSessionBus()
{
    // Where libdbus looks for the session bus: the variable's addresses (an empty variable
    // counts as none), or else the runtime folder's bus.
    const Clock::time_point deadline = Clock::now() + patience;
    const char* variable = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string address = variable && *variable ? std::string(variable) : RuntimeBus();
    if (address.empty() || !Hung(address.c_str(), deadline))
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", leftOut, 1);
    std::fputs("ascii-tablica: the D-Bus session bus does not answer; going on without it, so "
               "screen readers do not see the program\n",
               stderr);
}

#else

void LeaveOutAHungSessionBus() {}

#endif
