/*
 * Runs the edit window of one goods structure: header boxes for the structure and its product
 * above a DocLines grid of components. The mode in lx steers it: startNew() empties the window,
 * loadRecord() fills it from the row the opener stands on, and modeShown() sets what may be
 * edited. loadRecord() also keeps the components as read in m_stored, and draft() compares the
 * grid with that to find changed and removed lines. save() hands the draft to saveGoodsStructure()
 * and shows the values it returns. The flag it sets makes done() read the opener's rows again at
 * closing.
 */
#include "stock/sp_spgzadd.h"
#include "platform/ui/aqua_box.h"
#include "platform/ui/text_bound.h"

#include "goods/sp_sp01.h"
#include "goods/sp_spselect.h"
#include "partners/register_numbering.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/refusal.h"
#include "platform/db/text_lengths.h"
#include "platform/grid/datagrid.h"
#include "registers/sp_dw.h"
#include "shell/cur_sz.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_tssx_public.h"
#include "stock/goods_structure_list.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace qv::stock {

namespace {

// The object name must match the member's name: the column binding and the focus step in save()
// address the boxes by that name.
QLineEdit *box(QWidget *owner, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    if (readOnly)
        qv::aquaBox(e);
    return e;
}

/// The values of a component that the save compares with what was read.
QVariantMap storedValues(const QVariantMap &row)
{
    // Everything is turned into text, so the comparison in draft() does not depend on the type a
    // field arrived with. A null and an empty remark count as equal, but the texts "2" and "2.00"
    // would count as a change.
    return {{QStringLiteral("spbh"), row.value(QStringLiteral("spbh")).toString()},
            {QStringLiteral("spdwmc"), row.value(QStringLiteral("spdwmc")).toString()},
            {QStringLiteral("sl"), row.value(QStringLiteral("sl")).toString()},
            {QStringLiteral("bz"), row.value(QStringLiteral("bz")).toString()}};
}

} // namespace

// Starts from the default goods lines and adapts them to sp_spgzjlb. The five fields in `shown`
// describe the goods and come through the join on sp_spb, so they are displayed but are no entries
// of the line itself.
docs::DocLinesConfig structureLinesConfig()
{
    docs::DocLinesConfig c;
    c.kind.code = QStringLiteral("spgz");
    c.kind.name = QStringLiteral("商品构造表");
    c.kind.headerTable = QStringLiteral("sp_spgzb");
    c.kind.lineTable = QStringLiteral("sp_spgzjlb");
    c.kind.linesLayoutKey = QStringLiteral("sp_spgz_frmmx");
    // the components carry the attributes entered with the goods, no
    // warehouse variant: a single match is added at once
    c.attributeMode = QStringLiteral("sp");
    docs::LineScheme scheme;
    scheme.pricedLines = false;
    c.unpriced(scheme);
    c.defaultQuantity = QStringLiteral("0");
    c.goodsPickerMode = 3; // 商品信息 appends structure lines, the ellipsis (103) replaces one
    c.linkColumn = QStringLiteral("gzbh");
    c.displayJoin = QStringLiteral(" left join sp_spb as hh on hh.spbh = a.spbh");
    const QStringList shown = {QStringLiteral("spmc"), QStringLiteral("sptxm"), QStringLiteral("spflbh"),
                               QStringLiteral("spflmc"), QStringLiteral("spgg")};
    // The document number field of the default lines becomes the link to the structure, under the
    // same name as linkColumn. displayOnly is assigned for each field, so a default flag does not
    // survive here.
    for (docs::DocLineField &f : c.fields) {
        if (f.name == QLatin1String("djbh")) {
            f.name = c.linkColumn;
            f.label = QStringLiteral("构造编号");
        }
        f.displayOnly = shown.contains(f.name);
        if (f.name == QLatin1String("bz"))
            f.size = 1000;
    }
    // readOnly is assigned, not added to the default: a column outside `shown` can be typed into,
    // whatever it was before.
    for (docs::DocLineColumn &col : c.columns) {
        col.readOnly = shown.contains(col.field);
        if (col.field == QLatin1String("sl"))
            col.width = 50;
    }
    return c;
}

} // namespace qv::stock

