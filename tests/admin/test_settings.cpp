// The settings windows over sp_szb: decimal places (checks, rows, masks at
// once), the module switches with their restart round trip, and the goods
// cost method with its document kinds.
#include "admin_fixture.h"
#include "login/settings_store.h"
#include "login/sp_spcbjsfs.h"
#include "login/sp_xtcssz.h"
#include "login/sp_xtcssz_xsws.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/cur_sz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

using admintest::Admin;

// Runs the windows that keep program-wide settings in sp_szb and checks three things after a save:
// the rows, the values in cur_sz, and whether the program was told to restart. A setting at its
// default has no row, so going back to the default deletes it. Some changes reach cur_sz at once;
// the module switches need a restart and are picked up by the next login. Windows are opened in
// inner blocks so that each one is gone before the next loads its state.
class Settings : public Admin {
protected:
  struct Row {
    int sz;
    QString mc;
    bool operator==(const Row &o) const { return sz == o.sz && mc == o.mc; }
  };
  // An empty result means that there is no row, which the tests must tell apart from a row storing
  // 0.
  std::optional<Row> row(const char *key) {
    QSqlQuery q = qv::exec(
        db(), QStringLiteral("select sz, mc from sp_szb where gjz = :k"),
        {{"k", QString::fromLatin1(key)}});
    if (!q.next())
      return std::nullopt;
    return Row{q.value(0).toInt(), q.value(1).toString()};
  }
};

TEST_F(Settings, DecimalPlacesRefuseWhatIsNotAPlaceCount) {
  Tsp_xtcssz_xsws_frm w;
  // sp_szb holds no row yet, so this is the default of two places.
  EXPECT_EQ(w.Edit1->text(), QStringLiteral("2"));
  // The accepted range is 0 to 9, and the boxes are checked in the order quantity, unit price,
  // amount. The last case has three bad boxes but expects only the message for the first.
  struct Case {
    const char *sn, *dj, *ze, *message;
  } cases[] = {
      {"", "2", "2", "数量不能为空!"},
      {"3.5", "2", "2", "您输入的不是整数类型的数量!"},
      {"-1", "2", "2", "数量不能小于零!"},
      {"2", "10", "2", "单价不能大于9!"},
      {"2", "x", "2", "您输入的不是整数类型的单价!"},
      {"2", "2", "-1", "金额不能小于零!"},
      {"2", "2", "", "金额不能为空!"},
      {"12", "", "", "数量不能大于9!"}, // the first failure ends the save
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    rec().clear();
    w.Edit1->setText(QString::fromLatin1(c.sn));
    w.Edit2->setText(QString::fromLatin1(c.dj));
    w.Edit3->setText(QString::fromLatin1(c.ze));
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(c.message)});
  }
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_szb")), 0);
  EXPECT_EQ(cur_sz.sl, QStringLiteral("0.##"));
}

