#pragma once
// An account set with the administrator logged in and the default register
// numbering, and helpers to read rows and to make import workbooks.
#include "support/harness.h"
#include "support/ui.h"

#include "platform/excel/xlsx_writer.h"
#include "shell/sp_public_unit.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

class PartnersTest : public qvtest::DbTest {
protected:
    void SetUp() override
    {
        qvtest::DbTest::SetUp();
        cur_user = {};
        cur_user.czybh = QStringLiteral("00000");
        cur_user.czyxm = QStringLiteral("管理员");
        cur_sz = Tsp_sz{};
    }

    /// Every row of a query, its cells joined by "=".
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

    /// An .xlsx workbook of text cells (row 0 the titles).
    QString xlsx(const QString &name, const QList<QStringList> &cells)
    {
        const QString path = m_home + QLatin1Char('/') + name;
        qv::XlsxWriter w(path);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < cells[r].size(); ++c)
                if (!cells[r][c].isEmpty())
                    w.writeString(r, c, cells[r][c]);
        EXPECT_TRUE(w.save()) << w.error().toStdString();
        return path;
    }
};
