#pragma once
// The preview window of a report (modal through qv::showModal) and the page
// setup dialog it shares with the designer.
#include "platform/report/report.h"
#include "platform/report/report_prepared.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QTreeWidget;

namespace qv {

/// Paper, orientation and margins of a template page.
class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit PageSetupDialog(const ReportPage &page, QWidget *parent = nullptr);
    /// The page as the dialog shows it now.
    ReportPage page() const;

private:
    void paperChanged();
    QComboBox *m_paper;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
    QComboBox *m_orientation;
    QDoubleSpinBox *m_margins[4];
    QCheckBox *m_roll; ///< "RollPaper": ReportPage::roll
};

class ReportPageView;

/// Shows the prepared pages of a report: zoom, page navigation, print, page
/// setup, export to PDF, .xlsx and JPEG, saving the prepared pages to a file
/// and opening such a file again, finding a text, and an outline of the
/// pages. Widgets: "ToolPrint", "ToolOpen", "ToolSave", "ToolPageSetup",
/// "ToolExportPdf", "ToolExportXlsx", "ToolExportJpeg", "FindBox",
/// "ToolFind", "ToolOutline", "ToolFirst", "ToolPrior", "ToolNext",
/// "ToolLast", "PageSpin", "ZoomBox", "Outline".
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(Report *report, QWidget *parent = nullptr);

    const PreparedReport &prepared() const { return m_prepared; }
    int pageIndex() const { return m_page; }
    void setPageIndex(int index);
    /// 1.0 is the page at its real size on the screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    /// Handlers of the tool buttons.
    void printClick();
    void pageSetupClick();
    void exportPdfClick();
    void exportXlsxClick();
    void exportJpegClick();

    /// Exports without asking for a file; false (with a message) on failure.
    bool exportPdf(const QString &file);
    bool exportXlsx(const QString &file);
    bool exportJpeg(const QString &file);

    void openClick();
    void saveClick();
    /// Writes the prepared pages to `file`; false (with a message) on failure.
    bool savePrepared(const QString &file);
    /// Shows the pages kept in `file` in place of the report's; false (with a
    /// message, the pages shown unchanged) when it cannot be read.
    bool openPrepared(const QString &file);

    /// Finds `text` (ignoring case) in the texts after the last one found,
    /// going on from the first page at the end, shows its page and marks it;
    /// false (with a message) when no page holds it.
    bool find(const QString &text);
    void findClick();
    /// The item the last find marked on the page shown, or nullptr.
    const PreparedItem *foundItem() const;
    /// Shows or hides the outline of the pages beside them.
    void outlineClick();

private:
    void prepare();
    void fillOutline();
    QString askOpenFile(const QString &filter);
    void updatePageControls();
    /// The save dialog, captioned `caption` (the exports' "导出", the prepared report's "保存").
    QString askFile(const QString &filter, const QString &suffix, const QString &caption = QStringLiteral("导出"));
    void zoomChosen(int index);

    QPointer<Report> m_report;
    PreparedReport m_prepared;
    int m_page = 0;
    double m_zoom = 1.0;
    ReportPageView *m_view;
    QScrollArea *m_scroll;
    QSpinBox *m_pageSpin;
    QLabel *m_pageCount;
    QComboBox *m_zoomBox;
    QLineEdit *m_findBox;
    QTreeWidget *m_outline;
    QToolButton *m_setup;
    bool m_fromFile = false; ///< the pages came from a file: no template to lay out again
    int m_foundPage = -1;    ///< where the last find stopped: page and item
    int m_foundItem = -1;
};

/// Message shown when an export file cannot be written.
inline const QString kExportFailed = QStringLiteral("导出文件时出现错误!");
/// Message shown when a prepared-pages file cannot be written or read.
inline const QString kPreparedSaveFailed = QStringLiteral("保存文件时出现错误!");
inline const QString kPreparedOpenFailed = QStringLiteral("打开文件时出现错误,不是有效的报表文件!");

} // namespace qv
