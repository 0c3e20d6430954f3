#pragma once
// An account set with the administrator logged in, and small helpers to read
// register tables.
#include "support/harness.h"
#include "support/ui.h"

#include "shell/sp_public_unit.h"

#include <QStringList>

class RegisterTest : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        qvtest::DbTest::SetUp();
        cur_user = {};
        cur_user.czybh = QStringLiteral("00000");
        cur_sz = Tsp_sz{};
    }

    /// "code=name" (or one column) of every row, in the order given.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q = qv::exec(db(), sql);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('='));
        }
        return out;
    }

    void run(const QString &sql) { qv::exec(db(), sql); }
};