// Built in order of dependence: the boxes, then the line editor whose bar and grid the layout
// needs, then the signals, and the grid's columns and layout at the end.
Tsp_spgzadd_frm::Tsp_spgzadd_frm(QWidget *parent)
    : RecordEditDialog({QStringLiteral("添加商品构造表"), QStringLiteral("修改商品构造表"),
                        QStringLiteral("查看商品构造表"), QStringLiteral("库存管理\\组装与拆卸\\商品构造表")},
                       parent)
{
    using qv::stock::box;
    setObjectName(QStringLiteral("sp_spgzadd_frm"));
    askAddMore = true;
    auto *header = new QWidget(this);
    auto *form = new QGridLayout(header);
    Label20 = new QLabel(QStringLiteral("构造编号"), header);
    Label20->setObjectName(QStringLiteral("Label20"));
    Edit20 = box(header, "Edit20");
    Edit21 = box(header, "Edit21");
    SpeedButton21 = qv::toolButton(header, QStringLiteral("SpeedButton21"), QStringLiteral("▼"));
    Edit22 = box(header, "Edit22", true);
    Edit23 = box(header, "Edit23", true);
    Edit24 = box(header, "Edit24", true);
    Edit25 = box(header, "Edit25", true);
    Edit26 = box(header, "Edit26");
    ComboBox70 = new QComboBox(header);
    ComboBox70->setObjectName(QStringLiteral("ComboBox70"));
    ComboBox70->setEditable(true);
    // A unit missing from the list may be typed, but Enter does not add it to the list.
    ComboBox70->setInsertPolicy(QComboBox::NoInsert);
    SpeedButton70 = qv::toolButton(header, QStringLiteral("SpeedButton70"), QStringLiteral("▼"));
    Edit27 = box(header, "Edit27");
    auto red = [header](const QString &text) {
        auto *l = new QLabel(text, header);
        l->setStyleSheet(QStringLiteral("color: red"));
        return l;
    };
    // Kept as a member instead of being made by red(), because modeShown() colours it again
    // according to the numbering.
    Label20->setStyleSheet(QStringLiteral("color: red"));
    form->addWidget(Label20, 0, 0);
    form->addWidget(Edit20, 0, 1);
    form->addWidget(red(QStringLiteral("商品编号")), 0, 2);
    form->addWidget(Edit21, 0, 3);
    form->addWidget(SpeedButton21, 0, 4);
    form->addWidget(new QLabel(QStringLiteral("商品名称"), header), 0, 5);
    form->addWidget(Edit22, 0, 6);
    form->addWidget(new QLabel(QStringLiteral("商品规格"), header), 1, 0);
    form->addWidget(Edit23, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("分类名称"), header), 1, 2);
    form->addWidget(Edit24, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("条码"), header), 1, 5);
    form->addWidget(Edit25, 1, 6);
    form->addWidget(red(QStringLiteral("数量")), 2, 0);
    form->addWidget(Edit26, 2, 1);
    form->addWidget(red(QStringLiteral("单位")), 2, 2);
    form->addWidget(ComboBox70, 2, 3);
    form->addWidget(SpeedButton70, 2, 4);
    form->addWidget(new QLabel(QStringLiteral("备注"), header), 2, 5);
    form->addWidget(Edit27, 2, 6);

    lines = new qv::docs::DocLines(qv::stock::structureLinesConfig(), this);
    // addGoodsView() also supplies Panel99, so it has to run before the panel is shown, hidden or
    // placed in the layout.
    sp_sp01_frm1 = qv::goods::addGoodsView(this, Panel99);
    Panel99->setVisible(cur_sz.spxjl != 0);
    qv::docs::DocLinesContext context;
    // Handed over as a function, so the line editor gets the number standing in the box when it
    // asks, not the empty one of this moment.
    context.documentNumber = [this] { return Edit20->text(); };
    context.goodsView = sp_sp01_frm1; // follows the line clicked or moved to
    lines->setContext(context);
    // the components come from the goods only: no import, no other sources
    for (const char *name : {"SpeedButton34", "SpeedButton111"})
        if (QWidget *w = lines->lineBar()->findChild<QWidget *>(QString::fromLatin1(name)))
            w->hide();

    // the components stand on the page 商品构造明细, the goods view beside it
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(lines->grid());
    PageControl1->addTab(TabSheet1, QStringLiteral("商品构造明细"));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(header);
    lay->addWidget(lines->lineBar());
    auto *middle = new QHBoxLayout;
    middle->addWidget(PageControl1, 1);
    middle->addWidget(Panel99);
    lay->addLayout(middle, 1);
    lay->addWidget(buttonBar());
    // The boxes are given by object name and must be named by now. Edit26 is left out: it holds a
    // quantity, not a text.
    qv::boundToColumns(this, QStringLiteral("sp_spgzb"),
                       {{"Edit20", "gzbh"}, {"Edit21", "spbh"}, {"ComboBox70", "spdwmc"}, {"Edit27", "bz"}});

    // 确定 is this window's 保存; 退出 keeps its place
    SpeedButton1->setText(QStringLiteral("保存&S"));
    // Only the object names change; the members still point to the same buttons. A search by name
    // for "SpeedButton2" now finds the save button, which the code calls SpeedButton1.
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton4"));

    // Saving needs at least one component, so removing the last one switches the button off. Look
    // mode ignores the signal, or loading the lines could switch the button on.
    connect(lines, &qv::docs::DocLinesPart::lineCountChanged, this, [this](bool any) {
        if (lx != QLatin1String("look"))
            SpeedButton1->setEnabled(any);
    });
    connect(lines, &qv::docs::DocLinesPart::closeRequested, this, &Tsp_spgzadd_frm::reject);
    // Qt emits editingFinished when the box is left, so moving on with Enter also looks the
    // product up. Text set by showProduct() does not emit it, so the lookup does not set itself
    // off.
    connect(Edit21, &QLineEdit::editingFinished, this, &Tsp_spgzadd_frm::Edit21Exit);
    connect(SpeedButton21, &QToolButton::clicked, this, &Tsp_spgzadd_frm::SpeedButton21Click);
    connect(SpeedButton70, &QToolButton::clicked, this, &Tsp_spgzadd_frm::SpeedButton70Click);
    for (QWidget *w : std::initializer_list<QWidget *>{Edit20, Edit21, Edit26, ComboBox70, Edit27})
        w->installEventFilter(this);

    // the attributes entered with the goods: shown from the goods, never written
    try {
        // The attribute columns are added before the layout is loaded, so that widths and order
        // can apply to them as well. A failure is told and caught here; leaving the constructor,
        // it would prevent the window from being made.
        add_tssx_columns(QStringLiteral("sp"), lines->lines(), lines->grid(), QStringLiteral("N"), QStringLiteral("Z"));
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("加载商品列时出现错误,可能是数据库连接中断引起的!")), this);
    }
    // the layout is the list's lower grid's: widths and order, but a column
    // hidden there stays here to be typed into
    if (!load_grid_layout(lines->config().kind.linesLayoutKey, lines->grid(), true))
        qv::showInfo(QStringLiteral("加载网格列时出现错误,可能是数据库连接中断引起的!"), this);
    // These run last, when the attribute columns are in the grid and the layout has been applied.
    lines->setFormats();
    lines->setupGrid();
    lines->setupFooters();
}

