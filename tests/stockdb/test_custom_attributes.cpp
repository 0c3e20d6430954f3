// Special-attribute columns: spsx_cj / spsx_del add and drop the physical
// column in exactly the registered tables whose selection takes the
// attribute's entry mode, tables registered later catch up, and the
// functions refuse anything but a well-formed number, type and mode.
#include "support/harness.h"

#include "platform/db/db.h"

namespace {

// Pairs the type name that the procedures take with the type that the catalogue reports for the
// column.
struct Kind {
    const char *nx;
    const char *type; ///< format_type of the column
};

// Both text kinds give plain citext, so the type alone does not show the length limit; a separate
// test inserts values to check it.
const Kind kKinds[] = {
    {"数字", "numeric"},
    {"文字(100以内)", "citext"},
    {"文字(1000以内)", "citext"},
    {"日期", "timestamp(3) without time zone"},
};

// The procedures take the short code, while the definition row stores the full text. The two must
// be passed as a matching pair.
struct Mode {
    const char *code;
    const char *sjlrfs;
};

// The empty code is a mode of its own, not a missing argument.
const Mode kModes[] = {
    {"sp", "在商品信息中录入"},
    {"", "在单据中录入(仓库不区分)"},
    {"ck", "在单据中录入(仓库要区分)"},
};

// Registered table and the entry codes its selection takes.
struct Carrier {
    const char *table;
    const char *mode;
    // The expected answer for this table. An empty string in the list stands for the mode with the
    // empty code, so {"sp", "ck"} excludes it.
    QStringList codes;
};

// SetUp builds small tables for the selections, and m_carriers says which entry codes each of them
// should take. The tests create or remove an attribute through the procedures and compare the
// catalogue with that list.
class SpecialAttributes : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Table x is never registered with success; it is the target named in the malformed
        // arguments, so its survival can be checked.
        qv::execScript(db(), QStringLiteral("create table t_goods (spbh citext);"
                                            "create table t_lines (djbh citext);"
                                            "create table t_summary (djbh citext);"
                                            "create table x (id int);"));
        // Only the tables made here are registered. The sp_ tables in the list must already be
        // registered when the test starts.
        for (const Carrier &c : m_carriers)
            if (QString::fromLatin1(c.table).startsWith(QLatin1String("t_")))
                registerTable(QString::fromLatin1(c.table), QString::fromLatin1(c.mode));
    }

    void registerTable(const QString &table, const QString &mode)
    {
        qv::callPosting(db(), QStringLiteral("spsx_register_table"), {table, mode});
    }

    // Creates an attribute as the definition window does: the column first,
    // then the definition row, in one transaction.
    void create(const QString &zdbh, const QString &nx, const QString &code, const QString &sjlrfs)
    {
        qv::Transaction tx(db());
        qv::callPosting(db(), QStringLiteral("spsx_cj"), {zdbh, nx, code});
        qv::exec(db(),
                 QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values (:a, :m, :n, :s)"),
                 {{"a", zdbh}, {"m", QStringLiteral("属性") + zdbh}, {"n", nx}, {"s", sjlrfs}});
        tx.commit();
    }

    // Reverses create: the definition row goes first, then the column. The type and code must be
    // those the attribute was created with.
    void remove(const QString &zdbh, const QString &nx, const QString &code)
    {
        qv::Transaction tx(db());
        qv::exec(db(), QStringLiteral("delete from sp_sp_columnb where zdbh = :a"), {{"a", zdbh}});
        qv::callPosting(db(), QStringLiteral("spsx_del"), {zdbh, nx, code});
        tx.commit();
    }

    /// The column's type, or empty when the table has no such column.
    QString columnType(const QString &table, const QString &column)
    {
        return qv::scalar(db(),
                          QStringLiteral("select format_type(atttypid, atttypmod) from pg_attribute"
                                         " where attrelid = to_regclass(:t) and attname = :c"
                                         " and attnum > 0 and not attisdropped"),
                          {{"t", table}, {"c", column}})
            .toString();
    }

    /// The operator text of a refused call.
    QString refusal(const QString &proc, const QStringList &args)
    {
        // Only a refusal by the procedure is turned into text; another kind of exception escapes
        // and fails the test. The accepted mark cannot be confused with a refusal, not even an
        // empty one.
        try {
            qv::callPosting(db(), proc, args);
        } catch (const qv::ProcError &e) {
            return e.text;
        }
        return QStringLiteral("<accepted>");
    }

    // An attribute with code ck belongs in four of the five tables, one with sp also in four, and
    // one with the empty code only in the two djmx tables.
    const QList<Carrier> m_carriers = {
        {"t_goods", "sp", {"sp"}},
        {"t_lines", "djmx", {"sp", "", "ck"}},
        {"t_summary", "djhz", {"sp", "ck"}},
        {"sp_spkcb", "ck", {"ck"}},
        {"sp_spkclslsb", "djmx", {"sp", "", "ck"}},
    };
};

