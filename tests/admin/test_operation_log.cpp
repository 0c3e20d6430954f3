// The operation log: the rows the login and the exit write, the list window's
// first 100 and 全部, the rights on its buttons, and the query dialog's
// conditions (exact, substring, the date range whose last day counts whole).
#include "admin_fixture.h"
#include "login/sp_czrz.h"
#include "login/sp_czrzfind.h"
#include "partners/sp_ry.h"
#include "platform/dataset/dataset.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_user.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

// Follows the rows of sp_czrzb from writing to display: login and exit add them, the list window
// shows them newest first, and the query dialog it owns narrows the list. Tests put rows and
// operator rights in place before open(), because the window reads them as it opens. The list
// lives in the shared pointer sp_czrz_frm, so a test that needs a fresh window must delete the old
// one first. The function declared here registers the partners' windows, which the staff picker
// test does before it presses the button.
void qv_register_partners_windows();

namespace {

using admintest::Admin;
using qvtest::child;

class OperationLog : public Admin {
protected:
  // The list goes before the base class deletes the main window. Some tests have already deleted
  // it, so the pointer has to be null again after a delete; deleting null does nothing.
  void TearDown() override {
    delete sp_czrz_frm;
    Admin::TearDown();
  }
  // The time is passed as text and cast in the SQL, which keeps the milliseconds that the date
  // range cases depend on.
  void addRow(const QString &when, const QString &czybh, const QString &czyxm,
              const QString &nrms, const QString &jsjmc = QStringLiteral("pc1"),
              const QString &ipdz = QStringLiteral("10.0.0.1")) {
    qv::exec(db(),
             QStringLiteral(
                 "insert into sp_czrzb (czrq, czybh, czyxm, nrms, jsjmc, ipdz)"
                 " values (:t::timestamp, :a, :b, :c, :d, :e)"),
             {{"t", when},
              {"a", czybh},
              {"b", czyxm},
              {"c", nrms},
              {"d", jsjmc},
              {"e", ipdz}});
  }
  Tsp_czrz_frm *open() {
    Tsp_czrz_frm *w = MdiChild::showOrActivate(sp_czrz_frm);
    return w;
  }
  QList<qint64> ids(Tsp_czrz_frm *w) {
    QList<qint64> out;
    // Fetches the rest of the result first, so that the count in the loop covers every row.
    // Reading with valueAt leaves the current row where it is.
    w->ADOQuery1->fetchAll();
    for (int r = 0; r < w->ADOQuery1->recordCount(); ++r)
      out << w->ADOQuery1
                 ->valueAt(r, w->ADOQuery1->fieldIndex(QStringLiteral("id")))
                 .toLongLong();
    return out;
  }
};

TEST_F(OperationLog, LoginAndExitWriteTheirRowsAndTheListShowsThemNewestFirst) {
  ASSERT_TRUE(login(QStringLiteral("00000")));
  // Writes the exit row. The test carries on afterwards because the fixture has replaced
  // endApplication with a counter.
  main->end_soft();
  Tsp_czrz_frm *w = open();
  qv::Dataset *q = w->ADOQuery1;
  ASSERT_EQ(q->recordCount(), 2);
  q->first();
  EXPECT_EQ(q->str(QStringLiteral("nrms")), QStringLiteral("退出系统"));
  EXPECT_EQ(q->str(QStringLiteral("czybh")), QStringLiteral("00000"));
  EXPECT_EQ(q->str(QStringLiteral("czyxm")), QStringLiteral("管理员"));
  // The computer name depends on the machine running the test, so it is only required to be
  // filled.
  EXPECT_FALSE(q->str(QStringLiteral("jsjmc")).isEmpty());
  EXPECT_FALSE(q->isNull(QStringLiteral("czrq")));
  q->next();
  EXPECT_EQ(q->str(QStringLiteral("nrms")), QStringLiteral("登录系统"));
}

TEST_F(OperationLog, OpeningShowsTheNewest100AndAllShowsEveryRow) {
  // Five rows more than the window shows at first, so the limit has something to cut off.
  qv::execScript(
      db(), QStringLiteral(
                "insert into sp_czrzb (czybh, nrms) select '00000', '登录系统'"
                " from generate_series(1, 105)"));
  Tsp_czrz_frm *w = open();
  const QList<qint64> first = ids(w);
  ASSERT_EQ(first.size(), 100);
  // Together with the size of 100 this shows that the five oldest rows were dropped, not the
  // newest.
  EXPECT_EQ(first.first(),
            count(QStringLiteral("select max(id) from sp_czrzb")));
  // Sorted ascending when read backwards means the ids descend from first to last.
  EXPECT_TRUE(std::is_sorted(first.rbegin(), first.rend()));
  w->SpeedButton3Click();
  EXPECT_EQ(ids(w).size(), 105);
  EXPECT_TRUE(rec().texts().isEmpty());
}

TEST_F(OperationLog, ButtonsFollowTheOperatorsRights) {
  // 00000 sees every button with no rights at all, while 00001 sees only what the string grants.
  // The digit after the underscore matters: 09a6f1z_2 shows the query buttons, 09a6f1z_1 does not.
  // The last case grants 09a6f2z_2 and 09a6f3z_2 together and expects both the export and the
  // column button.
  struct Case {
    const char *czybh, *rights;
    bool query, exportButton, columns;
  } cases[] = {
      {"00000", "", true, true, true},
      {"00001", "", false, false, false},
      {"00001", "09a6f1z_2/", true, false, false},
      {"00001", "09a6f1z_1/09a6f2z_2/09a6f3z_2/", false, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.czybh) + " " + c.rights);
    // Operator and rights are set before open(), as the buttons are expected to match them as soon
    // as the window is there.
    cur_user.czybh = QString::fromLatin1(c.czybh);
    cur_user.czyqx = QString::fromLatin1(c.rights);
    Tsp_czrz_frm *w = open();
    EXPECT_EQ(!w->SpeedButton3->isHidden(), c.query);
    EXPECT_EQ(!w->SpeedButton5->isHidden(), c.query);
    EXPECT_EQ(!w->SpeedButton2->isHidden(), c.exportButton);
    EXPECT_EQ(!w->SpeedButton_wgl->isHidden(), c.columns);
    // Without this, showOrActivate would bring back the window built for the previous case, with
    // that operator's buttons.
    delete sp_czrz_frm;
  }
}