// True means the key is used up here; false leaves it to its normal handling.
bool Tsp_spgzadd_frm::inputKey(QObject *, int key)
{
    // Enter moves on through the boxes; Esc closes (the frame's)
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // While the unit list is dropped down, Enter belongs to it and takes the highlighted unit;
        // moving the focus would lose that choice.
        if (ComboBox70->hasFocus() && ComboBox70->view()->isVisible())
            return false;
        focusNextChild();
        return true;
    }
    return false;
}

// Reads the units for the header box and for the grid's unit column. False covers a failure of
// either, without a message: startNew() and SpeedButton70Click() tell it, loadRecord() throws.
bool Tsp_spgzadd_frm::fillUnits()
{
    try {
        // clear() empties the text and addItems() would select the first unit, so the operator's
        // text is saved and put back at the end. The units are collected before clear(), so a
        // failed query leaves the old list standing.
        const QString typed = ComboBox70->currentText();
        QStringList units;
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select dwmc from sp_dwb order by dwmc"));
        while (q.next())
            units << q.value(0).toString();
        ComboBox70->clear();
        ComboBox70->addItems(units);
        ComboBox70->setCurrentText(typed);
        return lines->fillUnitList();
    } catch (const std::exception &) {
        return false;
    }
}

// Sets the five product boxes only; unit and quantity follow different rules and stay with the
// callers. The parameters are all strings, so a swapped order (name, model, category, barcode)
// would compile unnoticed.
void Tsp_spgzadd_frm::showProduct(const QString &spbh, const QString &spmc, const QString &spgg,
                                  const QString &spflmc, const QString &sptxm)
{
    Edit21->setText(spbh);
    Edit22->setText(spmc);
    Edit23->setText(spgg);
    Edit24->setText(spflmc);
    Edit25->setText(sptxm);
}

