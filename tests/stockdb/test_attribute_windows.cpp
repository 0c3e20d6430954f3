// The special-attribute list, its add / modify / view window and its query
// dialog: each change does the column work, the definition row and the marker
// in one transaction, refreshes the list, and closing the list after a change
// restarts the program; the definitions loaded again bring the new column into
// a document-line dataset and its grid.
#include <functional>
#include "attribute_fixture.h"

#include "login/sp_tssx.h"
#include "login/sp_tssxadd.h"
#include "login/sp_tssxfind.h"
#include "shell/cur_sz.h"
#include "shell/sp_tssx_public.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QToolButton>

namespace {

// The texts are compared whole, so the place of each \r in the warning counts as much as its
// wording.
const QString kAddWarning = QStringLiteral(
    "添加特殊属性会改变数据的存储结构,"
    "\r建议您先备份数据库且确保只有您一人登录软件,\r"
    "以防添加特殊属性失败时可以恢复数据库,\r真的要添加特殊属性?");
const QString kRestart = QStringLiteral(
    "由于设置了特殊属性,本软件将会自动重新启动,用于加载新设置的特殊属性!");

// One filled-in add window. A name and a type are enough, because the defaults supply width 80,
// the entry mode that does not tell warehouses apart, no display order, not required and no common
// values. The constructor is not explicit, so tests can write entries as nested braces.
struct Entry {
  Entry(QString n, QString t, QString w = QStringLiteral("80"),
        QString m = QStringLiteral("在单据中录入(仓库不区分)"), QString o = {},
        bool r = false, QString c = {})
      : name(std::move(n)), type(std::move(t)), width(std::move(w)),
        mode(std::move(m)), order(std::move(o)), required(r),
        common(std::move(c)) {}
  QString name;
  QString type;
  QString width;
  QString mode;
  QString order;
  bool required;
  QString common;
};

// The tests drive the real list window through its button handlers. A window that would wait for
// the user is handed to rec().onModal instead, and yes/no questions take their replies from
// rec().answers in the order queued, so both must be set before the click that needs them.
class AttributeWindows : public AttributeFixture {
protected:
  void SetUp() override {
    AttributeFixture::SetUp();
    cur_sz.common = QStringLiteral("0.#####");
    list = new Tsp_tssx_frm;
    ASSERT_TRUE(list->FormShow());
  }
  void TearDown() override {
    // The list goes before the base teardown, the reverse of SetUp, so the window is never left
    // alive after the state it was created on.
    delete list;
    AttributeFixture::TearDown();
  }

  // setEditText types free text instead of picking a list item, which lets a test enter a type or
  // mode the drop-down does not offer. updateCommonValues comes last, when the type and the raw
  // values are both in their fields.
  static void fill(Tsp_tssxadd_frm *w, const Entry &e) {
    w->Edit11->setText(e.name);
    w->ComboBox1->setEditText(e.type);
    w->ComboBox2->setEditText(e.width);
    w->ComboBox44->setEditText(e.mode);
    w->ComboBox3->setEditText(e.order);
    w->CheckBox11->setChecked(e.required);
    w->Memo1->setPlainText(e.common);
    w->updateCommonValues();
  }

  /// Adds the entries through 添加 in one add window (continuing after each).
  void addThroughWindow(const QList<Entry> &entries) {
    // The handler runs inside the button click below and holds the entries by reference. That is
    // valid only because it is taken out again before this method returns.
    rec().onModal = [&entries](QDialog *d) {
      auto *w = qobject_cast<Tsp_tssxadd_frm *>(d);
      EXPECT_TRUE(w && w->FormShow());
      for (const Entry &e : entries) {
        fill(w, e);
        w->SpeedButton1Click();
      }
      return 0;
    };
    // Replies left by an earlier call would shift the queue: a refused add never reaches the
    // question about adding more, so its last reply can remain unused.
    rec().answers.clear();
    rec().answers << true; // the structure warning, asked once
    // The question follows each saved entry, and only the last one is answered No. For three
    // entries the queue is yes for the warning, then yes, yes, no.
    for (qsizetype i = 0; i < entries.size(); ++i)
      rec().answers << (i + 1 < entries.size()); // 还要添加数据吗?
    list->SpeedButton4Click();
    rec().onModal = nullptr;
  }

