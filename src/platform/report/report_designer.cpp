/*
 * Lets the operator edit a report template on a canvas of bands, with a field tree and a property
 * table beside it. Edits are written straight into the report's own template and then pass through
 * templateEdited(), which marks the report as changed and resizes the canvas; storing the result
 * is left to the save function given by the caller. The canvas and the window share one selection,
 * the indexes m_band and m_object with -1 for none, which select() keeps in range. Property
 * editors write back through applyProperty(), and m_rebuilding shuts that path while the table is
 * being refilled.
 */
#include "platform/report/report_designer.h"

#include "platform/ui/tool_button.h"

#include "platform/core/desktop.h"
#include "platform/core/messages.h"
#include "platform/picture/picture_bound.h"
#include "platform/report/barcode.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_render.h"

#include <QActionGroup>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kGap = 16;        // px around the page
constexpr int kCaption = 16;    // px of a band's caption strip
// Mouse drags land on this grid. The arrow keys only step by it from where the object stands, so
// 3.2 mm becomes 3.7 mm and not 3.5 mm.
constexpr double kSnap = 0.5;   // mm grid for moves and sizes
// The least width that a drag or Shift with the left arrow leaves. Heights may go down to 0,
// because a horizontal line is an object without height.
constexpr double kMinSize = 1;  // mm

// For example 3.3 mm is 6.6 grid steps, which rounds to 7 and comes back as 3.5 mm.
double snap(double mm) { return std::round(mm / kSnap) * kSnap; }

// These keys end up in the object names of the band menu's actions ("ActBand_data") and, with a
// capital first letter, in the names given to new bands, so changing one changes both.
const char *bandKey(BandType t)
{
    switch (t) {
    case BandType::ReportTitle: return "reportTitle";
    case BandType::PageHeader: return "pageHeader";
    case BandType::GroupHeader: return "groupHeader";
    case BandType::Data: return "data";
    case BandType::GroupFooter: return "groupFooter";
    case BandType::Summary: return "summary";
    case BandType::PageFooter: return "pageFooter";
    }
    return "data";
}

/// The order bands take on the page; a new band goes after the last of its
/// rank or below.
int bandRank(BandType t)
{
    // Group bands share the rank of the data bands because they nest around them: rank alone
    // cannot place them, and addBand() puts them directly beside a data band instead.
    switch (t) {
    case BandType::ReportTitle: return 0;
    case BandType::PageHeader: return 1;
    case BandType::GroupHeader:
    case BandType::Data:
    case BandType::GroupFooter: return 2;
    case BandType::Summary: return 3;
    case BandType::PageFooter: return 4;
    }
    return 2;
}

struct FrameChoice {
    const char16_t *caption;
    int frame;
};
const FrameChoice kFrames[] = {
    {u"无", FrameNone},       {u"四周", FrameAll},   {u"上下", FrameTop | FrameBottom},
    {u"上", FrameTop},        {u"下", FrameBottom}, {u"左右", FrameLeft | FrameRight},
};

/// The system variables a text may hold, by the names the designer shows.
struct SystemVariable {
    const char16_t *label;
    const char *expression;
};
const SystemVariable kVariables[] = {{u"页码", "[PAGE#]"},
                                     {u"总页数", "[TOTALPAGES#]"},
                                     {u"行号", "[LINE#]"},
                                     {u"日期", "[DATE]"},
                                     {u"时间", "[TIME]"}};

/// A text as the canvas shows it: system variables by their Chinese names
/// ("第[PAGE#]页" shows as "第[页码]页"); the template keeps the expressions.
QString withVariableLabels(QString text)
{
    // The match ignores case and needs the whole bracketed expression, so "[page#]" is labelled
    // too, while "[DATE+1]" stays as typed.
    for (const SystemVariable &v : kVariables)
        text.replace(QLatin1String(v.expression), QLatin1Char('[') + QString::fromUtf16(v.label) + QLatin1Char(']'),
                     Qt::CaseInsensitive);
    return text;
}

/// How an object looks in the designer: its expressions shown as typed, the
/// system variables by name; a text without expressions (a column title) in
/// the size it prints with, shrunk as the print shrinks it to fit its box.
PreparedItem designItem(const ReportObject &o)
{
    // The item is built anew for each paint and each shownText() call, so nothing set on it
    // reaches the template. The branches below add the kind and the content to the look shared by
    // all types.
    PreparedItem it = preparedLook(o);
    it.format.clear(); // the designer shows expressions as typed
    // A data field takes precedence over the text: an object with field "qty" shows "[qty]"
    // whatever its text holds.
    const QString shown =
        withVariableLabels(o.field.isEmpty() ? o.text : QStringLiteral("[%1]").arg(o.field));
    switch (o.type) {
    case ObjectType::Text:
        it.kind = PreparedItem::Text;
        it.text = shown;
        // Only a text whose final wording is already known can be fitted. With an expression in it
        // the printed length depends on the data, so the font keeps its set size here. A literal
        // text prints its brackets as they stand and is therefore fitted as well.
        if (o.field.isEmpty() && (o.literal || !o.text.contains(QLatin1Char('['))))
            it.font.size = fittedFontSize(it);
        break;
    case ObjectType::Line:
        it.kind = PreparedItem::Line;
        break;
    case ObjectType::Rect:
        it.kind = PreparedItem::Rect;
        break;
    case ObjectType::Picture:
        it.kind = PreparedItem::Image;
        it.image = decodePictureWithin(o.image); // none past the decode's bound
        // A picture without a decodable image, which includes one filled from a data field, would
        // leave nothing to see or aim at. It is shown as a framed text instead: the field
        // expression, or the caption "图片".
        if (it.image.isNull()) {
            it.kind = PreparedItem::Text;
            it.text = o.field.isEmpty() ? QStringLiteral("图片") : shown;
            it.halign = Qt::AlignHCenter;
            it.frame = FrameAll;
        }
        break;
    case ObjectType::Barcode: {
        it.kind = PreparedItem::Bars;
        it.matrix = isMatrixCode(o.barcode);
        it.showText = o.showText;
        it.text = shown;
        // expressions are known only when printing: show a sample symbol
        const bool literal = o.field.isEmpty() && !o.text.contains(QLatin1Char('['));
        const QString sample = o.barcode == BarcodeKind::Ean13 ? QStringLiteral("690123456789")
                                                                : QStringLiteral("12345678");
        // A code with fixed text is encoded from that text, so the symbol on the canvas has its
        // real density. The caption in it.text still shows the expression even when the bars come
        // from the sample.
        it.image = encodeBarcode(o.barcode, literal ? o.text : sample);
        break;
    }
    }
    return it;
}

} // namespace

// ---------------------------------------------------------------------------
// The canvas

