#include "platform/QtMessagePresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

int QtMessagePresenter::show(const MessageBoxRequest& box) {
    QMessageBox mb(QApplication::activeWindow());
    mb.setWindowTitle(box.title);
    mb.setText(box.text);
    mb.setWindowModality(Qt::ApplicationModal);
    const int icon = box.style & 0xF0;
    if (icon == 48)
        mb.setIcon(QMessageBox::Warning);
    else if (icon == 64)
        mb.setIcon(QMessageBox::Information);
    else
        mb.setIcon(QMessageBox::NoIcon);

    QPushButton* ok = mb.addButton(QMessageBox::Ok);
    QPushButton* cancel = nullptr;
    if ((box.style & 0x0F) == 1) {
        cancel = mb.addButton(QMessageBox::Cancel);
        mb.setDefaultButton(ok);
        // Escape and the close box both answer Cancel.
        mb.setEscapeButton(cancel);
    } else {
        mb.setDefaultButton(ok);
        mb.setEscapeButton(ok);
    }
    mb.exec();
    if (cancel && mb.clickedButton() != ok)
        return 2;
    return 1;
}
