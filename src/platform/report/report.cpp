/*
 * Holds a report's template and its datasets and hands both to the report engine for printing. A
 * report starts with a generated sample, which refreshSample rebuilds from the detail dataset's
 * columns until a template is set or edited; from then on it is left alone. Replacing, editing or
 * rebuilding the template emits templateChanged, while the setters for a single object's text or
 * visibility change it quietly.
 */
#include "platform/report/report.h"

#include "platform/report/report_engine.h"

#include <QFile>
#include <QSaveFile>

namespace qv {

Report::Report(QObject *parent) : QObject(parent)
{
    m_tmpl = sampleTemplate({});
}

void Report::setTemplate(const ReportTemplate &t)
{
    m_tmpl = t;
    m_sample = false;
    m_modified = false;
    emit templateChanged();
}

// Parsing comes first, so if it throws, the present template stays in place and no signal is sent.
void Report::loadFromBytes(const QByteArray &bytes)
{
    setTemplate(ReportTemplate::fromBytes(bytes));
}

void Report::loadFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(f.errorString());
    loadFromBytes(f.readAll());
}

void Report::saveToFile(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ReportError(f.errorString());
    const QByteArray bytes = saveToBytes();
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw ReportError(f.errorString());
}

void Report::addDataset(ReportDataset *dataset)
{
    // Null and repeated datasets are ignored. The list holds QPointers, so the report does not own
    // its datasets, and one destroyed elsewhere turns null and is skipped by datasets().
    if (dataset && !m_datasets.contains(dataset))
        m_datasets.append(dataset);
}

QList<ReportDataset *> Report::datasets() const
{
    QList<ReportDataset *> out;
    for (const QPointer<ReportDataset> &d : m_datasets)
        if (d)
            out << d.data();
    return out;
}

// When two datasets share a name, the one added first is found.
ReportDataset *Report::dataset(const QString &userName) const
{
    for (ReportDataset *d : datasets())
        if (d->userName() == userName)
            return d;
    return nullptr;
}

bool Report::setObjectText(const QString &name, const QString &text)
{
    ReportObject *o = m_tmpl.findObject(name);
    if (!o)
        return false;
    // The object's field is cleared and its text marked literal. The sample flag is untouched, so
    // a window can set the company name and the sample still follows its columns.
    o->field.clear();
    o->text = text;
    o->literal = true;
    return true;
}

bool Report::setObjectVisible(const QString &name, bool visible)
{
    // Objects are looked up before bands, so an object hides a band of the same name.
    if (ReportObject *o = m_tmpl.findObject(name)) {
        o->visible = visible;
        return true;
    }
    if (ReportBand *b = m_tmpl.findBand(name)) {
        b->visible = visible;
        return true;
    }
    return false;
}

void Report::changed()
{
    // An edited sample counts as the user's own template; with the flag still set, refreshSample
    // would overwrite the edits.
    m_sample = false;
    m_modified = true;
    emit templateChanged();
}

PreparedReport Report::prepare() const
{
    // The masks are asked for at each call, so they are current when the report is prepared;
    // without a provider, empty ones are used.
    return prepareReport(m_tmpl, datasets(), m_masks ? m_masks() : ReportMasks());
}

void Report::resetToSample()
{
    m_tmpl = sampleTemplate({});
    m_sample = true;
    m_modified = false;
    emit templateChanged();
}

void Report::refreshSample()
{
    if (!m_sample)
        return;
    ReportDataset *lines = dataset(QStringLiteral("明细"));
    // Stays empty when the dataset is absent, disabled or has no model; the sample then has no
    // columns, only the company line and page number.
    QStringList columns;
    if (lines && lines->isEnabled() && lines->model())
        columns = lines->displayNames();
    // keep texts a window set on the sample (the company name) across rebuilds
    const ReportObject *company = m_tmpl.findObject(QStringLiteral("YMemo100"));
    // Copied before the template is replaced, because `company` points into the old one.
    const QString companyText = company ? company->text : QString();
    m_tmpl = sampleTemplate(columns);
    if (ReportObject *o = m_tmpl.findObject(QStringLiteral("YMemo100")))
        o->text = companyText;
    // numbers read better right-aligned: look at the first row's values
    if (lines && lines->rowCount() > 0) {
        for (ReportBand &b : m_tmpl.bands) {
            if (b.type != BandType::Data)
                continue;
            // Cells were made in column order, so index i serves both lists; there are fewer cells
            // than columns when not all fit the page.
            for (int i = 0; i < b.objects.size() && i < columns.size(); ++i) {
                const QVariant v = lines->value(0, lines->columnOf(columns.at(i)));
                const int t = v.typeId();
                if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong ||
                    t == QMetaType::Float || t == QMetaType::UInt || t == QMetaType::ULongLong)
                    b.objects[i].halign = Qt::AlignRight;
            }
        }
    }
    emit templateChanged();
}

ReportTemplate Report::sampleTemplate(const QStringList &columns, const QString &dataset)
{
    ReportTemplate t;
    const double minWidth = 15;
    // With a printable width of 190, 12 columns need 180 and stay upright, while 13 need 195 and
    // turn the page.
    if (columns.size() * minWidth > t.page.printableWidth())
        t.page.landscape = true;
    // Read again, since turning the page changes the width.
    const double printable = t.page.printableWidth();
    // A width of 277 holds at most 18 columns, and further ones are left out. The minimum of 1
    // avoids dividing by zero when there are no columns.
    const int shown = qMax(1, qMin(int(columns.size()), int(printable / minWidth)));
    const double colWidth = printable / shown;

    ReportBand header;
    header.type = BandType::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    // The title row starts at 12 and is 7 high, hence 19; without columns it is not needed.
    header.height = columns.isEmpty() ? 12 : 19;
    ReportObject company;
    company.name = QStringLiteral("YMemo100");
    company.rect = QRectF(0, 0, printable, 9);
    company.font.size = 14;
    company.font.bold = true;
    company.halign = Qt::AlignHCenter;
    header.objects << company;

    ReportBand data;
    data.type = BandType::Data;
    data.name = QStringLiteral("DetailData1");
    data.dataset = dataset;
    data.height = 6;
    for (int i = 0; i < shown && i < columns.size(); ++i) {
        ReportObject title;
        title.name = QStringLiteral("Title%1").arg(i + 1);
        title.rect = QRectF(i * colWidth, 12, colWidth, 7);
        title.text = columns.at(i);
        title.font.bold = true;
        title.halign = Qt::AlignHCenter;
        title.frame = FrameAll;
        header.objects << title;

        ReportObject cell;
        cell.name = QStringLiteral("Cell%1").arg(i + 1);
        cell.rect = QRectF(i * colWidth, 0, colWidth, 6);
        // Gives an expression such as [明细."name"]. Both values go into one arg() call, so a "%1"
        // inside a dataset name is not replaced again.
        cell.text = QStringLiteral("[%1.\"%2\"]").arg(dataset, columns.at(i));
        cell.frame = FrameAll;
        cell.wordWrap = false;
        data.objects << cell;
    }

    ReportBand footer;
    footer.type = BandType::PageFooter;
    footer.name = QStringLiteral("PageFooter1");
    footer.height = 8;
    ReportObject pageNo;
    pageNo.name = QStringLiteral("PageNumber");
    pageNo.rect = QRectF(0, 2, printable, 5);
    pageNo.text = QStringLiteral("第[PAGE#]页 共[TOTALPAGES#]页");
    pageNo.halign = Qt::AlignHCenter;
    footer.objects << pageNo;

    t.bands << header << data << footer;
    return t;
}

} // namespace qv