class DesignCanvas : public QWidget {
public:
    explicit DesignCanvas(ReportDesigner *designer) : QWidget(designer), m_d(designer)
    {
        setObjectName(QStringLiteral("DesignCanvas"));
        // Strong focus lets a click or the Tab key bring the arrow and Delete keys to the canvas.
        // Mouse tracking, set next, delivers moves with no button held, which mouseMoveEvent()
        // needs to change the cursor.
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
    }

    // The type the next click inserts. Both fields are set by the tool actions of the window; the
    // click that places the object also ends the adding, so a tool serves once per choice.
    ObjectType pending = ObjectType::Text;
    bool adding = false;

    // At 96 dpi this is about 3.78 px per mm, so one grid step of 0.5 mm is a little under 2 px.
    double ppm() const { return logicalDpiX() / 25.4; }

    const ReportTemplate &tmpl() const { return m_d->m_report->tmpl(); }

    /// Left edge (px) of the printable area.
    double areaLeft() const { return kGap + tmpl().page.margins.left() * ppm(); }

    /// Top (px) of band i's content area.
    double bandTop(int i) const
    {
        // Each band takes a caption of 16 px, its content and a gap of 4 px. With 4 px per mm, a
        // top margin of 10 mm and a first band of 10 mm, the first content starts at 16 + 40 + 16
        // = 72 and the second at 72 + 40 + 4 + 16 = 132. relayout() adds up the same parts, so the
        // two must change together.
        double y = kGap + tmpl().page.margins.top() * ppm();
        for (int j = 0; j < i; ++j)
            y += kCaption + tmpl().bands.at(j).height * ppm() + 4;
        return y + kCaption;
    }

    QRectF bandArea(int i) const
    {
        return QRectF(areaLeft(), bandTop(i), tmpl().page.printableWidth() * ppm(), tmpl().bands.at(i).height * ppm());
    }

    void relayout()
    {
        const ReportTemplate &t = tmpl();
        double h = kGap + t.page.margins.top() * ppm();
        for (const ReportBand &b : t.bands)
            h += kCaption + b.height * ppm() + 4;
        h += t.page.margins.bottom() * ppm() + 2 * kGap;
        // The scroll area takes its range from this fixed size, so it has to be set again whenever
        // a band height, the page or the number of bands changes. The floor of 200 px keeps a
        // template without bands visible.
        setFixedSize(qRound(t.page.size().width() * ppm()) + 2 * kGap, qRound(qMax(h, 200.0)));
        update();
    }

    /// The band under a point (px) and the point in that band's mm.
    int bandAt(const QPointF &pos, QPointF *mm) const
    {
        for (int i = 0; i < tmpl().bands.size(); ++i) {
            // The 3 px below the content still belong to the band, so its bottom edge can be
            // grabbed from either side, and the gap of 4 px keeps them off the next caption. A
            // point on the caption also counts as the band and gives a negative y in mm.
            const QRectF area = bandArea(i).adjusted(0, 0, 0, 3);
            if (pos.y() >= area.top() - kCaption && pos.y() <= area.bottom()) {
                if (mm)
                    *mm = QPointF((pos.x() - area.left()) / ppm(), (pos.y() - area.top()) / ppm());
                return i;
            }
        }
        return -1;
    }

    QRectF objectPx(int band, int object) const
    {
        const QRectF r = tmpl().bands.at(band).objects.at(object).rect;
        const QRectF area = bandArea(band);
        // The minimum of 1 px gives a line of zero height an area that can be outlined and hit.
        return QRectF(area.left() + r.x() * ppm(), area.top() + r.y() * ppm(), qMax(r.width() * ppm(), 1.0),
                      qMax(r.height() * ppm(), 1.0));
    }

    QRectF handlePx() const
    {
        // An empty rectangle contains no point, so callers may test the mouse against the handle
        // without first asking whether an object is selected.
        if (m_d->m_band < 0 || m_d->m_object < 0)
            return QRectF();
        const QRectF r = objectPx(m_d->m_band, m_d->m_object);
        // A square of 7 px centred on the bottom right corner; half of it lies outside the object.
        return QRectF(r.right() - 3, r.bottom() - 3, 7, 7);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(150, 150, 150));
        const ReportTemplate &t = tmpl();
        const QRectF paper(kGap, kGap, t.page.size().width() * ppm(), height() - 2 * kGap);
        p.fillRect(paper, Qt::white);
        // margins
        p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
        p.drawLine(QPointF(areaLeft(), paper.top()), QPointF(areaLeft(), paper.bottom()));
        const double right = areaLeft() + t.page.printableWidth() * ppm();
        p.drawLine(QPointF(right, paper.top()), QPointF(right, paper.bottom()));
        for (int i = 0; i < t.bands.size(); ++i) {
            const ReportBand &b = t.bands.at(i);
            const QRectF area = bandArea(i);
            const QRectF caption(area.left(), area.top() - kCaption, area.width(), kCaption);
            const bool current = i == m_d->m_band;
            p.fillRect(caption, current ? QColor(170, 200, 240) : QColor(220, 228, 240));
            p.setPen(Qt::black);
            QFont f = font();
            f.setPixelSize(11);
            p.setFont(f);
            p.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_d->bandTitle(i));
            p.setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
            p.drawLine(area.bottomLeft(), area.bottomRight());

