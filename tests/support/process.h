// Programs run by tests and benchmarks: a command run to its end with its
// output captured, and the real window program run from a folder of its own.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zentavo::test {

struct Finished {
    int status = -1;  // the exit status, or -1 when the program did not exit
    std::string out;
    std::string err;
};

// Runs `program` with `args`, `input` on its standard input and the
// environment less `unset`, and waits for its end. Plain POSIX, so that it
// works without a Qt application object.
Finished runProgram(const std::string &program, const std::vector<std::string> &args, const std::string &input = {},
                    const std::vector<std::string> &unset = {});
Finished runProgram(const QString &program, const QStringList &args);
// The same with pipes for its standard input and output, as a shell pipeline
// would feed it (a pipe hands input over in pieces, a file at once); its
// standard error is left alone.
Finished runProgramThroughPipes(const std::string &program, const std::vector<std::string> &args,
                                const std::string &input);

// A program started with a pipe to its standard input and one from its
// standard output, for a caller that talks to it a line at a time; its
// standard error is left alone. The caller closes both and waits for it.
struct PipedProgram {
    pid_t pid = -1;  // -1 when it could not start; `error` says why
    int in = -1;     // written to, its standard input
    int out = -1;    // read from, its standard output
    std::string error;
};
PipedProgram startThroughPipes(const std::string &program, const std::vector<std::string> &args);

// The window program copied into a temporary folder, so that its settings file
// lies beside it, and started offscreen with a configuration and session of
// its own; tells when it has read that file.
class ProgramCopy {
public:
    // The settings file beside the copy holds `settings` (none when null).
    ProgramCopy(const QString &executable, const QByteArray &settings);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy &) = delete;
    ProgramCopy &operator=(const ProgramCopy &) = delete;

    QString settingsFile() const { return m_dir.filePath(QStringLiteral("zentavo.ini")); }
    // False when the copy or its settings file could not be made, or it did not start.
    bool start();
    // Waits until the program has opened and closed its settings file without
    // writing, i.e. loaded it; false after `timeout`.
    bool waitUntilLoaded(std::chrono::milliseconds timeout);
    // Waits until the program has its handler for `signal` in place, which it
    // installs once the loaded texts are in the window.
    bool waitUntilCatching(int signal, std::chrono::milliseconds timeout);
    void signal(int number);
    // Waits for the end; false when it does not come within `timeout`.
    bool waitForEnd(std::chrono::milliseconds timeout);
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_prepared = false;
    int m_watch = -1;  // inotify descriptor watching the folder
};

}  // namespace zentavo::test
