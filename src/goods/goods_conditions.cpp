/*
 * Supplies the common parts of goods query dialogs: a grid of captioned boxes, combo lists read
 * from the database, pickers that fill a box, and the conditions on barcode, category and
 * attributes. A dialog adds its boxes to the grid and then calls finishLayout() with its query
 * function, which from then on runs on the confirm button and on Enter. The category is kept in
 * two places: the box shows the name, while flbh holds the code that the condition compares.
 */
#include "goods/goods_conditions.h"

#include "goods/sp_sp_tssx_find.h"
#include "goods/sp_spselect.h"
#include "platform/db/db.h"
#include "registers/sp_fl.h"
#include "shell/pickers.h"
#include "shell/sql_where.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::goods {

namespace {

const QString kUnitsSql = QStringLiteral("select dwmc from sp_dwb order by dwmc");
// %2: the goods table with its dot, or empty for the bare sp_spb.
const QString kBarcodeCondition = QStringLiteral("(%2sptxm like :%1 or exists (select 1 from sp_sp_sptxmb"
                                                 " where spbh = %3spbh and sptxm like :%1))");

} // namespace

QLineEdit *newEdit(QWidget *owner, const char *name)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(QString::fromUtf8(name));
    return e;
}

QComboBox *newCombo(QWidget *owner, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(owner);
    c->setObjectName(QString::fromUtf8(name));
    // Editable, so a value outside the list can be typed and fillList() can blank the text.
    c->setEditable(true);
    c->addItems(items);
    return c;
}

void fillList(QComboBox *box, const QString &sql)
{
    try {
        QSqlQuery q = qv::exec(qv::conn(), sql);
        while (q.next())
            box->addItem(q.value(0).toString());
    } catch (const std::exception &) {
        // the list stays empty; the box still takes typed text
    }
    // The first item added to an empty combo box becomes current; without this the dialog would
    // open with a value already filled in.
    box->setCurrentText(QString());
}

void fillUnits(QComboBox *box) { fillList(box, kUnitsSql); }

// A cell takes stride grid columns: at least 2 for caption and box, 3 with one extra widget, 4
// with two. perRow is a divisor and must not be 0.
FormGrid::FormGrid(QWidget *owner, int perRow, int stride)
    : m_owner(owner), m_grid(new QGridLayout), m_perRow(perRow), m_stride(stride)
{
}

void FormGrid::add(const char *label, QWidget *box, QWidget *extra, QWidget *extra2)
{
    // With perRow 3 and stride 2 the fifth box has m_cell 4: row 1, column 2 for its caption and
    // column 3 for the box.
    const int row = m_cell / m_perRow, col = (m_cell % m_perRow) * m_stride;
    m_grid->addWidget(new QLabel(QString::fromUtf8(label), m_owner), row, col);
    m_grid->addWidget(box, row, col + 1);
    if (extra)
        m_grid->addWidget(extra, row, col + 2);
    if (extra2)
        m_grid->addWidget(extra2, row, col + 3);
    ++m_cell;
}

// 690 becomes %690%. Empty text would give %%, which matches any non-null value, so
// barcodeCondition() leaves empty input out beforehand.
QString containsPattern(const QString &typed) { return QLatin1Char('%') + typed + QLatin1Char('%'); }

void barcodeCondition(SqlWhere &where, const QString &goods, const QString &typed)
{
    if (typed.isEmpty())
        return;
    // The barcode table has an spbh of its own, so the goods' spbh inside the subquery needs its
    // table name: hh. gives hh.spbh, an empty goods gives sp_spb.spbh. The three-argument arg()
    // replaces in one pass, which keeps the inserted %1 for raw() to fill.
    const QString table = goods.isEmpty() ? QStringLiteral("sp_spb.") : goods;
    where.raw(kBarcodeCondition.arg(QStringLiteral("%1"), goods, table), {containsPattern(typed)});
}