void Tsp_spgzadd_frm::startNew(bool)
{
    for (QLineEdit *e : {Edit20, Edit21, Edit22, Edit23, Edit24, Edit25, Edit26, Edit27, lines->codeBox(),
                         lines->barcodeBox()})
        e->clear();
    // Emptied before fillUnits(), which restores the text it finds: the box stays empty instead of
    // showing the first unit.
    ComboBox70->setCurrentText(QString());
    sp_sp01_frm1->setGoods(QString()); // the goods of the lines gone
    if (lx != QLatin1String("look") && !fillUnits())
        qv::showInfo(QStringLiteral("添加单位时出现错误,可能是数据库连接中断引起的!"), this);
    lines->openEmpty();
    // Ids left over from an earlier record would be missing in the new lines, and draft() would
    // list them as removed.
    m_stored.clear();
    SpeedButton1->setEnabled(false);
}

// Gives up by throwing, without a message of its own, when the units or the structure cannot be
// read.
void Tsp_spgzadd_frm::loadRecord()
{
    const QString gzbh = ADOQuery_gd_temp->str(QStringLiteral("gzbh"));
    // Remembered for done(), because the refresh there may move the opener to another row.
    m_openerRow = ADOQuery_gd_temp->currentRow();
    if (lx != QLatin1String("look") && !fillUnits())
        throw std::runtime_error("units");
    qv::Dataset head;
    // Only the number is taken from the opener's row. The header is read anew, so changes made
    // since the list was loaded are seen, and a structure deleted meanwhile gives no row and ends
    // the loading.
    head.open(qv::conn(), qv::stock::structureSelectSql(false) + QStringLiteral(" where a.gzbh = :gzbh limit 1"),
              {{"gzbh", gzbh}});
    if (head.isEmpty())
        throw std::runtime_error("structure gone");
    auto t = [&head](const char *f) { return head.str(QString::fromLatin1(f)); };
    Edit20->setText(t("gzbh"));
    showProduct(t("spbh"), t("spmc"), t("spgg"), t("spflmc"), t("sptxm"));
    Edit26->setText(qv::formatFloat(cur_sz.sl, head.num(QStringLiteral("sl"))));
    // The combo box is editable, so a stored unit that is no longer in the list is still shown.
    ComboBox70->setCurrentText(t("spdwmc"));
    Edit27->setText(t("bz"));
    sp_sp01_frm1->setGoods(QString());
    // Look mode shows the opener's components when it supplied them; in the other modes they are
    // read from the database, as the save compares against them.
    if (lx == QLatin1String("look") && ADOQuery_mx_temp)
        lines->openFrom(ADOQuery_mx_temp);
    else
        lines->openDocument(gzbh);
    // Taken after the lines are open, as the state the save starts from. Lines without a positive
    // id are not stored yet and have nothing to be compared with.
    m_stored.clear();
    for (const QVariantMap &row : lines->lineRows())
        if (const qint64 id = row.value(QStringLiteral("id")).toLongLong(); id > 0)
            m_stored.insert(id, qv::stock::storedValues(row));
}

