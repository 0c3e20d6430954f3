// The company register: adding with the empty and duplicate checks, the
// case-only rename, 继续修改下一笔, deleting, the query on every column, and
// the way in from the system settings window.
#include "admin_fixture.h"
#include "login/sp_gsxx.h"
#include "login/sp_gsxxadd.h"
#include "login/sp_gsxxfind.h"
#include "login/sp_xtcssz.h"
#include "shell/sp_main.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/sp_public_unit.h"
#include "platform/ui/message_recorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

using admintest::Admin;

// Drives the company list, its edit window and its query window over sp_gsxxb by calling button
// handlers, then checks the recorded messages and the table itself. Tests start from the same two
// rows, Acme and 北方公司. No modal window waits for a user: onEdit installs a script that stands in
// for the user, so it must be installed before the list handler that opens the window. Yes/no
// questions take their replies from rec().answers in order, so these too must be set before the
// handler runs.
class Company : public Admin {
protected:
  void SetUp() override {
    Admin::SetUp();
    // The delete removes whatever companies the fresh account set came with, so the exact counts
    // below hold. The space inside 华东 总部 is used by the query test.
    qv::execScript(db(),
                   QStringLiteral("delete from sp_gsxxb;"
                                  "insert into sp_gsxxb (gsmc, bz) values "
                                  "('Acme', '华东 总部'), ('北方公司', 'x')"));
  }
  /// Runs the edit window the list opens, through `script`.
  void onEdit(std::function<void(Tsp_gsxxadd_frm *)> script) {
    // The script is captured by value because it runs long after onEdit has returned. It stays
    // installed until another onEdit replaces it.
    rec().onModal = [script](QDialog *d) {
      auto *w = qobject_cast<Tsp_gsxxadd_frm *>(d);
      // A dialog of another type is rejected unscripted, so a wrong window shows up as failed
      // expectations and not as a null pointer.
      if (!w)
        return int(QDialog::Rejected);
      // FormShow runs before the script, which at once reads the title and the boxes.
      w->FormShow();
      script(w);
      // Whatever result the window's own handlers set goes back to the list as the outcome of the
      // modal call.
      return w->result();
    };
  }
  QStringList names() {
    QStringList out;
    // Read from the table, not from the list's dataset, so the tests see what was really stored.
    QSqlQuery q = qv::exec(
        db(), QStringLiteral("select gsmc from sp_gsxxb order by gsmc"));
    while (q.next())
      out << q.value(0).toString();
    return out;
  }
};

TEST_F(Company, AddChecksTheNameThenSavesEveryBox) {
  Tsp_gsxx_frm list;
  EXPECT_EQ(list.ADOQuery1->recordCount(), 2);
  onEdit([](Tsp_gsxxadd_frm *w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("添加公司信息"));
    w->SpeedButton1Click(); // empty name
    w->Edit1->setText(
        QStringLiteral("ACME")); // another company's name in other capitals
    // The name check ignores case: ACME collides with the stored Acme. The refusal leaves the
    // window open for the next try.
    w->SpeedButton1Click();
    w->Edit1->setText(QStringLiteral("南方公司"));
    w->Edit2->setText(QStringLiteral("王五"));
    w->Edit5->setText(QStringLiteral("广州"));
    w->Memo1->setPlainText(QStringLiteral("第一行\n第二行"));
    // Ticked ahead of the two good saves, each of which then ends in the question about adding
    // more.
    w->CheckBox33->setChecked(true);
    w->SpeedButton1Click(); // "还要添加数据吗?" Yes: the boxes stay
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("南方公司"));
    w->Edit1->setText(QStringLiteral("西部公司"));
    w->SpeedButton1Click(); // No: closes
  });
  // The refusals ask nothing, so true goes to the save of 南方公司 and false to that of 西部公司.
  rec().answers = {true, false};
  list.SpeedButton2Click();
  EXPECT_EQ(rec().texts(),
            (QStringList{QStringLiteral("公司名称不能为空!"),
                         QStringLiteral("已经存在这个公司名称,请输入另外一个!"),
                         QStringLiteral("还要添加数据吗?"),
                         QStringLiteral("还要添加数据吗?")}));
  EXPECT_EQ(names(), (QStringList{"Acme", "北方公司", "南方公司", "西部公司"}));
  // Only the name changed between the two saves, so finding 王五, 广州 and the two-line note on the
  // second row proves that the kept boxes were saved again. A null in any of the three columns
  // would make the whole joined text null and fail the check.
  EXPECT_EQ(
      qv::scalar(db(), QStringLiteral("select frdb || '/' || gsdz || '/' || bz "
                                      "from sp_gsxxb where gsmc = '西部公司'"))
          .toString(),
      QStringLiteral("王五/广州/第一行\n第二行"));
  // Two rows plus two added: the list has caught up without the test refreshing it.
  EXPECT_EQ(list.ADOQuery1->recordCount(), 4);
}