  /// The message of one add attempt in a fresh window.
  QString addMessage(const Entry &e) {
    // Earlier messages are dropped so that the last text belongs to this attempt. The structure
    // warning is recorded first, so a refusal is what follows it; after a successful add the last
    // text would be the question about adding more.
    rec().clear();
    addThroughWindow({e});
    const QStringList texts = rec().texts();
    return texts.isEmpty() ? QString() : texts.last();
  }

  // Reads the physical column from the PostgreSQL catalogue, not from the definition row, so the
  // two can be checked against each other. An unknown table makes to_regclass null and finds no
  // row, so an empty result means that the table or the column is absent. Dropped columns keep a
  // catalogue row, hence the attisdropped test.
  QString columnType(const QString &table, const QString &column) {
    return qv::scalar(
               db(),
               QStringLiteral(
                   "select format_type(atttypid, atttypmod) from pg_attribute"
                   " where attrelid = to_regclass(:t) and attname = :c and not "
                   "attisdropped"),
               {{"t", table}, {"c", column}})
        .toString();
  }

  // Returns the definition row keyed by column name; a cast column keeps its name in the result,
  // so "zdmc" works as a key. The map is empty when the number has no row. The loop bound of 9
  // must follow the number of selected columns.
  QVariantMap definition(const QString &zdbh) {
    QSqlQuery q = qv::exec(
        db(),
        QStringLiteral(
            "select zdmc::text, nx::text, zdnx::text, zdcd, xskd, px, bt::text,"
            " cyz::text, sjlrfs::text from sp_sp_columnb where zdbh = :z"),
        {{"z", zdbh}});
    QVariantMap m;
    if (q.next())
      for (int i = 0; i < 9; ++i)
        m.insert(q.record().fieldName(i), q.value(i));
    return m;
  }

  // Empty when there is no marker row as well as when its value is empty or null.
  QString marker() {
    return qv::scalar(
               db(),
               QStringLiteral(
                   "select lxmc::text from sp_table01b where fllx = 'tssx'"))
        .toString();
  }