void Tsp_spgzadd_frm::modeShown()
{
    CheckBox33->hide();
    CheckBox34->hide();
    const bool look = lx == QLatin1String("look");
    // Look mode ends here: the numbering colours, the save button and the focus are matters of
    // editing only.
    if (look) {
        lines->setLookMode();
        return;
    }
    lines->setEditable(true);
    const bool add = lx == QLatin1String("add");
    if (add) {
        // With automatic numbering the number is drawn at the save, so the box is marked as not to
        // be filled in, and focusFirst() goes on to the product.
        const bool drawn = qv::structureNumbering().automatic();
        Label20->setStyleSheet(drawn ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
        qv::setAquaBox(Edit20, drawn);
        SpeedButton1->setEnabled(!lines->lines()->isEmpty());
    } else {
        // The number identifies the stored structure and links its components, so it cannot be
        // changed in mode "update". Save is on from the start there, because a change in the
        // header boxes alone raises no lineCountChanged.
        Label20->setEnabled(false);
        Edit20->setEnabled(false);
        SpeedButton1->setEnabled(true);
    }
    focusFirst();
}

void Tsp_spgzadd_frm::focusFirst()
{
    if (Edit20->isEnabled() && !Edit20->isReadOnly())
        Edit20->setFocus();
    else if (Edit21->isEnabled())
        Edit21->setFocus();
}

void Tsp_spgzadd_frm::Edit21Exit()
{
    // Leaving a box that cannot be edited, or an empty one, must not query or overwrite anything.
    if (!Edit21->isEnabled() || Edit21->isReadOnly() || Edit21->text().isEmpty())
        return;
    try {
        QSqlQuery q = qv::exec(qv::conn(),
                               QStringLiteral("select spbh, spmc, spgg, spflmc, sptxm, spdwmc from sp_spb"
                                              " where spbh = :spbh limit 1"),
                               {{"spbh", Edit21->text()}});
        if (q.next()) {
            showProduct(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString());
            // The unit is always replaced by that of the goods found, the quantity only filled
            // when empty: a typed 5 stays 5, an empty box becomes 1.
            ComboBox70->setCurrentText(q.value(5).toString());
            if (Edit26->text().isEmpty())
                Edit26->setText(QStringLiteral("1"));
        } else {
            // An unknown number is cleared with all that described it, so that no half-matching
            // product remains. The quantity goes too, and the next product found starts at 1
            // again.
            for (QLineEdit *e : {Edit21, Edit22, Edit23, Edit24, Edit25, Edit26})
                e->clear();
            ComboBox70->setCurrentText(QString());
        }
    } catch (const std::exception &) {
        // the boxes keep what they show
    }
}

void Tsp_spgzadd_frm::SpeedButton21Click()
{
    std::optional<Tsp> goods;
    try {
        goods = qv::pickWith(spselectInstance());
    } catch (const std::exception &) {
        return;
    }
    // Closing the picker without a choice leaves product, unit and quantity as they were.
    if (!goods)
        return;
    showProduct(goods->spbh, goods->spmc, goods->spgg, goods->spflmc, goods->sptxm);
    ComboBox70->setCurrentText(goods->spdwmc);
    if (Edit26->text().isEmpty())
        Edit26->setText(QStringLiteral("1"));
}

void Tsp_spgzadd_frm::SpeedButton70Click()
{
    // Set before the units are read again: fillUnits() carries the current text over, so the
    // picked unit survives.
    if (const auto picked = qv::pick(sp_dwselect_frm))
        ComboBox70->setCurrentText(picked->dwmc);
    // chosen or not, the units are read again (one may have been added)
    if (!fillUnits())
        qv::showInfo(QStringLiteral("查询数据时出现错误!"), this);
}

// Example: m_stored holds ids 11 and 12, the grid has 11 with a new quantity and a line with id 0.
// The draft then has two lines, 11 marked as changed and the other with id 0, while 12 stands in
// removedLineIds.
qv::stock::StructureDraft Tsp_spgzadd_frm::draft() const
{
    qv::stock::StructureDraft d;
    d.update = lx == QLatin1String("update");
    d.gzbh = Edit20->text();
    d.spbh = Edit21->text().trimmed();
    d.sl = Edit26->text();
    d.spdwmc = ComboBox70->currentText();
    d.bz = Edit27->text();
    QSet<qint64> kept;
    for (const QVariantMap &row : lines->lineRows()) {
        qv::stock::StructureLine l;
        l.id = row.value(QStringLiteral("id")).toLongLong();
        const QVariantMap values = qv::stock::storedValues(row);
        l.spbh = values.value(QStringLiteral("spbh")).toString();
        l.spdwmc = values.value(QStringLiteral("spdwmc")).toString();
        l.sl = values.value(QStringLiteral("sl")).toString();
        l.bz = values.value(QStringLiteral("bz")).toString();
        if (l.id > 0) {
            kept.insert(l.id);
            // An id unknown to m_stored yields an empty map, which differs from the four values,
            // so such a line counts as changed.
            l.changed = m_stored.value(l.id) != values;
        }
        d.lines << l;
    }
    // What was read but is no longer in the grid was removed by the operator. QHash has no fixed
    // order, so the order of these ids must not matter.
    for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it)
        if (!kept.contains(it.key()))
            d.removedLineIds << it.key();
    return d;
}

