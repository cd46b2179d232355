// The information window: title, edition and version, the author with a mail
// link, and the maker's logo as a link to the web page. Shown modally by "Info".
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;

namespace zentavo::ui {

class SvgPicture;

class InfoWindow : public QDialog {
    Q_OBJECT
public:
    explicit InfoWindow(QWidget *parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Texts {
        QLabel *title = nullptr, *edition = nullptr, *version = nullptr, *author = nullptr, *email = nullptr;
    };

    void createUi();
    void onClick(QWidget *target, void (InfoWindow::*handler)());
    void placeOnScreen();

    void sendMail();
    void openWebPage();

    QGroupBox *m_frame = nullptr;
    Texts m_texts;
    SvgPicture *m_logo = nullptr;
    QLabel *m_notice = nullptr;
    QPushButton *m_ok = nullptr;
};

// Where a window at `position` (its frame's corner) of `size` goes so that it
// and its frame stay on `available`: moved no further than needed (a large
// scale factor makes a screen small).
QPoint keptOnScreen(QPoint position, QSize size, const QRect &available);

}  // namespace zentavo::ui
