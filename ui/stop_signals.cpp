/*
 * Carries stop signals out of the signal handler through a socket pair: the handler writes a byte
 * to one end, and a notifier on the other wakes the event loop, where drain() emits
 * stopRequested(). The pair is file-wide because a signal handler gets no object pointer.
 */
#include "ui/stop_signals.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace zentavo::ui {

namespace {

constexpr std::array stopSignals{SIGTERM, SIGHUP};

// [0] is written by the handler, [1] read by the notifier.
int pipeEnds[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    // write() may be called in a signal handler; the end is non-blocking, so a full buffer cannot
    // hang it.
    [[maybe_unused]] const auto written = ::write(pipeEnds[0], &byte, 1);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : stopSignals)
        sigaction(number, &action, nullptr);
}

}  // namespace

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0) {
        // The program still runs; a stop signal then ends it without saving.
        std::perror("zentavo: no stop signal handling");
        return;
    }
    m_notifier = new QSocketNotifier(pipeEnds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::drain);
    // Installed last, when both ends and the notifier are ready.
    setHandler(onStopSignal);
}

StopSignals::~StopSignals()
{
    if (!m_notifier)
        return;
    // Default handling returns before the ends close, so the handler never writes to a closed
    // descriptor.
    setHandler(SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void StopSignals::drain()
{
    char bytes[16];
    // Empties the socket until read() fails for lack of data, so three quick signals may give one
    // stopRequested().
    while (::read(pipeEnds[1], bytes, sizeof bytes) > 0) {
    }
    emit stopRequested();
}

}  // namespace zentavo::ui
