#pragma once

#include "platform/MessagePresenter.h"

// The program's real message boxes.
class QtMessagePresenter : public MessagePresenter {
public:
    int show(const MessageBoxRequest& box) override;
};