GoodsQueryDialog::GoodsQueryDialog(const QString &table, QWidget *parent, int perRow, int stride)
    : RegisterQueryDialog(table, parent), m_grid(this, perRow, stride)
{
}

// Call once, after which the dialog has its layout and m_query is set; until then eventFilter()
// leaves Enter to the base class.
void GoodsQueryDialog::finishLayout(std::function<void()> query)
{
    m_query = std::move(query);
    Panel_zdyl = new QWidget(this);
    Panel_zdyl->setObjectName(QStringLiteral("Panel_zdyl"));
    auto *panelLay = new QVBoxLayout(Panel_zdyl);
    panelLay->setContentsMargins(0, 0, 0, 0);
    sp_sp_tssx_find_frm1 = new Tsp_sp_tssx_find_frm(Panel_zdyl);
    sp_sp_tssx_find_frm1->setObjectName(QStringLiteral("sp_sp_tssx_find_frm1"));
    panelLay->addWidget(sp_sp_tssx_find_frm1);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(m_grid.layout());
    lay->addWidget(Panel_zdyl);
    lay->addWidget(buttonBar());

    // Drops whatever was connected to the button before, so a click runs this dialog's query
    // alone.
    disconnect(SpeedButton1, &QToolButton::clicked, nullptr, nullptr);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { m_query(); });
    watchInputs();
    // Without attributes on offer the rows are hidden and the dialog is shorter.
    if (sp_sp_tssx_find_frm1->attributeNames().isEmpty()) {
        // attributeCondition() also goes by this hidden state.
        Panel_zdyl->hide();
        adjustSize();
    }
}

bool GoodsQueryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a box runs this dialog's 确定 (not inside an open combo list).
    if (event->type() == QEvent::KeyPress && m_query) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *combo = qobject_cast<QComboBox *>(watched);
        // While a combo list is open, Enter goes on to the base class and can pick the highlighted
        // entry.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(combo && combo->view()->isVisible())) {
            m_query();
            return true;
        }
    }
    return RegisterQueryDialog::eventFilter(watched, event);
}

// A cancelled pick changes neither the box nor flbh, so name and code stay a pair.
void GoodsQueryDialog::pickCategory(QLineEdit *box)
{
    if (const auto picked = qv::pick(sp_flselect_frm, pickers())) {
        flbh = picked->flbh;
        box->setText(picked->flmc);
    }
}

// The caller is not told of a cancel or a failure; in both cases the text stays as it was.
void pickGoodsNumber(QLineEdit *box)
{
    // Opened without a target, the goods picker answers the goods chosen.
    try {
        if (const auto goods = qv::pickWith(spselectInstance()))
            box->setText(goods->spbh);
    } catch (const std::exception &) {
        // the box keeps what it held
    }
}

void GoodsQueryDialog::pickGoods(QLineEdit *box)
{
    // Set before the picker opens, so it holds even when the user cancels.
    m_usedGoodsPicker = true;
    // freed with the dialog's other pickers when it closes
    pickers().add(&sp_spselect_frm, freeSpselect);
    pickGoodsNumber(box);
}

// The text only switches the condition on or off; the value compared is flbh. Clearing the box
// therefore drops the condition although flbh keeps its code.
void GoodsQueryDialog::categoryCondition(SqlWhere &where, const QString &column, const QLineEdit *box) const
{
    if (!box->text().isEmpty())
        where.startsWith(column, flbh);
}

bool GoodsQueryDialog::attributeCondition(const std::function<QString(const QString &)> &alias, QString &text,
                                          QVariantList &values)
{
    // isHidden() is true only after an explicit hide, so this works even while the dialog itself
    // is not on screen. No attributes means success with text and values untouched.
    if (Panel_zdyl->isHidden())
        return true;
    // A value still being edited must be posted before the rows are read; on false the caller has
    // no usable condition.
    if (!sp_sp_tssx_find_frm1->postPending())
        return false;
    return sp_sp_tssx_find_frm1->condition(text, values, alias);
}

} // namespace qv::goods