TEST_F(Company, UpdateSkipsTheTestForACaseOnlyRenameAndWalksOn) {
  Tsp_gsxx_frm list;
  // The edit window works on the list's current row, so the row is chosen before the button is
  // pressed.
  list.ADOQuery1->first(); // Acme
  onEdit([](Tsp_gsxxadd_frm *w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("修改公司信息"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("Acme"));
    w->Edit1->setText(QStringLiteral("北方公司"));
    w->SpeedButton1Click(); // taken
    // ACME equals the edited row's own name apart from capitals. A case-blind duplicate check that
    // did not leave this rename out would find the row itself and refuse.
    w->Edit1->setText(QStringLiteral("ACME"));
    w->CheckBox34->setChecked(true);
    w->SpeedButton1Click(); // saved, on to the next row
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("北方公司"));
    w->Edit3->setText(QStringLiteral("010-1"));
    // There is no third row to walk to, so this save is followed by the last-row message and the
    // window is done.
    w->SpeedButton1Click(); // saved, the last row
  });
  list.SpeedButton3Click();
  EXPECT_EQ(rec().texts(),
            (QStringList{QStringLiteral("已经存在这个公司名称,请输入另外一个!"),
                         QStringLiteral("数据保存成功!"),
                         QStringLiteral("数据保存成功!"),
                         QStringLiteral("已经是最后一笔数据了!")}));
  EXPECT_EQ(names(), (QStringList{"ACME", "北方公司"}));
  // The phone number must be on the second row, which shows that the walk moved the target of the
  // save and not just the boxes.
  EXPECT_EQ(
      qv::scalar(db(), QStringLiteral(
                           "select lxdh from sp_gsxxb where gsmc = '北方公司'"))
          .toString(),
      QStringLiteral("010-1"));
}

// Saving the company in use leaves cur_company, which prints read, and the
// status bar as the login read them: the changes reach them at the next login.
TEST_F(Company, SavingTheCompanyInUseReachesItAtTheNextLogin) {
  // cur_company is global and the fixture does not reset it, so the test puts it back itself. The
  // checks in between are EXPECTs, which do not leave the test early.
  const Tsp_gsxx saved = cur_company;
  // The address 杭州 differs from the table, where Acme has none, so a reload at any point would be
  // noticed.
  cur_company = Tsp_gsxx{QStringLiteral("Acme"), QStringLiteral("杭州"), {}, {}};
  main->setStatusText(0, QStringLiteral("公司名称:Acme"));
  Tsp_gsxx_frm list;
  list.ADOQuery1->first(); // Acme, the one in use
  onEdit([](Tsp_gsxxadd_frm *w) {
    w->Edit3->setText(QStringLiteral("021-1"));
    w->Edit5->setText(QStringLiteral("上海"));
    w->SpeedButton1Click();
  });
  list.SpeedButton3Click();
  EXPECT_EQ(QStringList({cur_company.gsmc, cur_company.gsdz, cur_company.lxdh}),
            QStringList({"Acme", "杭州", ""}));
  EXPECT_EQ(main->statusText(0), QStringLiteral("公司名称:Acme"));
  // Shows that the save did take place; otherwise the unchanged globals above would prove nothing.
  EXPECT_EQ(qv::scalar(db(), QStringLiteral("select gsdz || '/' || lxdh from "
                                            "sp_gsxxb where gsmc = 'Acme'"))
                .toString(),
            QStringLiteral("上海/021-1"));
  cur_company = saved;
}

