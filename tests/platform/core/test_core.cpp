#include "platform/core/codecs.h"
#include "platform/core/messages.h"
#include "platform/core/owned_folder.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "support/harness.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qvtest::UiTest;

// The permission bits of `path` itself (a link's own when it is one).
mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Codecs, GbkRoundTrip)
{
    const QString text = QStringLiteral("采购进货ABC");
    const QByteArray gbk = qv::toGbk(text);
    EXPECT_EQ(gbk.size(), 11); // four characters of two bytes, three ASCII
    EXPECT_EQ(qv::fromGbk(gbk), text);
    EXPECT_EQ(qv::fromGbk(QByteArray("\x81", 1)), QStringLiteral("?"));
}

TEST_F(UiTest, RegistryIsPrivateIniInDataFolder)
{
    EXPECT_EQ(qv::dataDir(), m_home);
    qv::Registry reg(QStringLiteral("SOFTWARE/quorvane30626"));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("Showing")));
    reg.writeString(QStringLiteral("Showing"), QStringLiteral("N"));
    EXPECT_EQ(qv::Registry(QStringLiteral("SOFTWARE/quorvane30626")).readString(QStringLiteral("Showing")), QStringLiteral("N"));
    const auto perms = QFile::permissions(qv::Registry::fileName());
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    reg.deleteValue(QStringLiteral("Showing"));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("Showing")));
}

// The data folder is its user's alone, whether the program makes it or
// finds it made open (by the operator, or named by QUORVANE_HOME), and so are
// the folders the program makes inside it; someone else's folder is left as
// it is.
TEST_F(UiTest, TheDataFolderIsMadeForItsOwnerAlone)
{
    const QByteArray before = qgetenv("QUORVANE_HOME");
    const QString fresh = m_home + QStringLiteral("/new/home");
    const QString made = m_home + QStringLiteral("/made");
    QDir().mkpath(made);
    ASSERT_EQ(::chmod(QFile::encodeName(made).constData(), 0755), 0);
    for (const QString &home : {fresh, made}) {
        SCOPED_TRACE(home.toStdString());
        qputenv("QUORVANE_HOME", home.toLocal8Bit());
        EXPECT_EQ(qv::dataDir(), home);
        EXPECT_TRUE(QFileInfo(home).isDir());
        EXPECT_EQ(modeOf(home), 0700u);
        EXPECT_TRUE(qv::makePrivateFolder(home + QStringLiteral("/append")));
        EXPECT_EQ(modeOf(home + QStringLiteral("/append")), 0700u);
    }
    qputenv("QUORVANE_HOME", before);
    // a folder of another user's, and a shared one (sticky, as /tmp), stay as they were
    const QString theirs = m_home + QStringLiteral("/theirs");
    const QString shared = m_home + QStringLiteral("/shared");
    const struct passwd *other = ::getpwnam("nobody");
    for (const QString &folder : {theirs, shared}) {
        SCOPED_TRACE(folder.toStdString());
        QDir().mkpath(folder);
        if (folder == theirs) {
            if (::geteuid() != 0 || !other)
                continue; // only root can give a folder away
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), other->pw_uid, other->pw_gid), 0);
        }
        const mode_t mode = folder == shared ? 01777 : 0755;
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        EXPECT_TRUE(qv::makePrivateFolder(folder));
        EXPECT_EQ(modeOf(folder), mode);
    }
}

// A file of the data folder is made its owner's alone before anything is
// written into it, and one an older program left open is closed; a link in
// its place is neither followed nor changed.
TEST_F(UiTest, AFileOfTheDataFolderIsMadeForItsOwnerAlone)
{
    const QString target = m_home + QStringLiteral("/target");
    QFile(target).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    const QString open = m_home + QStringLiteral("/open.txt");
    {
        QFile f(open);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(target, m_home + QStringLiteral("/link.txt")));
    const struct {
        QString file;
        bool made;
        QString then; // the file whose mode is then
        mode_t mode;
    } cases[] = {{m_home + QStringLiteral("/new.txt"), true, m_home + QStringLiteral("/new.txt"), 0600},
                 {open, true, open, 0600},
                 {m_home + QStringLiteral("/link.txt"), false, target, 0644}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(qv::makePrivateFile(c.file), c.made);
        EXPECT_EQ(modeOf(c.then), c.mode);
    }
    EXPECT_TRUE(QFileInfo(m_home + QStringLiteral("/link.txt")).isSymLink());
    QFile f(open);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kept\n"));
}

