#pragma once
// Small models and templates shared by the report engine tests.
#include "platform/report/report.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardItemModel>

namespace qvtest {

/// A model with typed values: one row per list entry.
inline QStandardItemModel *makeModel(QObject *parent, const QStringList &headers, const QList<QVariantList> &rows)
{
    auto *m = new QStandardItemModel(int(rows.size()), int(headers.size()), parent);
    m->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headers.size() && c < rows.at(r).size(); ++c)
            m->setData(m->index(r, c), rows.at(r).at(c), Qt::EditRole);
    return m;
}

inline qv::ReportObject text(const QString &name, const QRectF &rect, const QString &text,
                             const QString &format = QString())
{
    qv::ReportObject o;
    o.name = name;
    o.rect = rect;
    o.text = text;
    o.format = format;
    return o;
}

inline qv::ReportBand band(qv::BandType type, const QString &name, double height,
                           const QList<qv::ReportObject> &objects, const QString &dataset = QString(),
                           const QString &condition = QString())
{
    qv::ReportBand b;
    b.type = type;
    b.name = name;
    b.height = height;
    b.objects = objects;
    b.dataset = dataset;
    b.condition = condition;
    return b;
}

/// Number of pages of a PDF file (its page objects).
inline int pdfPageCount(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

} // namespace qvtest