TEST_F(SpecialAttributes, ColumnGoesToExactlyTheTablesOfItsModeAndLeavesWithTheAttribute)
{
    // Four types times three modes, less the refused pair, gives eleven rounds. The counter rises
    // only after the skip, so the numbers run from zd0001 to zd0011 without a gap.
    int n = 0;
    for (const Kind &kind : kKinds)
        for (const Mode &mode : kModes) {
            const QString nx = QString::fromUtf8(kind.nx);
            const QString code = QString::fromLatin1(mode.code);
            if (nx == QStringLiteral("文字(1000以内)") && code == QLatin1String("ck"))
                continue; // refused, see below
            const QString zdbh = QStringLiteral("zd%1").arg(++n, 4, 10, QLatin1Char('0'));
            SCOPED_TRACE(QStringLiteral("%1 %2 '%3'").arg(zdbh, nx, code).toStdString());
            create(zdbh, nx, code, QString::fromUtf8(mode.sjlrfs));

            for (const Carrier &c : m_carriers)
                EXPECT_EQ(columnType(QString::fromLatin1(c.table), zdbh),
                          c.codes.contains(code) ? QString::fromLatin1(kind.type) : QString())
                    << c.table;

            // A table registered afterwards receives the existing attributes of its selection.
            const QString lateLines = QStringLiteral("t_late_lines_%1").arg(n);
            const QString lateStock = QStringLiteral("t_late_stock_%1").arg(n);
            qv::execScript(db(), QStringLiteral("create table %1 (id int); create table %2 (id int);")
                                     .arg(lateLines, lateStock));
            registerTable(lateLines, QStringLiteral("djmx"));
            registerTable(lateStock, QStringLiteral("ck"));
            EXPECT_EQ(columnType(lateLines, zdbh), QString::fromLatin1(kind.type));
            // The ck selection takes only the ck code, even when it is applied to an attribute
            // that existed before the table was registered.
            EXPECT_EQ(columnType(lateStock, zdbh), code == QLatin1String("ck") ? QString::fromLatin1(kind.type)
                                                                               : QString());

            // Removing the attribute in the same round keeps one at a time, well under the limit
            // of 20. The late tables must lose the column too, not only those known when it was
            // created.
            remove(zdbh, nx, code);
            for (const Carrier &c : m_carriers)
                EXPECT_EQ(columnType(QString::fromLatin1(c.table), zdbh), QString()) << c.table;
            EXPECT_EQ(columnType(lateLines, zdbh), QString());
            EXPECT_EQ(columnType(lateStock, zdbh), QString());
        }
}

TEST_F(SpecialAttributes, TextColumnsKeepTheirLengthLimit)
{
    create(QStringLiteral("zd0001"), QStringLiteral("文字(100以内)"), QString(), QStringLiteral("在单据中录入(仓库不区分)"));
    create(QStringLiteral("zd0002"), QStringLiteral("文字(1000以内)"), QString(), QStringLiteral("在单据中录入(仓库不区分)"));
    // A column name cannot be bound as a parameter, so it is put into the text; the value is
    // bound. The test character takes three bytes in UTF-8, so 100 of them are 300 bytes: the
    // limit counts characters, not bytes.
    const auto fits = [&](const char *col, int length) {
        try {
            qv::exec(db(), QStringLiteral("insert into t_lines (%1) values (:v)").arg(QLatin1String(col)),
                     {{"v", QString(length, QChar(0x7EA2))}});
            return true;
        } catch (const qv::DbError &) {
            return false;
        }
    };
    EXPECT_TRUE(fits("zd0001", 100));
    EXPECT_FALSE(fits("zd0001", 101));
    EXPECT_TRUE(fits("zd0002", 1000));
    EXPECT_FALSE(fits("zd0002", 1001));
}

