#pragma once
// An account set with the administrator logged in and the default register
// numbering, and helpers to read rows and to make import workbooks.
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "platform/excel/xls_writer.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

class PartnersTest : public qvtest::AdminDbTest {
protected:
    /// An .xls workbook of text cells (row 0 the titles).
    QString book(const QString &name, const QList<QStringList> &cells)
    {
        const QString path = m_home + QLatin1Char('/') + name;
        qv::XlsWriter w(path);
        for (int r = 0; r < cells.size(); ++r)
            for (int c = 0; c < cells[r].size(); ++c)
                if (!cells[r][c].isEmpty())
                    w.writeString(r, c, cells[r][c]);
        EXPECT_TRUE(w.save()) << w.error().toStdString();
        return path;
    }
};