// As every register list: the current row tinted, the first two columns
// frozen; a delete the database refuses reaches the error display (the
// handler the button runs catches nothing) and the row stays.
TEST_F(Company, ListTintsItsRowAndLeavesAFailingDeleteToTheErrorDisplay) {
  Tsp_gsxx_frm list;
  EXPECT_TRUE(list.DBGridEh1->rowHighlight());
  EXPECT_FALSE(list.DBGridEh1->rowSelect());
  EXPECT_EQ(list.DBGridEh1->frozenColumns(), 2);
  list.ADOQuery1->first();
  // The trigger makes the database itself refuse each delete, whatever the window checked
  // beforehand.
  qv::execScript(db(), QStringLiteral(
      "create function qv_refuse() returns trigger language plpgsql as "
      "$$ begin raise exception 'company in use'; end $$;"
      "create trigger qv_refuse before delete on sp_gsxxb for each row "
      "execute function qv_refuse()"));
  rec().answers = {true};
  // Pressed through click() so that the exception takes the path of a real button press. A direct
  // call of the handler would throw into the test.
  list.SpeedButton4->click();
  // The confirmation question and the error. This is an ASSERT because last() below needs a filled
  // list.
  ASSERT_EQ(rec().messages.size(), 2) << rec().texts().join('|').toStdString();
  EXPECT_EQ(rec().messages.last().kind, qv::Message::Error);
  EXPECT_TRUE(rec().last().startsWith(qv::kUncaughtPrefix + QLatin1Char('\n')));
  EXPECT_TRUE(rec().last().contains(QStringLiteral("company in use"))) << rec().last().toStdString();
  EXPECT_EQ(names().size(), 2);
}

// The F1 list of similar names opens just under the name box, as wide.
TEST_F(Company, SimilarNamesOpenUnderTheNameBox) {
  Tsp_gsxxadd_frm w;
  w.lx = QStringLiteral("add");
  // Really shown, since isVisible() is true only when the parents are visible too. The tests that
  // never show the window ask isHidden() instead.
  w.show();
  w.Edit1->setText(QStringLiteral("公司"));
  QTest::keyClick(w.Edit1, Qt::Key_F1);
  ASSERT_TRUE(w.DBGridEh1->isVisible());
  EXPECT_EQ(w.DBGridEh1->parentWidget(), w.Edit1->parentWidget());
  // QRect's bottom is the last pixel row inside the box: at y 10 and height 20 it is 29, so one
  // more gives 30, the first row below.
  EXPECT_EQ(w.DBGridEh1->geometry().topLeft(), w.Edit1->geometry().bottomLeft() + QPoint(0, 1));
  EXPECT_EQ(w.DBGridEh1->width(), w.Edit1->width());
}

TEST_F(Company, EmptyListDeleteAndLook) {
  Tsp_gsxx_frm list;
  list.ADOQuery1->first();
  // The first delete is answered No and keeps both rows; the second is answered Yes and removes
  // the current row, Acme.
  rec().answers = {false, true};
  list.SpeedButton4Click();
  EXPECT_EQ(names().size(), 2);
  list.SpeedButton4Click();
  EXPECT_EQ(names(), QStringList{"北方公司"});
  EXPECT_EQ(list.ADOQuery1->recordCount(), 1);

  onEdit([](Tsp_gsxxadd_frm *w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("查看公司信息"));
    EXPECT_TRUE(w->SpeedButton1->isHidden());
    EXPECT_FALSE(w->SpeedButton57->isEnabled());
    EXPECT_FALSE(w->SpeedButton58->isEnabled());
  });
  list.SpeedButton82Click();

  qv::execScript(db(), QStringLiteral("delete from sp_gsxxb"));
  // The rows were deleted behind the list's back, so it has to read the table again before it can
  // know that it is empty.
  list.SpeedButton1Click();
  // Drops the delete questions recorded above, leaving just the three refusals to compare.
  rec().clear();
  list.SpeedButton3Click();
  list.SpeedButton4Click();
  list.SpeedButton82Click();
  EXPECT_EQ(rec().texts(), (QStringList{QStringLiteral("没有要修改的数据!"),
                                        QStringLiteral("没有要删除的数据!"),
                                        QStringLiteral("没有要查看的数据!")}));
}