TEST_F(SpecialAttributes, RefusesMalformedNumbersTypesAndModesWithoutTouchingTables)
{
    const QString badCode = QStringLiteral("特殊属性编号\"%1\"不正确,必须是zd加四位数字!");
    // Besides the two with SQL appended, the numbers fail by upper case, three digits, five digits
    // and being empty. The pattern must therefore match the whole text and respect letter case.
    for (const QString &code : {QStringLiteral("zd0001; drop table x"), QStringLiteral("zd0001\"; drop table x; --"),
                                QStringLiteral("ZD0001"), QStringLiteral("zd001"), QStringLiteral("zd00001"),
                                QStringLiteral("")}) {
        EXPECT_EQ(refusal(QStringLiteral("spsx_cj"), {code, QStringLiteral("数字"), QString()}), badCode.arg(code));
        EXPECT_EQ(refusal(QStringLiteral("spsx_del"), {code, QStringLiteral("数字"), QString()}), badCode.arg(code));
    }
    // Here float is an unknown type: the procedure takes the Chinese type name. Likewise djmx, in
    // the next call, selects tables at registration and is not an entry code.
    EXPECT_EQ(refusal(QStringLiteral("spsx_cj"), {QStringLiteral("zd0001"), QStringLiteral("float"), QString()}),
              QStringLiteral("没有这个特殊属性类型:float!"));
    EXPECT_EQ(refusal(QStringLiteral("spsx_cj"), {QStringLiteral("zd0001"), QStringLiteral("数字"), QStringLiteral("djmx")}),
              QStringLiteral("没有这个数据录入方式代码:djmx!"));
    EXPECT_EQ(refusal(QStringLiteral("spsx_cj"),
                      {QStringLiteral("zd0001"), QStringLiteral("文字(1000以内)"), QStringLiteral("ck")}),
              QStringLiteral("数据录入方式为:在单据中录入(仓库要区分)的,特殊属性类型不能选择:文字(1000以内)!"));

    EXPECT_TRUE(qv::scalar(db(), QStringLiteral("select to_regclass('x') is not null")).toBool());
    // Counts attribute columns across the whole database, so a refused call that had altered even
    // one table would show.
    EXPECT_EQ(qv::scalar(db(), QStringLiteral("select count(*) from pg_attribute where attname ~ '^zd[0-9]{4}$'"
                                              " and attnum > 0 and not attisdropped"))
                  .toInt(),
              0);
}

TEST_F(SpecialAttributes, TwentyFirstAttributeAndATakenNumberAreRefused)
{
    // Nineteen bare definition rows, zd0101 to zd0119, are enough because the limit counts
    // definitions. The create below makes the twentieth.
    for (int i = 1; i <= 19; ++i)
        qv::exec(db(), QStringLiteral("insert into sp_sp_columnb (zdbh, zdmc, nx, sjlrfs) values (:a, :a, '数字', '在商品信息中录入')"),
                 {{"a", QStringLiteral("zd%1").arg(i + 100, 4, 10, QLatin1Char('0'))}});
    create(QStringLiteral("zd0001"), QStringLiteral("数字"), QStringLiteral("sp"), QStringLiteral("在商品信息中录入"));
    EXPECT_EQ(refusal(QStringLiteral("spsx_cj"), {QStringLiteral("zd0002"), QStringLiteral("数字"), QStringLiteral("sp")}),
              QStringLiteral("最多创建20个特殊属性!"));
    EXPECT_EQ(columnType(QStringLiteral("t_goods"), QStringLiteral("zd0002")), QString());

    // One row has to go first: with 20 definitions the limit could answer before the taken number
    // does. After this there are 19, so the final call for zd0002 is accepted.
    qv::exec(db(), QStringLiteral("delete from sp_sp_columnb where zdbh = 'zd0101'"));
    // A different type and mode do not help; the number alone decides.
    EXPECT_EQ(refusal(QStringLiteral("spsx_cj"), {QStringLiteral("zd0001"), QStringLiteral("日期"), QStringLiteral("")}),
              QStringLiteral("特殊属性编号zd0001已经存在!"));
    EXPECT_EQ(refusal(QStringLiteral("spsx_cj"), {QStringLiteral("zd0002"), QStringLiteral("数字"), QStringLiteral("sp")}),
              QStringLiteral("<accepted>"));
}

