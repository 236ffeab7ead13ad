#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A new site, built in a folder of its own beside the site folder and
// swapped in as one step: whoever looks at the site folder, during the run
// or after a kill, a full disk or a failure, finds the old site or the new
// one, whole. The site folder is held for the whole run, so that a second run
// into it is turned away rather than mixing its files with ours.
class SiteBuild {
public:
    // Makes the site folder when it is missing and holds it. Throws AppError
    // when another run holds it, or when the folder cannot be made, held or
    // built beside.
    explicit SiteBuild(const QString& folder);
    // Removes the new site unless it has been swapped in, and lets go of the
    // site folder.
    ~SiteBuild();
    SiteBuild(const SiteBuild&) = delete;
    SiteBuild& operator=(const SiteBuild&) = delete;

    // The site folder itself, with a link to it followed.
    const QString& folder() const { return m_folder; }

    // Writes a file of the new site, creating its folders; relative is the
    // path inside the site. Throws AppError naming the file as it will lie in
    // the site folder, and the cause in words.
    void writeFile(const QString& relative, const QByteArray& bytes);

    // Carries what the user keeps in the old site beside the site's own files
    // (any entry at the top whose name is not in own) into the new site, as
    // it is: links stay links, never followed.
    void keepOthers(const QStringList& own);

    // Flushes the new site and swaps it in for the old one, which is then
    // removed. Throws AppError when the swap cannot be made; the old site is
    // then in place, whole.
    void commit();

private:
    void lock();
    void makeTemporary();
    [[noreturn]] void fail(int error, const QString& what, const QString& relative) const;

    QString m_folder;      // the site folder
    QString m_temporary;   // the new site until the swap; the old one after it
    QStringList m_written; // folders of the new site to flush
    int m_lock = -1;
};
