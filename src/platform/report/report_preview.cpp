/*
 * Shows a prepared report one page at a time in a dialog and lets the user turn pages, zoom,
 * search, print, save, open, export and change the paper. The pages live in m_prepared, filled
 * either by laying out the report or by reading a file, and m_page and the found-item indices
 * point into it. Code that replaces the pages resets those indices, refills the outline and then
 * calls updatePageControls(), which brings the spin box, the page view and the outline into line.
 * The page view borrows pointers into m_prepared, so that last call must not be skipped. Page
 * setup writes the accepted paper into the report's template and lays everything out again.
 */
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
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeWidget>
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
    // The one entry added without item data. paperChanged() and page() recognise custom paper by
    // that missing size, so a paper added to this list must carry one.
    m_paper->addItem(QStringLiteral("自定义"));
    m_width = new QDoubleSpinBox(this);
    m_width->setObjectName(QStringLiteral("PaperWidth"));
    m_height = new QDoubleSpinBox(this);
    m_height->setObjectName(QStringLiteral("PaperHeight"));
    for (QDoubleSpinBox *s : {m_width, m_height}) {
        // The range has to be set before any value: a new spin box stops at 99.99, so a width of
        // 210 would be cut. Sizes outside 20 to 2000 mm are pulled to the nearer limit, and one
        // decimal is kept.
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
    // These three arrays and m_margins share one order: left, top, right, bottom. page() passes
    // m_margins to QMarginsF in the same order, so a change here must be made there too.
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
    // A paper name that matches no entry falls to the last one, custom, which then shows the
    // page's own width and height.
    int paperIndex = m_paper->findText(page.paper);
    if (paperIndex < 0)
        paperIndex = m_paper->count() - 1;
    m_paper->setCurrentIndex(paperIndex);
    m_width->setValue(page.width);
    m_height->setValue(page.height);
    m_orientation->setCurrentIndex(page.landscape ? 1 : 0);
    // Called by hand because the signal is connected only on the next line. It runs after the
    // page's sizes are set, so a listed paper replaces them with its own size, while custom paper
    // keeps them and opens both fields for editing.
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

// Choosing a listed paper copies its size into the two fields and locks them. Choosing custom
// leaves the last numbers in place as a starting point and unlocks them.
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

// Builds a new page description from the controls, so a field not set here has ReportPage's
// default and not the value of the page given to the constructor. Width and height are returned as
// entered; landscape is only a flag and does not swap them.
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

    // Keeps the pointers without copying what they point to. The page, and the marked item inside
    // it, must outlive their use here, and the caller must call this again after replacing its
    // pages. A null page gives an empty grey area of A4 size.
    void show(const PreparedPage *page, double zoom, const PreparedItem *marked = nullptr)
    {
        m_page = page;
        m_zoom = zoom;
        m_marked = marked;
        const QSizeF mm = page ? page->size : QSizeF(210, 297);
        // m_zoom must already be set, as pixelsPerMm() reads it. At 96 dpi and zoom 1 a millimetre
        // is about 3.78 pixels, so a 210 x 297 page is 794 x 1123, and the gap of 12 on each side
        // makes the widget 818 x 1147.
        setFixedSize(qRound(mm.width() * pixelsPerMm()) + 2 * kGap, qRound(mm.height() * pixelsPerMm()) + 2 * kGap);
        update();
    }
    // The horizontal resolution serves both directions, so that a page keeps its proportions.
    double pixelsPerMm() const { return m_zoom * logicalDpiX() / 25.4; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!m_page)
            return;
        const QRectF paper(kGap, kGap, width() - 2 * kGap, height() - 2 * kGap);
        // The shadow goes down before the white sheet, which covers all of it but a strip of 3
        // pixels on the right and at the bottom.
        p.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(paper, Qt::white);
        // From here on the origin is the paper's corner, so item positions in millimetres need
        // only scaling.
        p.translate(kGap, kGap);
        // the text a find stopped at, marked under its ink
        if (m_marked) {
            const double k = pixelsPerMm();
            const QRectF r = m_marked->rect;
            p.fillRect(QRectF(r.left() * k, r.top() * k, r.width() * k, r.height() * k), QColor(255, 230, 0, 160));
        }
        paintPage(p, *m_page, pixelsPerMm());
    }