            // Each band is painted as a small page of its own, as large as the band's content.
            // Object positions are relative to the band, so moving the painter to the band's
            // corner is the only shift needed, and the painting code of the report is used as it
            // is.
            PreparedPage page;
            page.size = QSizeF(t.page.printableWidth(), b.height);
            for (const ReportObject &o : b.objects)
                page.items << designItem(o);
            p.save();
            p.translate(area.topLeft());
            paintPage(p, page, ppm());
            p.restore();
            // hidden objects are drawn dimmed with a dotted outline
            for (int k = 0; k < b.objects.size(); ++k)
                if (!b.objects.at(k).visible) {
                    p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DotLine));
                    p.setBrush(QColor(200, 200, 200, 90));
                    p.drawRect(objectPx(i, k));
                    p.setBrush(Qt::NoBrush);
                }
        }
        // The selection is a pair of plain indexes, so it is checked against the template as it
        // stands at this paint before anything is looked up with it.
        if (m_d->m_band >= 0 && m_d->m_object >= 0 && m_d->m_band < t.bands.size() &&
            m_d->m_object < t.bands.at(m_d->m_band).objects.size()) {
            p.setPen(QPen(QColor(0, 90, 220), 1, Qt::DashLine));
            p.drawRect(objectPx(m_d->m_band, m_d->m_object).adjusted(-1, -1, 1, 1));
            p.fillRect(handlePx(), QColor(0, 90, 220));
        }
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        // Taking the focus first makes an open text editor of the property table finish, and its
        // value goes to the object it was typed for. After the select() calls below it would
        // belong to another selection.
        setFocus();
        if (e->button() != Qt::LeftButton)
            return;
        const QPointF pos = e->position();
        QPointF mm;
        const int band = bandAt(pos, &mm);
        // This stays None through the adding branch, so dragging on after placing a new object
        // does not move it.
        m_mode = None;
        if (adding) {
            // A click on a band's caption has a negative y, which the clamp turns into the top of
            // the content area. A click outside all bands inserts nothing, but it still ends the
            // adding.
            if (band >= 0)
                m_d->addObject(pending, band, QPointF(snap(qMax(0.0, mm.x())), snap(qMax(0.0, mm.y()))));
            adding = false;
            // Unchecking the action makes the tool bar agree with the flag; its toggled signal
            // sets the flag to false once more, which does no harm.
            if (QAction *tool = m_d->m_tools->checkedAction())
                tool->setChecked(false);
            return;
        }
        // The handle is tested before the objects because it reaches past its own object and may
        // lie over a neighbour. Tested later, the press would select the neighbour instead of
        // starting a resize.
        if (handlePx().contains(pos)) {
            m_mode = Resize;
        } else if (band >= 0) {
            const ReportBand &b = tmpl().bands.at(band);
            int hit = -1;
            // The search runs from the end of the list, so where objects overlap the one added
            // last is hit. The slack of 2 px on each side makes thin lines easier to catch.
            for (int k = int(b.objects.size()) - 1; k >= 0; --k)
                if (objectPx(band, k).adjusted(-2, -2, 2, 2).contains(pos)) {
                    hit = k;
                    break;
                }
            // The band's edge is grabbed only where no object was hit, so an object touching the
            // bottom edge can still be picked up there.
            if (hit < 0 && qAbs(pos.y() - bandArea(band).bottom()) <= 3) {
                m_d->select(band, -1);
                m_mode = BandHeight;
            } else {
                m_d->select(band, hit);
                m_mode = hit >= 0 ? Move : None;
            }
        } else {
            m_d->select(-1, -1);
        }
        // The drag is computed from this starting point and the geometry saved below, not from the
        // previous mouse position. The indexes used here are those select() has just set.
        m_start = pos;
        if (m_mode == Move || m_mode == Resize)
            m_startRect = tmpl().bands.at(m_d->m_band).objects.at(m_d->m_object).rect;
        if (m_mode == BandHeight)
            m_startHeight = tmpl().bands.at(m_d->m_band).height;
        m_moved = false;
    }

    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPointF pos = e->position();
        // Without a drag in progress the move only chooses a cursor, in the order
        // mousePressEvent() gives the handle priority over the band edge.
        if (!(e->buttons() & Qt::LeftButton) || m_mode == None) {
            QPointF mm;
            const int band = bandAt(pos, &mm);
            const bool onEdge = band >= 0 && qAbs(pos.y() - bandArea(band).bottom()) <= 3;
            setCursor(handlePx().contains(pos) ? Qt::SizeFDiagCursor
                      : onEdge                 ? Qt::SizeVerCursor
                      : adding                 ? Qt::CrossCursor
                                               : Qt::ArrowCursor);
            return;
        }
        // The whole distance since the press, in mm. Snapping start plus distance each time keeps
        // rounding from adding up: a band of 10 mm pulled down by 3.3 mm becomes 13.5 mm, however
        // many moves it took.
        const QPointF d = (pos - m_start) / ppm();
        ReportTemplate &t = m_d->m_report->tmpl();
        if (m_mode == BandHeight) {
            t.bands[m_d->m_band].height = qMax(0.0, snap(m_startHeight + d.y()));
            relayout();
        } else {
            QRectF r = m_startRect;
            // a drag stops at the band's left and top edges: the margin is
            // where the page's printable area begins, on the canvas as in print
            if (m_mode == Move)
                r.moveTopLeft(QPointF(qMax(0.0, snap(r.x() + d.x())), qMax(0.0, snap(r.y() + d.y()))));
            else
                r.setSize(QSizeF(qMax(kMinSize, snap(r.width() + d.x())), qMax(0.0, snap(r.height() + d.y()))));
            // The template follows the mouse directly, but the report is not told yet.
            // mouseReleaseEvent() does that once for the whole drag, so views are not notified for
            // every pixel.
            t.bands[m_d->m_band].objects[m_d->m_object].rect = r;
            update();
        }
        m_moved = true;
    }

    void mouseReleaseEvent(QMouseEvent *) override
    {
        // A press and release without a move only selects, and must not mark the template as
        // modified.
        if (m_moved) {
            m_d->templateEdited();
            m_d->rebuildProperties(); // 左, 上, 宽, 高 as dropped
        }
        m_mode = None;
        m_moved = false;
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        // Without a selected object the key goes to the base class, so the window can still react
        // to it, for example to Esc. The same holds for keys not listed below.
        if (m_d->m_object < 0) {
            QWidget::keyPressEvent(e);
            return;
        }
        QRectF r = tmpl().bands.at(m_d->m_band).objects.at(m_d->m_object).rect;
        // With Shift the arrows change the size and leave the top left corner where it is; without
        // it they move the object and keep its size.
        const bool size = e->modifiers() & Qt::ShiftModifier;
        switch (e->key()) {
        case Qt::Key_Delete: m_d->deleteSelected(); return;
        case Qt::Key_Left: size ? r.setWidth(qMax(kMinSize, r.width() - kSnap)) : r.translate(-kSnap, 0); break;
        case Qt::Key_Right: size ? r.setWidth(r.width() + kSnap) : r.translate(kSnap, 0); break;
        case Qt::Key_Up: size ? r.setHeight(qMax(0.0, r.height() - kSnap)) : r.translate(0, -kSnap); break;
        case Qt::Key_Down: size ? r.setHeight(r.height() + kSnap) : r.translate(0, kSnap); break;
        default: QWidget::keyPressEvent(e); return;
        }
        // Unlike a drag, each key press is a finished edit: this call marks the report and
        // refreshes the property table.
        m_d->setSelectedRect(r);
    }

private:
    enum Mode { None, Move, Resize, BandHeight };
    ReportDesigner *m_d;
    Mode m_mode = None;
    QPointF m_start;
    QRectF m_startRect;
    double m_startHeight = 0;
    bool m_moved = false;
};

// ---------------------------------------------------------------------------
// The window

