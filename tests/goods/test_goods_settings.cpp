// The goods picture and goods wizard settings windows and their sp_szb rows.
#include "goods_fixture.h"

#include "login/sp_xtcssz.h"
#include "login/sp_xtcssz_sptp.h"
#include "login/goods_preview.h"
#include "login/sp_xtcssz_spxjl.h"
#include "shell/cur_sz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QRadioButton>
#include <QToolButton>

// Drives the settings windows for goods pictures and the goods wizard as a user would, then
// compares the stored sp_szb rows and the recorded message texts with exact expectations. Control
// runs from widget changes through SpeedButton1Click, which stores or refuses the settings, to
// rowsOf, which reads the table back as one string. The picture test also checks the in-memory
// cur_sz. Steps within a test build on rows left by earlier saves, so their order matters.
void qv_register_goods_windows();

namespace {
// Takes comma-separated keys and returns "gjz=sz/mc" entries sorted by key and joined by spaces. A
// key without a row adds nothing, so exact comparison also proves absence; a null mc reads as
// empty text.
QString rowsOf(QSqlDatabase db, const QString &keys)
{
    QStringList out;
    QSqlQuery q = qv::exec(db, QStringLiteral("select gjz, sz, coalesce(mc, '') from sp_szb where gjz = any(string_to_array(:k, ',')) order by gjz"),
                           {{"k", keys}});
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString() + QLatin1Char('/') + q.value(2).toString();
    return out.join(QLatin1Char(' '));
}
} // namespace

class GoodsSettings : public GoodsFixture {};

TEST_F(GoodsSettings, PictureSettingsRows)
{
    const QString keys = QStringLiteral("sptp,wz,lj");
    const QString folder = m_home + QStringLiteral("/pics");
    QDir().mkpath(folder);
    {
        Tsp_xtcssz_sptp_frm w;
        w.show();
        EXPECT_TRUE(w.RadioButton1->isChecked());
        EXPECT_FALSE(w.Edit181->isEnabled());
        w.RadioButton3->setChecked(true);
        // The literal is two backslashes. The row must hold the bare folder while cur_sz.lj ends
        // in a single slash, so trailing separators are normalised differently for each.
        w.Edit181->setText(folder + QStringLiteral("\\\\"));
        w.SpeedButton1Click();
        EXPECT_EQ(rowsOf(db(), keys), QStringLiteral("lj=0/") + folder + QStringLiteral(" wz=2/商品图片存放方式"));
        EXPECT_EQ(cur_sz.wz, 2);
        EXPECT_EQ(cur_sz.lj, folder + QLatin1Char('/'));
    }
    {
        // A new window after the first is destroyed shows that the choice survives beyond the
        // widgets.
        Tsp_xtcssz_sptp_frm w;
        w.show();
        EXPECT_TRUE(w.RadioButton3->isChecked());
        EXPECT_EQ(w.Edit181->text(), folder);
        w.Edit181->setText(folder + QStringLiteral("/missing"));
        w.SpeedButton1Click();
        // Turning pictures off replaces the wz and lj rows with sptp=0, so the missing folder
        // still in Edit181 no longer blocks the save.
        w.CheckBox2->setChecked(true);
        w.SpeedButton1Click();
        EXPECT_EQ(rowsOf(db(), keys), QStringLiteral("sptp=0/商品图片"));
        EXPECT_EQ(cur_sz.sptp, 0);
    }
    {
        Tsp_xtcssz_sptp_frm w;
        w.show();
        EXPECT_TRUE(w.CheckBox2->isChecked());
        EXPECT_FALSE(w.RadioButton1->isEnabled());
        w.CheckBox2->setChecked(false);
        // Clearing CheckBox2 leaves no storage mode selected, so this save is refused with the
        // fourth message below; choosing RadioButton2 lets the next one through.
        w.SpeedButton1Click();
        w.RadioButton2->setChecked(true);
        w.SpeedButton1Click();
        EXPECT_EQ(rowsOf(db(), keys), QStringLiteral("wz=1/商品图片存放方式"));
    }
    // The recorder is not cleared between windows, so this lists the outcomes of all five saves in
    // order.
    EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("数据保存成功!"), QStringLiteral("图片路径不存在,请重新设置!"),
                                          QStringLiteral("数据保存成功!"), QStringLiteral("请选择一种商品图片存放方式!"),
                                          QStringLiteral("数据保存成功!")}));
}

