#include "platform/core/codecs.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "support/harness.h"

#include <QDialog>
#include <QFile>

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
