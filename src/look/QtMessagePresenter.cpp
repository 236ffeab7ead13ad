#include "look/QtMessagePresenter.h"

#include "look/DialogOwner.h"
#include "look/FocusReturn.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

int QtMessagePresenter::show(const MessageBoxRequest& box) {
    const FocusReturn back;
    // On the heap and watched: should its owner go away while it is open, Qt
    // deletes the box with it.
    QPointer<QMessageBox> guard = new QMessageBox(dialogOwner());
    QMessageBox& mb = *guard;
    mb.setWindowTitle(box.title);
    // Texts carry paths and names from outside; Qt would take "<b>" in one of
    // them for markup and show the path wrongly.
    mb.setTextFormat(Qt::PlainText);
    mb.setText(box.text);
    mb.setWindowModality(Qt::ApplicationModal);
    const int icon = box.style & 0xF0;
    if (icon == 16)
        mb.setIcon(QMessageBox::Critical);
    else if (icon == 48)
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
    if (!guard)
        return cancel ? 2 : 1;
    const bool pressedOk = mb.clickedButton() == ok;
    delete guard.data();
    if (cancel && !pressedOk)
        return 2;
    return 1;
}
