// The real program, copied into a folder of its own so that its settings file
// lies beside it, started offscreen; tells when it has read that file.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <chrono>

namespace zentavo::robustness {

class Program {
public:
    // The settings file beside the copy holds `settings` (none when null).
    explicit Program(const QByteArray &settings);
    ~Program();

    QString settingsFile() const { return m_dir.filePath(QStringLiteral("zentavo.ini")); }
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
    int m_watch = -1;  // inotify descriptor watching the folder
};

}  // namespace zentavo::robustness
