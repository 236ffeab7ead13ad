#include "platform/AppError.h"
#include "platform/ProgramEnd.h"
#include "store/Database.h"
#include "store/ProgramStore.h"
#include "store/StoreStamp.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

using TestSupport::ProgramFixture;

namespace {

QString reportedProcedure(const MessageBoxRequest& box) {
    const qsizetype at = box.text.indexOf(QStringLiteral("[Procedure] = "));
    return at < 0 ? QString() : box.text.mid(at + 14).trimmed();
}

QString reportedCode(const MessageBoxRequest& box) {
    const qsizetype at = box.text.indexOf(QStringLiteral("[Code] = "));
    return at < 0 ? QString() : box.text.mid(at + 9).section(QLatin1Char('\r'), 0, 0);
}

} // namespace

class Store : public ProgramFixture {
protected:
    // Ends with the report naming the given procedure.
    template <typename F> void expectReportedEnd(F&& f, const QString& procedure) {
        EXPECT_THROW(f(), ProgramEnd::Ended);
        ASSERT_FALSE(boxes().boxes.empty());
        EXPECT_EQ(boxes().boxes.back().style, 48);
        EXPECT_EQ(reportedProcedure(boxes().boxes.back()), procedure);
    }

    QStringList names(const QString& sql) {
        gJet.Connect();
        auto rs = gJet.GetRecordset(sql, 4);
        QStringList out;
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(1).toString();
        rs->Close();
        gJet.Disconnect();
        return out;
    }
};

TEST_F(Store, FileExistTakesWindowsWildcardsInTheLastComponentOnly) {
    writeFile(QStringLiteral("decl.txt"), "x");
    writeFile(QStringLiteral(".hidden"), "x");
    writeFile(QStringLiteral("br[a]ce.txt"), "x");
    QDir(folder()).mkdir(QStringLiteral("sub.dir"));
    QDir(folder()).mkdir(QStringLiteral("wild*"));

    const struct {
        QString pattern;
        bool exists;
    } cases[] = {
        {QStringLiteral("decl.txt"), true},
        {QStringLiteral("DECL.TXT"), false}, // names are case-sensitive here
        {QStringLiteral("*.txt"), true},
        {QStringLiteral("d?cl.txt"), true},
        {QStringLiteral("d?l.txt"), false},
        {QStringLiteral("*"), true},
        {QStringLiteral(".hid*"), true},
        {QStringLiteral("br[a]ce.txt"), true}, // brackets are literal
        {QStringLiteral("b[r]*"), false},
        {QStringLiteral("sub.dir"), false}, // directories never count
        {QStringLiteral("sub.*"), false},
        {QStringLiteral("missing.txt"), false},
        {QStringLiteral("wild*/decl.txt"), false}, // a star in a folder is literal
        {QStringLiteral(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gJet.FileExist(c.pattern.isEmpty() ? c.pattern : folder() + QLatin1Char('/') + c.pattern),
                  c.exists)
            << c.pattern.toStdString();
    EXPECT_FALSE(gJet.FileExist(folder() + QStringLiteral("/")));
    EXPECT_FALSE(gJet.FileExist(QStringLiteral("/no/such/folder/*")));
    EXPECT_TRUE(boxes().boxes.empty());
}

TEST_F(Store, CreateMDBMakesTheFourTablesAndConnectReusesOneConnection) {
    gJet.CreateMDB()->commit();
    EXPECT_FALSE(gJet.isConnected());
    Database& first = gJet.Connect();
    Database& second = gJet.Connect();
    EXPECT_EQ(&first, &second);
    for (const char* table : {"Api", "Const", "Type", "TypeItem"}) {
        auto rs =
            gJet.GetRecordset(QStringLiteral("SELECT COUNT(*), 0 FROM %1").arg(QLatin1String(table)), 4);
        EXPECT_EQ(rs->Fields(0).toInt(), 0) << table;
    }
    gJet.Disconnect();
    gJet.Disconnect(); // a second one is harmless and silent
    EXPECT_TRUE(boxes().boxes.empty());
    // No leftovers of the build beside the store.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Vorquel.mdb")});
}

TEST_F(Store, CreateMDBReplacesAnOldFileWhole) {
    writeFile(QStringLiteral("Vorquel.mdb"), QByteArray(5000, 'z'));
    gJet.CreateMDB()->commit();
    gJet.Connect();
    EXPECT_EQ(gJet.GetRecordset(QStringLiteral("SELECT COUNT(*) FROM Api"), 4)->Fields(0).toInt(), 0);
}

TEST_F(Store, ConnectRefusesWhatIsNotAStoreAndCreatesNothing) {
    QByteArray randomBytes(4096, '\0');
    for (int i = 0; i < randomBytes.size(); ++i)
        randomBytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    const struct {
        const char* what;
        std::optional<QByteArray> content;
    } cases[] = {{"missing", std::nullopt},
                 {"empty", QByteArray()},
                 {"random bytes", randomBytes},
                 {"text", QByteArray("Declare Function x Lib \"y\" ()\r\n")}};
    for (const auto& c : cases) {
        QFile::remove(gMdbPath);
        if (c.content)
            writeFile(QStringLiteral("Vorquel.mdb"), *c.content);
        expectReportedEnd([] { gJet.Connect(); }, QStringLiteral("CJet.Connect"));
        EXPECT_FALSE(gJet.isConnected()) << c.what;
        EXPECT_EQ(QFileInfo(gMdbPath).exists(), c.content.has_value()) << c.what;
        if (c.content) {
            QFile f(gMdbPath);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), *c.content) << c.what << ": the file must be left as it was";
        }
    }
}

