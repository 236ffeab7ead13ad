// A stand-in for a desktop's clipboard manager, for the test that shows the
// text of Copy outliving the program. It takes the CLIPBOARD_MANAGER
// selection; when the clipboard's owner asks it to keep the clipboard
// (SAVE_TARGETS), it fetches the text, writes it to the file named on the
// command line, answers the owner and ends.
//
// usage: clipboard_keeper OUTPUT_FILE   (prints "ready" once it listens)
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void answer(xcb_connection_t* c, const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(c);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipboard_keeper OUTPUT_FILE\n");
        return 2;
    }
    // A server that has just lost its last client may still be resetting;
    // give it a few seconds before calling it gone.
    int screenNumber = 0;
    xcb_connection_t* c = nullptr;
    for (int attempt = 0; attempt < 50; ++attempt) {
        c = xcb_connect(nullptr, &screenNumber);
        if (!xcb_connection_has_error(c))
            break;
        xcb_disconnect(c);
        c = nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!c) {
        std::fprintf(stderr, "clipboard_keeper: no X server\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, it.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    const xcb_atom_t manager = atom(c, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = atom(c, "SAVE_TARGETS");
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t kept = atom(c, "VORQUEL_KEPT");
    xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr), &std::free);
    if (!owner || owner->owner != window) {
        std::fprintf(stderr, "clipboard_keeper: another manager runs\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    while (xcb_generic_event_t* raw = xcb_wait_for_event(c)) {
        Reply<xcb_generic_event_t> event(raw, &std::free);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            continue;
        const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event.get());
        if (request.selection != manager || request.target != saveTargets) {
            answer(c, request, XCB_ATOM_NONE);
            continue;
        }
        // The owner serves our request for the text while it waits for our answer.
        xcb_convert_selection(c, window, clipboard, utf8, kept, request.time);
        xcb_flush(c);
        std::string text;
        while (xcb_generic_event_t* rawNotify = xcb_wait_for_event(c)) {
            Reply<xcb_generic_event_t> notify(rawNotify, &std::free);
            if ((notify->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                continue;
            if (reinterpret_cast<xcb_selection_notify_event_t*>(notify.get())->property == XCB_ATOM_NONE)
                break;
            Reply<xcb_get_property_reply_t> value(
                xcb_get_property_reply(
                    c, xcb_get_property(c, 1, window, kept, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr),
                &std::free);
            if (value)
                text.assign(static_cast<const char*>(xcb_get_property_value(value.get())),
                            xcb_get_property_value_length(value.get()));
            break;
        }
        answer(c, request, request.property);
        std::FILE* out = std::fopen(argv[1], "wb");
        if (!out)
            return 1;
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        // The owner checks that a manager is still there while it waits for
        // the answer; staying a moment lets it see the answer first.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        xcb_disconnect(c);
        return 0;
    }
    return 1;
}