public:
    /// The marked item's rectangle in this widget's pixels.
    QRect markedRect() const
    {
        if (!m_marked)
            return {};
        const double k = pixelsPerMm();
        const QRectF r = m_marked->rect;
        // The gap is added here because the painter's shift does not apply outside paintEvent().
        // The result is rounded outwards, so it covers the whole item.
        return QRectF(kGap + r.left() * k, kGap + r.top() * k, r.width() * k, r.height() * k).toAlignedRect();
    }

private:
    static constexpr int kGap = 12;
    // Null, or an item of m_page; the two are replaced together in show().
    const PreparedItem *m_marked = nullptr;
    const PreparedPage *m_page = nullptr;
    double m_zoom = 1.0;
};

// ---------------------------------------------------------------------------
// Preview

namespace {

// The zoom box lists these first and in this order, so a box index below the array's size is also
// an index here. The two fitting entries follow at 5 and 6; zoomChosen() works out their place
// from the array's size.
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};

} // namespace

// A null report is accepted: the preview then starts with no pages, and page setup does nothing.
ReportPreview::ReportPreview(Report *report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(960, 760);

    auto *bar = new QHBoxLayout;
    QToolButton *print = qv::toolBarButton(this, QStringLiteral("ToolPrint"), QStringLiteral("打印"));
    QToolButton *open = qv::toolBarButton(this, QStringLiteral("ToolOpen"), QStringLiteral("打开"));
    QToolButton *save = qv::toolBarButton(this, QStringLiteral("ToolSave"), QStringLiteral("保存"));
    // Kept in a member as well, since openPrepared() disables this button.
    QToolButton *setup = m_setup = qv::toolBarButton(this, QStringLiteral("ToolPageSetup"), QStringLiteral("页面设置"));
    QToolButton *pdf = qv::toolBarButton(this, QStringLiteral("ToolExportPdf"), QStringLiteral("导出PDF"));
    QToolButton *xlsx = qv::toolBarButton(this, QStringLiteral("ToolExportXlsx"), QStringLiteral("导出Excel"));
    QToolButton *jpeg = qv::toolBarButton(this, QStringLiteral("ToolExportJpeg"), QStringLiteral("导出图片"));
    QToolButton *first = qv::toolBarButton(this, QStringLiteral("ToolFirst"), QStringLiteral("首页"));
    QToolButton *prior = qv::toolBarButton(this, QStringLiteral("ToolPrior"), QStringLiteral("上页"));
    QToolButton *next = qv::toolBarButton(this, QStringLiteral("ToolNext"), QStringLiteral("下页"));
    QToolButton *last = qv::toolBarButton(this, QStringLiteral("ToolLast"), QStringLiteral("末页"));
    QToolButton *close = qv::toolBarButton(this, QStringLiteral("ToolClose"), QStringLiteral("关闭"));
    m_findBox = new QLineEdit(this);
    m_findBox->setObjectName(QStringLiteral("FindBox"));
    m_findBox->setPlaceholderText(QStringLiteral("查找内容"));
    m_findBox->setMaximumWidth(160);
    QToolButton *findButton = qv::toolBarButton(this, QStringLiteral("ToolFind"), QStringLiteral("查找"));
    QToolButton *outline = qv::toolBarButton(this, QStringLiteral("ToolOutline"), QStringLiteral("大纲"));
    outline->setCheckable(true);
    m_pageSpin = new QSpinBox(this);
    m_pageSpin->setObjectName(QStringLiteral("PageSpin"));
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("PageCount"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomBox"));
    for (double z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(qRound(z * 100)));
    m_zoomBox->addItems({QStringLiteral("页宽"), QStringLiteral("整页")});
    // Index 2 is the 100% entry. The box is not connected yet, so this does not start
    // zoomChosen().
    m_zoomBox->setCurrentIndex(2);
    for (QWidget *w : std::initializer_list<QWidget *>{print, open, save, setup, pdf, xlsx, jpeg, m_zoomBox,
                                                       m_findBox, findButton, outline, first, prior, m_pageSpin,
                                                       m_pageCount, next, last})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    m_view = new ReportPageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The scroll area takes ownership of the view but does not resize it; the fixed size set in
    // ReportPageView::show() decides when scroll bars appear.
    m_scroll->setWidget(m_view);

    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("Outline"));
    m_outline->setHeaderHidden(true);
    m_outline->setMaximumWidth(200);
    m_outline->hide();
    auto *body = new QHBoxLayout;
    body->addWidget(m_outline);
    body->addWidget(m_scroll, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addLayout(body, 1);

    connect(print, &QToolButton::clicked, this, &ReportPreview::printClick);
    connect(setup, &QToolButton::clicked, this, &ReportPreview::pageSetupClick);
    connect(pdf, &QToolButton::clicked, this, &ReportPreview::exportPdfClick);
    connect(xlsx, &QToolButton::clicked, this, &ReportPreview::exportXlsxClick);
    connect(jpeg, &QToolButton::clicked, this, &ReportPreview::exportJpegClick);
    // The four page buttons pass their target unchecked because setPageIndex() limits it. Even the
    // last-page button's -1 for an empty report becomes 0.
    connect(first, &QToolButton::clicked, this, [this] { setPageIndex(0); });
    connect(prior, &QToolButton::clicked, this, [this] { setPageIndex(m_page - 1); });
    connect(next, &QToolButton::clicked, this, [this] { setPageIndex(m_page + 1); });
    connect(last, &QToolButton::clicked, this, [this] { setPageIndex(m_prepared.pageCount() - 1); });
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    connect(open, &QToolButton::clicked, this, &ReportPreview::openClick);
    connect(save, &QToolButton::clicked, this, &ReportPreview::saveClick);
    connect(findButton, &QToolButton::clicked, this, &ReportPreview::findClick);
    connect(m_findBox, &QLineEdit::returnPressed, this, &ReportPreview::findClick);
    connect(outline, &QToolButton::clicked, this, &ReportPreview::outlineClick);
    // The item is null when the tree loses its current row, and there is then no page to go to.
    connect(m_outline, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            setPageIndex(item->data(0, Qt::UserRole).toInt());
    });
    connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int v) { setPageIndex(v - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);

    // Must stay last: it fills the outline, the page controls and the view created above.
    prepare();
}