TEST_F(Company, QueryMatchesSubstringsOfTheFilledBoxes) {
  Tsp_gsxx_frm list;
  list.SpeedButton5Click();
  ASSERT_NE(list.gsxxfind, nullptr);
  Tsp_gsxxfind_frm *f = list.gsxxfind;
  // Matches across the space in 华东 总部, so a typed space counts as part of the text and does not
  // split it into words.
  f->Edit8->setText(QStringLiteral("东 总"));
  f->SpeedButton1Click();
  ASSERT_EQ(list.ADOQuery1->recordCount(), 1);
  EXPECT_EQ(list.ADOQuery1->str(QStringLiteral("gsmc")),
            QStringLiteral("Acme"));
  f->Edit8->clear();
  f->Edit1->setText(QStringLiteral("cm"));
  f->Edit2->setText(QStringLiteral("nobody")); // every filled box must match
  f->SpeedButton1Click();
  EXPECT_EQ(list.ADOQuery1->recordCount(), 0);
  // With every box empty again there is no condition left, and both rows return.
  f->Edit2->clear();
  f->Edit1->clear();
  f->SpeedButton1Click();
  EXPECT_EQ(list.ADOQuery1->recordCount(), 2);
}

TEST_F(Company, F1ListsSimilarNamesAndEnterTakesOne) {
  // 100%_公司 holds the wildcard characters itself but not 方公, so the first lookup finds two names
  // and not three.
  qv::execScript(
      db(),
      QStringLiteral(
          "insert into sp_gsxxb (gsmc) values ('南方公司'), ('100%_公司')"));
  Tsp_gsxxadd_frm w;
  w.FormShow();
  w.Edit1->setText(QStringLiteral("方公"));
  QTest::keyClick(w.Edit1, Qt::Key_F1);
  EXPECT_FALSE(w.DBGridEh1->isHidden());
  EXPECT_EQ(w.ADOQuery2->recordCount(), 2); // 北方公司, 南方公司
  // The drop-down starts on its first name, 北方公司; one step down reaches 南方公司, which Enter then
  // takes.
  QTest::keyClick(w.Edit1, Qt::Key_Down);
  QTest::keyClick(w.Edit1, Qt::Key_Return);
  EXPECT_EQ(w.Edit1->text(), QStringLiteral("南方公司"));
  EXPECT_TRUE(w.DBGridEh1->isHidden());
  EXPECT_EQ(count(QStringLiteral("select count(*) from sp_gsxxb")),
            4); // Enter on the drop-down saves nothing
  w.Edit1->setText(QStringLiteral("南_公"));
  QTest::keyClick(w.Edit1, Qt::Key_F1);
  ASSERT_EQ(w.ADOQuery2->recordCount(), 1); // a typed _ is a wildcard
  EXPECT_EQ(w.ADOQuery2->text(QStringLiteral("gsmc")), QStringLiteral("南方公司"));
  QTest::keyClick(w.Edit1, Qt::Key_F2);
  EXPECT_TRUE(w.DBGridEh1->isHidden());
  EXPECT_TRUE(rec().texts().isEmpty());
}

TEST_F(Company, OpenedFromTheSystemSettingsWindow) {
  QStringList shown;
  // Notes the class of each dialog and rejects it at once, so each handler returns and the next
  // can run.
  rec().onModal = [&shown](QDialog *d) {
    shown << QString::fromLatin1(d->metaObject()->className());
    return int(QDialog::Rejected);
  };
  Tsp_xtcssz_frm w;
  w.SpeedButton11Click();
  w.SpeedButton12Click();
  w.SpeedButton16Click();
  EXPECT_EQ(shown, (QStringList{"Tsp_gsxx_frm", "Tsp_xtcssz_xsws_frm",
                                "Tsp_spcbjsfs_frm"}));
  EXPECT_EQ(sp_gsxx_frm, nullptr); // freed after use
}

} // namespace