TEST_F(GoodsSettings, WizardSettingsRowsAndPreview)
{
    qv_register_goods_windows();
    struct Case {
        bool off;
        const char *page;
        bool hide[4];
        const char *row;     ///< expected sp_szb row, empty: none
        const char *message; ///< expected message
    } cases[] = {
        {false, "条码信息", {false, false, false, false}, "spxjl=1/spxjl_mrxsy:sptxm;", "数据保存成功!"},
        {false, "", {false, true, false, false}, "spxjl=1/spxjl_kcxx;", "数据保存成功!"},
        {false, "商品信息", {false, false, false, false}, "", "数据保存成功!"},
        {true, "", {true, true, true, true}, "spxjl=0/", "数据保存成功!"},
        {false, "高清图", {false, false, false, true}, "spxjl=0/", "由于已经选择了不显示高清图,请选择其它的默认显示页!"},
        {false, "", {true, true, true, true}, "spxjl=0/", "显示商品小精灵,则至少要有一个界面显示!"},
        {false, "别的", {false, false, false, false}, "spxjl=0/", "没有这个默认显示页,请从下拉框中选择!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        rec().clear();
        Tsp_xtcssz_spxjl_frm w;
        w.show();
        ASSERT_NE(w.sp_sp01_frm1, nullptr);
        w.CheckBox1->setChecked(c.off);
        // The combo box is editable, so this can also set a text outside its list, which the last
        // case needs.
        w.ComboBox120->setCurrentText(QString::fromUtf8(c.page));
        const QList<QCheckBox *> hides{w.CheckBox3, w.CheckBox4, w.CheckBox5, w.CheckBox6};
        for (int i = 0; i < 4; ++i) {
            hides[i]->setChecked(c.hide[i]);
            // setChecked does not emit clicked, so the signal is sent by hand to run handlers tied
            // to a real click.
            emit hides[i]->clicked(c.hide[i]);
        }
        w.SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(rowsOf(db(), QStringLiteral("spxjl")), QString::fromUtf8(c.row));
    }
    // Reading back: wizard off forgets the page; the preview follows the boxes.
    qv::execScript(db(), QStringLiteral("update sp_szb set sz = 1, mc = 'spxjl_mrxsy:kcxx;spxjl_sptxm;' where gjz = 'spxjl'"));
    Tsp_xtcssz_spxjl_frm w;
    w.show();
    EXPECT_EQ(w.ComboBox120->currentText(), QStringLiteral("库存信息"));
    EXPECT_TRUE(w.CheckBox5->isChecked());
    // Hiding sptxm ticks CheckBox5 and removes page index 2 from the preview, while kcxx at index
    // 1 stays visible.
    EXPECT_FALSE(w.sp_sp01_frm1->isPageVisible(2));
    EXPECT_TRUE(w.sp_sp01_frm1->isPageVisible(1));
}

// A page typed into 默认显示页 and confirmed by Enter joins no list: the
// four pages stay the items, and the save refuses the typed one.
TEST_F(GoodsSettings, TypedDefaultPageIsNotAddedToTheList)
{
    qv_register_goods_windows();
    Tsp_xtcssz_spxjl_frm w;
    w.show();
    w.ComboBox120->setFocus();
    w.ComboBox120->lineEdit()->clear();
    w.ComboBox120->lineEdit()->insert(QStringLiteral("别的")); // typed
    // By default an editable QComboBox inserts its text as a new item on Return, which would make
    // five items here.
    QTest::keyClick(w.ComboBox120->lineEdit(), Qt::Key_Return);
    QStringList items;
    for (int i = 0; i < w.ComboBox120->count(); ++i)
        items << w.ComboBox120->itemText(i);
    EXPECT_EQ(items, (QStringList{"商品信息", "库存信息", "条码信息", "高清图"}));
    rec().clear();
    w.ComboBox120->setCurrentText(QStringLiteral("别的"));
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{"没有这个默认显示页,请从下拉框中选择!"});
    EXPECT_EQ(w.ComboBox120->count(), 4);
}

TEST_F(GoodsSettings, SystemSettingsHubOpensBothWindows)
{
    Tsp_xtcssz_frm hub;
    // Answers the modal dialogs with Rejected, so the clicks below return without user input; it
    // must be set before them.
    rec().onModal = [](QDialog *) { return int(QDialog::Rejected); };
    qvtest::child<QToolButton>(&hub, QStringLiteral("SpeedButton13"))->click();
    qvtest::child<QToolButton>(&hub, QStringLiteral("SpeedButton14"))->click();
    EXPECT_EQ(rec().modalClasses, (QStringList{QStringLiteral("Tsp_xtcssz_sptp_frm"), QStringLiteral("Tsp_xtcssz_spxjl_frm")}));
    // Both global window pointers must be null again once the dialogs have closed.
    EXPECT_EQ(sp_xtcssz_sptp_frm, nullptr);
    EXPECT_EQ(sp_xtcssz_spxjl_frm, nullptr);
}
