// The clip list's copy and the list previews, shaped by the copy options.
#include "browser/frmVorquel.h"

#include "browser/ClipboardCopy.h"
#include "copymenu/CopyOptionsMenu.h"
#include "find/PreviewTips.h"
#include "store/ProgramStore.h"

#include <QListWidget>

void frmVorquel::copyClips() {
    if (!storeUnchanged(true))
        return;
    // The store may still be replaced while the text is read; such a text
    // mixes two stores and never reaches the clipboard.
    bool replacedWhileReading = false;
    m_clips.CopyDefinitions(
        TableNames,
        [this, &replacedWhileReading](const QString& text) {
            if (m_store.unchanged(gMdbPath))
                ClipboardCopy::putText(text);
            else
                replacedWhileReading = true;
        },
        m_copyOptions->options());
    if (replacedWhileReading)
        storeUnchanged(true);
}

void frmVorquel::installPreviews() {
    const auto hooks = [this](auto declarationAt) {
        return PreviewTips::Hooks{declarationAt, [this] { return checkStoreUnchanged(); },
                                  [this] { return m_copyOptions->options(); },
                                  [this] {
                                      return TableNames;
                                  }};
    };
    new PreviewTips(m_lst0010, hooks([this](int row) -> std::optional<Declaration> {
                        if (row < 0 || static_cast<std::size_t>(row) >= m_names.size())
                            return std::nullopt;
                        return m_names[static_cast<std::size_t>(row)];
                    }));
    new PreviewTips(m_lst0020, hooks([this](int row) -> std::optional<Declaration> {
                        if (row < 0 || row >= m_clips.count())
                            return std::nullopt;
                        return m_clips.entries()[static_cast<std::size_t>(row)];
                    }));
}
