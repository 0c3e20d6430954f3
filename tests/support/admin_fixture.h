#pragma once
// DbTest with the administrator "00000" logged in and the settings at their
// defaults, and helpers to run statements and read rows.
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "support/harness.h"

#include "platform/dataset/dataset.h"
#include "platform/db/db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace qvtest {

class AdminDbTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        cur_user = {};
        cur_user.czybh = QStringLiteral("00000");
        cur_user.czyxm = QStringLiteral("管理员");
        cur_sz = Tsp_sz{};
    }

    /// Every row of a query, its cells joined by "=".
    QStringList rows(const QString &sql) { return rowsOf(db(), sql); }

    void run(const QString &sql) { qv::exec(db(), sql); }

    /// The document numbers (djbh) a statement with `params` lists, in its
    /// order: what a query dialog's statement finds.
    QStringList numbers(const QString &sql, const QVariantMap &params)
    {
        qv::Dataset ds;
        ds.open(db(), sql, params);
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.str(QStringLiteral("djbh"));
        return out;
    }
};

} // namespace qvtest