TEST_F(Settings, DecimalPlacesStoreRowsAndSetTheMasksAtOnce) {
  // A stored value other than the default, so that the save below has a row to remove.
  qv::execScript(
      db(), QStringLiteral(
                "insert into sp_szb (gjz, sz, mc) values ('ze', 4, '金额')"));
  {
    Tsp_xtcssz_xsws_frm w;
    EXPECT_EQ(w.Edit3->text(), QStringLiteral("4"));
    // 0 and 9 are the two ends of the accepted range.
    w.Edit1->setText(QStringLiteral("0"));
    w.Edit2->setText(QStringLiteral("9"));
    w.Edit3->setText(QStringLiteral("2"));
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  EXPECT_EQ(row("sn"), (Row{0, QStringLiteral("数量")}));
  EXPECT_EQ(row("dj"), (Row{9, QStringLiteral("单价")}));
  EXPECT_FALSE(row("ze")); // back at the default 2: no row
  EXPECT_EQ(cur_sz.sl, QStringLiteral("0"));
  EXPECT_EQ(cur_sz.z_sl, QStringLiteral("0"));
  // Nine places give nine # signs, which drop trailing zeros; the z_ masks use 0 instead and keep
  // them. With 0 places both forms shrink to a plain 0, without a decimal point.
  EXPECT_EQ(cur_sz.dj, QStringLiteral("0.#########"));
  EXPECT_EQ(cur_sz.z_dj, QStringLiteral("0.000000000"));
  EXPECT_EQ(cur_sz.je, QStringLiteral("0.##"));
  EXPECT_EQ(cur_sz.z_je, QStringLiteral("0.00"));
}

TEST_F(Settings, StoreWritesAllKeysOrNone) {
  const QList<qv::login::GlobalSetting> rows{
      {QStringLiteral("sn"), 4, QStringLiteral("数量"), {}},
      {QStringLiteral("dj"), 5, QStringLiteral("单价"), {}}};
  // The callback's division by zero makes the whole save fail. Neither key may remain and cur_sz
  // must keep its old mask, or the program and the table would disagree.
  EXPECT_THROW(
      qv::login::saveGlobalSettings(
          db(), rows,
          [](QSqlDatabase d) { qv::exec(d, QStringLiteral("select 1/0")); }),
      qv::DbError);
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_szb")), 0);
  EXPECT_EQ(cur_sz.sl, QStringLiteral("0.##"));
  // The same rows without the failing callback go in, which shows that the rows themselves were
  // not at fault. Four places for sn give the mask 0.####.
  qv::login::saveGlobalSettings(db(), rows);
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_szb")), 2);
  EXPECT_EQ(cur_sz.sl, QStringLiteral("0.####"));
}

TEST_F(Settings, ModuleSwitchRoundTripRestartsAndHidesTheMenuForEveryone) {
  ASSERT_TRUE(login(QStringLiteral("00000")));
  ASSERT_TRUE(actionVisible("jcxx_bbyhl"));
  {
    Tsp_xtcssz_frm w;
    // With no rows stored, all four switches count as on.
    for (QCheckBox *c : {w.CheckBox7, w.CheckBox8, w.CheckBox9, w.CheckBox10})
      EXPECT_TRUE(c->isChecked());
    // saving without a change writes nothing and does not restart
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from sp_szb")), 0);
    EXPECT_EQ(programEnded, 0);
  }
  rec().clear();
  {
    Tsp_xtcssz_frm w;
    w.CheckBox7->setChecked(false);
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(),
              (QStringList{QStringLiteral("数据保存成功!"),
                           QStringLiteral(
                               "由于设置了一些参数,本软件将会自动重新启动!")}));
  }
  // Off is stored as a row with 0, as only the default, on, goes without a row.
  EXPECT_EQ(row("bbmc"), (Row{0, QStringLiteral("多种交易币别")}));
  EXPECT_EQ(programEnded, 1);
  EXPECT_TRUE(main->temp_restart);
  EXPECT_EQ(cur_sz.bbmc,
            1); // the running program keeps its menus until the restart
  // The restart also leaves an exit row in the operation log, exactly one.
  EXPECT_EQ(count(QStringLiteral(
                "select count(*) from sp_czrzb where nrms = '退出系统'")),
            1);

  // the new copy: a new main window and login, the currency menu gone even for
  // the administrator
  delete main;
  // Assigned to the fixture's own pointer, so that TearDown deletes the new window. sp_main_frm
  // has to follow, since it still points to the deleted one.
  main = new Tsp_main_frm;
  sp_main_frm = main;
  ASSERT_TRUE(login(QStringLiteral("00000")));
  // Only this login reads the stored 0 into cur_sz; until then the old value was in force.
  EXPECT_EQ(cur_sz.bbmc, 0);
  EXPECT_FALSE(actionVisible("jcxx_bbyhl"));

  rec().clear();
  {
    Tsp_xtcssz_frm w;
    EXPECT_FALSE(w.CheckBox7->isChecked());
    w.CheckBox7->setChecked(true);
    w.SpeedButton1Click();
    EXPECT_EQ(rec().last(),
              QStringLiteral("由于设置了一些参数,本软件将会自动重新启动!"));
  }
  // Ticked again is the default, so the row is removed and not set to 1.
  EXPECT_FALSE(row("bbmc"));
  // The counter belongs to the fixture, not to the main window, so it goes on from 1 to 2.
  EXPECT_EQ(programEnded, 2);
}