ReportDesigner::ReportDesigner(Report *report, SaveFunction save, QWidget *parent, PreviewFunction preview)
    : QDialog(parent), m_report(report), m_save(std::move(save)), m_preview(std::move(preview))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(1200, 820);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto action = [&](const char *name, const QString &text) {
        QAction *a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction *saveAct = action("ActSave", QStringLiteral("保存"));
    saveAct->setShortcut(QKeySequence::Save);
    QAction *previewAct = action("ActPreview", QStringLiteral("预览"));
    QAction *setupAct = action("ActPageSetup", QStringLiteral("页面设置"));
    bar->addSeparator();
    m_tools = new QActionGroup(this);
    // The optional kind of exclusiveness allows no tool to be checked at all. With the plain kind
    // the canvas could not uncheck the tool after placing an object.
    m_tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<const char *, ObjectType> tools[] = {
        {"ActText", ObjectType::Text}, {"ActLine", ObjectType::Line}, {"ActRect", ObjectType::Rect},
        {"ActPicture", ObjectType::Picture}, {"ActBarcode", ObjectType::Barcode}};
    const QString toolCaptions[] = {QStringLiteral("文本"), QStringLiteral("线"), QStringLiteral("矩形"),
                                    QStringLiteral("图片"), QStringLiteral("条码")};
    for (int i = 0; i < 5; ++i) {
        QAction *a = action(tools[i].first, toolCaptions[i]);
        a->setCheckable(true);
        m_tools->addAction(a);
        const ObjectType type = tools[i].second;
        // The canvas is created further down, which is fine because this runs only once a tool is
        // toggled; the member is read then and not captured now.
        connect(a, &QAction::toggled, this, [this, type](bool on) {
            m_canvas->adding = on;
            m_canvas->pending = type;
        });
    }
    bar->addSeparator();
    auto *bandMenu = new QMenu(this);
    for (BandType t : {BandType::ReportTitle, BandType::PageHeader, BandType::GroupHeader, BandType::Data,
                       BandType::GroupFooter, BandType::Summary, BandType::PageFooter}) {
        QAction *a = bandMenu->addAction(bandTypeCaption(t));
        a->setObjectName(QStringLiteral("ActBand_") + QLatin1String(bandKey(t)));
        connect(a, &QAction::triggered, this, [this, t] { addBand(t); });
    }
    auto *bandButton = new QToolButton(this);
    bandButton->setObjectName(QStringLiteral("BandButton"));
    bandButton->setText(QStringLiteral("添加区"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    QAction *deleteAct = action("ActDelete", QStringLiteral("删除"));
    bar->addSeparator();
    QAction *closeAct = action("ActClose", QStringLiteral("关闭"));
    // the program's one tool-bar look, glyph above caption, on every tool
    for (QAction *a : bar->actions()) {
        // Separators have no tool button and are skipped. The band button is in the bar through an
        // action without a text, so it gets the common look but no glyph.
        auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        if (!b)
            continue;
        if (!a->text().isEmpty())
            a->setIcon(qv::themeGlyph(qv::toolGlyphName(a->text())));
        qv::applyToolBarLook(b);
    }
    connect(saveAct, &QAction::triggered, this, [this] { saveClick(); });
    connect(previewAct, &QAction::triggered, this, &ReportDesigner::previewClick);
    connect(setupAct, &QAction::triggered, this, &ReportDesigner::pageSetupClick);
    connect(deleteAct, &QAction::triggered, this, &ReportDesigner::deleteSelected);
    connect(closeAct, &QAction::triggered, this, &ReportDesigner::closeClick);

    m_canvas = new DesignCanvas(this);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_canvas);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_fields = new QTreeWidget(this);
    m_fields->setObjectName(QStringLiteral("FieldTree"));
    m_fields->setHeaderLabel(QStringLiteral("字段 (双击加入所选区)"));
    connect(m_fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *it) { fieldActivated(it); });

    m_props = new QTableWidget(0, 2, this);
    m_props->setObjectName(QStringLiteral("PropertyTable"));
    m_props->setHorizontalHeaderLabels({QStringLiteral("属性"), QStringLiteral("值")});
    m_props->verticalHeader()->hide();
    m_props->horizontalHeader()->setStretchLastSection(true);
    // This keeps the captions in the first column from being typed over. The values are edited in
    // cell widgets, which the setting does not affect.
    m_props->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // the field list takes the height the properties leave: the properties
    // of a text fit in about 16 rows, a dataset has dozens of fields
    auto *side = new QSplitter(Qt::Vertical, this);
    side->setObjectName(QStringLiteral("SideSplitter"));
    side->addWidget(m_fields);
    side->addWidget(m_props);
    side->setStretchFactor(0, 3);
    side->setStretchFactor(1, 2);
    side->setSizes({430, 290});
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(scroll);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({880, 320});

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("DesignerStatus"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(split, 1);
    layout->addWidget(m_status);

    // The first fill comes last because it needs the tree, the canvas and the table to exist.
    // Nothing is selected yet, so the property table starts out empty.
    rebuildFields();
    m_canvas->relayout();
    rebuildProperties();
}

QString ReportDesigner::defaultName(ObjectType type) const
{
    switch (type) {
    case ObjectType::Text: return m_report->tmpl().uniqueName(QStringLiteral("Memo"));
    case ObjectType::Line: return m_report->tmpl().uniqueName(QStringLiteral("Line"));
    case ObjectType::Rect: return m_report->tmpl().uniqueName(QStringLiteral("Shape"));
    case ObjectType::Picture: return m_report->tmpl().uniqueName(QStringLiteral("Picture"));
    case ObjectType::Barcode: return m_report->tmpl().uniqueName(QStringLiteral("Barcode"));
    }
    return QString();
}

// A data band shows its dataset, and a detail band its link as well: dataset "明细2" under master
// "明细" with link "ID" reads "[明细2 ← 明细.ID]". The three names go into one arg() call, so a "%1"
// inside a name is not replaced in turn.
QString ReportDesigner::bandTitle(int band) const
{
    const ReportBand &b = m_report->tmpl().bands.at(band);
    QString title = bandDisplayName(b);
    if (b.type == BandType::Data)
        title += b.master.isEmpty() ? QStringLiteral("  [%1]").arg(b.dataset)
                                    : QStringLiteral("  [%1 ← %2.%3]").arg(b.dataset, b.master, b.link);
    if (b.type == BandType::GroupHeader)
        title += QStringLiteral("  %1").arg(b.condition);
    if (!b.visible)
        title += QStringLiteral("  (隐藏)");
    return title;
}

// Goes through designItem(), as painting does, so the answer is the text on the canvas and not the
// one stored in the template. Both indexes must be valid.
QString ReportDesigner::shownText(int band, int object) const
{
    return designItem(m_report->tmpl().bands.at(band).objects.at(object)).text;
}

// Changes the selection for the canvas and the window alike. A band out of range clears both
// indexes, and an object out of range leaves just the band selected, so callers may pass -1 or an
// index that no longer exists. The property table is rebuilt on every call, which discards its
// editors.
void ReportDesigner::select(int band, int object)
{
    const int bands = m_report ? int(m_report->tmpl().bands.size()) : 0;
    if (band < 0 || band >= bands) {
        band = -1;
        object = -1;
    } else if (object >= m_report->tmpl().bands.at(band).objects.size()) {
        object = -1;
    }
    m_band = band;
    m_object = object;
    rebuildProperties();
    m_canvas->update();
}

// Names are compared without regard to case, and the first match in band order wins, a band before
// its own objects. When nothing matches, the selection stays as it was.
bool ReportDesigner::selectByName(const QString &name)
{
    const ReportTemplate &t = m_report->tmpl();
    for (int b = 0; b < t.bands.size(); ++b) {
        if (t.bands.at(b).name.compare(name, Qt::CaseInsensitive) == 0) {
            select(b, -1);
            return true;
        }
        for (int o = 0; o < t.bands.at(b).objects.size(); ++o)
            if (t.bands.at(b).objects.at(o).name.compare(name, Qt::CaseInsensitive) == 0) {
                select(b, o);
                return true;
            }
    }
    return false;
}

// Adds an object with a default size and name, selects it and returns its index in the band, or -1
// for a band that does not exist. The position is in mm within the band.
int ReportDesigner::addObject(ObjectType type, int band, const QPointF &posMm)
{
    ReportTemplate &t = m_report->tmpl();
    if (band < 0 || band >= t.bands.size())
        return -1;
    ReportObject o;
    o.type = type;
    o.name = defaultName(type);
    const double width = t.page.printableWidth();
    switch (type) {
    case ObjectType::Text: o.rect = QRectF(posMm, QSizeF(30, 6)); break;
    case ObjectType::Line: o.rect = QRectF(posMm, QSizeF(width - posMm.x(), 0)); break;
    case ObjectType::Rect: o.rect = QRectF(posMm, QSizeF(40, 15)); break;
    case ObjectType::Picture: o.rect = QRectF(posMm, QSizeF(25, 25)); break;
    case ObjectType::Barcode:
        o.rect = QRectF(posMm, QSizeF(40, 15));
        o.text = QStringLiteral("123456789012");
        break;
    }
    if (type == ObjectType::Text)
        o.text = QStringLiteral("文本");
    // keep the new object inside its band
    ReportBand &b = t.bands[band];
    // The band grows to hold the object: a text of 6 mm placed at 5 mm in a band of 6 mm makes the
    // band 11 mm high.
    if (o.rect.bottom() > b.height)
        b.height = o.rect.bottom();
    // An object that would pass the right margin is moved left at its full width. On a printable
    // width of 190 mm, a text of 30 mm dropped at 175 mm ends at 205 mm, so it moves to 160 mm.
    // One wider than the page starts at 0.
    if (o.rect.right() > width)
        o.rect.moveLeft(qMax(0.0, width - o.rect.width()));
    b.objects.append(o);
    const int index = int(b.objects.size()) - 1;
    templateEdited();
    select(band, index);
    return index;
}

// Places the expression as a new text next to the object last in the band's list, whatever its
// place on the page. Returns the index of the text, or -1 for an unknown band.
int ReportDesigner::addFieldText(const QString &expression, int band)
{
    ReportTemplate &t = m_report->tmpl();
    if (band < 0 || band >= t.bands.size())
        return -1;
    // beside the band's last object, wrapping to a new row at the right edge
    QPointF pos(0, 0);
    const ReportBand &b = t.bands.at(band);
    if (!b.objects.isEmpty()) {
        const QRectF last = b.objects.last().rect;
        pos = QPointF(last.right(), last.top());
        // The 30 is the width addObject() gives a new text, and the two must agree. With 190 mm
        // printable, a text still fits after an object ending at 160 mm, while one ending at 175
        // mm sends it to a new row below.
        if (pos.x() + 30 > t.page.printableWidth())
            pos = QPointF(0, last.bottom());
    }
    const int index = addObject(ObjectType::Text, band, pos);
    if (index >= 0) {
        // addObject() has already filled the property table with its default text, so the table is
        // built again once the expression is in place.
        t.bands[band].objects[index].text = expression;
        templateEdited();
        rebuildProperties();
    }
    return index;
}

// Inserts a band where its type belongs, selects it and returns its index. For a group band
// without any data band to attach to it shows a message, changes nothing and returns -1.
int ReportDesigner::addBand(BandType type)
{
    ReportTemplate &t = m_report->tmpl();
    ReportBand b;
    b.type = type;
    const QString prefix = QString::fromLatin1(bandKey(type));
    b.name = t.uniqueName(prefix.left(1).toUpper() + prefix.mid(1));
    b.height = type == BandType::Data ? 6 : 10;
    int at = int(t.bands.size());
    // With several data bands in a template, the selected one decides where a new group goes;
    // otherwise the loop below takes the first.
    const int selectedData = (m_band >= 0 && t.bands.at(m_band).type == BandType::Data) ? m_band : -1;
    if (type == BandType::GroupHeader || type == BandType::GroupFooter) {
        int data = selectedData;
        for (int i = 0; data < 0 && i < t.bands.size(); ++i)
            if (t.bands.at(i).type == BandType::Data)
                data = i;
        if (data < 0) {
            showInfo(QStringLiteral("请先添加数据区!"), this);
            return -1;
        }
        // the new header is the innermost group: right before the data band,
        // its footer right after it
        at = type == BandType::GroupHeader ? data : data + 1;
        // The condition starts with the dataset of the data band it groups, so the operator has
        // only the field to add.
        if (type == BandType::GroupHeader)
            b.condition = QStringLiteral("[%1.\"\"]").arg(t.bands.at(data).dataset);
    } else {
        const int rank = bandRank(type);
        at = 0;
        // The band goes behind the last one of equal or lower rank. With title, data and page
        // footer (ranks 0, 2, 4), a page header of rank 1 lands at index 1 and a summary of rank 3
        // at index 2.
        for (int i = 0; i < t.bands.size(); ++i)
            if (bandRank(t.bands.at(i).type) <= rank)
                at = i + 1;
        if (type == BandType::Data)
            b.dataset = QStringLiteral("明细");
    }
    // Inserting shifts the following bands by one, so the old m_band may now point to another band
    // until select() sets it to the new one.
    t.bands.insert(at, b);
    templateEdited();
    select(at, -1);
    return at;
}

// Removes the selected object, or the whole band with its objects when only a band is selected.
void ReportDesigner::deleteSelected()
{
    ReportTemplate &t = m_report->tmpl();
    if (m_band < 0)
        return;
    if (m_object >= 0)
        t.bands[m_band].objects.removeAt(m_object);
    else
        t.bands.removeAt(m_band);
    // Read before select() resets m_object. After an object is removed its band stays selected, so
    // the next addition goes there; after a band is removed nothing is, since the index would now
    // mean the band that followed.
    const int band = m_object >= 0 ? m_band : -1;
    templateEdited();
    select(band, -1);
}

// Sets position and size in mm as given, without snapping to the grid; only negative sizes are
// raised to 0.
void ReportDesigner::setSelectedRect(const QRectF &rect)
{
    if (m_band < 0 || m_object < 0)
        return;
    QRectF r = rect;
    r.setWidth(qMax(0.0, r.width()));
    r.setHeight(qMax(0.0, r.height()));
    m_report->tmpl().bands[m_band].objects[m_object].rect = r;
    templateEdited();
    rebuildProperties();
}

// The common end of every change to the template made here: it marks the report, shows the state
// and fits the canvas to the new heights. It leaves the property table alone, so callers that
// change a shown value from outside the table must rebuild it themselves, and must do so after
// this call.
void ReportDesigner::templateEdited()
{
    if (!m_report)
        return;
    m_report->changed();
    m_status->setText(QStringLiteral("已修改"));
    m_canvas->relayout();
}

// Writes one property of the selected band or, when an object is selected, of that object. The
// keys are those rebuildProperties() hands to its editors, so a new property needs an entry in
// both places.
void ReportDesigner::applyProperty(const QString &key, const QVariant &value)
{
    // The m_rebuilding test drops signals from editors that are being created or removed, which
    // would otherwise write values into the new selection.
    if (!m_report || m_band < 0 || m_rebuilding)
        return;
    ReportTemplate &t = m_report->tmpl();
    if (m_object < 0) {
        ReportBand &b = t.bands[m_band];
        if (key == QLatin1String("name")) {
            const QString name = value.toString().trimmed();
            // Names are checked against bands and objects together, because lookups by name cover
            // both. The comparison with the present name lets a change of case through: "memo1" to
            // "Memo1" would otherwise find itself and be refused as a duplicate.
            if (name.isEmpty() || (name.compare(b.name, Qt::CaseInsensitive) != 0 &&
                                   (t.findBand(name) || t.findObject(name)))) {
                showInfo(QStringLiteral("名称不能为空或重复!"), this);
                // The template was not touched, so the rebuild puts the old name back into the
                // editor. It is postponed because that editor is still inside its signal.
                rebuildPropertiesLater();
                return;
            }
            b.name = name;
        } else if (key == QLatin1String("height")) {
            b.height = qMax(0.0, value.toDouble());
        } else if (key == QLatin1String("dataset")) {
            b.dataset = value.toString();
        } else if (key == QLatin1String("condition")) {
            b.condition = value.toString();
        } else if (key == QLatin1String("master")) {
            b.master = value.toString();
        } else if (key == QLatin1String("link")) {
            b.link = value.toString().trimmed();
        } else if (key == QLatin1String("visible")) {
            b.visible = value.toBool();
        } else {
            return;
        }
        templateEdited();
        return;
    }
    ReportObject &o = t.bands[m_band].objects[m_object];
    if (key == QLatin1String("name")) {
        const QString name = value.toString().trimmed();
        if (name.isEmpty() ||
            (name.compare(o.name, Qt::CaseInsensitive) != 0 && (t.findBand(name) || t.findObject(name)))) {
            showInfo(QStringLiteral("名称不能为空或重复!"), this);
            rebuildPropertiesLater();
            return;
        }
        o.name = name;
    } else if (key == QLatin1String("text")) {
        o.text = value.toString();
    } else if (key == QLatin1String("field")) {
        o.field = value.toString().trimmed();
    } else if (key == QLatin1String("fontFamily")) {
        o.font.family = value.toString();
    } else if (key == QLatin1String("fontSize")) {
        // The editor starts at 0, which is no usable font size, so a 0 entered there is stored as
        // 1.
        o.font.size = qMax(1.0, value.toDouble());
    } else if (key == QLatin1String("bold")) {
        o.font.bold = value.toBool();
    } else if (key == QLatin1String("italic")) {
        o.font.italic = value.toBool();
    } else if (key == QLatin1String("underline")) {
        o.font.underline = value.toBool();
    } else if (key == QLatin1String("halign")) {
        o.halign = value.toInt();
    } else if (key == QLatin1String("valign")) {
        o.valign = value.toInt();
    } else if (key == QLatin1String("frame")) {
        // Bits outside the four sides are dropped.
        o.frame = value.toInt() & FrameAll;
    } else if (key == QLatin1String("lineWidth")) {
        o.lineWidth = qMax(0.0, value.toDouble());
    } else if (key == QLatin1String("format")) {
        o.format = value.toString();
    } else if (key == QLatin1String("mask")) {
        // Bounded before the cast so that no number outside the enumeration is stored: 99 becomes
        // Amount, and -1 becomes the value 0.
        o.mask = AccountMask(qBound(0, value.toInt(), int(AccountMask::Amount)));
    } else if (key == QLatin1String("visible")) {
        o.visible = value.toBool();
    } else if (key == QLatin1String("wordWrap")) {
        o.wordWrap = value.toBool();
    } else if (key == QLatin1String("x")) {
        // Moving an edge through moveLeft() and moveTop() keeps the size, while setWidth() and
        // setHeight() below keep the top left corner. setLeft() would change the width as well.
        o.rect.moveLeft(value.toDouble());
    } else if (key == QLatin1String("y")) {
        o.rect.moveTop(value.toDouble());
    } else if (key == QLatin1String("w")) {
        o.rect.setWidth(qMax(0.0, value.toDouble()));
    } else if (key == QLatin1String("h")) {
        o.rect.setHeight(qMax(0.0, value.toDouble()));
    } else if (key == QLatin1String("barcode")) {
        o.barcode = BarcodeKind(value.toInt());
    } else if (key == QLatin1String("showText")) {
        o.showText = value.toBool();
    } else if (key == QLatin1String("keepAspect")) {
        o.keepAspect = value.toBool();
    } else if (key == QLatin1String("image")) {
        o.image = value.toByteArray();
    } else {
        // An unknown key leaves before templateEdited(), so it does not mark the report as
        // modified.
        return;
    }
    // No rebuild of the table follows, because the call usually comes from one of its editors,
    // which has to stay alive and keep the focus while the operator types or steps through values.
    templateEdited();
}

// Lists the datasets that are enabled and have a model, then the system variables. It is filled
// when the window opens, so datasets bound after that do not show up by themselves.
void ReportDesigner::rebuildFields()
{
    m_fields->clear();
    if (!m_report)
        return;
    for (ReportDataset *d : m_report->datasets()) {
        if (!d->isEnabled() || !d->model())
            continue;
        auto *top = new QTreeWidgetItem(m_fields, {d->userName()});
        for (const QString &name : d->displayNames()) {
            auto *it = new QTreeWidgetItem(top, {name});
            // The expression a double click inserts, for example [明细."数量"] for the name "数量" of
            // dataset "明细". The dataset rows carry none, and fieldActivated() tells them apart by
            // that.
            it->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(d->userName(), name));
        }
        top->setExpanded(true);
    }
    auto *vars = new QTreeWidgetItem(m_fields, {QStringLiteral("系统变量")});
    for (const SystemVariable &v : kVariables) {
        auto *it = new QTreeWidgetItem(vars, {QString::fromUtf16(v.label)});
        it->setData(0, Qt::UserRole, QString::fromLatin1(v.expression));
    }
    vars->setExpanded(true);
}