TEST_F(OperationLog, QueryConditions) {
  // The rows are added oldest first, so the order by id and the order by time agree. Their times
  // sit on the edges of days: the last millisecond of 29 February, the first instant of March, the
  // last millisecond of March and the first instant of April.
  addRow(QStringLiteral("2024-02-29 23:59:59.999"), QStringLiteral("00001"),
         QStringLiteral("张三"), QStringLiteral("登录系统"));
  // The number 000011 contains 00001 and the name 张三丰 contains 张三, so a substring search on either
  // box would wrongly list this row.
  addRow(QStringLiteral("2024-03-01 00:00:00"), QStringLiteral("000011"),
         QStringLiteral("张三丰"), QStringLiteral("退出系统"),
         QStringLiteral("shop-PC"), QStringLiteral("192.168.1.20"));
  addRow(QStringLiteral("2024-03-31 23:59:59.999"), QStringLiteral("00002"),
         QStringLiteral("李四"), QStringLiteral("登录系统"),
         QStringLiteral("office_pc"), QStringLiteral("10.1.1.5"));
  addRow(QStringLiteral("2024-04-01 00:00:00"), QStringLiteral("00002"),
         QStringLiteral("李四"), QStringLiteral("退出系统"),
         QStringLiteral("officeXpc"));
  Tsp_czrz_frm *w = open();
  w->SpeedButton5Click();
  Tsp_czrzfind_frm *f = w->czrzfind;
  ASSERT_NE(f, nullptr);
  // the first showing: the whole current year, both dates unticked
  EXPECT_EQ(f->DateTimePicker1->date(),
            QDate(QDate::currentDate().year(), 1, 1));
  EXPECT_EQ(f->DateTimePicker2->date(),
            QDate(QDate::currentDate().year(), 12, 31));

  // The closures hold the dialog pointer by value, which works because the same dialog stays alive
  // through all cases.
  struct Case {
    const char *trace;
    std::function<void()> fill;
    QStringList names; // czyxm of the rows listed, newest first
  };
  // The typed e_p finds both office_pc and officeXpc: were the underscore taken literally, only
  // the first would be listed.
  const QList<Case> cases{
      {"nothing filled", [] {}, {"李四", "李四", "张三丰", "张三"}},
      {"number is exact",
       [f] { f->Edit5->setText(QStringLiteral("00001")); },
       {"张三"}},
      {"name is exact",
       [f] { f->Edit6->setText(QStringLiteral("张三")); },
       {"张三"}},
      {"description is a substring",
       [f] { f->Edit1->setText(QStringLiteral("退出")); },
       {"李四", "张三丰"}},
      {"computer name, a typed _ stands for any one character",
       [f] { f->Edit12->setText(QStringLiteral("e_p")); },
       {"李四", "李四"}},
      {"address substring",
       [f] { f->Edit2->setText(QStringLiteral("168.1")); },
       {"张三丰"}},
      {"March whole, not 1 April",
       [f] {
         // Both edges count: the row at 00:00:00 on 1 March and the one at 23:59:59.999 on 31
         // March are listed, while 00:00:00 on 1 April is out.
         f->DateTimePicker1->setChecked(true);
         f->DateTimePicker1->setDate(QDate(2024, 3, 1));
         f->DateTimePicker2->setChecked(true);
         f->DateTimePicker2->setDate(QDate(2024, 3, 31));
       },
       {"李四", "张三丰"}},
      {"only an end date",
       [f] {
         // The start date still holds 1 March from the case before but is unticked. If it counted,
         // the row of 29 February would be lost.
         f->DateTimePicker2->setChecked(true);
         f->DateTimePicker2->setDate(QDate(2024, 2, 29));
       },
       {"张三"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.trace);
    // The filled boxes are combined, so what one case typed would narrow the next if it were left
    // in place.
    for (QLineEdit *e : {f->Edit5, f->Edit6, f->Edit1, f->Edit12, f->Edit2})
      e->clear();
    f->DateTimePicker1->setChecked(false);
    f->DateTimePicker2->setChecked(false);
    c.fill();
    f->SpeedButton1Click();
    QStringList names;
    w->ADOQuery1->fetchAll();
    for (w->ADOQuery1->first(); !w->ADOQuery1->eof(); w->ADOQuery1->next())
      names << w->ADOQuery1->str(QStringLiteral("czyxm"));
    EXPECT_EQ(names, c.names);
  }
  EXPECT_TRUE(rec().texts().isEmpty())
      << rec().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OperationLog, StaffButtonFillsTheNumberAndTheGridFreezesTwoColumns) {
  qv_register_partners_windows();
  qv::exec(db(), QStringLiteral("insert into sp_ryb (rybh, ryxm, ryty) values"
                                " ('2001', '张三', 'N'), ('2002', '李四', 'N')"));
  Tsp_czrz_frm *w = open();
  EXPECT_EQ(w->DBGridEh1->frozenColumns(), 2);
  w->SpeedButton5Click();
  Tsp_czrzfind_frm *f = w->czrzfind;
  ASSERT_NE(f, nullptr);
  // Builds a handler that plays the user in the picker. It keeps only the pointer to the number,
  // which is fine for string literals; a null pointer means cancel.
  auto choose = [](const char *rybh) {
    return [rybh](QDialog *d) {
      auto *picker = qobject_cast<Tsp_ryselect_frm *>(d);
      if (!picker || !rybh)
        return int(QDialog::Rejected);
      // Moves the picker to the wanted person; the button below then takes the current row and
      // closes it.
      EXPECT_TRUE(picker->frame()->ADOQuery1.locate(
          QStringLiteral("rybh"), {QString::fromLatin1(rybh)}));
      picker->SpeedButton10Click();
      return picker->result();
    };
  };
  // The cancelled case sits between two choices, so the expected 2002 shows that cancelling leaves
  // the earlier number alone.
  struct Case {
    const char *chosen; // nullptr: the picker is cancelled
    const char *number; // 操作员编号 afterwards
  } cases[] = {{"2002", "2002"}, {nullptr, "2002"}, {"2001", "2001"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.chosen ? c.chosen : "cancel");
    rec().onModal = choose(c.chosen);
    f->SpeedButton4->click();
    EXPECT_EQ(f->Edit5->text(), QString::fromLatin1(c.number));
  }
  rec().onModal = nullptr;
  // one picker kept while the dialog is open, freed each time it closes;
  // the dialog keeps its entries
  ASSERT_NE(sp_ryselect_frm, nullptr);
  // Closing does not destroy the dialog: f is still read two lines further on.
  f->reject();
  EXPECT_EQ(sp_ryselect_frm, nullptr);
  EXPECT_EQ(f->Edit5->text(), QStringLiteral("2001"));
  delete sp_czrz_frm;
  EXPECT_EQ(sp_ryselect_frm, nullptr);
  EXPECT_TRUE(rec().texts().isEmpty())
      << rec().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OperationLog, DescriptionBoxTurnsInputToUpperCase) {
  Tsp_czrz_frm *w = open();
  w->SpeedButton5Click();
  // Sent as key presses because the rule concerns what the user types.
  QTest::keyClicks(w->czrzfind->Edit1, QStringLiteral("abc"));
  EXPECT_EQ(w->czrzfind->Edit1->text(), QStringLiteral("ABC"));
}

} // namespace
