// Answers the modal windows a widget test opens, so that a test that did not
// expect one fails instead of hanging: an error box is recorded and dismissed
// with OK, any other modal window goes to a handler the test gave or is closed.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace zentavo::test {

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class ModalWatcher {
public:
    ModalWatcher();
    void start() { m_timer.start(10); }
    void stop() { m_timer.stop(); }

    // The error boxes shown so far (each dismissed with OK); forgets them.
    std::vector<ShownBox> takeBoxes() { return std::exchange(m_boxes, {}); }

    // The next modal window other than an error box goes to `handler` instead of
    // being closed as unexpected.
    void onNextModal(std::function<void(QWidget *)> handler) { m_handler = std::move(handler); }

    // What the test did not look at: error boxes not taken, windows closed unasked.
    std::vector<std::string> problems() const;

private:
    void answer();

    QTimer m_timer;
    bool m_answering = false;
    std::vector<ShownBox> m_boxes;
    std::vector<QString> m_unexpected;
    std::function<void(QWidget *)> m_handler;
};

}  // namespace zentavo::test
