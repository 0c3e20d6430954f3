#include "platform/report/report_preview.h"

#include "platform/core/desktop.h"
#include "platform/core/messages.h"
#include "platform/report/report_render.h"
#include "platform/ui/tool_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// ---------------------------------------------------------------------------
// Page setup

PageSetupDialog::PageSetupDialog(const ReportPage &page, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("页面设置"));
    auto *form = new QFormLayout;
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("PaperBox"));
    for (const auto &p : paperSizes())
        m_paper->addItem(p.first, p.second);
    m_paper->addItem(QStringLiteral("自定义"));
    m_width = new QDoubleSpinBox(this);
    m_width->setObjectName(QStringLiteral("PaperWidth"));
    m_height = new QDoubleSpinBox(this);
    m_height->setObjectName(QStringLiteral("PaperHeight"));
    for (QDoubleSpinBox *s : {m_width, m_height}) {
        s->setRange(20, 2000);
        s->setDecimals(1);
        s->setSuffix(QStringLiteral(" mm"));
    }
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(QStringLiteral("OrientationBox"));
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    form->addRow(QStringLiteral("纸张"), m_paper);
    form->addRow(QStringLiteral("宽度"), m_width);
    form->addRow(QStringLiteral("高度"), m_height);
    form->addRow(QStringLiteral("方向"), m_orientation);
    const char *names[] = {"MarginLeft", "MarginTop", "MarginRight", "MarginBottom"};
    const QString captions[] = {QStringLiteral("左边距"), QStringLiteral("上边距"), QStringLiteral("右边距"),
                                QStringLiteral("下边距")};
    const double values[] = {page.margins.left(), page.margins.top(), page.margins.right(), page.margins.bottom()};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = new QDoubleSpinBox(this);
        m_margins[i]->setObjectName(QLatin1String(names[i]));
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setDecimals(1);
        m_margins[i]->setSuffix(QStringLiteral(" mm"));
        m_margins[i]->setValue(values[i]);
        form->addRow(captions[i], m_margins[i]);
    }
    m_roll = new QCheckBox(QStringLiteral("卷纸(页长随内容)"), this);
    m_roll->setObjectName(QStringLiteral("RollPaper"));
    m_roll->setChecked(page.roll);
    form->addRow(QString(), m_roll);
    int paperIndex = m_paper->findText(page.paper);
    if (paperIndex < 0)
        paperIndex = m_paper->count() - 1;
    m_paper->setCurrentIndex(paperIndex);
    m_width->setValue(page.width);
    m_height->setValue(page.height);
    m_orientation->setCurrentIndex(page.landscape ? 1 : 0);
    paperChanged();
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChanged);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void PageSetupDialog::paperChanged()
{
    const QVariant size = m_paper->currentData();
    const bool custom = !size.isValid();
    if (!custom) {
        m_width->setValue(size.toSizeF().width());
        m_height->setValue(size.toSizeF().height());
    }
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
}

ReportPage PageSetupDialog::page() const
{
    ReportPage p;
    p.paper = m_paper->currentData().isValid() ? m_paper->currentText() : QStringLiteral("Custom");
    p.width = m_width->value();
    p.height = m_height->value();
    p.landscape = m_orientation->currentIndex() == 1;
    p.margins = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value());
    p.roll = m_roll->isChecked();
    return p;
}

// ---------------------------------------------------------------------------
// The page view

class ReportPageView : public QWidget {
public:
    explicit ReportPageView(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("PageView")); }

    void show(const PreparedPage *page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const QSizeF mm = page ? page->size : QSizeF(210, 297);
        setFixedSize(qRound(mm.width() * pixelsPerMm()) + 2 * kGap, qRound(mm.height() * pixelsPerMm()) + 2 * kGap);
        update();
    }
    double pixelsPerMm() const { return m_zoom * logicalDpiX() / 25.4; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!m_page)
            return;
        const QRectF paper(kGap, kGap, width() - 2 * kGap, height() - 2 * kGap);
        p.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(paper, Qt::white);
        p.translate(kGap, kGap);
        paintPage(p, *m_page, pixelsPerMm());
    }

private:
    static constexpr int kGap = 12;
    const PreparedPage *m_page = nullptr;
    double m_zoom = 1.0;
};

// ---------------------------------------------------------------------------
// Preview

namespace {

const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};

} // namespace

