// Programs run by tests and benchmarks.
#include "tests/support/process.h"

#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace zentavo::test {

namespace {

using Clock = std::chrono::steady_clock;

// A file under the temporary folder, removed again at the end of its scope.
class TempFile {
public:
    explicit TempFile(const std::string &content = {})
    {
        const char *dir = std::getenv("TMPDIR");
        m_path = std::string(dir != nullptr ? dir : "/tmp") + "/zentavo-run-XXXXXX";
        const int fd = ::mkstemp(m_path.data());
        if (fd >= 0)
            ::close(fd);
        std::ofstream(m_path, std::ios::binary) << content;
    }
    ~TempFile() { ::unlink(m_path.c_str()); }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    const std::string &path() const { return m_path; }
    std::string content() const
    {
        std::ifstream in(m_path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string m_path;
};

std::vector<std::string> wordsOf(const std::string &program, const std::vector<std::string> &args)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

// Points into `words`, which must outlive it; ends with the null posix_spawn wants.
std::vector<char *> argumentVector(std::vector<std::string> &words)
{
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

Finished runProgram(const std::string &program, const std::vector<std::string> &args, const std::string &input,
                    const std::vector<std::string> &unset)
{
    // Through files, not pipes: a program that writes much never waits for us.
    TempFile in(input), out, err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.path().c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);
    std::vector<std::string> words = wordsOf(program, args);
    const std::vector<char *> argv = argumentVector(words);
    std::vector<char *> environment;
    for (char **variable = environ; *variable != nullptr; ++variable) {
        const std::string_view name = std::string_view(*variable).substr(0, std::string_view(*variable).find('='));
        if (std::find(unset.begin(), unset.end(), name) == unset.end())
            environment.push_back(*variable);
    }
    environment.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {-1, {}, "cannot start " + program + ": " + std::strerror(spawned)};
    int wait = 0;
    ::waitpid(pid, &wait, 0);
    return {WIFEXITED(wait) ? WEXITSTATUS(wait) : -1, out.content(), err.content()};
}

PipedProgram startThroughPipes(const std::string &program, const std::vector<std::string> &args)
{
    int toProgram[2], fromProgram[2];
    if (::pipe(toProgram) != 0)
        return {-1, -1, -1, "no pipe"};
    if (::pipe(fromProgram) != 0) {
        ::close(toProgram[0]);
        ::close(toProgram[1]);
        return {-1, -1, -1, "no pipe"};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toProgram[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromProgram[1], 1);
    for (int fd : {toProgram[0], toProgram[1], fromProgram[0], fromProgram[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<std::string> words = wordsOf(program, args);
    const std::vector<char *> argv = argumentVector(words);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toProgram[0]);
    ::close(fromProgram[1]);
    if (spawned != 0) {
        ::close(toProgram[1]);
        ::close(fromProgram[0]);
        return {-1, -1, -1, "cannot start " + program + ": " + std::strerror(spawned)};
    }
    return {pid, toProgram[1], fromProgram[0], {}};
}

Finished runProgramThroughPipes(const std::string &program, const std::vector<std::string> &args,
                                const std::string &input)
{
    const PipedProgram started = startThroughPipes(program, args);
    if (started.pid < 0)
        return {-1, {}, started.error};
    std::thread writer([&input, fd = started.in] {
        std::size_t done = 0;
        while (done < input.size()) {
            const ssize_t wrote = ::write(fd, input.data() + done, input.size() - done);
            if (wrote <= 0)
                break;
            done += static_cast<std::size_t>(wrote);
        }
        ::close(fd);
    });
    Finished finished;
    char chunk[4096];
    for (ssize_t got; (got = ::read(started.out, chunk, sizeof chunk)) > 0;)
        finished.out.append(chunk, static_cast<std::size_t>(got));
    writer.join();
    ::close(started.out);
    int wait = 0;
    ::waitpid(started.pid, &wait, 0);
    finished.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    return finished;
}

Finished runProgram(const QString &program, const QStringList &args)
{
    std::vector<std::string> words;
    for (const QString &arg : args)
        words.push_back(arg.toStdString());
    return runProgram(program.toStdString(), words);
}

ProgramCopy::ProgramCopy(const QString &executable, const QByteArray &settings)
{
    m_prepared = QFile::copy(executable, m_dir.filePath(QStringLiteral("zentavo")))
                 && (settings.isNull() || writeFile(settingsFile(), settings));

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

    m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(m_watch, QFile::encodeName(m_dir.path()).constData(), IN_CLOSE_NOWRITE);
}

ProgramCopy::~ProgramCopy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
    ::close(m_watch);
}

bool ProgramCopy::start()
{
    if (!m_prepared)
        return false;
    m_process.start();
    return m_process.waitForStarted();
}

bool ProgramCopy::waitUntilLoaded(std::chrono::milliseconds timeout)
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
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0 || std::strcmp(event->name, "zentavo.ini") != 0)
                continue;
            if (event->mask & IN_CLOSE_NOWRITE)
                return true;
        }
    }
}

bool ProgramCopy::waitUntilCatching(int signal, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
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

void ProgramCopy::signal(int number)
{
    ::kill(pid_t(m_process.processId()), number);
}

bool ProgramCopy::waitForEnd(std::chrono::milliseconds timeout)
{
    return m_process.waitForFinished(int(timeout.count()));
}

}  // namespace zentavo::test
