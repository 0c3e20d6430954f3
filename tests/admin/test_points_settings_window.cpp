// The points settings window: what it shows of the two rows, its refusals in
// order, what it stores (both rows deleted when earning is off) and cur_sz
// following at once.
#include "admin_fixture.h"
#include "login/sp_jfglsz.h"
#include "shell/cur_sz.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using admintest::Admin;

// Checks how the points settings window turns two rows of sp_szb, jf and jf_kyyzf, into boxes and
// back again. A test calls FormShow to load the boxes, changes them, and saves with
// SpeedButton1Click; messages, rows and cur_sz are then compared. setChecked does not emit
// clicked, so after ticking a box whose handler enables others the tests call that handler
// themselves. Leaving the call out would keep the dependent boxes in their old state.
class PointsSettingsWindow : public Admin {
protected:
  QStringList stored() {
    // Joins key, number and text into one string per row, so a single comparison covers content
    // and number of rows. The sort puts jf before jf_kyyzf.
    return qvtest::rowsOf(db(), QStringLiteral("select gjz || '=' || sz || '=' || mc from sp_szb"
                                               " where gjz in ('jf', 'jf_kyyzf') order by gjz"));
  }
};

TEST_F(PointsSettingsWindow, NoRowsShowEarningOffAndSaveDeletesBoth) {
  // Only the payment row is stored. With no jf row, earning counts as off.
  qv::execScript(db(), QStringLiteral("insert into sp_szb (gjz, sz, mc) values ('jf_kyyzf', 1, '111100;1.5')"));
  Tsp_jfglsz_frm w;
  w.FormShow();
  EXPECT_FALSE(w.CheckBox1->isChecked());
  // a points-payment row while earning is off loads ticked but disabled
  EXPECT_TRUE(w.CheckBox4->isChecked());
  for (QWidget *c : std::initializer_list<QWidget *>{w.RadioButton1, w.RadioButton2, w.RadioButton3, w.Edit1,
                                                     w.Edit5, w.CheckBox2, w.CheckBox4, w.Edit6, w.CheckBox6})
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
  w.SpeedButton1Click();
  EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
  // The payment box was still ticked at the save, yet its row is gone: earning being off decides
  // for both rows.
  EXPECT_EQ(stored(), QStringList{});
  EXPECT_EQ(cur_sz.jf_kyyzf_k, QStringLiteral("N"));
}

TEST_F(PointsSettingsWindow, RefusalsInOrder) {
  Tsp_jfglsz_frm w;
  w.FormShow();
  w.CheckBox1->setChecked(true);
  w.CheckBox1Click();
  w.CheckBox4->setChecked(true);
  w.CheckBox4Click();
  EXPECT_TRUE(w.Edit1->isEnabled());
  EXPECT_FALSE(w.Edit3->isEnabled());
  // The four values go into Edit1, Edit2, Edit6 and Edit7. Each case has a single bad value among
  // good ones, so the message shows which box was refused and why.
  struct Case {
    const char *step, *points, *pointsPaid, *money, *message;
  } cases[] = {
      {"", "1", "100", "1", "交易金额不能为空!"},
      {"2.5", "1", "100", "1", "您输入的不是整数类型的交易金额!"},
      {"1000001", "1", "100", "1", "输入的交易金额太大了!"},
      {"0", "1", "100", "1", "交易金额要大于零!"},
      {"10", "x", "100", "1", "您输入的不是整数类型的积分!"},
      {"10", "1", "", "1", "积分不能为空!"},
      {"10", "1", "100", "", "金额不能为空!"},
      {"10", "1", "100", "abc", "您输入的不是小数类型的金额!"},
      {"10", "1", "100", "0", "金额要大于零!"},
      {"10", "1", "100", "1000001", "输入的金额太大了!"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    // Cleared for each case, so that exactly one message is proved per attempt.
    rec().clear();
    w.Edit1->setText(QString::fromLatin1(c.step));
    w.Edit2->setText(QString::fromLatin1(c.points));
    w.Edit6->setText(QString::fromLatin1(c.pointsPaid));
    w.Edit7->setText(QString::fromLatin1(c.money));
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
  }
  // None of the ten refused saves left a row behind, not even for the half that was valid.
  EXPECT_EQ(stored(), QStringList{});
}

// The window's examples: a step typed 0010 stored as 10, the money 1.456 as
// 1.46, the number-of-transactions basis as 3111;5; cur_sz follows without a
// new login.
TEST_F(PointsSettingsWindow, StoresRowsAndRefreshesTheSettings) {
  {
    Tsp_jfglsz_frm w;
    w.FormShow();
    w.CheckBox1->setChecked(true);
    w.CheckBox1Click();
    w.Edit1->setText(QStringLiteral("0010"));
    w.Edit2->setText(QStringLiteral("1"));
    w.CheckBox3->setChecked(true);
    w.CheckBox4->setChecked(true);
    w.CheckBox4Click();
    w.Edit6->setText(QStringLiteral("100"));
    w.Edit7->setText(QStringLiteral("1.456"));
    w.CheckBox5->setChecked(true);
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
    // After the save the boxes show the values as stored, not as typed.
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("10"));
    EXPECT_EQ(w.Edit7->text(), QStringLiteral("1.46"));
  }
  EXPECT_EQ(stored(), (QStringList{"jf=1=11010;1", "jf_kyyzf=1=101100;1.46"}));
  EXPECT_EQ(cur_sz.jf_kqjfgn_posb, QStringLiteral("Y"));
  EXPECT_EQ(cur_sz.jf_kyyzf_xschb, QStringLiteral("Y"));
  EXPECT_EQ(cur_sz.jf_kyyzf_je, QStringLiteral("1.46"));

  rec().clear();
  // A new window has nothing but the stored rows to go by, so these checks prove that they can be
  // read back.
  Tsp_jfglsz_frm w;
  w.FormShow();
  EXPECT_TRUE(w.RadioButton1->isChecked());
  EXPECT_EQ(w.Edit1->text(), QStringLiteral("10"));
  EXPECT_TRUE(w.CheckBox3->isChecked());
  w.RadioButton3->setChecked(true);
  // Called by hand after the radio button is set, to bring the enabled boxes in line with the new
  // basis.
  w.basisRule();
  EXPECT_FALSE(w.Edit1->isEnabled());
  w.Edit5->setText(QStringLiteral("5"));
  w.CheckBox3->setChecked(false);
  w.CheckBox4->setChecked(false);
  w.CheckBox4Click();
  w.SpeedButton1Click();
  // Unticking CheckBox4 removes the payment row altogether, while the jf row is rewritten in
  // place.
  EXPECT_EQ(stored(), QStringList{"jf=1=3111;5"});
  EXPECT_EQ(cur_sz.jf_kqjfgn_lb, QStringLiteral("3"));
  EXPECT_EQ(cur_sz.jf_kyyzf_k, QStringLiteral("N"));
}

} // namespace