// Lays the report out again and stays as near as possible to the page shown. The found indices
// refer to items of the old layout, so the search position is dropped.
void ReportPreview::prepare()
{
    m_prepared = m_report ? m_report->prepare() : PreparedReport();
    // With index 7 shown and only 5 pages after the new layout, this gives 4; with no pages it
    // gives 0.
    m_page = qBound(0, m_page, qMax(0, m_prepared.pageCount() - 1));
    m_foundPage = m_foundItem = -1;
    fillOutline();
    updatePageControls();
}

void ReportPreview::fillOutline()
{
    // Clearing and filling the tree can change its current row, which would turn the page through
    // the constructor's handler. No row is chosen here; updatePageControls() does that afterwards.
    const QSignalBlocker block(m_outline);
    m_outline->clear();
    for (int i = 0; i < m_prepared.pageCount(); ++i) {
        auto *item = new QTreeWidgetItem(m_outline, {QStringLiteral("第%1页").arg(i + 1)});
        item->setData(0, Qt::UserRole, i);
    }
}

void ReportPreview::outlineClick()
{
    // Visibility is asked relative to the dialog, so the answer is right even while the dialog
    // itself is not on screen. The button is then set from the real state and not from its own
    // toggling.
    m_outline->setVisible(!m_outline->isVisibleTo(this));
    if (auto *b = findChild<QToolButton *>(QStringLiteral("ToolOutline")))
        b->setChecked(m_outline->isVisibleTo(this));
}

// Gives the found item only while its page is the one shown, so turning the page hides the mark
// without losing the search position. The pointer holds until m_prepared is replaced.
const PreparedItem *ReportPreview::foundItem() const
{
    if (m_foundPage != m_page || m_foundPage < 0 || m_foundPage >= m_prepared.pageCount())
        return nullptr;
    const PreparedPage &page = m_prepared.pages.at(m_foundPage);
    return m_foundItem >= 0 && m_foundItem < page.items.size() ? &page.items.at(m_foundItem) : nullptr;
}