TEST_F(Store, QueriesThatCannotRunAreReportedAsGetRecordset) {
    expectReportedEnd([] { gJet.GetRecordset(QStringLiteral("SELECT 1"), 4); },
                      QStringLiteral("CJet.GetRecordset"));
    EXPECT_EQ(reportedCode(boxes().boxes.back()), QStringLiteral("91"));

    // A database of some other program opens, and its first query fails.
    {
        Database foreign(gMdbPath, Database::Mode::CreateNew);
        foreign.execute(QStringLiteral("CREATE TABLE Other(x)"));
    }
    gJet.Connect();
    expectReportedEnd([] { gJet.GetRecordset(QStringLiteral("SELECT ID, Name FROM Api"), 4); },
                      QStringLiteral("CJet.GetRecordset"));
}

TEST_F(Store, CreateMDBThatCannotWriteIsReportedAndKeepsTheOldStore) {
    // The store's place is taken by a folder: nothing can be renamed onto it.
    QDir(folder()).mkdir(QStringLiteral("Vorquel.mdb"));
    expectReportedEnd([] { (void)gJet.CreateMDB(); }, QStringLiteral("CJet.CreateMDB"));
    EXPECT_TRUE(QFileInfo(gMdbPath).isDir());

    gMdbPath = folder() + QStringLiteral("/no/such/folder/Vorquel.mdb");
    expectReportedEnd([] { (void)gJet.CreateMDB(); }, QStringLiteral("CJet.CreateMDB"));

    if (geteuid() != 0) { // root writes into read-only folders anyway
        gMdbPath = folder() + QStringLiteral("/ro/Vorquel.mdb");
        QDir(folder()).mkdir(QStringLiteral("ro"));
        gJet.CreateMDB()->commit();
        QFile::setPermissions(folder() + QStringLiteral("/ro"),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        expectReportedEnd([] { (void)gJet.CreateMDB(); }, QStringLiteral("CJet.CreateMDB"));
        QFile::setPermissions(folder() + QStringLiteral("/ro"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        gJet.Connect();
        EXPECT_EQ(gJet.GetRecordset(QStringLiteral("SELECT COUNT(*) FROM Api"), 4)->Fields(0).toInt(), 0);
    }
}

TEST_F(Store, NamesSortByJapaneseRulesAndFieldsKeepTheirWidths) {
    gJet.CreateMDB()->commit();
    Database& db = gJet.Connect();
    TableRecordset api(db, QStringLiteral("Api"));
    int id = 0;
    for (const char* name : {"AC", "ad", "ab", "Ab"}) {
        api.AddNew();
        api.Fields(QStringLiteral("ID")) = ++id;
        api.Fields(QStringLiteral("IDKid")) = 1;
        api.Fields(QStringLiteral("Prefix")) = 65;
        api.Fields(QStringLiteral("Name")) = QString::fromLatin1(name);
        api.Fields(QStringLiteral("Define")) = QString(255, QLatin1Char('x'));
        api.Update();
    }
    api.AddNew();
    api.Fields(QStringLiteral("ID")) = ++id;
    api.Fields(QStringLiteral("IDKid")) = 1;
    api.Fields(QStringLiteral("Define")) = QString(256, QLatin1Char('x'));
    EXPECT_THROW(api.Update(), AppError);
    api.AddNew();
    api.Fields(QStringLiteral("ID")) = 1; // the key (ID, IDKid) is taken
    api.Fields(QStringLiteral("IDKid")) = 1;
    EXPECT_THROW(api.Update(), AppError);
    EXPECT_THROW(api.Fields(QStringLiteral("NoSuchField")), AppError);
    // A new record starts empty: nothing of the one before carries over.
    api.AddNew();
    api.Fields(QStringLiteral("ID")) = 99;
    api.Fields(QStringLiteral("IDKid")) = 1;
    api.Update();
    EXPECT_EQ(gJet.GetRecordset(QStringLiteral("SELECT COUNT(*) FROM Api WHERE ID = 99 AND Name IS NULL AND "
                                               "Prefix IS NULL AND Define IS NULL"),
                                4)
                  ->Fields(0)
                  .toInt(),
              1);
    gJet.Disconnect();

    // Lower and upper case stand together, not upper case first.
    EXPECT_EQ(names(QStringLiteral("SELECT DISTINCT ID, Name FROM Api WHERE Prefix = 65 ORDER BY Name")),
              (QStringList{QStringLiteral("ab"), QStringLiteral("Ab"), QStringLiteral("AC"),
                           QStringLiteral("ad")}));
}

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList hiddenFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST_F(Store, EveryBuildIsMarkedAsOursWithANewGeneration) {
    gJet.CreateMDB()->commit();
    const StoreStamp first = StoreStamp::read(gMdbPath);
    EXPECT_TRUE(first.isOurs());
    EXPECT_NE(first.generation, 0u);
    EXPECT_TRUE(first.sameStoreAs(StoreStamp::read(gMdbPath)));
    gJet.CreateMDB()->commit();
    const StoreStamp second = StoreStamp::read(gMdbPath);
    EXPECT_TRUE(second.isOurs());
    EXPECT_NE(second.generation, first.generation);
    EXPECT_FALSE(second.sameStoreAs(first));

    // A store of an earlier build has no mark: told apart by size and time.
    const QString old = folder() + QStringLiteral("/old.mdb");
    Database(old, Database::Mode::CreateNew).execute(QStringLiteral("CREATE TABLE Api(ID)"));
    const StoreStamp unmarked = StoreStamp::read(old);
    EXPECT_TRUE(unmarked.isSqlite);
    EXPECT_FALSE(unmarked.isOurs());
    EXPECT_TRUE(unmarked.sameStoreAs(StoreStamp::read(old)));
    EXPECT_FALSE(StoreStamp::read(folder() + QStringLiteral("/missing.mdb")).exists);
}

TEST_F(Store, ABuildThatIsNotCommittedLeavesTheOldStoreAsItWas) {
    gJet.CreateMDB()->commit();
    const QByteArray before = bytesOf(gMdbPath);
    {
        std::unique_ptr<StoreBuild> build = gJet.CreateMDB();
        TableRecordset api(build->database(), QStringLiteral("Api"));
        api.AddNew();
        api.Fields(QStringLiteral("ID")) = 1;
        api.Fields(QStringLiteral("IDKid")) = 1;
        api.Update();
        EXPECT_EQ(hiddenFiles(folder()).size(), 1u); // the build's own file, beside the store
        EXPECT_EQ(bytesOf(gMdbPath), before);
    }
    EXPECT_EQ(bytesOf(gMdbPath), before);
    EXPECT_EQ(hiddenFiles(folder()), QStringList());

    // A failing step: the error names the store, never the temporary file,
    // and that file is gone before the report is shown.
    std::unique_ptr<StoreBuild> build = gJet.CreateMDB();
    try {
        build->fill([&] { build->database().execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")); });
        ADD_FAILURE() << "the step should have failed";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.description.endsWith(gMdbPath)) << e.description.toStdString();
        EXPECT_FALSE(e.description.contains(QStringLiteral(".tmp"))) << e.description.toStdString();
    }
    EXPECT_EQ(hiddenFiles(folder()), QStringList());
    EXPECT_EQ(bytesOf(gMdbPath), before);
}

TEST_F(Store, LeftoversOfKilledRunsGoButALiveRunsFileStays) {
    const QStringList ours = {QStringLiteral(".Vorquel.mdb.0123abcd.tmp"),
                              QStringLiteral(".Vorquel.mdb.ffffffff.tmp")};
    const QStringList others = {
        QStringLiteral(".Vorquel.mdb.0123ABCD.tmp"), // not a name we make
        QStringLiteral(".Vorquel.mdb.0123abc.tmp"),          QStringLiteral(".Vorquel.mdb.0123abcde.tmp"),
        QStringLiteral(".Other.mdb.0123abcd.tmp"),           QStringLiteral("Vorquel.mdb.0123abcd.tmp"),
        QStringLiteral(".Vorquel.mdb.0123abcd.tmp-journal"),
    };
    for (const QString& name : ours + others)
        writeFile(name, "leftover");
    std::unique_ptr<StoreBuild> live = gJet.CreateMDB();
    QStringList expected = others.filter(QRegularExpression(QStringLiteral("^\\.")));
    expected << hiddenFiles(folder()).filter(
        QRegularExpression(QStringLiteral("^\\.Vorquel\\.mdb\\.[0-9a-f]{8}\\.tmp$")));
    ASSERT_EQ(expected.size(), others.size()) << "the live build's file";

    // A second run at the same moment removes nothing of the first one's.
    gJet.CreateMDB()->commit();
    expected.sort();
    QStringList left = hiddenFiles(folder());
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/Vorquel.mdb.0123abcd.tmp")));
    live->commit();
    EXPECT_TRUE(StoreStamp::read(gMdbPath).isOurs());
}

TEST_F(Store, TheNewStoreKeepsTheOldOnesModeAndGroupAndALinkStaysALink) {
    gJet.CreateMDB()->commit();
    const struct {
        QFileDevice::Permissions permissions;
    } modes[] = {
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup},
        {QFileDevice::WriteOther | QFileDevice::ReadOther | QFileDevice::ReadOwner}};
    for (const auto& m : modes) {
        ASSERT_TRUE(QFile::setPermissions(gMdbPath, m.permissions));
        if (geteuid() == 0) { // any group will do for root; 65534 is the usual "nogroup"
            ASSERT_EQ(chown(QFile::encodeName(gMdbPath).constData(), static_cast<uid_t>(-1), 65534), 0);
        }
        const QFileInfo before(gMdbPath);
        gJet.CreateMDB()->commit();
        const QFileInfo after(gMdbPath);
        EXPECT_EQ(after.permissions() & 0x7077, before.permissions() & 0x7077); // owner, group, others
        EXPECT_EQ(after.groupId(), before.groupId());
    }

    // The link's target gets the new store, in the target's folder.
    QDir(folder()).mkdir(QStringLiteral("real"));
    const QString target = folder() + QStringLiteral("/real/store.mdb");
    ASSERT_TRUE(QFile::link(target, folder() + QStringLiteral("/link.mdb")));
    gMdbPath = folder() + QStringLiteral("/link.mdb");
    for (int round = 0; round < 2; ++round) { // first with a dangling link, then over a store
        gJet.CreateMDB()->commit();
        EXPECT_TRUE(QFileInfo(gMdbPath).isSymLink());
        EXPECT_TRUE(StoreStamp::read(target).isOurs());
    }
}

TEST_F(Store, AStoreMarkedReadOnlyOrAFolderInItsPlaceIsNotReplaced) {
    // Judged by the mode bits alone: root could write the file, but the user
    // marked it read-only on purpose.
    gJet.CreateMDB()->commit();
    const QByteArray before = bytesOf(gMdbPath);
    for (QFileDevice::Permissions p :
         {QFileDevice::Permissions(QFileDevice::ReadOwner),
          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
          QFileDevice::Permissions()}) {
        ASSERT_TRUE(QFile::setPermissions(gMdbPath, p));
        expectReportedEnd([] { (void)gJet.CreateMDB(); }, QStringLiteral("CJet.CreateMDB"));
        EXPECT_TRUE(boxes().boxes.back().text.contains(gMdbPath));
        QFile::setPermissions(gMdbPath, QFileDevice::ReadOwner);
        EXPECT_EQ(bytesOf(gMdbPath), before);
        EXPECT_EQ(hiddenFiles(folder()), QStringList());
    }
}
