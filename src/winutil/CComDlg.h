#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

// The Open dialog for the program's forms. A caller sets the owner and
// whichever settings differ from the defaults, calls ShowOpen, and reads the
// outcome. Settings survive any number of ShowOpen calls; the outcome is
// replaced by each one.
class CComDlg {
public:
    // Option flags callers pass to Flags; only these two mean anything here.
    static constexpr std::int32_t OFN_HIDEREADONLY = 0x4;
    static constexpr std::int32_t OFN_FILEMUSTEXIST = 0x1000;

    // Error number of a ShowOpen without an owner.
    static constexpr std::int32_t ObjectNotSet = 91;

    CComDlg();

    void Client(QWidget* form);
    // Pairs of description and pattern, each followed by "|" or a NUL
    // character; several patterns in one pair are separated by ";".
    void Filter(const QString& text);
    void DialogTitle(const QString& text);
    // Shows the dialog modal to the owner. Throws AppError ObjectNotSet
    // without an owner, before anything is shown or changed.
    void ShowOpen();
    void InitDir(const QString& folder);
    QString FileName() const { return m_fileName; }
    void FileName(const QString& path) { m_fileName = path; }
    void Flags(std::int32_t flags) { m_flags = flags; }
    void DefaultExt(const QString& extension);
    bool CancelButton() const { return m_cancelButton; }
    std::int32_t ErrNumber() const { return m_errNumber; }

    // The stored form of a filter text: every "|" becomes a NUL character and
    // the list ends with one.
    static QString filterText(const QString& text);
    // The dialog's name filters for a stored filter text, in the order given.
    static QStringList nameFilters(const QString& stored);

private:
    QPointer<QWidget> m_client;
    QString m_filter;
    QString m_dialogTitle;
    QString m_fileName;
    QString m_defaultExt;
    QString m_initDir;
    std::int32_t m_flags = 0;
    bool m_cancelButton = false;
    std::int32_t m_errNumber = 0;
};