// Looks for the trimmed text, ignoring case, in the items that print text, and wraps past the last
// page to the first. A hit becomes the position from which the next call continues; a miss clears
// it and tells the user.
bool ReportPreview::find(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    // items in reading order, page after page, starting after the last one found
    const auto readingOrder = [](const PreparedPage &page) {
        QList<int> order;
        for (int i = 0; i < page.items.size(); ++i)
            if (page.items.at(i).printsText())
                order << i;
        // Tops within 0.01 mm count as one row, so tiny rounding differences do not upset the
        // order from left to right. Items at the same place keep their order in the page.
        std::stable_sort(order.begin(), order.end(), [&page](int a, int b) {
            const QRectF &ra = page.items.at(a).rect, &rb = page.items.at(b).rect;
            if (qAbs(ra.top() - rb.top()) > 0.01)
                return ra.top() < rb.top();
            return ra.left() < rb.left();
        });
        return order;
    };
    const int pages = m_prepared.pageCount();
    // Without an earlier hit the search starts on the page shown. With one it starts on the hit's
    // page, even if the user has turned to another since.
    const int startPage = m_foundPage >= 0 ? m_foundPage : m_page;
    // Runs one step more than there are pages, so the starting page is searched twice: first after
    // the last hit, at the end from its top. With 3 pages and a hit on index 1 the order is 1, 2,
    // 0, 1, so a text that occurs once is found again.
    for (int step = 0; step <= pages; ++step) {
        // The divisor of at least 1 avoids a division by zero for an empty report; p is then 0 and
        // the check below leaves the loop.
        const int p = (startPage + step) % qMax(1, pages);
        if (p >= pages)
            break;
        const QList<int> order = readingOrder(m_prepared.pages.at(p));
        qsizetype from = 0;
        // Only the first step skips what was already passed. If the last item is not in the list,
        // indexOf gives -1 and the page is searched from its start.
        if (step == 0 && m_foundPage == p)
            from = order.indexOf(m_foundItem) + 1;
        for (qsizetype k = from; k < order.size(); ++k)
            if (m_prepared.pages.at(p).items.at(order.at(k)).text.contains(wanted, Qt::CaseInsensitive)) {
                m_foundPage = p;
                m_foundItem = order.at(k);
                m_page = p;
                updatePageControls();
                // Read only after updatePageControls(), which has given the view its new page,
                // size and marked item.
                const QRect r = m_view->markedRect();
                // Half the item's size plus 20 pixels around its centre brings the whole item into
                // sight with a small border, where the viewport has room for it.
                m_scroll->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 20, r.height() / 2 + 20);
                return true;
            }
    }
    m_foundPage = m_foundItem = -1;
    updatePageControls();
    showInfo(QStringLiteral("没有找到\"%1\"!").arg(wanted), this);
    return false;
}

void ReportPreview::findClick()
{
    if (m_findBox->text().trimmed().isEmpty()) {
        m_findBox->setFocus();
        return;
    }
    find(m_findBox->text());
}

