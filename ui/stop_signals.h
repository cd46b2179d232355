// Turns SIGTERM and SIGHUP into a Qt signal on the GUI thread (the self-pipe
// pattern: the signal handler only writes a byte), so a stop request can save
// the settings like a normal close.
#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace zentavo::ui {

class StopSignals : public QObject {
    Q_OBJECT
public:
    // One per process: it owns the handlers for both signals.
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

signals:
    void stopRequested();

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};

}  // namespace zentavo::ui
