// The entry points of the kinds that move money only are made from their
// rows: each voucher side (voucher_sides) gets its steps, lock, take-back and
// removal, its advance offsets their undo, and each money kind
// (doc_money_postings) its three steps, with the names and signatures the
// program and the stock kinds call. A row added later gets its functions
// when the generator runs again; a row naming a routine that is not there is
// refused before anything is made.
#include "support/admin_fixture.h"

namespace {

class MoneyEntries : public qvtest::AdminDbTest {
protected:
    /// The functions named `names` (a query of one text column) as
    /// "name(arguments)=result", in name order.
    QStringList functions(const QString &names)
    {
        return rows("select p.proname || '(' || pg_get_function_arguments(p.oid) || ')=' || pg_get_function_result(p.oid)"
                    " from pg_proc as p join (" +
                    names +
                    ") as n(name) on n.name = p.proname"
                    " where p.pronamespace = current_schema()::regnamespace order by 1");
    }
    /// The message of `sql` run in a transaction of its own, or "ok".
    QString attempt(const QString &sql)
    {
        qv::Transaction tx(db());
        try {
            run(sql);
        } catch (const qv::DbError &e) {
            return e.message;
        }
        tx.commit();
        return QStringLiteral("ok");
    }
};

// every name each row stands for, from the rows themselves
const char *const kRowNames =
    "select s.side || x from voucher_sides as s,"
    " unnest(array['_sh', '_fs', '_zf', '_lock', '_take_back', '_remove_auto']) as x"
    " union all select offset_kind || '_fs' from voucher_sides"
    " union all select k.kind || x from doc_money_postings as k, unnest(array['_sh', '_fs', '_zf']) as x";

TEST_F(MoneyEntries, EveryRowHasItsFunctions)
{
    EXPECT_EQ(rows("select side || '=' || offset_kind from voucher_sides order by side"),
              (QStringList{"fkd=yfcyf", "skd=yscys"}));
    EXPECT_EQ(rows("select kind || '=' || routine from doc_money_postings order by kind"),
              QStringList{"posxs_hycz=posxs_hycz_post"});
    EXPECT_EQ(functions(kRowNames),
              (QStringList{"fkd_fs(a text)=integer", "fkd_lock(p_djbh text)=jsonb",
                           "fkd_remove_auto(p_djbh text)=integer", "fkd_sh(a text)=integer",
                           "fkd_take_back(p_djbh text)=void", "fkd_zf(a text)=integer", "posxs_hycz_fs(a text)=integer",
                           "posxs_hycz_sh(a text)=integer", "posxs_hycz_zf(a text)=integer", "skd_fs(a text)=integer",
                           "skd_lock(p_djbh text)=jsonb", "skd_remove_auto(p_djbh text)=integer",
                           "skd_sh(a text)=integer", "skd_take_back(p_djbh text)=void", "skd_zf(a text)=integer",
                           "yfcyf_fs(a text)=integer", "yscys_fs(a text)=integer"}));
    // each is the generator's text and only passes its call on
    EXPECT_EQ(rows("select e.name from doc_money_entries() as e"
                   " join pg_proc as p on p.proname = e.name and p.pronamespace = current_schema()::regnamespace"
                   " where strpos(p.prosrc, e.routine || '(' || e.args || ')') = 0 or p.prosrc ~* '\\mexecute\\M'"),
              QStringList{});
}

TEST_F(MoneyEntries, ARowAddedGetsItsFunctionsAndAMissingRoutineIsRefused)
{
    struct Case {
        const char *name;
        const char *rows;
        const char *message;
        const char *names;
        QStringList made;
    };
    const QList<Case> cases = {
        {"money kind", "insert into doc_money_postings (kind, routine) values ('hycz_two', 'posxs_hycz_post')", "ok",
         "select 'hycz_two' || x from unnest(array['_sh', '_fs', '_zf']) as x",
         {"hycz_two_fs(a text)=integer", "hycz_two_sh(a text)=integer", "hycz_two_zf(a text)=integer"}},
        {"voucher side", "insert into voucher_sides select 'qkd', 'QK', head, lines, offsets, docs, orders, negated,"
                         " word, advance, \"offset\", at_least, name, amount, open, wrong_type, total, date, 'qkcq',"
                         " order_word, offset_title from voucher_sides where side = 'skd'",
         "ok", "select 'qkd' || x from unnest(array['_sh', '_zf', '_lock']) as x union all select 'qkcq_fs'",
         {"qkcq_fs(a text)=integer", "qkd_lock(p_djbh text)=jsonb", "qkd_sh(a text)=integer",
          "qkd_zf(a text)=integer"}},
        {"routine missing", "insert into doc_money_postings (kind, routine) values ('hycz_bad', 'no_such_post')",
         "过程\"no_such_post\"不存在!", "select 'hycz_bad_sh'", {}},
        {"routine of another result",
         "insert into doc_money_postings (kind, routine) values ('hycz_bad', 'voucher_take_back')",
         "过程\"voucher_take_back\"不存在!", "select 'hycz_bad_sh'", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(attempt(QString::fromUtf8(c.rows) + "; select doc_posting_generate()"), QString::fromUtf8(c.message));
        EXPECT_EQ(functions(QString::fromUtf8(c.names)), c.made);
        run("delete from doc_money_postings where kind <> 'posxs_hycz'; delete from voucher_sides where side = 'qkd'");
    }
    // the added side's step is the vouchers' own: a number of another prefix is not its voucher
    run("insert into voucher_sides select 'qkd', 'QK', head, lines, offsets, docs, orders, negated, word, advance,"
        " \"offset\", at_least, name, amount, open, wrong_type, total, date, 'qkcq', order_word, offset_title"
        " from voucher_sides"
        " where side = 'skd';"
        "select doc_posting_generate()");
    EXPECT_EQ(attempt("select qkd_sh('YS1')"), "没有要审核的数据!");
}

} // namespace