// Returns an empty string when the user cancels; otherwise the file's folder is remembered for the
// next dialog.
QString ReportPreview::askOpenFile(const QString &filter)
{
    QFileDialog dialog(this, QStringLiteral("打开"), dialogDir(), filter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (showModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    rememberDialogDir(dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

namespace {
// prepared pages, not a template (templates are .qvr)
const QString kPreparedFilter = QStringLiteral("预览报表文件 (*.qvp)");
}

void ReportPreview::saveClick()
{
    const QString file = askFile(kPreparedFilter, QStringLiteral("qvp"), QStringLiteral("保存"));
    if (!file.isEmpty())
        savePrepared(file);
}

void ReportPreview::openClick()
{
    const QString file = askOpenFile(kPreparedFilter);
    if (!file.isEmpty())
        openPrepared(file);
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failure at any of
// the three steps leaves an existing file as it was.
bool ReportPreview::savePrepared(const QString &file)
{
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(m_prepared.toBytes()) >= 0 && out.commit())
        return true;
    showInfo(kPreparedSaveFailed, this);
    return false;
}

// Reads into a local report first, so a file that cannot be opened or read leaves the current
// pages and position untouched. On success the preview starts at the first page with no search
// position.
bool ReportPreview::openPrepared(const QString &file)
{
    QFile in(file);
    PreparedReport read;
    if (!in.open(QIODevice::ReadOnly) || !PreparedReport::fromBytes(in.readAll(), read)) {
        showInfo(kPreparedOpenFailed, this);
        return false;
    }
    m_prepared = read;
    // pages from a file have no template behind them to lay out again
    m_fromFile = true;
    m_setup->setEnabled(false);
    m_page = 0;
    m_foundPage = m_foundItem = -1;
    fillOutline();
    updatePageControls();
    return true;
}

// Brings every control into line with m_page, m_zoom and the found item. m_page must already be
// within the pages, and the outline already filled, when this is called.
void ReportPreview::updatePageControls()
{
    // Both the new range and the new value can emit valueChanged, which would call setPageIndex()
    // in the middle of this update.
    const QSignalBlocker block(m_pageSpin);
    // The box counts from 1 and m_page from 0. An empty report still gets the range 1 to 1, beside
    // a count of 0.
    m_pageSpin->setRange(1, qMax(1, m_prepared.pageCount()));
    m_pageSpin->setValue(m_page + 1);
    m_pageCount->setText(QStringLiteral("/ %1").arg(m_prepared.pageCount()));
    m_view->show(m_page < m_prepared.pageCount() ? &m_prepared.pages.at(m_page) : nullptr, m_zoom, foundItem());
    // topLevelItem() gives null when there is no such row, as with an empty report. The signal is
    // blocked because the page has already been turned.
    if (m_outline->topLevelItem(m_page) && m_outline->currentItem() != m_outline->topLevelItem(m_page)) {
        const QSignalBlocker block(m_outline);
        m_outline->setCurrentItem(m_outline->topLevelItem(m_page));
    }
}

void ReportPreview::setPageIndex(int index)
{
    index = qBound(0, index, qMax(0, m_prepared.pageCount() - 1));
    // Nothing is redrawn when page and spin box already agree. If only the spin box differs, the
    // update still runs and puts it right.
    if (index == m_page && m_pageSpin->value() == index + 1)
        return;
    m_page = index;
    updatePageControls();
}

// Limits the zoom to between 0.1 and 8 and redraws. The box moves only if the zoom equals one of
// its percentages; for another value, such as a fitted one, it keeps its current entry.
void ReportPreview::setZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    for (int i = 0; i < int(std::size(kZooms)); ++i)
        if (qFuzzyCompare(kZooms[i], m_zoom)) {
            // Without this the new index would call zoomChosen(), which calls back into this
            // method.
            const QSignalBlocker block(m_zoomBox);
            m_zoomBox->setCurrentIndex(i);
        }
    updatePageControls();
}

// An index within kZooms is a fixed percentage; the entries after it compute a zoom from the
// current page and the viewport's size at this moment.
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
    // The view adds a gap of 12 on both sides, 24 in all; the other 6 pixels are spare. A viewport
    // 924 wide leaves 894, which for 210 mm at 96 dpi gives a zoom of about 1.13.
    const QSize room = m_scroll->viewport()->size() - QSize(30, 30);
    const double byWidth = room.width() / (mm.width() * dpmm);
    const double byHeight = room.height() / (mm.height() * dpmm);
    // The first entry after the percentages fits the width alone. The other takes the smaller
    // zoom, so that both width and height fit.
    setZoom(index == int(std::size(kZooms)) ? byWidth : qMin(byWidth, byHeight));
}

// Prints the pages as they were laid out, all of them unless the dialog asks for a range or the
// current page. The choice is made on a copy, so m_prepared keeps its pages.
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
        // The printer counts pages from 1 and gives 0 for an unset limit, which becomes the first
        // or the last page here. A range beyond the end is cut to the page count.
        const int from = qMax(1, printer.fromPage());
        const int to = printer.toPage() > 0 ? qMin(printer.toPage(), pages.pageCount()) : pages.pageCount();
        // Pages 2 to 4 become mid(1, 3). A start after the end gives a length of 0 and so no
        // pages, where a negative length would mean everything up to the end.
        pages.pages = m_prepared.pages.mid(from - 1, qMax(0, to - from + 1));
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        pages.pages = m_prepared.pages.mid(m_page, 1);
    }
    if (!printReport(pages, printer))
        showInfo(QStringLiteral("打印时出现错误!"), this);
}

// Needs a report to lay out again, so it does nothing without one or once the pages come from a
// file.
void ReportPreview::pageSetupClick()
{
    if (!m_report || m_fromFile)
        return;
    PageSetupDialog dialog(m_report->tmpl().page, this);
    if (showModal(&dialog) != QDialog::Accepted)
        return;
    // The template is changed only after the dialog is accepted. prepare() must follow, since the
    // pages shown were laid out for the old paper.
    m_report->tmpl().page = dialog.page();
    prepare();
}

// Shared by saving and the exports; an empty result means the user cancelled, and the callers then
// do nothing.
QString ReportPreview::askFile(const QString &filter, const QString &suffix, const QString &caption)
{
    QFileDialog dialog(this, caption, dialogDir(), filter);
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // A name typed without an extension gets this one, so "report" becomes "report.pdf" for a PDF
    // export.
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
    // The qv:: prefix is needed here and in the two exports below: the member of the same name
    // hides the free function, so an unqualified call would not reach it. Each export gets the
    // whole report, not just the page shown.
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
    // This export reports by what it returns and not by a bool; an empty result is taken as
    // failure.
    if (!qv::exportJpeg(m_prepared, file).isEmpty())
        return true;
    showInfo(kExportFailed, this);
    return false;
}

} // namespace qv