bool Tsp_spgzadd_frm::save()
{
    // A cell still being typed into is posted first, otherwise the draft would miss its value. If
    // it cannot be posted, nothing is saved.
    if (!lines->commitPendingEdit(true))
        return false;
    try {
        // The save may put questions while it runs; the function passed in shows them as yes/no
        // boxes over this window and returns the answer.
        const qv::stock::SavedStructure s = qv::stock::saveGoodsStructure(
            qv::conn(), draft(), [this](const qv::docs::DocQuestion &q) { return qv::askYesNo(q.text, this); });
        // The boxes take over what was stored, which may differ from what was typed, above all a
        // number drawn during the save.
        Edit20->setText(s.gzbh);
        showProduct(s.spbh, s.spmc, s.spgg, s.spflmc, s.sptxm);
        Edit26->setText(s.sl);
        ComboBox70->setCurrentText(s.spdwmc);
        lines->commitChanges();
        saved = true;
        // reject() takes an enabled save button as a sign of unsaved data, so switching it off
        // lets the window close without a question.
        SpeedButton1->setEnabled(false);
        return true;
    } catch (const qv::Refusal &r) {
        // the save rewrote the quantity box before refusing it
        if (r.field == QLatin1String("Edit26")) {
            // Only a readable number is rounded: under a mask of two decimals 1.239 becomes 1.24,
            // while other text stays for the operator to correct.
            bool ok = false;
            const double v = qv::parseNumber(Edit26->text(), &ok);
            if (ok)
                Edit26->setText(qv::formatFloat(cur_sz.sl, qv::roundByMask(v, cur_sz.sl)));
        }
        // A refusal without text ends the save quietly; the entries stay as they are.
        if (r.text.isEmpty())
            return false;
        qv::showInfo(r.text, this);
        // r.line counts rows from 0. The range check skips a refusal that concerns no line, such
        // as -1.
        if (r.line >= 0 && r.line < lines->lines()->recordCount())
            lines->lines()->moveTo(r.line);
        // Without a name, findChild would match just any child widget, so an empty field leaves
        // the focus alone.
        if (QWidget *w = r.field.isEmpty() ? nullptr : findChild<QWidget *>(r.field))
            w->setFocus();
    } catch (const std::exception &e) {
        // a header text longer than its column is told as such
        qv::showInfo(qv::saveFailureText(e, QStringLiteral("保存数据时出现错误!")), this);
    }
    // The entries and the save button stay as they are after a failure, so the operator can
    // correct and save again.
    return false;
}

// Both modes share save(); the difference travels in the draft's update flag.
bool Tsp_spgzadd_frm::saveAdd() { return save(); }
bool Tsp_spgzadd_frm::saveUpdate() { return save(); }

void Tsp_spgzadd_frm::reject()
{
    // Asks only while there is something to save, judged by the save button. In look mode, or
    // after a successful save, the window closes at once.
    if (lx != QLatin1String("look") && !SpeedButton1->isHidden() && SpeedButton1->isEnabled()
        && !qv::askYesNo(QStringLiteral("数据没有保存,真的要退出吗?"), this))
        return;
    RecordEditDialog::reject();
}

void Tsp_spgzadd_frm::done(int r)
{
    // the opener shows what was saved, mode "update" on the row number it stood on
    if (saved && ADOQuery_gd_temp) {
        // Reset first, so that a second call does not refresh again. A failing refresh is
        // swallowed below, and the window closes in any case.
        saved = false;
        try {
            ADOQuery_gd_temp->refresh();
            // The row may lie beyond the end after the refresh: row 4 of 3 remaining rows becomes
            // clamp(4, 0, 2) = 2. The check for an empty list is needed because the upper bound
            // would be -1, below the lower one, which std::clamp does not allow.
            if (lx == QLatin1String("update") && !ADOQuery_gd_temp->isEmpty())
                ADOQuery_gd_temp->moveTo(std::clamp(m_openerRow, 0, ADOQuery_gd_temp->recordCount() - 1));
        } catch (const std::exception &) {
        }
    }
    RecordEditDialog::done(r);
}
