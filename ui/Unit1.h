// The main window: the schematic, the Frequency and Components pages, "Info"
// and "Vége". Loads the settings at its first showing, saves them on close.
#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSvgWidget;
class QTabWidget;

class TForm2;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // settingsPath: the file ReadIniFile and WriteIniFile use.
    explicit TForm1(const QString &settingsPath, QWidget *parent = nullptr);

    // The handlers. A fault they raise unwinds them; the window's own wiring
    // shows it in the error box.
    void FormActivate();
    void Edit1Change();
    void Edit5Change();
    void Button1Click();
    void BitBtn1Click();
    void FormClose();

    void Hiba1();
    void Hiba2();
    void ReadIniFile();
    void WriteIniFile();

    QFrame *Panel1;
    QSvgWidget *Image1;
    QPushButton *Button1;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QPushButton *BitBtn1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18,
        *Label19, *Label20, *Label21, *Label22, *Label23;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    QFrame *Bevel1;
    QFrame *Bevel2;
    TForm2 *Form2;

signals:
    // The first activation has loaded the settings file.
    void settingsLoaded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopLevel();
    void buildPages();
    void wire();
    void centreOnDesktop();
    // Edit1..Edit9, in the order of the settings entries.
    std::array<QLineEdit *, 9> settingsFields() const;

    QString settingsPath_;
    bool activated_ = false;
};
