#include "program.h"

#include "files.h"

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
    QFile::copy(QStringLiteral(ZENTAVO_PROGRAM), dir_.filePath(QStringLiteral("zentavo")));
    if (!settings.isNull())
        writeFile(settingsFile(), settings);

    // A session of its own: no bus, no user configuration touched.
    const QString runtime = dir_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    process_.setProcessEnvironment(environment);
    process_.setProgram(dir_.filePath(QStringLiteral("zentavo")));

    watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch_, QFile::encodeName(dir_.path()).constData(), IN_CLOSE_NOWRITE);
}

Program::~Program()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
    ::close(watch_);
}

bool Program::start()
{
    process_.start();
    return process_.waitForStarted();
}

bool Program::waitUntilLoaded(std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{watch_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) <= 0)
            return false;
        const ssize_t length = ::read(watch_, buffer, sizeof buffer);
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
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
    QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
    while (Clock::now() < deadline && status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:") && (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1) & 1))
                return true;
        }
        status.close();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void Program::signal(int number) { ::kill(pid_t(process_.processId()), number); }

bool Program::waitForEnd(std::chrono::milliseconds timeout) { return process_.waitForFinished(int(timeout.count())); }

} // namespace zentavo::robustness