// Adds the field to the selected band. With none selected, a field goes to the first data band
// bound to its dataset; a system variable has no dataset, so the operator is asked to select a
// band first.
void ReportDesigner::fieldActivated(QTreeWidgetItem *item)
{
    const QString expression = item->data(0, Qt::UserRole).toString();
    if (expression.isEmpty())
        return;
    int band = m_band;
    if (band < 0) {
        // a field goes to the data band of its dataset by default
        const QString ds = item->parent() ? item->parent()->text(0) : QString();
        const ReportTemplate &t = m_report->tmpl();
        for (int i = 0; i < t.bands.size() && band < 0; ++i)
            if (t.bands.at(i).type == BandType::Data && t.bands.at(i).dataset == ds)
                band = i;
    }
    if (band < 0) {
        showInfo(QStringLiteral("请先选择一个区!"), this);
        return;
    }
    addFieldText(expression, band);
}

void ReportDesigner::pickImage()
{
    QFileDialog dialog(this, QStringLiteral("图片"), dialogDir(),
                       QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif)"));
    dialog.setObjectName(QStringLiteral("ImageDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (showModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    rememberDialogDir(dialog.selectedFiles().constFirst());
    const QImage img(dialog.selectedFiles().constFirst());
    if (img.isNull()) {
        showInfo(QStringLiteral("不能读取这个图片文件!"), this);
        return;
    }
    // The picture is encoded as PNG whatever the file's format was, so the template holds the
    // image itself and does not depend on the file afterwards.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    // Goes through the same path as the other properties, so the edit is marked. The rebuild after
    // it is postponed because the button that was clicked sits in the table.
    applyProperty(QStringLiteral("image"), png);
    rebuildPropertiesLater();
}

// Posts the rebuild to run when control returns to the event loop. Qt discards the call if the
// window is destroyed before that.
void ReportDesigner::rebuildPropertiesLater()
{
    // an editor of the table may be running its own signal: rebuild after it
    QMetaObject::invokeMethod(this, &ReportDesigner::rebuildProperties, Qt::QueuedConnection);
}

// Empties the property table and fills it with editors for the current selection. The editors hold
// copies of the values, so a change made elsewhere, such as a drag on the canvas, shows only after
// another rebuild.
void ReportDesigner::rebuildProperties()
{
    // Set before the rows are removed, since an editor losing the focus on its removal may still
    // send its last value.
    m_rebuilding = true;
    m_props->setRowCount(0);
    auto row = [this](const QString &caption, QWidget *editor) {
        const int r = m_props->rowCount();
        m_props->insertRow(r);
        auto *item = new QTableWidgetItem(caption);
        m_props->setItem(r, 0, item);
        m_props->setCellWidget(r, 1, editor);
    };
    auto text = [&](const char *key, const QString &caption, const QString &value) {
        auto *e = new QLineEdit(value, m_props);
        e->setObjectName(QStringLiteral("prop_") + QLatin1String(key));
        const QString k = QLatin1String(key);
        // The signal comes on Enter or when the focus leaves, not with each key, so a half typed
        // name is not checked for duplicates. The test keeps out the signal of an editor that
        // loses the focus because its row is being removed.
        connect(e, &QLineEdit::editingFinished, this, [this, e, k] {
            if (!m_rebuilding)
                applyProperty(k, e->text());
        });
        row(caption, e);
    };
    auto number = [&](const char *key, const QString &caption, double value, double max = 2000) {
        auto *e = new QDoubleSpinBox(m_props);
        e->setObjectName(QStringLiteral("prop_") + QLatin1String(key));
        // Positions may be negative and sizes may not. The comparison with a byte array compares
        // the characters; comparing the two pointers would not.
        e->setRange(key == QByteArrayLiteral("x") || key == QByteArrayLiteral("y") ? -500 : 0, max);
        e->setDecimals(1);
        e->setSingleStep(0.5);
        e->setValue(value);
        const QString k = QLatin1String(key);
        // Connected after setValue(), so filling the box writes nothing back. A height of 12.34 mm
        // is shown as 12.3 and keeps its exact value until the operator changes it.
        connect(e, &QDoubleSpinBox::valueChanged, this, [this, k](double v) { applyProperty(k, v); });
        row(caption, e);
    };
    auto check = [&](const char *key, const QString &caption, bool value) {
        auto *e = new QCheckBox(m_props);
        e->setObjectName(QStringLiteral("prop_") + QLatin1String(key));
        e->setChecked(value);
        const QString k = QLatin1String(key);
        connect(e, &QCheckBox::toggled, this, [this, k](bool v) { applyProperty(k, v); });
        row(caption, e);
    };
    auto choice = [&](const char *key, const QString &caption, const QList<std::pair<QString, QVariant>> &items,
                      const QVariant &value) {
        auto *e = new QComboBox(m_props);
        e->setObjectName(QStringLiteral("prop_") + QLatin1String(key));
        for (const auto &it : items)
            e->addItem(it.first, it.second);
        // A value the list does not offer, such as a frame on the top and left sides or a dataset
        // of another name, gets an entry of its own showing the plain value. Otherwise the box
        // would show its first entry, which is not what the template holds.
        int at = e->findData(value);
        if (at < 0) {
            e->addItem(value.toString(), value);
            at = e->count() - 1;
        }
        e->setCurrentIndex(at);
        const QString k = QLatin1String(key);
        // The stored data is passed on and not the caption. Connecting after setCurrentIndex()
        // keeps the initial choice from counting as an edit.
        connect(e, &QComboBox::currentIndexChanged, this, [this, e, k] { applyProperty(k, e->currentData()); });
        row(caption, e);
    };

    if (m_report && m_band >= 0) {
        const ReportBand &b = m_report->tmpl().bands.at(m_band);
        if (m_object < 0) {
            text("name", QStringLiteral("名称"), b.name);
            auto *type = new QLabel(bandTypeCaption(b.type), m_props);
            row(QStringLiteral("类型"), type);
            number("height", QStringLiteral("高度"), b.height, 1000);
            if (b.type == BandType::Data)
                choice("dataset", QStringLiteral("数据集"),
                       {{QStringLiteral("主"), QStringLiteral("主")},
                        {QStringLiteral("明细"), QStringLiteral("明细")},
                        {QStringLiteral("明细2"), QStringLiteral("明细2")}},
                       b.dataset);
            if (b.type == BandType::Data) {
                // a detail band: printed under each row of its master's band
                choice("master", QStringLiteral("主数据集"),
                       {{QStringLiteral("(无)"), QString()},
                        {QStringLiteral("主"), QStringLiteral("主")},
                        {QStringLiteral("明细"), QStringLiteral("明细")},
                        {QStringLiteral("明细2"), QStringLiteral("明细2")}},
                       b.master);
                text("link", QStringLiteral("关联字段"), b.link);
            }
            if (b.type == BandType::GroupHeader)
                text("condition", QStringLiteral("分组条件"), b.condition);
            check("visible", QStringLiteral("可见"), b.visible);
        } else {
            const ReportObject &o = b.objects.at(m_object);
            text("name", QStringLiteral("名称"), o.name);
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
                text("text", QStringLiteral("文本"), o.text);
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode || o.type == ObjectType::Picture)
                text("field", QStringLiteral("字段"), o.field);
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode) {
                text("fontFamily", QStringLiteral("字体"), o.font.family);
                number("fontSize", QStringLiteral("字号"), o.font.size, 200);
            }
            if (o.type == ObjectType::Text) {
                check("bold", QStringLiteral("粗体"), o.font.bold);
                check("italic", QStringLiteral("斜体"), o.font.italic);
                check("underline", QStringLiteral("下划线"), o.font.underline);
                choice("halign", QStringLiteral("水平对齐"),
                       {{QStringLiteral("左"), int(Qt::AlignLeft)},
                        {QStringLiteral("中"), int(Qt::AlignHCenter)},
                        {QStringLiteral("右"), int(Qt::AlignRight)}},
                       o.halign);
                choice("valign", QStringLiteral("垂直对齐"),
                       {{QStringLiteral("上"), int(Qt::AlignTop)},
                        {QStringLiteral("中"), int(Qt::AlignVCenter)},
                        {QStringLiteral("下"), int(Qt::AlignBottom)}},
                       o.valign);
                text("format", QStringLiteral("格式"), o.format);
                // without a format of its own the text follows the account
                // set's decimals for the kind of number chosen here
                choice("mask", QStringLiteral("账套格式"),
                       {{QStringLiteral("无"), int(AccountMask::None)},
                        {QStringLiteral("数量"), int(AccountMask::Quantity)},
                        {QStringLiteral("单价"), int(AccountMask::Price)},
                        {QStringLiteral("金额"), int(AccountMask::Amount)}},
                       int(o.mask));
                check("wordWrap", QStringLiteral("自动换行"), o.wordWrap);
            }
            if (o.type == ObjectType::Text || o.type == ObjectType::Picture) {
                QList<std::pair<QString, QVariant>> frames;
                for (const FrameChoice &f : kFrames)
                    frames.append({QString::fromUtf16(f.caption), f.frame});
                // Compared as whole numbers, so a frame gets a caption only when its exact
                // combination of sides is in kFrames.
                choice("frame", QStringLiteral("边框"), frames, o.frame);
            }
            if (o.type != ObjectType::Picture && o.type != ObjectType::Barcode)
                number("lineWidth", QStringLiteral("线宽"), o.lineWidth, 10);
            if (o.type == ObjectType::Barcode) {
                choice("barcode", QStringLiteral("条码类型"),
                       {{QStringLiteral("EAN-13"), int(BarcodeKind::Ean13)},
                        {QStringLiteral("Code 128"), int(BarcodeKind::Code128)},
                        {QStringLiteral("QR码"), int(BarcodeKind::QrCode)}},
                       int(o.barcode));
                check("showText", QStringLiteral("显示文字"), o.showText);
            }
            if (o.type == ObjectType::Picture) {
                check("keepAspect", QStringLiteral("保持比例"), o.keepAspect);
                auto *load = new QPushButton(QStringLiteral("载入图片..."), m_props);
                load->setObjectName(QStringLiteral("prop_image"));
                connect(load, &QPushButton::clicked, this, &ReportDesigner::pickImage);
                row(QStringLiteral("图片"), load);
            }
            check("visible", QStringLiteral("可见"), o.visible);
            number("x", QStringLiteral("左"), o.rect.x());
            number("y", QStringLiteral("上"), o.rect.y());
            number("w", QStringLiteral("宽"), o.rect.width());
            number("h", QStringLiteral("高"), o.rect.height());
        }
    }
    // From here on the editors' signals count as input again, so any row must be added before this
    // line.
    m_rebuilding = false;
}