  Tsp_tssx_frm *list = nullptr;
};

// Two entries go through one window so that the warning is seen once but the question twice. They
// differ in type, entry mode, order and required flag, which lets one pass cover both forms of the
// definition row.
TEST_F(AttributeWindows, AddCreatesTheColumnsAndTheRowAndRefreshesTheList) {
  addThroughWindow(
      {{QStringLiteral("重量"), QStringLiteral("数字"), QStringLiteral("70"),
        QStringLiteral("在单据中录入(仓库要区分)"), QString(), true,
        QStringLiteral(" 1.50 \n\n3")},
       {QStringLiteral("批次日期"), QStringLiteral("日期"),
        QStringLiteral("100"), QStringLiteral("在商品信息中录入"),
        QStringLiteral("2"), false, QStringLiteral("ignored")}});
  EXPECT_EQ(rec().texts(),
            (QStringList{kAddWarning, QStringLiteral("还要添加数据吗?"),
                         QStringLiteral("还要添加数据吗?")}));
  // the warning's preselected answer is No: Enter adds nothing
  EXPECT_FALSE(rec().messages.first().defaultYes);
  EXPECT_TRUE(rec().messages.at(1).defaultYes);

  // The common values " 1.50 \n\n3" are stored as "1.5\n3": blanks are trimmed, the empty line is
  // dropped and the number loses its trailing zero. The blank display order is stored as null, not
  // as 0.
  const QVariantMap weight = definition(QStringLiteral("zd0001"));
  EXPECT_EQ(weight.value("zdmc").toString(), QStringLiteral("重量"));
  EXPECT_EQ(weight.value("zdnx").toString(), QStringLiteral("float"));
  EXPECT_EQ(weight.value("zdcd").toInt(), 8);
  EXPECT_EQ(weight.value("xskd").toInt(), 70);
  EXPECT_TRUE(weight.value("px").isNull());
  EXPECT_EQ(weight.value("bt").toString(), QStringLiteral("Y"));
  EXPECT_EQ(weight.value("cyz").toString(), QStringLiteral("1.5\n3"));
  const QVariantMap date = definition(QStringLiteral("zd0002"));
  // The definition row keeps the type name datetime, while the catalogue check further down finds
  // a timestamp(3) column. For numbers the same pair is float and numeric, so the two names must
  // not be compared with each other.
  EXPECT_EQ(date.value("zdnx").toString(), QStringLiteral("datetime"));
  EXPECT_EQ(date.value("px").toInt(), 2);
  EXPECT_EQ(date.value("cyz").toString(),
            QString()); // dates keep no common values

  // warehouse-kept: stock rows and history; goods-entered: history only here
  EXPECT_EQ(columnType(QStringLiteral("sp_spkcb"), QStringLiteral("zd0001")),
            QStringLiteral("numeric"));
  EXPECT_EQ(
      columnType(QStringLiteral("sp_spkclslsb"), QStringLiteral("zd0001")),
      QStringLiteral("numeric"));
  EXPECT_EQ(columnType(QStringLiteral("sp_spkcb"), QStringLiteral("zd0002")),
            QString());
  EXPECT_EQ(
      columnType(QStringLiteral("sp_spkclslsb"), QStringLiteral("zd0002")),
      QStringLiteral("timestamp(3) without time zone"));

  EXPECT_FALSE(marker().isEmpty());
  // The list was read again without a further click, and its current row is the attribute added
  // last.
  EXPECT_EQ(list->ADOQuery1->recordCount(), 2);
  EXPECT_EQ(list->ADOQuery1->str(QStringLiteral("zdbh")),
            QStringLiteral("zd0002"));
  EXPECT_EQ(list->str_change, QStringLiteral("Y"));
}

TEST_F(AttributeWindows, EnterSavesExceptInTheCommonValues) {
  // Starts at -1 so that a handler that never ran cannot pass for a count of 0.
  int savedAfterMemo = -1;
  rec().onModal = [this, &savedAfterMemo](QDialog *d) {
    auto *w = qobject_cast<Tsp_tssxadd_frm *>(d);
    EXPECT_TRUE(w->FormShow());
    fill(w, {QStringLiteral("颜色"), QStringLiteral("文字(100以内)")});
    // sendEvent delivers the key before it returns and does not take ownership, so the event may
    // live on the stack and the database can be counted straight afterwards.
    const auto enter = [](QWidget *target) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QCoreApplication::sendEvent(target, &press);
    };
    enter(w->Memo1); // a new line of common values, not a save
    savedAfterMemo =
        qv::scalar(db(), QStringLiteral("select count(*) from sp_sp_columnb"))
            .toInt();
    // The same key in the name field does save. The count of 1 at the end also shows that one key
    // press does not save twice.
    enter(w->Edit11);
    return 0;
  };
  rec().answers = {true, false};
  list->SpeedButton4Click();
  EXPECT_EQ(savedAfterMemo, 0);
  EXPECT_EQ(
      qv::scalar(db(), QStringLiteral("select count(*) from sp_sp_columnb"))
          .toInt(),
      1);
}

