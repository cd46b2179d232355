/*
 * Runs a private copy of the program in a temporary folder and follows it from outside, through
 * inotify and /proc. The constructor lays out the folder and its environment and then starts the
 * watch; start() launches the copy, the two waits tell how far its start-up has come, and signal()
 * and waitForEnd() stop it. Each wait has one deadline for all its rounds, so unrelated events
 * cannot prolong it. The destructor kills a copy that still runs before the folder is removed.
 */
#include "tests/robustness/program.h"

#include "tests/robustness/files.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace zentavo::robustness {

using Clock = std::chrono::steady_clock;

Program::Program(const QByteArray &settings)
{
    QFile::copy(QStringLiteral(ZENTAVO_PROGRAM), m_dir.filePath(QStringLiteral("zentavo")));
    // An empty but non-null array still makes a file, of zero bytes.
    if (!settings.isNull())
        writeFile(settingsFile(), settings);

    // A session of its own: no bus, no user configuration touched.
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(m_dir.filePath(QStringLiteral("zentavo")));

    // Set up last, so the copying and writing above leave no events. Non-blocking, so a read with
    // nothing queued returns instead of hanging.
    m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(m_watch, QFile::encodeName(m_dir.path()).constData(), IN_CLOSE_NOWRITE);
}

Program::~Program()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
    ::close(m_watch);
}

bool Program::start()
{
    m_process.start();
    return m_process.waitForStarted();
}

bool Program::waitUntilLoaded(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{m_watch, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0)
            return false;
        const ssize_t length = ::read(m_watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // Records vary in length: a 16-byte header plus the padded name, so "zentavo.ini"
            // takes 16 + 16 = 32 bytes. Moving on before the name test keeps the continue from
            // looping on one record.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0 || std::strcmp(event->name, "zentavo.ini") != 0)
                continue;
            if (event->mask & IN_CLOSE_NOWRITE)
                return true;
        }
    }
}

bool Program::waitUntilCatching(int signal, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    while (Clock::now() < deadline && status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // SigCgt is a hexadecimal mask with signal n at bit n - 1: SIGTERM, 15, is 0x4000,
            // which shifted right by 14 gives 1.
            if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1) & 1))
                return true;
        }
        // An open QFile cannot be opened again, and each round needs a fresh reading; once the
        // process is gone, the open fails and ends the wait.
        status.close();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void Program::signal(int number)
{
    ::kill(pid_t(m_process.processId()), number);
}

bool Program::waitForEnd(std::chrono::milliseconds timeout)
{
    return m_process.waitForFinished(int(timeout.count()));
}

}  // namespace zentavo::robustness
