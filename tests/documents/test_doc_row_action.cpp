// A list's own action runs as a step does: the row read and checked, its
// questions with nothing open, then its work in one transaction on the row
// locked and checked again; a refusal raised by the database rolls the work
// back and becomes the message.
#include "doc_service_fixture.h"

#include "documents/doc_row_action.h"

#include <functional>

namespace {

using namespace qv::docs;

class DocRowActions : public DocServiceDb {};

TEST_F(DocRowActions, CheckedAskedThenRunOnTheLockedRow)
{
    const QString djbh = save(QStringLiteral("cgdd"), draftOf(family(QStringLiteral("cgdd")).edit()));
    ASSERT_FALSE(djbh.isEmpty());
    const qv::DocKind &kind = family(QStringLiteral("cgdd")).kind;
    run(QStringLiteral("create function row_action_refuse(t text) returns void language plpgsql as"
                       " $$ begin raise exception '%', t; end $$"));
    QString failWith; // the database refuses the work with this text
    DocRowAction action;
    action.none = QStringLiteral("没有选中数据!");
    action.failure = QStringLiteral("处理数据时出现错误!");
    action.refusal = [](const QVariantMap &row) {
        return row.value(QStringLiteral("bz")).toString() == QLatin1String("stop") ? QStringLiteral("已停止!")
                                                                                    : QString();
    };
    action.question = [](const QVariantMap &row) {
        return QStringLiteral("真的要处理%1吗?").arg(row.value(QStringLiteral("djbh")).toString());
    };
    action.run = [&](QSqlDatabase db, const QVariantMap &row) {
        qv::exec(db, QStringLiteral("update sp_cgddb set bz = 'done' where djbh = :d"), {{"d", row.value("djbh")}});
        if (!failWith.isEmpty())
            qv::exec(db, QStringLiteral("select row_action_refuse(:t)"), {{"t", failWith}});
    };

    struct Case {
        const char *what;
        QString number;
        QString bz;                          ///< the remark before the action
        std::function<bool()> answer;        ///< the answer to the question
        QString fail;                        ///< the database's refusal of the work
        QString message;
        bool done;
        int asked;
        QString after;                       ///< the remark afterwards
    };
    const std::vector<Case> cases = {
        {"gone", QStringLiteral("CD0000000000"), {}, [] { return true; }, {}, "没有选中数据!", false, 0, ""},
        {"refused as read", djbh, "stop", [] { return true; }, {}, "已停止!", false, 0, "stop"},
        {"declined", djbh, "", [] { return false; }, {}, "", false, 1, ""},
        {"refused as locked: changed while asked", djbh, "",
         [this, &djbh] {
             run(QStringLiteral("update sp_cgddb set bz = 'stop' where djbh = '%1'").arg(djbh));
             return true;
         },
         {}, "已停止!", false, 1, "stop"},
        {"refused by the database: rolled back", djbh, "", [] { return true; }, "不能处理!", "不能处理!", false, 1, ""},
        {"done", djbh, "", [] { return true; }, {}, "", true, 1, "done"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        run(QStringLiteral("update sp_cgddb set bz = '%1'").arg(c.bz));
        failWith = c.fail;
        int asked = 0;
        const DocStepResult r = runRowAction(db(), qv::currentLogin(), kind, c.number, action,
                                             [&](const DocQuestion &q) {
                                                 ++asked;
                                                 EXPECT_EQ(q.text, QStringLiteral("真的要处理%1吗?").arg(djbh));
                                                 return c.answer();
                                             });
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.done, c.done);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(value(QStringLiteral("select coalesce(bz, '') from sp_cgddb where djbh = '%1'").arg(djbh)), c.after);
        if (c.done)
            EXPECT_EQ(r.row.value(QStringLiteral("bz")).toString(), "done");
    }
}

} // namespace