TEST_F(AttributeWindows, FieldChecksStopTheAddWithTheirMessage) {
  // This row gives the duplicate-name case something to collide with. It is also why the count
  // after the loop must be 1 and not 0.
  define(QStringLiteral("zd0009"), QStringLiteral("颜色"),
         QStringLiteral("文字(100以内)"), kTssxGoods);
  // A valid entry that the cases copy and then spoil, so a refusal can come only from the changed
  // fields.
  const Entry ok{QStringLiteral("尺码"), QStringLiteral("文字(100以内)")};
  const auto with = [&ok](auto change) {
    Entry e = ok;
    change(e);
    return e;
  };
  // The width cases lie just outside the range: -1 is below zero and 1000 is above 999. "8.5" is a
  // number but not an integer, so it gets the message about the type and not one about the range.
  const struct {
    Entry entry;
    const char *message;
  } cases[] = {
      {with([](Entry &e) { e.name.clear(); }), "特殊属性名称不能为空!"},
      {with([](Entry &e) { e.name = QStringLiteral("颜色"); }),
       "已经存在这个特殊属性名称,请输入另外一个!"},
      {with([](Entry &e) { e.type.clear(); }), "特殊属性类型不能为空!"},
      {with([](Entry &e) { e.type = QStringLiteral("文字"); }),
       "没有这个特殊属性类型,请从下拉框中选择!"},
      {with([](Entry &e) { e.width.clear(); }), "显示宽度不能为空!"},
      {with([](Entry &e) { e.width = QStringLiteral("8.5"); }),
       "您输入的不是整数类型的显示宽度!"},
      {with([](Entry &e) { e.width = QStringLiteral("-1"); }),
       "显示宽度不能小于零!"},
      {with([](Entry &e) { e.width = QStringLiteral("1000"); }),
       "显示宽度不能大于999!"},
      {with([](Entry &e) { e.mode.clear(); }), "数据录入方式不能为空!"},
      {with([](Entry &e) { e.mode = QStringLiteral("在单据中录入"); }),
       "没有这个数据录入方式,请从下拉框中选择!"},
      {with([](Entry &e) { e.order = QStringLiteral("x"); }),
       "您输入的不是整数类型的显示序号!"},
      {with([](Entry &e) { e.order = QStringLiteral("1000"); }),
       "显示序号不能大于999!"},
      {with([](Entry &e) {
         // The first value, 1, is valid, so the check must go on to the second line. The message
         // names abc without the blanks typed around it.
         e.type = QStringLiteral("数字"), e.common = QStringLiteral("1\n abc ");
       }),
       "常用值abc,请输入小数类型!"},
      {with([](Entry &e) {
         // Type and mode are each valid alone; only the pair is refused. The procedure spsx_cj
         // refuses the same pair with the same text.
         e.type = QStringLiteral("文字(1000以内)"),
         e.mode = QStringLiteral("在单据中录入(仓库要区分)");
       }),
       "数据录入方式为:在单据中录入(仓库要区分)的,特殊属性类型不能选择:文字("
       "1000以内)!"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(addMessage(c.entry), QString::fromUtf8(c.message));
    // Tested inside the loop so that the trace names the case that drew a number. The TSSX row in
    // sp_lsh does not exist until the first number is drawn.
    EXPECT_FALSE(qv::scalar(db(), QStringLiteral(
                                      "select 1 from sp_lsh where dh = 'TSSX'"))
                     .isValid());
  }
  // no failed check touched the database or drew a number
  EXPECT_EQ(
      qv::scalar(db(), QStringLiteral("select count(*) from sp_sp_columnb"))
          .toInt(),
      1);
  EXPECT_FALSE(
      qv::scalar(db(), QStringLiteral("select 1 from sp_lsh where dh = 'TSSX'"))
          .isValid());
  // The list still counts as unchanged, so closing it after refused adds would not restart the
  // program.
  EXPECT_EQ(list->str_change, QStringLiteral("N"));
}

TEST_F(AttributeWindows, TheTwentyFirstAttributeIsRefusedBeforeANumberIsDrawn) {
  // The number is padded to four digits, so 7 becomes zd0007 and 20 becomes zd0020. The rows are
  // written directly, without the add window, so no TSSX row exists before the attempt.
  for (int i = 1; i <= 20; ++i)
    define(QStringLiteral("zd%1").arg(i, 4, 10, QLatin1Char('0')),
           QStringLiteral("属性%1").arg(i), QStringLiteral("数字"), kTssxLine);
  EXPECT_EQ(addMessage({QStringLiteral("第二十一"), QStringLiteral("数字")}),
            QStringLiteral("最多创建20个特殊属性!"));
  EXPECT_FALSE(
      qv::scalar(db(), QStringLiteral("select 1 from sp_lsh where dh = 'TSSX'"))
          .isValid());
  EXPECT_EQ(
      qv::scalar(db(), QStringLiteral("select count(*) from sp_sp_columnb"))
          .toInt(),
      20);
}

// The connection lost while the number is drawn: the window says so in its
// own words, adds nothing, and the next add works on the connection opened again.
TEST_F(AttributeWindows, AConnectionLostWhileTheNumberIsDrawnSaysSoAndAddsNothing) {
  // the series lock drops its own connection, as a network failure would
  qv::exec(db(), QStringLiteral(
                     "create or replace function doc_series_lock(p_dh text) returns void"
                     " language plpgsql as $f$ begin perform pg_terminate_backend(pg_backend_pid()); end $f$"));
  EXPECT_EQ(addMessage({QStringLiteral("产地"), QStringLiteral("数字")}),
            QStringLiteral("自动生成特殊属性编号时出现错误!"));
  // The replaced function ended the server session, so the count below needs the connection opened
  // again first.
  ASSERT_TRUE(qv::ensureConnected(qv::kConnAccountSet));
  EXPECT_EQ(
      qv::scalar(db(), QStringLiteral("select count(*) from sp_sp_columnb"))
          .toInt(),
      0);
}

TEST_F(AttributeWindows, DeleteDropsTheColumnAndNumbersGoOn) {
  // The three get zd0001 to zd0003. The second uses the mode that tells warehouses apart, which
  // puts its column in the stock table as well as the history table, so the delete has two tables
  // to clear.
  addThroughWindow(
      {{QStringLiteral("甲"), QStringLiteral("数字")},
       {QStringLiteral("乙"), QStringLiteral("文字(100以内)"),
        QStringLiteral("80"), QStringLiteral("在单据中录入(仓库要区分)")},
       {QStringLiteral("丙"), QStringLiteral("日期")}});
  ASSERT_EQ(list->ADOQuery1->recordCount(), 3);
  // The adds have already set the flag to Y. It is put back so that the Y expected later can come
  // only from the delete.
  list->str_change = QStringLiteral("N");
  // Rows count from 0, so this is the second one; the assertion below makes sure the right
  // attribute is deleted.
  list->ADOQuery1->moveTo(1);
  ASSERT_EQ(list->ADOQuery1->str(QStringLiteral("zdbh")),
            QStringLiteral("zd0002"));

  rec().clear();
  rec().answers = {false};
  list->SpeedButton6Click(); // No: nothing happens
  EXPECT_EQ(columnType(QStringLiteral("sp_spkcb"), QStringLiteral("zd0002")),
            QStringLiteral("citext"));

  rec().answers = {true};
  list->SpeedButton6Click();
  EXPECT_EQ(rec().last(), QStringLiteral("已成功删除!"));
  EXPECT_EQ(columnType(QStringLiteral("sp_spkcb"), QStringLiteral("zd0002")),
            QString());
  EXPECT_EQ(
      columnType(QStringLiteral("sp_spkclslsb"), QStringLiteral("zd0002")),
      QString());
  EXPECT_TRUE(definition(QStringLiteral("zd0002")).isEmpty());
  EXPECT_EQ(list->ADOQuery1->recordCount(), 2);
  EXPECT_EQ(list->str_change, QStringLiteral("Y"));

  // The new attribute gets zd0004. The gap left by zd0002 is not filled, so a deleted attribute's
  // number does not come back with another meaning.
  addThroughWindow({{QStringLiteral("丁"), QStringLiteral("数字")}});
  EXPECT_EQ(definition(QStringLiteral("zd0004")).value("zdmc").toString(),
            QStringLiteral("丁"));
}

TEST_F(AttributeWindows, AFailedMarkerRollsTheDeleteBackButStillRestarts) {
  addThroughWindow({{QStringLiteral("甲"), QStringLiteral("数字")}});
  // A NOT VALID check skips rows already present, so it can be added although the earlier add left
  // a marker row; new rows are still checked. Emptying the table then forces the delete to insert
  // its marker, which the check refuses.
  list->str_change = QStringLiteral("N");
  // the marker cannot be written: every statement of the delete must come back
  qv::execScript(db(),
                 QStringLiteral("alter table sp_table01b add constraint "
                                "no_tssx check (fllx <> 'tssx') not valid;"
                                "delete from sp_table01b;"));
  rec().clear();
  rec().answers = {true};
  list->SpeedButton6Click();
  EXPECT_TRUE(rec().last().startsWith(QStringLiteral("更新出错,")))
      << rec().last().toStdString();
  // Dropping a column is transactional in PostgreSQL, so the rollback restores it together with
  // the definition row.
  EXPECT_EQ(
      columnType(QStringLiteral("sp_spkclslsb"), QStringLiteral("zd0001")),
      QStringLiteral("numeric"));
  EXPECT_FALSE(definition(QStringLiteral("zd0001")).isEmpty());
  // The flag says Y although nothing was changed in the end, so closing the list below still asks
  // for the restart.
  EXPECT_EQ(list->str_change, QStringLiteral("Y"));

  list->SpeedButton8Click();
  EXPECT_EQ(rec().last(), kRestart);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(main->temp_restart);
}

TEST_F(AttributeWindows, ModifyChangesOnlyTheEditableColumns) {
  addThroughWindow({{QStringLiteral("颜色"), QStringLiteral("文字(100以内)")},
                    {QStringLiteral("尺码"), QStringLiteral("文字(100以内)")}});
  list->str_change = QStringLiteral("N");
  list->ADOQuery1->first();
  // Opens the modify window on the list's current row, applies the edit, presses save and removes
  // the handler. The caller must place the list first. The type and entry mode are locked here
  // because they decide the physical column and the tables that carry it.
  const auto modify =
      [this](const std::function<void(Tsp_tssxadd_frm *)> &edit) {
        rec().clear();
        rec().onModal = [&edit](QDialog *d) {
          auto *w = qobject_cast<Tsp_tssxadd_frm *>(d);
          EXPECT_TRUE(w->FormShow());
          EXPECT_EQ(w->windowTitle(), QStringLiteral("修改特殊属性"));
          EXPECT_FALSE(w->ComboBox1->isEnabled());
          EXPECT_FALSE(w->ComboBox44->isEnabled());
          edit(w);
          w->SpeedButton1Click();
          return 0;
        };
        list->SpeedButton5Click();
        rec().onModal = nullptr;
      };
  // The current row is 颜色, and 尺码 belongs to the second attribute, so the rename collides with
  // another row and the flag stays N.
  modify(
      [](Tsp_tssxadd_frm *w) { w->Edit11->setText(QStringLiteral("尺码")); });
  EXPECT_EQ(rec().texts(), QStringList{QStringLiteral(
                               "已经存在这个特殊属性名称,请输入另外一个!")});
  EXPECT_EQ(list->str_change, QStringLiteral("N"));

  // a change of letter case only passes; width, order, required and values are
  // written
  define(QStringLiteral("zd0009"), QStringLiteral("abc"),
         QStringLiteral("文字(100以内)"), kTssxGoods);
  // The row was defined behind the window's back, so the list has to be read again before last()
  // can reach zd0009.
  list->SpeedButton3Click();
  list->ADOQuery1->last();
  modify([](Tsp_tssxadd_frm *w) {
    w->Edit11->setText(QStringLiteral("ABC"));
    w->ComboBox2->setEditText(QStringLiteral("150"));
    w->ComboBox3->setEditText(QStringLiteral("3"));
    w->CheckBox11->setChecked(true);
    w->Memo1->setPlainText(QStringLiteral(" L \nXL"));
  });
  // An accepted change shows no message at all: the structure warning belongs to adding, and there
  // is no question about a further entry.
  EXPECT_EQ(rec().texts(), QStringList());
  const QVariantMap d = definition(QStringLiteral("zd0009"));
  EXPECT_EQ(d.value("zdmc").toString(), QStringLiteral("ABC"));
  EXPECT_EQ(d.value("xskd").toInt(), 150);
  EXPECT_EQ(d.value("px").toInt(), 3);
  EXPECT_EQ(d.value("bt").toString(), QStringLiteral("Y"));
  EXPECT_EQ(d.value("cyz").toString(), QStringLiteral("L\nXL"));
  // The list shows the new name at once and still stands on the edited row.
  EXPECT_EQ(list->ADOQuery1->str(QStringLiteral("zdmc")),
            QStringLiteral("ABC"));
  EXPECT_EQ(list->str_change, QStringLiteral("Y"));
}

TEST_F(AttributeWindows, LookBrowsesReadOnlyAndEmptyListsRefuse) {
  // handlers called in lambdas, not through member-function pointers on a
  // fixture member (compiled wrongly under the undefined behaviour sanitizer)
  Tsp_tssx_frm *window = list;
  // The list is empty here, as nothing has been defined yet. The three handlers must stop at their
  // message before a window opens, which the empty modalClasses confirms.
  const std::pair<std::function<void()>, const char *> refusals[] = {
      {[window] { window->SpeedButton5Click(); }, "没有要修改的数据!"},
      {[window] { window->SpeedButton82Click(); }, "没有要查看的数据!"},
      {[window] { window->SpeedButton6Click(); }, "没有要删除的数据!"}};
  for (const auto &[button, text] : refusals) {
    rec().clear();
    button();
    EXPECT_EQ(rec().texts(), QStringList{QString::fromUtf8(text)});
    EXPECT_TRUE(rec().modalClasses.isEmpty());
  }
  define(QStringLiteral("zd0001"), QStringLiteral("颜色"),
         QStringLiteral("文字(100以内)"), kTssxGoods);
  define(QStringLiteral("zd0002"), QStringLiteral("重量"),
         QStringLiteral("数字"), kTssxLine);
  // Reading the list again puts it on the first row, the one the view window is expected to open
  // with.
  list->SpeedButton3Click();
  rec().onModal = [](QDialog *d) {
    auto *w = qobject_cast<Tsp_tssxadd_frm *>(d);
    EXPECT_TRUE(w->FormShow());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("查看特殊属性"));
    EXPECT_TRUE(w->Edit11->isReadOnly());
    EXPECT_EQ(w->Edit11->text(), QStringLiteral("颜色"));
    // With two rows, the first has no previous and the last has no next, so exactly one of the two
    // buttons is enabled at each end.
    EXPECT_FALSE(w->SpeedButton57->isEnabled());
    EXPECT_TRUE(w->SpeedButton58->isEnabled());
    w->SpeedButton58Click();
    EXPECT_EQ(w->Edit11->text(), QStringLiteral("重量"));
    EXPECT_TRUE(w->SpeedButton57->isEnabled());
    EXPECT_FALSE(w->SpeedButton58->isEnabled());
    return 0;
  };
  list->SpeedButton82Click();
  EXPECT_EQ(list->str_change, QStringLiteral("N"));
}

