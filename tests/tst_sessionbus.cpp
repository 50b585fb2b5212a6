#include "sessionbus.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dbus/dbus.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

enum class Bus {
    Silent,                    // accepts and never says a word
    AuthenticationOnly,        // lets the connection in as a real bus does, never answers Hello
    QueueFull,                 // listens and accepts nothing, its queue of connections full
    ClosesAtOnce,              // accepts and closes the connection
    ClosesAfterAuthentication, // lets the connection in, then closes it
    Missing,                   // no socket there
    Refusing,                  // a socket that nobody listens at
    Working,                   // a real dbus-daemon
};

enum class Where {
    Path,            // unix:path=…
    PathWithGuid,    // unix:path=…,guid=…
    Abstract,        // unix:abstract=…
    EscapedPath,     // unix:path= with %xx escapes
    AfterMissing,    // the second of a list whose first socket is missing
    RuntimeFolder,   // $XDG_RUNTIME_DIR/bus, the variable unset
    EmptyVariable,   // $XDG_RUNTIME_DIR/bus, the variable set and empty
    NoRuntimeFolder, // neither the variable nor XDG_RUNTIME_DIR set
};

constexpr char fakeGuid[] = "0123456789abcdef0123456789abcdef";
constexpr char leftOutLine[] = "ascii-tablica: the D-Bus session bus does not answer; going on "
                               "without it, so screen readers do not see the program\n";

// An address value with every byte but letters and digits written %xx (libdbus itself
// escapes only what it must).
QByteArray Escaped(const QByteArray& value)
{
    QByteArray text;
    for (const char c : value) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            text += c;
        else
            text += '%' + QByteArray::number(static_cast<uchar>(c), 16).rightJustified(2, '0');
    }
    return text;
}

struct SocketName {
    QByteArray name;
    bool abstract = false;

    socklen_t Fill(sockaddr_un& where) const
    {
        where = {};
        where.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(where.sun_path + offset, name.constData(), name.size());
        return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() +
                                      (abstract ? 0 : 1));
    }
};

// A bus of the kind asked for at the socket: the fakes served by a thread of the test, the
// working one a dbus-daemon of its own.
class TestBus {
public:
    TestBus(Bus kind, const SocketName& socket) : kind_(kind)
    {
        if (kind == Bus::Missing)
            return;
        if (kind == Bus::Working) {
            StartDaemon(socket);
            return;
        }
        listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where;
        const socklen_t length = socket.Fill(where);
        if (::bind(listening_, reinterpret_cast<const sockaddr*>(&where), length) != 0)
            qFatal("cannot bind %s: %s", socket.name.constData(), std::strerror(errno));
        if (kind == Bus::Refusing)
            return;
        ::listen(listening_, kind == Bus::QueueFull ? 0 : 16);
        if (kind == Bus::QueueFull) {
            // Connections that nobody accepts, until the socket takes no more.
            for (;;) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                if (::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0) {
                    if (errno != EAGAIN)
                        qFatal("filling the queue: %s", std::strerror(errno));
                    ::close(fd);
                    return;
                }
                held_.push_back(fd);
            }
        }
        if (::pipe2(stop_, O_CLOEXEC) != 0)
            qFatal("pipe: %s", std::strerror(errno));
        thread_ = std::thread(&TestBus::Serve, this);
    }

    ~TestBus()
    {
        if (thread_.joinable()) {
            const char stop = 0;
            (void)!::write(stop_[1], &stop, 1);
            thread_.join();
        }
        for (const int fd : {listening_, stop_[0], stop_[1]})
            if (fd >= 0)
                ::close(fd);
        for (const int fd : held_)
            ::close(fd);
        if (daemon_) {
            daemon_->kill();
            daemon_->waitForFinished();
        }
    }

    TestBus(const TestBus&) = delete;
    TestBus& operator=(const TestBus&) = delete;

    // The guid the bus gives when it lets a connection in.
    QByteArray guid() const { return guid_; }

