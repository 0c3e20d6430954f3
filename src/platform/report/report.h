#pragma once
// qv::Report — a template with the datasets it is bound to: what a window
// loads, fills with named texts, previews, prints, exports and designs.
//
//   qv::Report report;
//   qv::ReportDataset lines(QStringLiteral("明细"));
//   lines.bind({&model});            // QAbstractItemModel + field names
//   report.addDataset(&lines);
//   report.loadFromBytes(bytes);     // throws ReportError
//   report.setObjectText("YMemo18", cur_user.czyxm);
//   qv::exportPdf(report.prepare(), file);
//
// Until a template is loaded the report holds a sample page built from the
// bound "明细" dataset (every named column in a table), so that a key without
// a stored template still prints something useful.
#include "platform/report/report_dataset.h"
#include "platform/report/report_prepared.h"
#include "platform/report/report_template.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace qv {

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);

    const ReportTemplate &tmpl() const { return m_tmpl; }
    /// The template for editing (the designer); call changed() afterwards.
    ReportTemplate &tmpl() { return m_tmpl; }
    void setTemplate(const ReportTemplate &t);

    /// True while the report holds the sample page (nothing loaded or designed).
    bool isSample() const { return m_sample; }
    /// Rebuilds the sample page from the bound "明细" dataset (only while the
    /// report holds the sample).
    void refreshSample();
    /// Drops the template held and takes the sample page again (a key
    /// without a template of its own).
    void resetToSample();

    /// Replaces the template; throws ReportError and keeps the old one when
    /// the bytes are not a template.
    void loadFromBytes(const QByteArray &bytes);
    QByteArray saveToBytes() const { return m_tmpl.toBytes(); }
    /// Reads a local template file; throws ReportError.
    void loadFromFile(const QString &path);
    /// Writes a local template file (atomically); throws ReportError.
    void saveToFile(const QString &path) const;

    void addDataset(ReportDataset *dataset);
    QList<ReportDataset *> datasets() const;
    /// The dataset of that user name (enabled or not), nullptr when none.
    ReportDataset *dataset(const QString &userName) const;

    ReportObject *findObject(const QString &name) { return m_tmpl.findObject(name); }
    /// Sets the text of a named object (printed as it stands, brackets and
    /// all) and clears its data field; false when the template has no such
    /// object.
    bool setObjectText(const QString &name, const QString &text);
    /// Shows or hides a named object or band; false when there is none.
    bool setObjectVisible(const QString &name, bool visible);

    /// The designer's modified mark.
    bool isModified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    /// Marks the template as edited (no longer the sample) and tells views.
    void changed();

    /// Lays the template out over the bound datasets, with the masks the
    /// mask source gives at that moment (the defaults without one).
    PreparedReport prepare() const;
    /// Where prepare() takes the account set's number masks from; read at
    /// each preparation, so a print follows the decimals set since.
    void setMaskSource(std::function<ReportMasks()> source) { m_masks = std::move(source); }

    /// The sample page for a list of column names (A4, 10 mm margins, company
    /// name "YMemo100", a table of the columns, page numbers at the foot).
    static ReportTemplate sampleTemplate(const QStringList &columns, const QString &dataset = QStringLiteral("明细"));

signals:
    void templateChanged();

private:
    ReportTemplate m_tmpl;
    QList<QPointer<ReportDataset>> m_datasets;
    std::function<ReportMasks()> m_masks;
    bool m_sample = true;
    bool m_modified = false;
};

} // namespace qv
