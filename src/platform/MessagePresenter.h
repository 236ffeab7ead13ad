#pragma once

#include <QString>

#include <memory>

// A message box as the program describes it: a style number of the Windows
// message box (0 plain OK, 16 OK with a critical stop, 48 OK with exclamation, 49 OK/Cancel with
// exclamation and OK as default, 64 OK with information), a title and a text.
struct MessageBoxRequest {
    int style = 0;
    QString title;
    QString text;
};

// Shows boxes and returns the button pressed: 1 OK, 2 Cancel. The program
// installs the real Qt boxes; tests install one that reads and answers them;
// the command-line tool writes them to stderr.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual int show(const MessageBoxRequest& box) = 0;
};

namespace Messages {

// Takes ownership. Without an installed presenter, boxes go to stderr and are
// answered OK.
void setPresenter(std::unique_ptr<MessagePresenter> presenter);
MessagePresenter& presenter();

} // namespace Messages
