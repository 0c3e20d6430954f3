#include "platform/core/codecs.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "support/harness.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using qvtest::UiTest;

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

// A data folder the program makes is its user's alone, and so are the
// folders it makes inside it.
TEST_F(UiTest, TheDataFolderIsMadeForItsOwnerAlone)
{
    const QByteArray before = qgetenv("QUORVANE_HOME");
    const QString fresh = m_home + QStringLiteral("/new/home");
    qputenv("QUORVANE_HOME", fresh.toLocal8Bit());
    EXPECT_EQ(qv::dataDir(), fresh);
    qputenv("QUORVANE_HOME", before);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    EXPECT_FALSE(QFile::permissions(fresh) & others);
    EXPECT_TRUE(qv::makePrivateFolder(fresh + QStringLiteral("/append")));
    EXPECT_FALSE(QFile::permissions(fresh + QStringLiteral("/append")) & others);
    // a folder the operator named and made stays as it was
    QDir().mkpath(m_home + QStringLiteral("/shared"));
    QFile::setPermissions(m_home + QStringLiteral("/shared"), QFileDevice::Permissions(0x7755));
    EXPECT_TRUE(qv::makePrivateFolder(m_home + QStringLiteral("/shared")));
    EXPECT_TRUE(QFile::permissions(m_home + QStringLiteral("/shared")) & QFileDevice::ReadOther);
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

    const struct {
        QString path;
        bool removed;
    } cases[] = {{link, true}, {folder, true}, {QString(), false}, {QStringLiteral("/"), false},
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