TEST_F(Settings, NegativeStockWarningTakesEffectWithoutRestart) {
  {
    Tsp_xtcssz_frm w;
    w.CheckBox8->setChecked(false);
    w.SpeedButton1Click();
  }
  // A single message: the notice about restarting must not appear for this switch.
  EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
  EXPECT_EQ(row("spfkcstx"), (Row{0, QStringLiteral("商品负库存时提醒")}));
  EXPECT_EQ(cur_sz.spfkcstx, 0);
  EXPECT_EQ(programEnded, 0);

  // a stored value other than 0 and 1 shows unticked and is saved as 0
  rec().clear();
  qv::execScript(db(), QStringLiteral("insert into sp_szb (gjz, sz, mc) values "
                                      "('xsyj', 5, '统计销售业绩')"));
  cur_sz.xsyj = 5; // as the login loads it
  {
    Tsp_xtcssz_frm w;
    EXPECT_FALSE(w.CheckBox9->isChecked());
    EXPECT_FALSE(w.CheckBox8->isChecked());
    // Nothing was touched in the window, but 5 becoming 0 is a change to a module switch, so this
    // save restarts the program.
    w.SpeedButton1Click();
  }
  EXPECT_EQ(row("xsyj"), (Row{0, QStringLiteral("统计销售业绩")}));
  EXPECT_EQ(rec().last(),
            QStringLiteral("由于设置了一些参数,本软件将会自动重新启动!"));
  EXPECT_EQ(programEnded, 1);
}

TEST_F(Settings, CostMethodAndItsDocumentKinds) {
  {
    Tsp_spcbjsfs_frm w;
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("商品成本价"));
    // The test needs two different document kinds, one to untick and one to tick.
    ASSERT_GT(w.ClientDataSet1->recordCount(), 1);
    w.ComboBox1->setCurrentText(QStringLiteral("移动平均法"));
    ASSERT_TRUE(w.ClientDataSet1->locate(QStringLiteral("djh"),
                                         {QStringLiteral("cgjh")}));
    EXPECT_TRUE(w.ClientDataSet1->value(QStringLiteral("checkbox")).toBool());
    w.ClientDataSet1->edit();
    // No post follows. The locate below leaves the row, and the change has to survive that,
    // because the flags checked later no longer include cgjh.
    w.ClientDataSet1->setValue(QStringLiteral("checkbox"), false);
    ASSERT_TRUE(w.ClientDataSet1->locate(QStringLiteral("djh"),
                                         {QStringLiteral("sprk")}));
    w.ClientDataSet1->edit();
    w.ClientDataSet1->setValue(QStringLiteral("checkbox"),
                               true); // pending: the save posts it
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("数据保存成功!")});
  }
  // The method's name is kept in mc, and sz is just 0.
  EXPECT_EQ(row("spcbjsfs"), (Row{0, QStringLiteral("移动平均法")}));
  EXPECT_EQ(cur_sz.spcbjsfs, QStringLiteral("移动平均法"));
  // Lists the ticked document kinds in px order, joined by commas. The result sprk alone therefore
  // proves both that sprk was added and that cgjh was removed.
  const QString flagsSql = QStringLiteral(
      "select string_agg(djh::text, ',' order by px) from sp_spcbjsfsb"
      " where lx = 'spcbjs' and bs = 'Y'");
  EXPECT_EQ(qv::scalar(db(), flagsSql).toString(), QStringLiteral("sprk"));

  rec().clear();
  {
    Tsp_spcbjsfs_frm w;
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("移动平均法"));
    // A text outside the list can only be set because the box is editable, which is why the save
    // has to check it.
    w.ComboBox1->setCurrentText(QStringLiteral("按心情"));
    w.SpeedButton1Click();
    EXPECT_EQ(rec().texts(),
              QStringList{QStringLiteral(
                  "没有这个商品成本计算方式,请从下拉框中选择!")});
    // a method without the grid leaves every flag as it was
    w.ComboBox1->setCurrentText(QStringLiteral("商品进价"));
    w.ClientDataSet1->first();
    w.ClientDataSet1->edit();
    // Ticked under a method that does not use the grid: the flags read after the save must still
    // be sprk alone.
    w.ClientDataSet1->setValue(QStringLiteral("checkbox"), true);
    w.SpeedButton1Click();
  }
  EXPECT_EQ(qv::scalar(db(), flagsSql).toString(), QStringLiteral("sprk"));
  {
    Tsp_spcbjsfs_frm w;
    // Back at the default method, so the save deletes the spcbjsfs row.
    w.ComboBox1->setCurrentText(QStringLiteral("商品成本价"));
    w.SpeedButton1Click();
  }
  EXPECT_FALSE(row("spcbjsfs"));
  EXPECT_EQ(cur_sz.spcbjsfs, QStringLiteral("商品成本价"));
  // With the row gone, a newly opened window falls back to the default method.
  Tsp_spcbjsfs_frm again;
  EXPECT_EQ(again.ComboBox1->currentText(), QStringLiteral("商品成本价"));
}

} // namespace