// Returns true only when the save function reports success. Without a report or a save function it
// returns false, and closeClick() relies on that to keep the window open.
bool ReportDesigner::saveClick()
{
    if (!m_report || !m_save)
        return false;
    const bool saved = m_save(m_report, false);
    if (saved) {
        // The mark is cleared only after a successful save, so a failed one still leads to the
        // question on closing.
        m_report->setModified(false);
        m_status->setText(QStringLiteral("已保存"));
    }
    return saved;
}

// The caller's preview is used when one was given; otherwise a preview of the same report opens,
// so unsaved edits are in it.
void ReportDesigner::previewClick()
{
    if (m_preview) {
        m_preview(this);
        m_canvas->relayout(); // a page set up in the preview
        return;
    }
    ReportPreview preview(m_report, this);
    showModal(&preview);
}

// The template takes the new page only when the dialog is accepted; cancelling leaves the report
// unmarked. The relayout in templateEdited() then moves the margins and the bands.
void ReportDesigner::pageSetupClick()
{
    PageSetupDialog dialog(m_report->tmpl().page, this);
    if (showModal(&dialog) != QDialog::Accepted)
        return;
    m_report->tmpl().page = dialog.page();
    templateEdited();
}

void ReportDesigner::closeClick()
{
    // The conditions run from left to right. An unmodified report closes without a question, and
    // the answer no closes without saving. The answer yes calls saveClick(), and the window closes
    // only if that succeeds.
    if (m_report && m_report->isModified() && askYesNo(closeQuestion(), this) && !saveClick())
        return; // the save did not happen: stay, so nothing is lost
    // The base class is named on purpose: a plain reject() would run the override below, which
    // calls this method again without end.
    QDialog::reject();
}

// QDialog calls reject() for Esc and for the title bar's close button, so these ways out ask the
// same question as the close action.
void ReportDesigner::reject() { closeClick(); }

} // namespace qv