ReportPreview::ReportPreview(Report *report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(960, 760);

    auto *bar = new QHBoxLayout;
    QToolButton *print = qv::toolBarButton(this, QStringLiteral("ToolPrint"), QStringLiteral("打印"));
    QToolButton *setup = qv::toolBarButton(this, QStringLiteral("ToolPageSetup"), QStringLiteral("页面设置"));
    QToolButton *pdf = qv::toolBarButton(this, QStringLiteral("ToolExportPdf"), QStringLiteral("导出PDF"));
    QToolButton *xlsx = qv::toolBarButton(this, QStringLiteral("ToolExportXlsx"), QStringLiteral("导出Excel"));
    QToolButton *jpeg = qv::toolBarButton(this, QStringLiteral("ToolExportJpeg"), QStringLiteral("导出图片"));
    QToolButton *first = qv::toolBarButton(this, QStringLiteral("ToolFirst"), QStringLiteral("首页"));
    QToolButton *prior = qv::toolBarButton(this, QStringLiteral("ToolPrior"), QStringLiteral("上页"));
    QToolButton *next = qv::toolBarButton(this, QStringLiteral("ToolNext"), QStringLiteral("下页"));
    QToolButton *last = qv::toolBarButton(this, QStringLiteral("ToolLast"), QStringLiteral("末页"));
    QToolButton *close = qv::toolBarButton(this, QStringLiteral("ToolClose"), QStringLiteral("关闭"));
    m_pageSpin = new QSpinBox(this);
    m_pageSpin->setObjectName(QStringLiteral("PageSpin"));
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("PageCount"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (double z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    m_zoomBox->addItems({QStringLiteral("页宽"), QStringLiteral("整页")});
    m_zoomBox->setCurrentIndex(2);
    for (QWidget *w : std::initializer_list<QWidget *>{print, setup, pdf, xlsx, jpeg, m_zoomBox, first, prior,
                                                       m_pageSpin, m_pageCount, next, last})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    m_view = new ReportPageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(print, &QToolButton::clicked, this, &ReportPreview::printClick);
    connect(setup, &QToolButton::clicked, this, &ReportPreview::pageSetupClick);
    connect(pdf, &QToolButton::clicked, this, &ReportPreview::exportPdfClick);
    connect(xlsx, &QToolButton::clicked, this, &ReportPreview::exportXlsxClick);
    connect(jpeg, &QToolButton::clicked, this, &ReportPreview::exportJpegClick);
    connect(first, &QToolButton::clicked, this, [this] { setPageIndex(0); });
    connect(prior, &QToolButton::clicked, this, [this] { setPageIndex(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { setPageIndex(m_page + 1); });
    connect(last, &QToolButton::clicked, this, [this] { setPageIndex(m_prepared.pageCount() - 1); });
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int v) { setPageIndex(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);

    prepare();
}

void ReportPreview::prepare()
{
    m_prepared = m_report ? m_report->prepare() : PreparedReport();
    m_page = qBound(0, m_page, qMax(0, m_prepared.pageCount() - 1));
    updatePageControls();
}

void ReportPreview::updatePageControls()
{
    const QSignalBlocker block(m_pageSpin);
    m_pageSpin->setRange(1, qMax(1, m_prepared.pageCount()));
    m_pageSpin->setValue(m_page + 1);
    m_pageCount->setText(QStringLiteral("/ %1").arg(m_prepared.pageCount()));
    m_view->show(m_page < m_prepared.pageCount() ? &m_prepared.pages.at(m_page) : nullptr, m_zoom);
}

void ReportPreview::setPageIndex(int index)
{
    index = qBound(0, index, qMax(0, m_prepared.pageCount() - 1));
    if (index == m_page && m_pageSpin->value() == index + 1)
        return;
    m_page = index;
    updatePageControls();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    for (int i = 0; i < int(std::size(kZooms)); ++i)
        if (qFuzzyCompare(kZooms[i], m_zoom)) {
            const QSignalBlocker block(m_zoomBox);
            m_zoomBox->setCurrentIndex(i);
        }
    updatePageControls();
}

void ReportPreview::zoomChosen(int index)
{
    if (index < int(std::size(kZooms))) {
        setZoom(kZooms[index]);
        return;
    }
    if (m_prepared.pages.isEmpty())
        return;
    const QSizeF mm = m_prepared.pages.at(m_page).size;
    const double dpmm = logicalDpiX() / 25.4;
    const QSize room = m_scroll->viewport()->size() - QSize(30, 30);
    const double byWidth = room.width() / (mm.width() * dpmm);
    const double byHeight = room.height() / (mm.height() * dpmm);
    setZoom(index == int(std::size(kZooms)) ? byWidth : qMin(byWidth, byHeight));
}

void ReportPreview::printClick()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setMinMax(1, qMax(1, m_prepared.pageCount()));
    if (showModal(&dialog) != QDialog::Accepted)
        return;
    PreparedReport pages = m_prepared;
    if (printer.printRange() == QPrinter::PageRange) {
        const int from = qMax(1, printer.fromPage());
        const int to = printer.toPage() > 0 ? qMin(printer.toPage(), pages.pageCount()) : pages.pageCount();
        pages.pages = m_prepared.pages.mid(from - 1, qMax(0, to - from + 1));
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        pages.pages = m_prepared.pages.mid(m_page, 1);
    }
    if (!printReport(pages, printer))
        showInfo(QStringLiteral("打印时出现错误!"), this);
}

void ReportPreview::pageSetupClick()
{
    if (!m_report)
        return;
    PageSetupDialog dialog(m_report->tmpl().page, this);
    if (showModal(&dialog) != QDialog::Accepted)
        return;
    m_report->tmpl().page = dialog.page();
    prepare();
}

QString ReportPreview::askFile(const QString &filter, const QString &suffix)
{
    QFileDialog dialog(this, QStringLiteral("导出"), dialogDir(), filter);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setDefaultSuffix(suffix);
    if (showModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    rememberDialogDir(dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

void ReportPreview::exportPdfClick()
{
    const QString file = askFile(QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    if (!file.isEmpty())
        exportPdf(file);
}

void ReportPreview::exportXlsxClick()
{
    const QString file = askFile(QStringLiteral("Excel (*.xlsx)"), QStringLiteral("xlsx"));
    if (!file.isEmpty())
        exportXlsx(file);
}

void ReportPreview::exportJpegClick()
{
    const QString file = askFile(QStringLiteral("JPEG (*.jpg)"), QStringLiteral("jpg"));
    if (!file.isEmpty())
        exportJpeg(file);
}

bool ReportPreview::exportPdf(const QString &file)
{
    if (qv::exportPdf(m_prepared, file))
        return true;
    showInfo(kExportFailed, this);
    return false;
}

bool ReportPreview::exportXlsx(const QString &file)
{
    if (qv::exportXlsx(m_prepared, file))
        return true;
    showInfo(kExportFailed, this);
    return false;
}

bool ReportPreview::exportJpeg(const QString &file)
{
    if (!qv::exportJpeg(m_prepared, file).isEmpty())
        return true;
    showInfo(kExportFailed, this);
    return false;
}

} // namespace qv
