// Answers the modal windows a widget test opens.
#include "tests/support/modal_watcher.h"

#include <QApplication>
#include <QPushButton>
#include <QVariant>

namespace zentavo::test {

ModalWatcher::ModalWatcher()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
}

std::vector<std::string> ModalWatcher::problems() const
{
    std::vector<std::string> result;
    for (const ShownBox &box : m_boxes)
        result.push_back("error box not looked at: " + box.text.toStdString());
    for (const QString &window : m_unexpected)
        result.push_back("unexpected modal window: " + window.toStdString());
    return result;
}

void ModalWatcher::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        m_boxes.push_back({box->windowTitle(), box->text(), box->icon()});
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->close();
        return;
    }
    // A handler drives its window through nested event loops: leave it alone.
    if (!modal || m_answering)
        return;
    m_answering = true;
    if (m_handler) {
        std::exchange(m_handler, {})(modal);
    } else {
        const QString text = modal->property("text").toString();
        m_unexpected.push_back(text.isEmpty() ? modal->windowTitle() : modal->windowTitle() + ": " + text);
        modal->close();
    }
    m_answering = false;
}

}  // namespace zentavo::test
