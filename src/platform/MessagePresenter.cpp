#include "platform/MessagePresenter.h"

#include <cstdio>

namespace {

class StderrPresenter : public MessagePresenter {
public:
    int show(const MessageBoxRequest& box) override {
        QString text = box.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        std::fprintf(stderr, "%s\n", text.trimmed().toLocal8Bit().constData());
        return 1;
    }
};

std::unique_ptr<MessagePresenter>& slot() {
    static std::unique_ptr<MessagePresenter> p = std::make_unique<StderrPresenter>();
    return p;
}

} // namespace

namespace Messages {

void setPresenter(std::unique_ptr<MessagePresenter> presenter) {
    slot() = presenter ? std::move(presenter) : std::make_unique<StderrPresenter>();
}

MessagePresenter& presenter() {
    return *slot();
}

} // namespace Messages
