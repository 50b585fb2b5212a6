#include "sessionbus.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto patience = std::chrono::seconds(2);
// What libdbus cannot parse fails at once, and Qt then goes on without the session bus.
constexpr char leftOut[] = "disabled:";

struct UnixAddress {
    std::string path;
    bool abstract = false;
};

// A value of a D-Bus address, whose bytes outside [-0-9A-Za-z_/.\*] are written %XX.
std::string Unescaped(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            text += static_cast<char>(
                std::strtol(std::string(value.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            text += value[i];
        }
    }
    return text;
}

// The socket of an address entry such as "unix:path=/run/user/1000/bus" or
// "unix:abstract=/tmp/dbus-x,guid=…"; none for another transport.
std::optional<UnixAddress> UnixAddressOf(std::string_view entry)
{
    constexpr std::string_view transport = "unix:";
    if (!entry.starts_with(transport))
        return std::nullopt;
    entry.remove_prefix(transport.size());
    while (!entry.empty()) {
        const std::size_t comma = entry.find(',');
        const std::string_view pair = entry.substr(0, comma);
        entry = comma == std::string_view::npos ? std::string_view() : entry.substr(comma + 1);
        if (pair.starts_with("path="))
            return UnixAddress{Unescaped(pair.substr(5)), false};
        if (pair.starts_with("abstract="))
            return UnixAddress{Unescaped(pair.substr(9)), true};
    }
    return std::nullopt;
}

class Socket {
public:
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

// Whether the socket is ready for the events before the deadline (or has failed: the call
// that follows says how).
bool Ready(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd wanted{fd, events, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left));
        if (ready == 0)
            return false;
        if (ready > 0 || errno != EINTR)
            return true;
    }
}

enum class Answer { Answers, Silent, Unreachable };

// Sends every byte; Silent if the bus takes them too slowly, Answers if the connection fails
// (the bus is not hung, and libdbus fails as quickly).
Answer Send(int fd, std::string_view bytes, Clock::time_point deadline)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (errno == EAGAIN || errno == EINTR) {
            if (!Ready(fd, POLLOUT, deadline))
                return Answer::Silent;
        } else {
            return Answer::Answers;
        }
    }
    return Answer::Answers;
}

// Reads what the bus says, up to the end of a line where one is asked for; Silent if it
// says nothing before the deadline.
Answer Receive(int fd, std::string& said, bool wholeLine, Clock::time_point deadline)
{
    for (;;) {
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            said.append(buffer, static_cast<std::size_t>(got));
            if (!wholeLine || said.find("\r\n") != std::string::npos || said.size() > 4096)
                return Answer::Answers;
        } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!Ready(fd, POLLIN, deadline))
                return Answer::Silent;
        } else {
            return Answer::Answers; // closed or failed: not a bus that holds the caller
        }
    }
}

void AppendUint32(std::string& message, std::uint32_t value)
{
    message.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The bus's Hello, the call that libdbus waits on without a time limit: a method call in
// the machine's byte order, with no body, serial 1, and header fields path, destination,
// interface and member.
std::string HelloMessage()
{
    std::string fields;
    const auto field = [&fields](char code, char type, std::string_view value) {
        fields.resize((fields.size() + 7) / 8 * 8, '\0');
        fields += {code, 1, type, '\0'};
        AppendUint32(fields, static_cast<std::uint32_t>(value.size()));
        fields += value;
        fields += '\0';
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    std::string message{std::endian::native == std::endian::little ? 'l' : 'B', 1, 0, 1};
    AppendUint32(message, 0); // body length
    AppendUint32(message, 1); // serial
    AppendUint32(message, static_cast<std::uint32_t>(fields.size()));
    message += fields;
    message.resize((message.size() + 7) / 8 * 8, '\0');
    return message;
}

// Connects to the bus and goes through what libdbus does first: authenticating as this
// user, then Hello. Anything the bus says counts as an answer; only silence is Silent.
Answer Ask(const UnixAddress& address, Clock::time_point deadline)
{
    const Socket socket;
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const std::size_t offset = address.abstract ? 1 : 0;
    if (socket.fd() < 0 || address.path.size() + offset >= sizeof where.sun_path)
        return Answer::Unreachable;
    std::memcpy(where.sun_path + offset, address.path.data(), address.path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                               address.path.size() + (address.abstract ? 0 : 1));
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&where), length) != 0)
        return errno == EAGAIN ? Answer::Silent : Answer::Unreachable; // EAGAIN: nobody accepts

    std::string user;
    for (const char digit : std::to_string(::getuid())) {
        constexpr char hex[] = "0123456789abcdef";
        user += hex[static_cast<unsigned char>(digit) >> 4];
        user += hex[static_cast<unsigned char>(digit) & 15];
    }
    std::string said;
    Answer answer =
        Send(socket.fd(), std::string("\0AUTH EXTERNAL ", 15) + user + "\r\n", deadline);
    if (answer == Answer::Answers)
        answer = Receive(socket.fd(), said, true, deadline);
    if (answer != Answer::Answers || !said.starts_with("OK "))
        return answer;
    answer = Send(socket.fd(), "BEGIN\r\n" + HelloMessage(), deadline);
    said.clear();
    if (answer == Answer::Answers)
        answer = Receive(socket.fd(), said, false, deadline);
    return answer;
}

bool IsOwnSocket(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::getuid();
}

// The addresses of a D-Bus address list in turn, as libdbus tries them: the first that
// takes the connection decides. A transport not asked here is left to libdbus.
Answer AskInTurn(std::string_view addresses, Clock::time_point deadline)
{
    while (!addresses.empty()) {
        const std::size_t semicolon = addresses.find(';');
        const std::string_view entry = addresses.substr(0, semicolon);
        addresses = semicolon == std::string_view::npos ? std::string_view()
                                                        : addresses.substr(semicolon + 1);
        const std::optional<UnixAddress> address = UnixAddressOf(entry);
        if (!address)
            return Answer::Answers;
        if (const Answer answer = Ask(*address, deadline); answer != Answer::Unreachable)
            return answer;
    }
    return Answer::Unreachable;
}

} // namespace

void LeaveOutAHungSessionBus()
{
    // Where libdbus looks for the session bus: the variable's addresses in turn, or else the
    // runtime folder's "bus" socket.
    const Clock::time_point deadline = Clock::now() + patience;
    Answer answer = Answer::Unreachable;
    if (const char* addresses = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        answer = AskInTurn(addresses, deadline);
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string bus = std::string(runtime) + "/bus";
        if (IsOwnSocket(bus))
            answer = Ask({bus, false}, deadline);
    }
    if (answer != Answer::Silent)
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", leftOut, 1);
    std::fputs("ascii-tablica: the D-Bus session bus does not answer; going on without it, so "
               "screen readers do not see the program\n",
               stderr);
}

#else

void LeaveOutAHungSessionBus() {}

#endif
