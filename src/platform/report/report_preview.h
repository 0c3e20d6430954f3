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
class QScrollArea;
class QSpinBox;
class QToolButton;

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
/// setup and export to PDF, .xlsx and JPEG. Widgets: "ToolPrint",
/// "ToolPageSetup", "ToolExportPdf", "ToolExportXlsx", "ToolExportJpeg",
/// "ToolFirst", "ToolPrior", "ToolNext", "ToolLast", "PageSpin", "ZoomBox".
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

private:
    void prepare();
    void updatePageControls();
    QString askFile(const QString &filter, const QString &suffix);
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
};

/// Message shown when an export file cannot be written.
inline const QString kExportFailed = QStringLiteral("导出文件时出现错误!");

} // namespace qv