private:
    void StartDaemon(const SocketName& socket)
    {
        daemon_ = std::make_unique<QProcess>();
        const QByteArray listen =
            (socket.abstract ? "unix:abstract="_ba : "unix:path="_ba) + Escaped(socket.name);
        daemon_->start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s,
                                          u"--address="_s + QString::fromUtf8(listen)});
        if (!daemon_->waitForReadyRead(10000))
            qFatal("dbus-daemon did not start: %s", daemon_->readAllStandardError().constData());
        const QByteArray printed = daemon_->readLine().trimmed();
        guid_ = printed.mid(printed.indexOf("guid=") + 5);
    }

    // Serves the connections as the fake's kind says, until a byte arrives on stop_.
    void Serve()
    {
        struct Peer {
            int fd;
            std::string said;
        };
        std::vector<Peer> peers;
        for (;;) {
            std::vector<pollfd> wanted{{stop_[0], POLLIN, 0}, {listening_, POLLIN, 0}};
            for (const Peer& peer : peers)
                wanted.push_back({peer.fd, POLLIN, 0});
            if ((::poll(wanted.data(), wanted.size(), -1) < 0 && errno != EINTR) ||
                wanted[0].revents)
                break;
            for (std::size_t i = peers.size(); i-- > 0;) {
                if (!wanted[i + 2].revents)
                    continue;
                char buffer[512];
                const ssize_t got = ::recv(peers[i].fd, buffer, sizeof buffer, 0);
                if (got <= 0 || !Answer(peers[i].fd, peers[i].said.append(buffer, got))) {
                    if (kind_ == Bus::ClosesAfterAuthentication)
                        ::close(peers[i].fd);
                    else
                        held_.push_back(peers[i].fd);
                    peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            if (wanted[1].revents & POLLIN) {
                const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
                if (kind_ == Bus::ClosesAtOnce)
                    ::close(fd);
                else if (kind_ == Bus::Silent)
                    held_.push_back(fd);
                else
                    peers.push_back({fd, {}});
            }
        }
        for (const Peer& peer : peers)
            held_.push_back(peer.fd);
    }

    // Answers the whole lines of the authentication said so far as a bus does; false once
    // the client has begun sending messages, which this bus never answers.
    static bool Answer(int fd, std::string& said)
    {
        for (std::size_t end; (end = said.find("\r\n")) != std::string::npos;) {
            std::string line = said.substr(0, end);
            said.erase(0, end + 2);
            line.erase(0, line.find_first_not_of('\0')); // the credentials byte
            std::string answer;
            if (line.starts_with("AUTH EXTERNAL "))
                answer = std::string("OK ") + fakeGuid + "\r\n";
            else if (line.starts_with("AUTH"))
                answer = "REJECTED EXTERNAL\r\n";
            else if (line == "NEGOTIATE_UNIX_FD")
                answer = "AGREE_UNIX_FD\r\n";
            else if (line == "BEGIN")
                return false;
            else
                answer = "ERROR\r\n";
            (void)!::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        }
        return true;
    }

    Bus kind_;
    QByteArray guid_ = fakeGuid;
    int listening_ = -1;
    int stop_[2] = {-1, -1};
    std::vector<int> held_;
    std::thread thread_;
    std::unique_ptr<QProcess> daemon_;
};

struct Outcome {
    bool returned = false;
    long long milliseconds = 0;
    std::optional<QByteArray> variable; // DBUS_SESSION_BUS_ADDRESS afterwards
    QByteArray said;                    // standard error
};

// Runs the call in a child process with the two variables given (none: unset), its
// standard error captured; a child that has not returned after the wait is killed.
template <typename Call>
Outcome InChild(Call call, const std::optional<QByteArray>& address,
                const std::optional<QByteArray>& runtime, int wait)
{
    Outcome outcome;
    const int said = ::memfd_create("stderr", MFD_CLOEXEC);
    int result[2];
    if (said < 0 || ::pipe2(result, O_CLOEXEC) != 0)
        qFatal("memfd or pipe: %s", std::strerror(errno));
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(said, STDERR_FILENO);
        const auto set = [](const char* name, const std::optional<QByteArray>& value) {
            if (value)
                ::setenv(name, value->constData(), 1);
            else
                ::unsetenv(name);
        };
        set("DBUS_SESSION_BUS_ADDRESS", address);
        set("XDG_RUNTIME_DIR", runtime);
        const auto start = std::chrono::steady_clock::now();
        call();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const std::string report =
            std::to_string(took.count()) + (after ? std::string("\n=") + after : "\n");
        (void)!::write(result[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(result[1]);
    pollfd done{result[0], POLLIN, 0};
    QByteArray report;
    for (char buffer[4096]; ::poll(&done, 1, wait) > 0;) {
        const ssize_t got = ::read(result[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        report.append(buffer, got);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(result[0]);
    if (const qsizetype end = report.indexOf('\n'); end >= 0) {
        outcome.returned = true;
        outcome.milliseconds = report.left(end).toLongLong();
        if (report.size() > end + 1)
            outcome.variable = report.mid(end + 2);
    }
    outcome.said.resize(4096);
    outcome.said.resize(std::max<ssize_t>(::pread(said, outcome.said.data(), 4096, 0), 0));
    ::close(said);
    return outcome;
}

QString NameOf(Bus bus)
{
    switch (bus) {
    case Bus::Silent:
        return u"silent bus"_s;
    case Bus::AuthenticationOnly:
        return u"bus that answers only the authentication"_s;
    case Bus::QueueFull:
        return u"bus that accepts nothing, its queue full"_s;
    case Bus::ClosesAtOnce:
        return u"bus that closes at once"_s;
    case Bus::ClosesAfterAuthentication:
        return u"bus that closes after the authentication"_s;
    case Bus::Missing:
        return u"missing socket"_s;
    case Bus::Refusing:
        return u"refusing socket"_s;
    case Bus::Working:
        return u"real dbus-daemon"_s;
    }
    return {};
}

QString NameOf(Where where)
{
    switch (where) {
    case Where::Path:
        return u"unix:path="_s;
    case Where::PathWithGuid:
        return u"unix:path= with a guid"_s;
    case Where::Abstract:
        return u"unix:abstract="_s;
    case Where::EscapedPath:
        return u"unix:path= with %xx escapes"_s;
    case Where::AfterMissing:
        return u"the second entry, the first missing"_s;
    case Where::RuntimeFolder:
        return u"$XDG_RUNTIME_DIR/bus, the variable unset"_s;
    case Where::EmptyVariable:
        return u"$XDG_RUNTIME_DIR/bus, the variable empty"_s;
    case Where::NoRuntimeFolder:
        return u"$XDG_RUNTIME_DIR unset, the variable unset"_s;
    }
    return {};
}

// The variable's value as the failure message shows it.
QByteArray Shown(const std::optional<QByteArray>& variable)
{
    return variable ? '"' + *variable + '"' : "(unset)"_ba;
}

} // namespace

Q_DECLARE_METATYPE(Bus)
Q_DECLARE_METATYPE(Where)

class TestSessionBus : public QObject {
    Q_OBJECT

private slots:
    void libdbusTimeLimit_data();
    void libdbusTimeLimit();
    void hungBusIsLeftOut_data();
    void hungBusIsLeftOut();
};

// Why the check does not just call libdbus with a time limit: libdbus's own limit bounds the
// wait for Hello's reply but neither the wait for the authentication nor the connect. A row
// whose expected failure passes one day shows that the check can leave that case to libdbus.
void TestSessionBus::libdbusTimeLimit_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<QString>("unbounded");

    QTest::newRow("bus that answers only the authentication: Hello")
        << Bus::AuthenticationOnly << QString();
    QTest::newRow("silent bus: the authentication")
        << Bus::Silent
        << u"libdbus 1.14 first writes the message out, waiting without a limit until the "
           "bus has let the connection in"_s;
    QTest::newRow("bus that accepts nothing, its queue full: the connect")
        << Bus::QueueFull
        << u"libdbus 1.14 connects with a blocking connect(), which waits for as long as the "
           "socket's queue is full"_s;
}

// libdbus alone, as the check would call it without help: the connection, then Hello with
// a time limit of half a second.
void TestSessionBus::libdbusTimeLimit()
{
    QFETCH(Bus, bus);
    QFETCH(QString, unbounded);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const SocketName socket{QFile::encodeName(folder.path()) + "/bus"};
    const TestBus served(bus, socket);
    const QByteArray address = "unix:path=" + socket.name;
    // The child says on standard error how libdbus ended the call.
    const auto helloWithinHalfASecond = [&address] {
        DBusConnection* connection = dbus_connection_open_private(address.constData(), nullptr);
        if (!connection) {
            std::fputs("no connection", stderr);
            return;
        }
        DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                          DBUS_INTERFACE_DBUS, "Hello");
        DBusError error;
        dbus_error_init(&error);
        dbus_connection_send_with_reply_and_block(connection, hello, 500, &error);
        std::fputs(error.name ? error.name : "a reply", stderr);
    };
    const Outcome outcome = InChild(helloWithinHalfASecond, address, std::nullopt, 3000);

    if (!unbounded.isEmpty())
        QEXPECT_FAIL("", qPrintable(unbounded), Abort);
    QVERIFY2(outcome.returned, "libdbus did not return within 3 s");
    QCOMPARE(outcome.said, QByteArray(DBUS_ERROR_NO_REPLY));
    qInfo("libdbus returned after %lld ms", outcome.milliseconds);
}

void TestSessionBus::hungBusIsLeftOut_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<Where>("where");
    QTest::addColumn<bool>("leftOut");

    for (const Bus bus :
         {Bus::Silent, Bus::AuthenticationOnly, Bus::QueueFull, Bus::ClosesAtOnce,
          Bus::ClosesAfterAuthentication, Bus::Missing, Bus::Refusing, Bus::Working}) {
        const bool hung =
            bus == Bus::Silent || bus == Bus::AuthenticationOnly || bus == Bus::QueueFull;
        for (const Where where : {Where::Path, Where::PathWithGuid, Where::Abstract,
                                  Where::EscapedPath, Where::AfterMissing, Where::RuntimeFolder})
            QTest::newRow(qPrintable(NameOf(bus) + u" at "_s + NameOf(where)))
                << bus << where << hung;
    }
    // libdbus takes an empty variable for none.
    QTest::newRow("silent bus at $XDG_RUNTIME_DIR/bus, the variable empty")
        << Bus::Silent << Where::EmptyVariable << true;
    // Where nothing says where the bus is, there is none to ask.
    QTest::newRow("silent bus in a folder, nothing naming it")
        << Bus::Silent << Where::NoRuntimeFolder << false;
}

// A bus that takes the connection and then never answers is left out within about two
// seconds, and standard error says so in one line; any other is kept, and nothing is said.
void TestSessionBus::hungBusIsLeftOut()
{
    QFETCH(Bus, bus);
    QFETCH(Where, where);
    QFETCH(bool, leftOut);

    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray root = QFile::encodeName(folder.path());
    // A runtime folder whose name libdbus must escape in an address, and an empty one where
    // the variable names the bus.
    const bool inRuntimeFolder = where == Where::RuntimeFolder || where == Where::EmptyVariable;
    const QByteArray runtime = root + (inRuntimeFolder ? "/run time,1;%" : "/empty");
    QVERIFY(QDir().mkpath(QFile::decodeName(runtime)));

    SocketName socket{root + "/bus", where == Where::Abstract};
    if (where == Where::EscapedPath)
        socket.name = root + "/session bus;1,%";
    else if (inRuntimeFolder)
        socket.name = runtime + "/bus";
    const TestBus served(bus, socket);

    std::optional<QByteArray> address;
    switch (where) {
    case Where::Path:
        address = "unix:path=" + socket.name;
        break;
    case Where::PathWithGuid:
        address = "unix:path=" + socket.name + ",guid=" + served.guid();
        break;
    case Where::Abstract:
        address = "unix:abstract=" + socket.name;
        break;
    case Where::EscapedPath:
        address = "unix:path=" + Escaped(socket.name);
        break;
    case Where::AfterMissing:
        address = "unix:path=" + root + "/missing;unix:path=" + socket.name;
        break;
    case Where::EmptyVariable:
        address = QByteArray("");
        break;
    case Where::RuntimeFolder:
    case Where::NoRuntimeFolder:
        break;
    }
    const Outcome outcome =
        InChild(LeaveOutAHungSessionBus, address,
                where == Where::NoRuntimeFolder ? std::nullopt : std::optional(runtime), 10000);

    QVERIFY2(outcome.returned, "the check did not return within 10 s");
    qInfo("the check returned after %lld ms", outcome.milliseconds);
    QVERIFY2(outcome.milliseconds < 5000, "far beyond the two seconds the check waits");
    if (leftOut) {
        QCOMPARE(Shown(outcome.variable), "\"disabled:\""_ba);
        QCOMPARE(outcome.said, QByteArray(leftOutLine));
    } else {
        QCOMPARE(Shown(outcome.variable), Shown(address));
        QCOMPARE(outcome.said, QByteArray());
    }
}

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