TEST_F(SpecialAttributes, RegistrationChecksTheTableAndKeepsOneSelection)
{
    EXPECT_EQ(refusal(QStringLiteral("spsx_register_table"), {QStringLiteral("no_such_table"), QStringLiteral("djmx")}),
              QStringLiteral("没有这个表:no_such_table!"));
    EXPECT_EQ(refusal(QStringLiteral("spsx_register_table"), {QStringLiteral("x; drop table x"), QStringLiteral("djmx")}),
              QStringLiteral("表名\"x; drop table x\"不正确!"));
    // Table x exists, so this refusal can only concern the selection.
    EXPECT_EQ(refusal(QStringLiteral("spsx_register_table"), {QStringLiteral("x"), QStringLiteral("all")}),
              QStringLiteral("没有这个特殊属性选择方式:all!"));
    // SetUp registered t_lines as djmx already. Repeating the same selection is harmless, while
    // another one is refused, so a table cannot change its selection by registering again.
    EXPECT_EQ(refusal(QStringLiteral("spsx_register_table"), {QStringLiteral("t_lines"), QStringLiteral("djmx")}),
              QStringLiteral("<accepted>"));
    EXPECT_EQ(refusal(QStringLiteral("spsx_register_table"), {QStringLiteral("t_lines"), QStringLiteral("sp")}),
              QStringLiteral("表t_lines已经按djmx登记了特殊属性!"));
}

TEST_F(SpecialAttributes, StockKeepsOneRowPerAttributeValuesAndMergesThemWhenTheAttributeGoes)
{
    create(QStringLiteral("zd0001"), QStringLiteral("文字(100以内)"), QStringLiteral("ck"),
           QStringLiteral("在单据中录入(仓库要区分)"));
    const QString insert = QStringLiteral("insert into sp_spkcb (ckbh, spbh, kcsl, kcdj, qcsl, qcdj, rksl, cksl, zd0001)"
                                          " values ('CK0001', 'SP001', :k, :d, :q, :qd, :r, :c, :z)");
    // Three stock rows share warehouse and goods and differ only in zd0001, which is possible
    // because the attribute is part of the key while it exists.
    qv::exec(db(), insert, {{"k", 10}, {"d", 2}, {"q", 4}, {"qd", 1}, {"r", 8}, {"c", 2}, {"z", QStringLiteral("红")}});
    qv::exec(db(), insert, {{"k", 30}, {"d", 4}, {"q", 0}, {"qd", 0}, {"r", 30}, {"c", 0}, {"z", QStringLiteral("蓝")}});
    // A price of 9 with no quantity: it must not influence the merged price, and a plain average
    // of the prices would reveal itself.
    qv::exec(db(), insert, {{"k", 0}, {"d", 9}, {"q", 0}, {"qd", 0}, {"r", 0}, {"c", 0}, {"z", QVariant()}});
    // an empty value is the same stock row as no value
    EXPECT_THROW(qv::exec(db(), insert,
                          {{"k", 1}, {"d", 1}, {"q", 0}, {"qd", 0}, {"r", 0}, {"c", 0}, {"z", QStringLiteral("")}}),
                 qv::DbError);
    EXPECT_THROW(qv::exec(db(), insert,
                          {{"k", 1}, {"d", 1}, {"q", 0}, {"qd", 0}, {"r", 0}, {"c", 0}, {"z", QStringLiteral("红")}}),
                 qv::DbError);

    // Without the attribute the three rows would have the same key, so removing it has to merge
    // them into one.
    remove(QStringLiteral("zd0001"), QStringLiteral("文字(100以内)"), QStringLiteral("ck"));
    QSqlQuery q = qv::exec(db(), QStringLiteral("select kcsl::text, kcdj::text, qcsl::text, qcdj::text, rksl::text,"
                                                " cksl::text from sp_spkcb"));
    ASSERT_TRUE(q.next());
    // Quantities are added: 10 + 30 + 0 = 40, and for receipts 8 + 30 + 0 = 38. The opening price
    // is weighted like the current one: (4×1 + 0 + 0) / 4 = 1.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("40"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("3.5")); // (10×2 + 30×4) / 40
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("4"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("38"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("2"));
    EXPECT_FALSE(q.next());
    // the key holds for warehouse and goods again
    EXPECT_THROW(qv::exec(db(), QStringLiteral("insert into sp_spkcb (ckbh, spbh) values ('CK0001', 'SP001')")),
                 qv::DbError);
}

} // namespace