// A folder goes with what it holds; a symbolic link goes as a link, and what
// it points to stays whole.
TEST_F(UiTest, RemovingAFolderNeverFollowsALink)
{
    const QString target = m_home + QStringLiteral("/target");
    QDir().mkpath(target + QStringLiteral("/inner"));
    QFile(target + QStringLiteral("/inner/keep.jpg")).open(QIODevice::WriteOnly);
    const QString folder = m_home + QStringLiteral("/folder");
    QDir().mkpath(folder + QStringLiteral("/sub"));
    QFile(folder + QStringLiteral("/sub/gone.jpg")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/sub/link")));
    const QString link = m_home + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(target, link));
    // a link named as a folder ("link/", "link/.") names the link too
    const QString slashed = m_home + QStringLiteral("/slashed");
    ASSERT_TRUE(QFile::link(target, slashed));
    const QString dotted = m_home + QStringLiteral("/dotted");
    ASSERT_TRUE(QFile::link(target, dotted));

    const struct {
        QString path;
        bool removed;
    } cases[] = {{link, true},
                 {slashed + QStringLiteral("/"), true},
                 {dotted + QStringLiteral("//."), true},
                 {folder, true},
                 {QString(), false},
                 {QStringLiteral("/"), false},
                 {m_home + QStringLiteral("/missing"), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(qv::removeFolder(c.path), c.removed);
        if (c.removed) {
            EXPECT_FALSE(QFileInfo(c.path).exists() || QFileInfo(c.path).isSymLink());
        }
        EXPECT_TRUE(QFile::exists(target + QStringLiteral("/inner/keep.jpg")));
    }
}

// In a folder of one owner the program touches plain files of that owner
// alone, and never through a link: a link (to a file or a folder), a pipe,
// another user's file or another name of one is neither read, written nor
// changed, and a link removed goes as a link. Run as root, the folder and its
// files belong to another user, as the database server's do.
TEST_F(UiTest, AnOwnedFolderIsNeverLeftThroughALink)
{
    const struct passwd *nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0 && nobody;
    const uid_t owner = root ? nobody->pw_uid : ::geteuid();
    const QString dir = m_home + QStringLiteral("/owned");
    const QString outside = m_home + QStringLiteral("/outside");
    QDir().mkpath(dir + QStringLiteral("/sub"));
    QDir().mkpath(outside);
    auto write = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const QString target = outside + QStringLiteral("/target");
    ASSERT_TRUE(write(target, "outside\n"));
    ASSERT_TRUE(write(dir + QStringLiteral("/plain"), "inside\n"));
    ASSERT_TRUE(write(dir + QStringLiteral("/mine"), "mine\n"));
    ASSERT_TRUE(QFile::link(target, dir + QStringLiteral("/link")));
    ASSERT_TRUE(QFile::link(outside, dir + QStringLiteral("/folder-link")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + QStringLiteral("/pipe")).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
    // another name of this user's file: only root's is someone else's
    if (root)
        ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir + QStringLiteral("/second-name")).constData()), 0);
    if (root)
        for (const char *name : {"", "/sub", "/plain"})
            ASSERT_EQ(::lchown(QFile::encodeName(dir + QLatin1String(name)).constData(), owner, nobody->pw_gid), 0);

    const qv::OwnedFolder folder(dir, owner);
    ASSERT_TRUE(folder.isOpen()) << folder.error().toStdString();
    EXPECT_TRUE(folder.folder(QStringLiteral("sub")).isOpen());
    EXPECT_FALSE(folder.folder(QStringLiteral("folder-link")).isOpen());
    EXPECT_FALSE(folder.folder(QStringLiteral("..")).isOpen());
    EXPECT_FALSE(qv::OwnedFolder(dir + QStringLiteral("/folder-link"), owner).isOpen());
    const struct {
        const char *name;
        bool owned;       // read, written and its mode set as the owner's
        bool readAsMine;  // read when a file of this user's with no other name counts too
    } cases[] = {{"plain", true, true},        {"mine", !root, true},       {"link", false, false},
                 {"pipe", false, false},       {"second-name", false, false}, {"missing", false, false},
                 {"../outside/target", false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        QByteArray bytes;
        EXPECT_EQ(folder.hasFile(name), c.owned);
        EXPECT_EQ(folder.read(name, &bytes), c.owned);
        EXPECT_EQ(folder.read(name, &bytes, 100, true), c.readAsMine);
        EXPECT_EQ(folder.readTail(name, &bytes, 3), c.owned);
        EXPECT_EQ(folder.setMode(name, 0600), c.owned);
        EXPECT_EQ(folder.write(name, "written\n"), c.owned);
        if (!c.owned)
            EXPECT_FALSE(folder.error().isEmpty());
    }
    QByteArray bytes;
    ASSERT_TRUE(folder.readTail(QStringLiteral("plain"), &bytes, 3));
    EXPECT_EQ(bytes, QByteArray("en\n"));
    EXPECT_TRUE(folder.error().contains(QStringLiteral("outside"))) << "names the file it refused";
    EXPECT_TRUE(folder.remove(QStringLiteral("link")));
    EXPECT_FALSE(QFileInfo(dir + QStringLiteral("/link")).isSymLink());
    // what the links and the second name lead to stays as it was
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("outside\n"));
    EXPECT_EQ(modeOf(target), 0644u);
}

TEST_F(UiTest, ProgramFolderIniIsRead)
{
    EXPECT_EQ(qv::readIni(qv::programFile(QStringLiteral("sp_xtbb.dll")), QStringLiteral("sp"), QStringLiteral("xtmc")),
              QStringLiteral("quorvane"));
    EXPECT_EQ(qv::readIni(m_home + QStringLiteral("/missing.ini"), QStringLiteral("sp"), QStringLiteral("x"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(UiTest, RecorderCapturesMessagesAndScriptsModals)
{
    qv::showInfo(QStringLiteral("保存成功!"));
    rec().answers = {false};
    EXPECT_FALSE(qv::askYesNo(QStringLiteral("真的要删除吗?")));
    EXPECT_TRUE(qv::askConfirm(QStringLiteral("文件已存在,是否覆盖?")));
    ASSERT_EQ(rec().messages.size(), 3);
    EXPECT_EQ(rec().messages.at(0).caption, QStringLiteral("信息框"));
    EXPECT_EQ(rec().messages.at(2).caption, QStringLiteral("确认框"));
    QDialog d;
    rec().onModal = [](QDialog *dlg) { dlg->setWindowTitle(QStringLiteral("seen")); return int(QDialog::Accepted); };
    EXPECT_EQ(qv::showModal(&d), QDialog::Accepted);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("seen"));
    EXPECT_EQ(rec().modalClasses, QStringList{QStringLiteral("QDialog")});
}

} // namespace
