#pragma once
// Workbook fixtures of the import tests: a sheet of titles and rows written
// as .xlsx (libxlsxwriter) or as .xls (python3-xlwt, a test-only package).
#include "platform/excel/workbook_reader.h"
#include "platform/excel/xlsx_writer.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace qvtest {

/// Writes `titles` in row 1 and `rows` below them (empty cells left out) to
/// the .xlsx file `path`; returns `path`.
inline QString writeXlsx(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    qv::XlsxWriter w(path);
    for (int c = 0; c < titles.size(); ++c)
        w.writeString(0, c, titles[c]);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                w.writeString(r + 1, c, rows[r][c]);
    EXPECT_TRUE(w.save()) << w.error().toStdString();
    return path;
}

/// The same as an .xls workbook (text cells); empty when python3-xlwt is missing.
inline QString writeXls(const QString &path, const QStringList &titles, const QList<QStringList> &rows)
{
    QStringList lines;
    for (const QStringList &r : rows)
        lines << r.join(QLatin1Char('\t'));
    const QString script = QStringLiteral(
        "import sys, xlwt\n"
        "wb = xlwt.Workbook(encoding='utf-8')\n"
        "ws = wb.add_sheet('Sheet1')\n"
        "for c, t in enumerate(sys.argv[2].split('\\t')): ws.write(0, c, t)\n"
        "for r, line in enumerate(sys.argv[3].split('\\n') if sys.argv[3] else []):\n"
        "    for c, v in enumerate(line.split('\\t')):\n"
        "        if v: ws.write(r + 1, c, v)\n"
        "wb.save(sys.argv[1])\n");
    QProcess p;
    p.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                               : QStringLiteral("python3"),
            {QStringLiteral("-c"), script, path, titles.join(QLatin1Char('\t')), lines.join(QLatin1Char('\n'))});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return path;
}

/// The titles in row 1 of the first sheet of the program's template
/// workbook `name` (program/files/excel).
inline QStringList templateTitles(const char *name)
{
    QString error;
    const qv::Sheet sheet =
        qv::Workbook::open(QStringLiteral(QV_SOURCE_DIR) + "/program/files/excel/" + QString::fromUtf8(name), &error)
            .sheet(0, &error);
    EXPECT_FALSE(sheet.isNull()) << name << error.toStdString();
    QStringList titles;
    for (int col = 0; !sheet.isNull() && col < sheet.columnCount(); ++col)
        titles << sheet.cellText(0, col);
    return titles;
}

} // namespace qvtest
