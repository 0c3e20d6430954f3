// Special-attribute fields and grid columns: which attributes each mode word
// brings, how editable columns are dressed, copying values, the required
// test, normalising a posted line and checking or formatting single values.
#include "attribute_fixture.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_tssx_public.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSizeGrip>
#include <QTest>

namespace {

// Has to match a key of the type table in the fixture's define(), because an unknown kind would be
// stored with an empty type and length 0.
const QString kText100 = QStringLiteral("文字(100以内)");

// Four attribute definitions go through the sp_sp_columnb table into ClientDataSet_all, which
// add_tssx_columns() reads. Tests then bind lines and grid with makeLines(), add the attribute
// fields, open the dataset with createDataset() and fill it with addLine().
class AttributeColumns : public AttributeFixture {
protected:
  void SetUp() override {
    // Runs first because it creates the main window that login() fills, and saves cur_sz before
    // the format below replaces it, so TearDown can put the old one back.
    AttributeFixture::SetUp();
    // px puts 重量 first although it was defined after 颜色
    define(QStringLiteral("zd0001"), QStringLiteral("颜色"), kText100,
           kTssxGoods, QStringLiteral("N"), QStringLiteral("红\n  蓝 \n\n"), 5);
    // Required, and without common values. Its px of 1 places it ahead of zd0001 with px 5.
    define(QStringLiteral("zd0002"), QStringLiteral("重量"), kTssxNumber,
           kTssxLine, QStringLiteral("Y"), {}, 1);
    // Shares px 9 with zd0004; the expected lists keep these two in zdbh order.
    define(QStringLiteral("zd0003"), QStringLiteral("生产日期"), kTssxDate,
           kTssxWarehouse, QStringLiteral("N"), {}, 9);
    define(QStringLiteral("zd0004"), QStringLiteral("备注"), kText100,
           kTssxLine, QStringLiteral("Y"), {}, 9);
    // Comes after the four definitions, since loading takes the rows that are in the table at that
    // moment.
    login();
    // At most five decimals, without trailing zeros. The rounding results below depend on it:
    // 2.718281 becomes 2.71828, while 2.5 stays 2.5.
    cur_sz.common = QStringLiteral("0.#####");
  }

  /// A lines dataset with its own columns spbh and sl, grid bound to it.
  void makeLines() {
    // The dataset is left unopened so that a test can still add attribute fields before it calls
    // createDataset().
    lines.addField(QStringLiteral("spbh"), qv::FieldType::String);
    lines.addField(QStringLiteral("sl"), qv::FieldType::Float);
    grid.setDataset(&lines);
    grid.addColumn(QStringLiteral("spbh"), QStringLiteral("商品编号"));
    grid.addColumn(QStringLiteral("sl"), QStringLiteral("数量"));
  }

  // Appends and posts one line. Fields absent from values stay null, which is how the tests make a
  // line with a missing required value. The cursor is left on the new line.
  void addLine(const QString &spbh, const QVariantMap &values) {
    lines.append();
    lines.setValue(QStringLiteral("spbh"), spbh);
    for (auto it = values.begin(); it != values.end(); ++it)
      lines.setValue(it.key(), it.value());
    // Fires beforePost when a test has set it, so the values read back afterwards may differ from
    // those passed in.
    lines.post();
  }

  QStringList gridFields() const {
    QStringList out;
    for (int i = 0; i < grid.columnCount(); ++i)
      out << grid.column(i)->fieldName();
    return out;
  }

