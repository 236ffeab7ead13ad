#include "winutil/CComDlg.h"

#include "look/FocusReturn.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Blanks.h"
#include "platform/MessagePresenter.h"
#include "platform/UserSettings.h"

#include <QDir>
#include <QFileDialog>

namespace {

constexpr QChar Nul(u'\0');

// Settings are kept as the callers wrote them, NUL characters included; the
// dialog sees each one up to its first NUL, as a C string would end there.
QString upToNul(const QString& text) {
    const qsizetype end = text.indexOf(Nul);
    return end < 0 ? text : text.left(end);
}

// "*.*" means every file to the user, while Qt would read it as "names with
// a dot"; several patterns come separated by ";" and Qt wants spaces.
QString qtPatterns(const QString& patterns) {
    QStringList out;
    for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = p.trimmed();
        if (!pattern.isEmpty())
            out << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    }
    return out.join(u' ');
}

} // namespace

CComDlg::CComDlg()
    : m_filter(QStringLiteral("すべて(*.*)") + Nul + QStringLiteral("*.*") + Nul),
      m_dialogTitle(QStringLiteral("ﾌｧｲﾙを開く")), m_defaultExt(Nul),
      // Taken now, not at ShowOpen: a new instance starts wherever the
      // program's current folder is when it is made.
      m_initDir(QDir::currentPath()) {}

void CComDlg::Client(QWidget* form) {
    m_client = form;
}

void CComDlg::Filter(const QString& text) {
    m_filter = filterText(text);
}

void CComDlg::DialogTitle(const QString& text) {
    m_dialogTitle = text;
}

void CComDlg::InitDir(const QString& folder) {
    m_initDir = folder;
}

void CComDlg::DefaultExt(const QString& extension) {
    m_defaultExt = extension;
}

QString CComDlg::filterText(const QString& text) {
    QString stored = text;
    stored.replace(u'|', Nul);
    if (stored.isEmpty() || stored.back() != Nul)
        stored += Nul;
    return stored;
}

QStringList CComDlg::nameFilters(const QString& stored) {
    // The list ends at the first empty description; a description without a
    // pattern after it is no filter.
    const QStringList entries = stored.split(Nul);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < entries.size(); i += 2) {
        const QString& description = entries[i];
        if (description.isEmpty())
            break;
        const QString patterns = qtPatterns(entries[i + 1]);
        if (patterns.isEmpty())
            continue;
        // The pattern goes in brackets after the description, where Qt looks
        // for it; the dialog is told to show the description alone.
        filters << description + QStringLiteral(" (") + patterns + u')';
    }
    return filters;
}

void CComDlg::ShowOpen() {
    if (!m_client)
        throw AppError(ObjectNotSet,
                       QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));

    if (const QString unfit = UserSettings::unfitQtFile(); !unfit.isEmpty()) {
        // Made with a pipe there, the dialog would never open; the user can
        // mend the place once told, and still type the path by hand.
        Messages::presenter().show({48, Application::title(),
                                    QStringLiteral("設定ファイルの場所に通常のファイルでないものがあるので、"
                                                   "ファイルを選ぶダイアログを開けません: %1")
                                        .arg(unfit)});
        m_errNumber = 0;
        m_cancelButton = true;
        m_fileName.clear();
        return;
    }
    QFileDialog dialog(m_client, upToNul(m_dialogTitle), upToNul(m_initDir));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = nameFilters(m_filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(upToNul(m_defaultExt));

    // No fixed-size path buffer stands between the dialog and the caller, so
    // a path of any length comes back whole.
    QStringList chosen;
    {
        const FocusReturn back;
        chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    }
    if (chosen.isEmpty()) {
        // The dialog has no failure of its own to report; ending without a
        // file is always a cancel.
        m_errNumber = 0;
        m_cancelButton = true;
        m_fileName.clear();
        return;
    }
    m_cancelButton = false;
    m_fileName = Blanks::trim(chosen.front());
}
