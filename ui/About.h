// The information window: title, edition and version, the author with a mail
// link, and the maker's logo as a link to the web page. Shown modally by "Info".
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QSvgWidget;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    void Label9Click();
    void Image2Click();

    void setVisible(bool visible) override;

    QGroupBox *GroupBox1;
    QLabel *Label1, *Label2, *Label3, *Label5, *Label9;
    QSvgWidget *Image2;
    QLabel *Panel1;
    QPushButton *BitBtn1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onClick(QWidget *target, void (TForm2::*handler)());
    void placeOnScreen();
};