  // Declared before grid, so it is destroyed after the grid that is bound to it.
  qv::Dataset lines;
  qv::DataGrid grid;
};

// The px values 1, 5, 9, 9 give the order zd0002, zd0001, zd0003, zd0004 for djmx, which takes all
// four. djhz leaves out the two line attributes, sp keeps the goods one, ck the warehouse one, and
// an unknown word brings nothing without failing.
TEST_F(AttributeColumns, ModeWordsSelectTheirAttributesInDisplayOrder) {
  const struct {
    const char *mode;
    QStringList fields;
  } cases[] = {
      {"sp", {"zd0001"}},
      {"djmx", {"zd0002", "zd0001", "zd0003", "zd0004"}},
      {"djhz", {"zd0001", "zd0003"}},
      {"ck", {"zd0003"}},
      {"xyz", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    // Fresh objects for each mode, otherwise fields of an earlier case would remain and spoil the
    // comparison.
    qv::Dataset ds;
    qv::DataGrid g;
    g.setDataset(&ds);
    g.addColumn(QStringLiteral("spbh"));
    add_tssx_columns(QString::fromLatin1(c.mode), &ds, &g, QStringLiteral("N"),
                     QStringLiteral("N"));
    QStringList fields, columns;
    for (int i = 0; i < ds.fieldCount(); ++i)
      fields << ds.fieldAt(i)->name();
    // Starts at 1 to skip spbh, which was there before the call; attribute columns must be
    // appended behind it.
    for (int i = 1; i < g.columnCount(); ++i)
      columns << g.column(i)->fieldName();
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(columns, c.fields);
    EXPECT_EQ(g.column(0)->fieldName(), QStringLiteral("spbh"));
  }
}

TEST_F(AttributeColumns,
       FieldsAndColumnsTakeTypeTitleWidthPickListsAndFooters) {
  makeLines();
  // Passed as the optional last argument. It receives the same four attribute fields but has no
  // grid and no columns of its own.
  qv::Dataset query; // the lines query beside the lines dataset
  add_tssx_columns(QStringLiteral("djmx"), &lines, &grid, QStringLiteral("Y"),
                   QStringLiteral("Y"), &query);
  lines.createDataset();

  EXPECT_EQ(lines.field(QStringLiteral("zd0001"))->type(),
            qv::FieldType::String);
  EXPECT_EQ(lines.field(QStringLiteral("zd0001"))->size(), 100);
  EXPECT_EQ(lines.field(QStringLiteral("zd0002"))->type(),
            qv::FieldType::Float);
  EXPECT_EQ(lines.field(QStringLiteral("zd0003"))->type(),
            qv::FieldType::DateTime);
  EXPECT_TRUE(lines.field(QStringLiteral("zd0002"))->inUpdate());
  ASSERT_NE(query.field(QStringLiteral("zd0003")), nullptr);
  EXPECT_EQ(query.fieldCount(), 4);

  qv::DataGridColumn *colour = grid.columnByField(QStringLiteral("zd0001"));
  qv::DataGridColumn *weight = grid.columnByField(QStringLiteral("zd0002"));
  qv::DataGridColumn *date = grid.columnByField(QStringLiteral("zd0003"));
  ASSERT_TRUE(colour && weight && date);
  EXPECT_EQ(colour->title(), QStringLiteral("颜色"));
  EXPECT_EQ(colour->width(), 90);
  EXPECT_FALSE(colour->isReadOnly());
  EXPECT_EQ(colour->color(), qv::kEditableColor);
  // Built from "红\n  蓝 \n\n": entries are trimmed, blank lines dropped, and an empty choice is put
  // in front so the user can clear the value.
  EXPECT_EQ(colour->pickList(), (QStringList{QString(), QStringLiteral("红"),
                                             QStringLiteral("蓝")}));
  EXPECT_TRUE(colour->autoDropDown());
  EXPECT_EQ(colour->dropDownRows(), 20);
  EXPECT_TRUE(colour->alwaysShowEditButton());
  // no common values: no pick list and no button, except for a date
  EXPECT_TRUE(weight->pickList().isEmpty());
  EXPECT_FALSE(weight->alwaysShowEditButton());
  EXPECT_TRUE(date->pickList().isEmpty());
  EXPECT_TRUE(date->alwaysShowEditButton());
  // a number column sums in the footer, the others do not
  ASSERT_FALSE(weight->footers().isEmpty());
  EXPECT_EQ(weight->footers().last().kind, qv::FooterCell::Sum);
  EXPECT_TRUE(colour->footers().isEmpty());

  // The weights 1.25 and 2 must total 3.25 in the last footer row. Line B leaves its date null.
  addLine(QStringLiteral("A"),
          {{"zd0002", 1.25},
           {"zd0003", QDateTime(QDate(2024, 1, 15), QTime(0, 0))}});
  addLine(QStringLiteral("B"), {{"zd0002", 2}});
  EXPECT_EQ(
      grid.footerText(grid.columnByField(QStringLiteral("zd0002"))->index(),
                      grid.footerRowCount() - 1),
      QStringLiteral("3.25"));
  lines.first();
  // The stored value is a date with a time of 00:00, but the field's text shows the date part
  // alone.
  EXPECT_EQ(lines.text(QStringLiteral("zd0003")), QStringLiteral("2024-01-15"));

  // the open list of common values is sized by the grip in its corner
  grid.resize(600, 300);
  // The popup can only be visible, and its grip draggable, once the grid itself is shown.
  grid.show();
  grid.setCurrentColumn(colour->index());
  grid.dropDownPickList();
  auto *combo = qobject_cast<QComboBox *>(grid.openEditor());
  ASSERT_NE(combo, nullptr);
  QWidget *popup = combo->view()->window();
  ASSERT_TRUE(popup->isVisible());
  auto *grip = popup->findChild<QSizeGrip *>();
  ASSERT_NE(grip, nullptr);
  EXPECT_TRUE(grip->isVisible());
  EXPECT_EQ(grip->geometry().bottomRight(), popup->rect().bottomRight());
  const QSize before = popup->size();
  // Mouse positions are relative to the grip. Dragging by (80, 40) must enlarge the popup by
  // exactly that much, with the grip still in the corner afterwards.
  const QPoint corner = grip->rect().center();
  QTest::mousePress(grip, Qt::LeftButton, {}, corner);
  QTest::mouseMove(grip, corner + QPoint(80, 40));
  QTest::mouseRelease(grip, Qt::LeftButton, {}, corner + QPoint(80, 40));
  EXPECT_EQ(popup->size(), before + QSize(80, 40));
  EXPECT_EQ(grip->geometry().bottomRight(), popup->rect().bottomRight());
  combo->hidePopup();
}

// With N and Z the column is read-only, gets no pick list although 颜色 has common values, and its
// field is kept out of updates.
TEST_F(AttributeColumns, ReadOnlyColumnsAndShowOnlyFields) {
  makeLines();
  add_tssx_columns(QStringLiteral("sp"), &lines, &grid, QStringLiteral("N"),
                   QStringLiteral("Z"));
  qv::DataGridColumn *colour = grid.columnByField(QStringLiteral("zd0001"));
  ASSERT_NE(colour, nullptr);
  EXPECT_TRUE(colour->isReadOnly());
  EXPECT_TRUE(colour->pickList().isEmpty());
  EXPECT_FALSE(lines.field(QStringLiteral("zd0001"))->inUpdate());
  // a second call adds nothing twice
  add_tssx_columns(QStringLiteral("sp"), &lines, &grid, QStringLiteral("N"),
                   QStringLiteral("Z"));
  EXPECT_EQ(gridFields(), (QStringList{"spbh", "sl", "zd0001"}));
}

// The mode word decides what is copied, not the fields the two datasets share. Both have zd0002,
// yet sp leaves it null and djmx then brings 7.5. A null grid is allowed and adds fields alone.
TEST_F(AttributeColumns, CopyTakesTheModesAttributesAndRaisesOnAMissingField) {
  qv::Dataset goods, line;
  add_tssx_columns(QStringLiteral("djmx"), &goods, nullptr, QStringLiteral("N"),
                   QStringLiteral("N"));
  add_tssx_columns(QStringLiteral("djmx"), &line, nullptr, QStringLiteral("N"),
                   QStringLiteral("N"));
  goods.createDataset();
  line.createDataset();
  goods.append();
  goods.setValue(QStringLiteral("zd0001"), QStringLiteral("红"));
  goods.setValue(QStringLiteral("zd0002"), 7.5);
  goods.post();
  // Stays in the unposted append while both copies write into it.
  line.append();
  copy_tssx_values(QStringLiteral("sp"), &goods, &line);
  EXPECT_EQ(line.str(QStringLiteral("zd0001")), QStringLiteral("红"));
  EXPECT_TRUE(line.isNull(QStringLiteral("zd0002")));
  copy_tssx_values(QStringLiteral("djmx"), &goods, &line);
  EXPECT_EQ(line.num(QStringLiteral("zd0002")), 7.5);

  // Has zd0001 but lacks the other djmx attributes, so the copy must raise instead of skipping
  // them.
  qv::Dataset bare;
  bare.addField(QStringLiteral("zd0001"), qv::FieldType::String);
  bare.createDataset();
  bare.append();
  EXPECT_THROW(copy_tssx_values(QStringLiteral("djmx"), &goods, &bare),
               qv::DatasetError);
}

// Line A is complete, B lacks the weight, and C lacks both required values. The check starts from
// the first line whatever the cursor position, stops on the first line that fails and leaves the
// cursor there, or runs to eof when all pass. The message joins the line's spbh and the column
// title and is also stored in lszfc.ls_str03.
TEST_F(AttributeColumns, RequiredTestReadsTheRedTitlesOfShownColumns) {
  makeLines();
  add_tssx_columns(QStringLiteral("djmx"), &lines, &grid, QStringLiteral("Y"),
                   QStringLiteral("Y"));
  lines.createDataset();
  addLine(QStringLiteral("A"),
          {{"zd0002", 1}, {"zd0004", QStringLiteral("x")}});
  addLine(QStringLiteral("B"), {{"zd0004", QStringLiteral("y")}});
  addLine(QStringLiteral("C"), {});
  // Starts non-empty to prove that a passing check clears the old text.
  QString message = QStringLiteral("old");

  // not marked: nothing is enforced
  check_tssx_required(&grid, &lines, message);
  EXPECT_EQ(message, QString());
  EXPECT_TRUE(lines.eof());

  mark_tssx_required(&grid);
  EXPECT_EQ(grid.columnByField(QStringLiteral("zd0002"))->titleColor(),
            QColor(Qt::red));
  EXPECT_NE(grid.columnByField(QStringLiteral("zd0001"))->titleColor(),
            QColor(Qt::red));
  check_tssx_required(&grid, &lines, message);
  EXPECT_EQ(message, QStringLiteral("商品编号B的重量不能为空!"));
  EXPECT_EQ(lszfc.ls_str03, message);
  EXPECT_EQ(lines.str(QStringLiteral("spbh")), QStringLiteral("B"));

  // hidden by the operator's layout: no longer required; 备注 is next
  grid.columnByField(QStringLiteral("zd0002"))->setVisible(false);
  check_tssx_required(&grid, &lines, message);
  EXPECT_EQ(message, QStringLiteral("商品编号C的备注不能为空!"));
  grid.columnByField(QStringLiteral("zd0004"))->setVisible(false);
  check_tssx_required(&grid, &lines, message);
  EXPECT_EQ(message, QString());
  EXPECT_EQ(lszfc.ls_str03, QString());
}

TEST_F(AttributeColumns,
       NormalisingRoundsShownNumbersAndClearsHiddenLineAttributes) {
  makeLines();
  add_tssx_columns(QStringLiteral("djmx"), &lines, &grid, QStringLiteral("Y"),
                   QStringLiteral("Y"));
  lines.createDataset();
  // Normalising runs inside the post, and a message from it is turned into an exception so that
  // the post fails visibly.
  lines.beforePost = [this](qv::Dataset &ds) {
    QString message;
    normalize_tssx_values(&grid, &ds, message);
    if (!message.isEmpty())
      throw qv::DatasetError(message);
  };
  addLine(QStringLiteral("A"), {{"zd0002", 2.718281},
                                {"zd0001", QStringLiteral("红")},
                                {"zd0004", QStringLiteral("x")}});
  EXPECT_EQ(lines.num(QStringLiteral("zd0002")), 2.71828);

  grid.columnByField(QStringLiteral("zd0001"))
      ->setVisible(false); // goods attribute: kept
  grid.columnByField(QStringLiteral("zd0004"))
      ->setVisible(false); // line attribute: cleared
  grid.columnByField(QStringLiteral("zd0002"))
      ->setVisible(false); // hidden number: not rounded, cleared
  // Hiding columns does not touch stored data. Changing sl makes the line post again, and that
  // second post applies the new visibility.
  lines.edit();
  lines.setValue(QStringLiteral("sl"), 3);
  lines.post();
  EXPECT_EQ(lines.str(QStringLiteral("zd0001")), QStringLiteral("红"));
  EXPECT_TRUE(lines.isNull(QStringLiteral("zd0004")));
  EXPECT_TRUE(lines.isNull(QStringLiteral("zd0002")));
}

// The check answers Y, or the value followed by a complaint. Formatting is more lenient: 2024-1-15
// fails the check but formats to 2024-01-15, and an empty number fails the check but formats to
// empty text. 2024-02-30 is no calendar date and fails both.
TEST_F(AttributeColumns, SingleValuesAreCheckedAndFormattedByType) {
  const struct {
    const char *nx;
    const char *value;
    const char *check;
    const char *formatted; ///< nullptr: format raises
  } cases[] = {
      {"数字", "2.5", "Y", "2.5"},
      {"数字", "2.7182818", "Y", "2.71828"},
      {"数字", "abc", "abc,请输入小数类型!", nullptr},
      {"数字", "1,000", "1,000,请输入小数类型!", nullptr},
      {"日期", "2024-01-15", "Y", "2024-01-15"},
      {"日期", "2024-1-15", "2024-1-15,请输入日期类型!", "2024-01-15"},
      {"日期", "2024-02-30", "2024-02-30,请输入日期类型!", nullptr},
      {"文字(100以内)", "anything", "Y", "anything"},
      {"数字", "", ",请输入小数类型!", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.nx) + " " + c.value);
    QString result;
    check_tssx_value(QString::fromUtf8(c.nx), QString::fromUtf8(c.value),
                     result);
    EXPECT_EQ(result, QString::fromUtf8(c.check));
    if (c.formatted) {
      // Overwrites the check's answer in result, which is why that is compared first.
      format_tssx_value(QString::fromUtf8(c.nx), QString::fromUtf8(c.value),
                        result);
      EXPECT_EQ(result, QString::fromUtf8(c.formatted));
    } else {
      EXPECT_THROW(format_tssx_value(QString::fromUtf8(c.nx),
                                     QString::fromUtf8(c.value), result),
                   qv::DatasetError);
    }
  }
}

// Reopening ClientDataSet_all empty undoes the login from SetUp. Adding attributes must then leave
// the two own fields and columns as they are, without an error.
TEST_F(AttributeColumns, NothingBeforeALogin) {
  main->ClientDataSet_all->close();
  main->ClientDataSet_all->createDataset();
  makeLines();
  add_tssx_columns(QStringLiteral("djmx"), &lines, &grid, QStringLiteral("Y"),
                   QStringLiteral("Y"));
  EXPECT_EQ(gridFields(), (QStringList{"spbh", "sl"}));
  EXPECT_EQ(lines.fieldCount(), 2);
}

} // namespace
