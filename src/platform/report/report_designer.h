#pragma once
// The report designer: a modal window (qv::showModal) that edits a report's
// template in place. It shows the page as a stack of bands; objects are added
// from the tool bar or the field list, selected, moved and resized with the
// mouse (or the arrow keys), and edited in the property table. Saving calls
// the owner's save function (the main window's save flow); its answer clears
// or keeps the modified mark.
//
// Widgets: tool bar actions "ActSave", "ActPreview", "ActPageSetup", "ActText",
// "ActLine", "ActRect", "ActPicture", "ActBarcode", "ActDelete", "ActClose",
// band actions "ActBand_<type>" (reportTitle, pageHeader, groupHeader, data,
// groupFooter, summary, pageFooter); the field tree "FieldTree"; the property
// table "PropertyTable" whose editors are named "prop_<key>" (name, text,
// field, fontFamily, fontSize, bold, italic, underline, halign, valign, frame,
// lineWidth, format, mask, visible, wordWrap, x, y, w, h, barcode, showText,
// keepAspect, image; for a band: name, height, dataset, condition, visible).
#include "platform/report/report.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;
class QActionGroup;
class QAction;

namespace qv {

class DesignCanvas;

class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    /// `save` is called with the report when the operator saves; it answers
    /// whether the template was saved.
    using SaveFunction = std::function<bool(Report *report, bool saveAs)>;
    /// Shows the report as printing shows it (with the values and named texts
    /// a print binds), over `parent`.
    using PreviewFunction = std::function<void(QWidget *parent)>;

    /// Without `preview`, 预览 shows the template over its datasets as they are.
    ReportDesigner(Report *report, SaveFunction save, QWidget *parent = nullptr, PreviewFunction preview = {});

    Report *report() const { return m_report; }
    int selectedBand() const { return m_band; }
    int selectedObject() const { return m_object; }
    /// Selects an object (object -1: the band alone; band -1: nothing).
    void select(int band, int object);
    /// Selects the object of that name; false when there is none.
    bool selectByName(const QString &name);
    /// The caption strip of a band: its Chinese name (bandDisplayName), the
    /// dataset or group condition, "(隐藏)" when hidden.
    QString bandTitle(int band) const;
    /// The text an object shows on the canvas (expressions as typed, system
    /// variables by their Chinese names).
    QString shownText(int band, int object) const;

    /// Adds an object at a point (mm) of a band, selects it; its index.
    int addObject(ObjectType type, int band, const QPointF &posMm);
    /// Adds a text object printing a field reference (`[明细."金额"]`).
    int addFieldText(const QString &expression, int band);
    /// Adds a band where that type belongs; its index.
    int addBand(BandType type);
    void deleteSelected();
    /// Moves or resizes the selected object (mm).
    void setSelectedRect(const QRectF &rect);
    /// Sets a property of the selection as its editor does.
    void applyProperty(const QString &key, const QVariant &value);

    bool saveClick();
    void previewClick();
    void pageSetupClick();
    /// Closes, offering to save a modified template first.
    void closeClick();

    /// The question asked when closing a modified template.
    static QString closeQuestion() { return QStringLiteral("报表已经修改,要保存吗?"); }

    void reject() override;

private:
    friend class DesignCanvas;
    void templateEdited();
    void rebuildProperties();
    void rebuildPropertiesLater();
    void rebuildFields();
    void fieldActivated(QTreeWidgetItem *item);
    void pickImage();
    QString defaultName(ObjectType type) const;

    QPointer<Report> m_report;
    SaveFunction m_save;
    PreviewFunction m_preview;
    int m_band = -1;
    int m_object = -1;
    DesignCanvas *m_canvas;
    QTableWidget *m_props;
    QTreeWidget *m_fields;
    QLabel *m_status;
    QActionGroup *m_tools;
    bool m_rebuilding = false;
};

} // namespace qv