TEST_F(AttributeWindows, QueryFiltersTheListWithBoundValues) {
  define(QStringLiteral("zd0001"), QStringLiteral("颜色"),
         QStringLiteral("文字(100以内)"), kTssxGoods, QStringLiteral("Y"));
  define(QStringLiteral("zd0002"), QStringLiteral("重量"),
         QStringLiteral("数字"), kTssxLine);
  // The name holds a quote and SQL text. If it or the search text were pasted into a statement,
  // the query would break or drop the table; bound, both are plain data.
  define(QStringLiteral("zd0003"),
         QStringLiteral("颜色'); drop table sp_sp_columnb; --"),
         QStringLiteral("文字(100以内)"), kTssxLine);
  list->SpeedButton7Click();
  ASSERT_TRUE(list->sp_tssxfind_frm);
  Tsp_tssxfind_frm *find = list->sp_tssxfind_frm;
  // Matches zd0001 and zd0003, since the name only has to contain the text. Adding the required
  // flag Y narrows this to zd0001, so the conditions are joined with "and".
  find->Edit21->setText(QStringLiteral("颜色"));
  find->SpeedButton1Click();
  EXPECT_EQ(list->ADOQuery1->recordCount(), 2);
  find->ComboBox2->setEditText(QStringLiteral("Y"));
  find->SpeedButton1Click();
  EXPECT_EQ(list->ADOQuery1->recordCount(), 1);
  find->ComboBox2->setEditText(QString());
  // The text stands in the middle of the name of zd0003, so a match on the beginning alone would
  // miss it.
  find->Edit21->setText(QStringLiteral("'); drop"));
  find->SpeedButton1Click();
  EXPECT_EQ(list->ADOQuery1->recordCount(), 1);
  EXPECT_EQ(list->ADOQuery1->str(QStringLiteral("zdbh")),
            QStringLiteral("zd0003"));
  // Empty fields set no condition. The count of 3 also shows that the table survived and that a
  // new query replaces the previous filter.
  find->Edit21->clear();
  find->SpeedButton1Click();
  EXPECT_EQ(list->ADOQuery1->recordCount(), 3);
  // the dialog lives until the list closes; no change: no restart
  list->SpeedButton8Click();
  EXPECT_FALSE(list->sp_tssxfind_frm);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(rec().texts().contains(kRestart));
}

