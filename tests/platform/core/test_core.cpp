#include "platform/core/codecs.h"
#include "platform/core/line_reader.h"
#include "platform/core/messages.h"
#include "platform/core/owned_folder.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "support/harness.h"

#include <QBuffer>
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

// What the message frame hands the box, and so the recorder: ordinary
// messages as written, also a sentence quoting two values of 100 characters;
// a value quoted through messageValue keeps its head and its end around "…"
// past 100 characters; a line past the bound keeps its head and its end;
// past 20 lines one line "…"; past 1 000 characters a cut ending in "…";
// never half a character outside the basic plane.
struct ShownTextCase {
    const char *name;
    QString text;
    QString shown;
};

TEST_F(UiTest, MessagesShowLongValuesShortened)
{
    const QString e(QChar(0x2026));
    const QString prefix = QStringLiteral("Excel表的第2行:商品信息中没有商品编号为:");
    const QString suffix = QStringLiteral("的信息,请先将它加入到商品信息界面中!");
    QStringList many, kept;
    for (int i = 1; i <= 30; ++i)
        many << QString::number(i);
    kept = many.mid(0, 19) << e;
    const QString g = QString::fromUcs4(U"\U00020000"); // one character, two UTF-16 units
    const QString longLine(100, QLatin1Char('x'));
    const ShownTextCase cases[] = {
        {"ordinary", QStringLiteral("保存成功!"), QStringLiteral("保存成功!")},
        {"ordinary, several lines", QStringLiteral("以下商品:\n00001\n00002"), QStringLiteral("以下商品:\n00001\n00002")},
        {"a line at the bound", QString(400, QLatin1Char('9')), QString(400, QLatin1Char('9'))},
        {"two values at their bound in a sentence", prefix + QString(100, QLatin1Char('9')) + suffix
             + QString(100, QLatin1Char('8')) + suffix,
         prefix + QString(100, QLatin1Char('9')) + suffix + QString(100, QLatin1Char('8')) + suffix},
        {"a long value quoted as it is", prefix + QString(40000, QLatin1Char('9')) + suffix,
         prefix + QString(200 - prefix.size(), QLatin1Char('9')) + e + QString(199 - suffix.size(), QLatin1Char('9'))
             + suffix},
        {"a long value quoted shortened", prefix + qv::messageValue(QString(40000, QLatin1Char('9'))) + suffix,
         prefix + QString(50, QLatin1Char('9')) + e + QString(49, QLatin1Char('9')) + suffix},
        {"30 lines", many.join(QLatin1Char('\n')), kept.join(QLatin1Char('\n'))},
        {"20 long lines", QStringList(20, longLine).join(QLatin1Char('\n')),
         QStringList(20, longLine).join(QLatin1Char('\n')).left(999) + e},
        {"a pair at the head's cut", QString(199, QLatin1Char('a')) + g + QString(700, QLatin1Char('b')),
         QString(199, QLatin1Char('a')) + e + QString(199, QLatin1Char('b'))},
        {"a pair at the tail's cut", QString(700, QLatin1Char('a')) + g + QString(198, QLatin1Char('b')),
         QString(200, QLatin1Char('a')) + e + QString(198, QLatin1Char('b'))},
        {"a value's pair at its head's cut", qv::messageValue(QString(49, QLatin1Char('a')) + g + QString(99, QLatin1Char('b'))),
         QString(49, QLatin1Char('a')) + e + QString(49, QLatin1Char('b'))},
        {"a value at its bound", qv::messageValue(QString(100, QChar(0x540D))), QString(100, QChar(0x540D))},
    };
    for (const ShownTextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qv::messageText(c.text), c.shown);
        rec().clear();
        qv::showInfo(c.text);
        qv::askYesNo(c.text);
        qv::askConfirm(c.text);
        EXPECT_EQ(rec().texts(), QStringList(3, c.shown));
        rec().clear();
        qv::showError(c.text);
        EXPECT_EQ(rec().texts(), QStringList{qv::messageText(qv::kUncaughtPrefix + QLatin1Char('\n') + c.text)});
    }
}

// A text read a line at a time: line ends "\n" and "\r\n", a last line
// without its end, and a line past the bound refused by its number.
TEST(LineReader, LinesAndTheBound)
{
    struct {
        const char *name;
        QByteArray bytes;
        QList<QByteArray> lines; ///< read before the end or the refusal
        int tooLong;             ///< the refused line's number; 0: read to the end
    } cases[] = {
        {"empty", "", {}, 0},
        {"line ends", "a\nbb\r\n\ncccc", {"a", "bb", "", "cccc"}, 0},
        {"a closing line end", "a\n", {"a"}, 0},
        {"exactly the bound, with \\r\\n", "abcd\r\nx", {"abcd", "x"}, 0},
        {"past the bound, ended", "ab\nabcde\nx", {"ab"}, 2},
        {"past the bound, last line", "ab\nabcde", {"ab"}, 2},
        {"far past the bound", "ab\n" + QByteArray(1 << 20, 'z') + "\nx", {"ab"}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        qv::LineReader reader(&buffer, 4);
        QList<QByteArray> read;
        QByteArray line;
        qv::LineReader::Result r;
        while ((r = reader.next(&line)) == qv::LineReader::Line)
            read << line;
        EXPECT_EQ(read, c.lines);
        EXPECT_EQ(r, c.tooLong ? qv::LineReader::TooLong : qv::LineReader::End);
        if (c.tooLong) {
            EXPECT_EQ(reader.lineNumber(), c.tooLong);
            EXPECT_TRUE(line.isEmpty());
            EXPECT_LE(buffer.pos(), 3 + 6); // no further than the bound into the long line
        }
    }
}

} // namespace
