#pragma once

#include "winutil/CWindow.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

// The "ﾜﾝﾎﾟｲﾝﾄ" dialog: one of the string table's programming tips, picked at
// random, its title painted with a shadow and its body below. Modal. Whether
// it opens by itself at start-up is a per-user setting under the application
// title, section "Advice", key "Display".
//
// One program-wide instance, made on first use; OpenScreen releases it before
// it returns, so each opening starts afresh:
//     frmAdvice::instance().OpenScreen(true);   // at start-up: only if the setting allows
//     frmAdvice::instance().OpenScreen(false);  // from the Help menu: always
//     if (frmAdvice::isLoaded()) frmAdvice::release();
class frmAdvice : public QDialog {
    Q_OBJECT
public:
    static frmAdvice& instance();
    static bool isLoaded();
    // Unloads the dialog at once without saving; nothing when there is none.
    static void release();

    // Shows the dialog modally when argStart is false or the setting allows
    // it, and returns when it has closed. Reports any failure and ends the
    // program.
    void OpenScreen(bool argStart);

    // 0 shows another tip; 1 saves the setting and closes.
    void cmd0010_Click(int index);

    // The controls, as the tests and the layout name them.
    std::array<QWidget*, 2> pic0010{};
    QLabel* lbl0010 = nullptr;
    QCheckBox* chk0010 = nullptr;
    std::array<QPushButton*, 2> cmd0010{};

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmAdvice();
    bool LoadDisplaySetting();
    void SaveDisplaySetting();
    QString PickAdvice();
    void ShowNextAdvice();

    CWindow m_window;
};