TEST_F(AttributeWindows,
       AnAttributeDefinedInTheWindowIsALineColumnAfterTheRestart) {
  addThroughWindow(
      {{QStringLiteral("批号"), QStringLiteral("文字(100以内)"),
        QStringLiteral("120"), QStringLiteral("在单据中录入(仓库不区分)"),
        QString(), true, QStringLiteral("A1\nB2")}});
  list->SpeedButton8Click();
  EXPECT_EQ(rec().last(), kRestart);
  EXPECT_EQ(ended, 1);

  login(); // the next start loads the definitions again
  // The dataset is declared before the grid that points to it, so the grid is destroyed first.
  qv::Dataset lines;
  qv::DataGrid grid;
  grid.setDataset(&lines);
  grid.addColumn(QStringLiteral("spbh"), QStringLiteral("商品编号"));
  // The attribute columns are added before the dataset is opened and before the required ones are
  // marked; marking can only find columns that are already in the grid.
  add_tssx_columns(QStringLiteral("djmx"), &lines, &grid, QStringLiteral("Y"),
                   QStringLiteral("Y"));
  mark_tssx_required(&grid);
  qv::exec(db(),
           QStringLiteral(
               "insert into sp_spkclslsb (spbh, zd0001) values ('G1', 'B2')"));
  lines.open(db(), QStringLiteral("select * from sp_spkclslsb"));
  qv::DataGridColumn *c = grid.columnByField(QStringLiteral("zd0001"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->title(), QStringLiteral("批号"));
  EXPECT_EQ(c->width(), 120);
  EXPECT_EQ(c->titleColor(), QColor(Qt::red));
  // The pick list begins with an empty entry ahead of the stored values: "A1\nB2" becomes empty,
  // A1, B2.
  EXPECT_EQ(c->pickList(), (QStringList{QString(), QStringLiteral("A1"),
                                        QStringLiteral("B2")}));
  EXPECT_EQ(lines.str(QStringLiteral("zd0001")), QStringLiteral("B2"));
}

} // namespace
