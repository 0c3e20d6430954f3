/*
 * Runs the goods entry dialog in three modes held in lx: look, add and update. FormShow prepares
 * the controls once and, outside add, get_data fills them from the current row of goodsRows(),
 * keeping a copy of the link and unit rows as a baseline. Saving goes from SpeedButton1Click
 * through checkTabs, record and checkGoods to writeGoods, which adds tabs and pictures to the
 * record, stores it and refreshes the opener's rows. Loading failures end in requestClose, which
 * closes later, so code that goes on after it has to test m_closeRequested. Where pictures live
 * follows from cur_sz.sptp and cur_sz.wz.
 */
#include "goods/sp_spadd.h"
#include "platform/ui/aqua_box.h"

#include "goods/sp_gqt.h"
#include "goods/sp_spselect02.h"

#include "platform/core/format.h"
#include "shell/handler_guard.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/refusal.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/web_address.h"
#include "partners/sp_wldw.h"
#include "registers/sp_dw.h"
#include "registers/sp_fl.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/picker_context.h"
#include "shell/pickers.h"
#include "shell/name_suggestions.h"
#include "shell/query_helpers.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_tssx_public.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_spadd_frm *sp_spadd_frm = nullptr;

namespace {

const QString kLook = QStringLiteral("look");
const QString kAdd = QStringLiteral("add");
const QString kUpdate = QStringLiteral("update");
const QString kDbFailure = QStringLiteral("出现错误,可能是数据库连接中断引起的!");

// Two digits with a leading zero: slot 7 gives 07, which picture file names and the picture
// window's title append after the goods number and a dash.
QString slotText(int slot) { return QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')); }

/// The rows of a link tab as the record holds them.
QList<qv::goods::GoodsLink> linkRows(qv::Dataset *ds, bool customer)
{
    // One reader serves both link tabs, whose partner columns differ just by prefix: khbh and khlh
    // for customers, gysbh and gyslh for suppliers. A column missing from the result set reads as
    // null and so becomes 0 or an empty text. Rows are read by index, which leaves the cursor of
    // the tab where it is.
    const QString who = customer ? QStringLiteral("kh") : QStringLiteral("gys");
    auto col = [ds](const QString &f) { return ds->fieldIndex(f); };
    const int id = col(QStringLiteral("id")), bh = col(who + QStringLiteral("bh")), dj = col(QStringLiteral("spdj")),
              jydw = col(QStringLiteral("jydw")), lh = col(who + QStringLiteral("lh")), bz = col(QStringLiteral("bz")),
              czybh = col(QStringLiteral("czybh")), czyxm = col(QStringLiteral("czyxm")), czrq = col(QStringLiteral("czrq"));
    auto at = [ds](int row, int field) { return field < 0 ? QVariant() : ds->valueAt(row, field); };
    QList<qv::goods::GoodsLink> rows;
    for (int i = 0; i < ds->recordCount(); ++i) {
        qv::goods::GoodsLink l;
        l.id = at(i, id).toLongLong();
        l.partner = at(i, bh).toString();
        l.price = at(i, dj).toDouble();
        l.unit = at(i, jydw).toString();
        l.partNumber = at(i, lh).toString();
        l.memo = at(i, bz).toString();
        l.czybh = at(i, czybh).toString();
        l.czyxm = at(i, czyxm).toString();
        l.czrq = at(i, czrq).toDateTime();
        rows.append(l);
    }
    return rows;
}

/// The rows of the units tab as the record holds them.
QList<qv::goods::GoodsUnit> unitRowsOf(qv::Dataset *ds)
{
    const int id = ds->fieldIndex(QStringLiteral("id")), dwmc = ds->fieldIndex(QStringLiteral("dwmc")),
              one = ds->fieldIndex(QStringLiteral("snone")), two = ds->fieldIndex(QStringLiteral("sntwo"));
    auto at = [ds](int row, int field) { return field < 0 ? QVariant() : ds->valueAt(row, field); };
    QList<qv::goods::GoodsUnit> rows;
    for (int i = 0; i < ds->recordCount(); ++i) {
        qv::goods::GoodsUnit u;
        u.id = at(i, id).toLongLong();
        u.dwmc = at(i, dwmc).toString();
        u.snone = at(i, one).toDouble();
        u.sntwo = at(i, two).toDouble();
        rows.append(u);
    }
    return rows;
}

// Writing an equal text would still move the cursor of a QLineEdit and drop its undo history, so
// the box is touched on a real difference only.
void setText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

} // namespace

bool GoodsSubTab::editing() const { return ds && ds->isEditing(); }

qv::PictureImage *Tsp_spadd_frm::slotImage(int slot) const { return picturePanels.at(slot - 1)->image(); }

void Tsp_spadd_frm::captionEmptySlots()
{
    for (qv::PicturePanel *p : picturePanels)
        p->setCaption(p->image()->isEmpty() ? QStringLiteral("无图") : QString());
}

// Without an opener's result set the window works on one of its own, opened on first use and owned
// by the dialog, so callers need no null test.
qv::Dataset *Tsp_spadd_frm::goodsRows()
{
    if (ADOQuery_gd_temp)
        return ADOQuery_gd_temp;
    if (!m_ownRows) {
        m_ownRows = new qv::Dataset(this);
        m_ownRows->open(qv::conn(), qv::goods::emptyGoodsStatement());
    }
    return m_ownRows;
}

// The close is queued with a zero timer, because FormShow runs inside the show event and the
// dialog should not be rejected before that has finished. The calling code therefore keeps running
// and must return by itself. An empty message closes without a word.
void Tsp_spadd_frm::requestClose(const QString &message)
{
    if (!message.isEmpty())
        qv::showInfo(message, this);
    m_closeRequested = true;
    QTimer::singleShot(0, this, [this] { reject(); });
}

// --- showing ----------------------------------------------------------------------------

void Tsp_spadd_frm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A show event comes again when a hidden window is shown again; the flag keeps FormShow from
    // resetting the entries then.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tsp_spadd_frm::closeEvent(QCloseEvent *e)
{
    qv::freePicker(sp_flselect_frm);
    qv::freePicker(sp_dwselect_frm);
    qv::freePicker(sp_wldwselect_frm);
    freeSpselect02();
    QDialog::closeEvent(e);
}

// Creates one row per goods attribute with a blank value; fillAttributes puts the values in later.
// The row check is detached first because it belongs to operator input, and FormShow attaches it
// again. With no goods attribute defined, the tab is hidden.
void Tsp_spadd_frm::buildAttributeRows()
{
    ClientDataSet44->beforePost = nullptr;
    ClientDataSet44->removeAll();
    ClientDataSet44->commitUpdates();
    for (const TssxDefinition &d : tssx_definitions()) {
        if (d.sjlrfs != kTssxGoods)
            continue;
        ClientDataSet44->append();
        ClientDataSet44->setValue(QStringLiteral("zdbh"), d.zdbh);
        ClientDataSet44->setValue(QStringLiteral("zdmc"), d.zdmc);
        ClientDataSet44->setValue(QStringLiteral("bt"), d.bt);
        ClientDataSet44->setValue(QStringLiteral("cyz"), d.cyz);
        ClientDataSet44->setValue(QStringLiteral("nx"), d.nx);
        ClientDataSet44->setValue(QStringLiteral("zdnx"), d.zdnx);
        ClientDataSet44->post();
    }
    ClientDataSet44->commitUpdates();
    ClientDataSet44->first();
    ClientDataSet44AfterScroll();
    Ribsetpage->setTabVisible(Ribsetpage->indexOf(TabSheet1), !ClientDataSet44->isEmpty());
}

void Tsp_spadd_frm::ClientDataSet44AfterScroll()
{
    if (ClientDataSet44->isEmpty())
        return;
    show_tssx_value_button(DBGridEh44, QStringLiteral("zdnr"), ClientDataSet44->str(QStringLiteral("zdnx")),
                           ClientDataSet44->str(QStringLiteral("cyz")));
}

void Tsp_spadd_frm::DBGridEh44Columns1EditButtonDown()
{
    if (lx == kLook || ClientDataSet44->isEmpty())
        return;
    const QDate first =
        press_tssx_value_button(DBGridEh44, QStringLiteral("zdnr"), ClientDataSet44->str(QStringLiteral("zdnx")),
                                ClientDataSet44->str(QStringLiteral("cyz")),
                                ClientDataSet44->str(QStringLiteral("zdnr")), [this](const QDate &picked) {
                                    {
                                        // The picker's signal is held back so that a new day is
                                        // handled once, by the direct call below. That call is
                                        // needed because QDateEdit reports nothing when the date
                                        // stays the same.
                                        QSignalBlocker block(DateTimePicker44);
                                        DateTimePicker44->setDate(picked);
                                    }
                                    DateTimePicker44Change(); // the same day again is a pick too
                                });
    if (first.isValid()) {
        QSignalBlocker block(DateTimePicker44);
        DateTimePicker44->setDate(first);
    }
}

// Writes the picker's day into the current attribute row and posts it, so the value goes through
// ClientDataSet44BeforePost like typed text; a refusal is shown instead of thrown.
void Tsp_spadd_frm::DateTimePicker44Change()
{
    if (lx == kLook || ClientDataSet44->isEmpty())
        return;
    try {
        if (!ClientDataSet44->isEditing())
            ClientDataSet44->edit();
        ClientDataSet44->setValue(QStringLiteral("zdnr"),
                                  DateTimePicker44->date().toString(QStringLiteral("yyyy-MM-dd")));
        ClientDataSet44->post();
    } catch (const qv::DatasetError &e) {
        qv::showError(e.message, this);
    }
}

void Tsp_spadd_frm::showFirstTab()
{
    for (int i = 0; i < Ribsetpage->count(); ++i)
        if (Ribsetpage->isTabVisible(i)) {
            Ribsetpage->setCurrentIndex(i);
            return;
        }
}

// Refuses a value that does not suit the attribute's kind by throwing, with the attribute's name
// in front of the reason. An empty value passes here, even for a required attribute; the bt mark
// travels with the record instead.
void Tsp_spadd_frm::ClientDataSet44BeforePost(qv::Dataset &ds)
{
    const QString value = ds.str(QStringLiteral("zdnr"));
    if (value.isEmpty())
        return;
    const QString nx = ds.str(QStringLiteral("nx"));
    QString answer;
    check_tssx_value(nx, value, answer);
    if (answer != QLatin1String("Y"))
        throw qv::DatasetError(ds.str(QStringLiteral("zdmc")) + QLatin1Char(',') + answer);
    if (nx == kTssxNumber) {
        bool ok = false;
        const double v = qv::parseNumber(value, &ok);
        ds.setValue(QStringLiteral("zdnr"), qv::formatFloat(cur_sz.common, v));
    }
}

// Refills the four unit boxes from one query. With keepTexts the typed texts survive the refill;
// without it the boxes end up blank.
void Tsp_spadd_frm::fillUnitLists(bool keepTexts)
{
    QStringList names;
    try {
        names = qv::goods::unitNames(qv::conn());
    } catch (const qv::DbError &e) {
        // the refill after the unit picker leaves the window open; the first
        // fill, as the window shows, closes it
        if (keepTexts)
            qv::showInfo(qv::failureText(e, QStringLiteral("查询数据时出现错误!")), this);
        else
            requestClose(QStringLiteral("添加单位时出现错误!"));
        return;
    }
    for (QComboBox *c : {ComboBox1, ComboBox71, ComboBox81, ComboBox95}) {
        const QString text = c->currentText();
        // Clearing and refilling would report passing texts as changes, and adding items to an
        // empty box selects the first one, so the wanted text is set last.
        QSignalBlocker block(c);
        c->clear();
        c->addItems(names);
        c->setCurrentText(keepTexts ? text : QString());
    }
}

void Tsp_spadd_frm::openEmptyTabs()
{
    const std::tuple<qv::Dataset *, QString, QString> tabs[] = {
        {ClientDataSet5, qv::goods::linksStatement(true), QStringLiteral("加载客户-商品关联时出现错误!")},
        {ClientDataSet3, qv::goods::linksStatement(false), QStringLiteral("加载供应商-商品关联时出现错误!")},
        {ClientDataSet23, qv::goods::unitsStatement(), QStringLiteral("加载多单位时出现错误!")}};
    for (const auto &[ds, sql, message] : tabs) {
        try {
            // No goods has an empty number, so this opens the tab with its fields and no rows.
            ds->open(qv::conn(), sql, {{"spbh", QString()}});
        } catch (const qv::DbError &) {
            requestClose(message);
            return;
        }
    }
    m_readCustomers.clear();
    m_readSuppliers.clear();
    m_readUnits.clear();
}

// Sets the window up in an order that matters: the attribute rows must exist before get_data fills
// them, and the unit lists come before it because filling them blanks ComboBox1. Exceptions that
// no step handles itself end in a message and a close.
void Tsp_spadd_frm::FormShow()
{
    m_closeRequested = false;
    try {
        set_field_formats(ClientDataSet5, QStringLiteral("dj"), QStringLiteral("spdj"));
        set_field_formats(ClientDataSet3, QStringLiteral("dj"), QStringLiteral("spdj"));
        set_field_formats(ClientDataSet23, QStringLiteral("sl"), QStringLiteral("snone,sntwo"));
        for (qv::DataGrid *g : {DBGridEh5, DBGridEh3, DBGridEh23}) {
            setup_grid(g, QString(), QStringLiteral("cli"), true);
            add_count_footer(g, false);
        }
        const bool urlMode = cur_sz.wz == 1;
        for (QWidget *p : {Panel55, Panel53, Panel63, Panel73})
            p->setVisible(urlMode);
        Panel111->setVisible(!urlMode);
        // The loop starts at 1 because slot 01, the default picture, is not on the HD pages; what
        // gets hidden is the box two levels above each panel.
        if (urlMode) {
            // The URL boxes cover the picture boxes of the HD pages.
            for (int i = 1; i < picturePanels.size(); ++i)
                picturePanels[i]->parentWidget()->parentWidget()->setVisible(false);
        }
        const bool pictures = cur_sz.sptp != 0;
        Ribsetpage->setTabVisible(Ribsetpage->indexOf(TabSheet3), pictures);
        GroupBox1->setVisible(pictures);

        try {
            buildAttributeRows();
        } catch (const std::exception &) {
            requestClose(QStringLiteral("添加特殊属性时错误,可能是数据库连接中断引起的!"));
            return;
        }
        if (lx == kAdd || lx == kUpdate) {
            fillUnitLists(false);
            if (m_closeRequested)
                return;
        }
        if (lx == kUpdate || lx == kLook) {
            // Both modes work on the opener's current row, so an empty result set closes the
            // window.
            if (goodsRows()->isEmpty()) {
                requestClose(lx == kUpdate ? QStringLiteral("没有要修改的数据!") : QStringLiteral("没有要查看的数据!"));
                return;
            }
            get_data();
            if (m_closeRequested)
                return;
        }
        // Attached after the first load, whose posts write stored values rather than input; loads
        // made later while browsing or after a save do run through it.
        ClientDataSet44->beforePost = [this](qv::Dataset &ds) { ClientDataSet44BeforePost(ds); };

        if (lx == kAdd) {
            Button7->setVisible(true);
            openEmptyTabs();
            if (m_closeRequested)
                return;
            flbh.clear();
            if (cur_sz.spbh == 1) {
                Label6->setStyleSheet(QStringLiteral("color: blue"));
                qv::aquaBox(Edit1);
            }
            setWindowTitle(QStringLiteral("添加商品信息"));
            CheckBox33->setVisible(true);
            SpeedButton1->setVisible(true);
            CheckBox34->setVisible(false);
            SpeedButton57->setVisible(false);
            SpeedButton58->setVisible(false);
        } else if (lx == kUpdate) {
            Button7->setVisible(false);
            setWindowTitle(QStringLiteral("修改商品信息"));
            SpeedButton1->setVisible(true);
            CheckBox34->setVisible(true);
            CheckBox33->setVisible(false);
            SpeedButton57->setVisible(false);
            SpeedButton58->setVisible(false);
            // The number identifies the goods to be updated and is taken from Edit1 at saving, so
            // it must not change.
            Label6->setEnabled(false);
            Edit1->setEnabled(false);
        } else {
            Button7->setVisible(false);
            setWindowTitle(QStringLiteral("查看商品信息"));
            SpeedButton57->setVisible(true);
            SpeedButton58->setVisible(true);
            CheckBox33->setVisible(false);
            SpeedButton1->setVisible(false);
            CheckBox34->setVisible(false);
            // The whole form is locked first and the buttons for help, browsing and closing are
            // released after it; the other order could lock them again. updateNavigation comes
            // last because it sets the browse buttons by row position.
            set_form_readonly(this);
            for (QWidget *b : {SpeedButton_help, SpeedButton57, SpeedButton58, SpeedButton2})
                b->setEnabled(true);
            updateNavigation();
        }
        if (!Edit1->isReadOnly() && Edit1->isEnabled())
            Edit1->setFocus();
        else if (Edit2->isEnabled())
            Edit2->setFocus();
    } catch (const std::exception &) {
        requestClose(kDbFailure);
    }
}

// With 3 rows, row 0 enables just SpeedButton58, row 1 both and row 2 just SpeedButton57; a single
// row disables both.
void Tsp_spadd_frm::updateNavigation()
{
    qv::Dataset *rows = goodsRows();
    const int n = rows->recordCount();
    SpeedButton57->setEnabled(rows->currentRow() > 0);
    SpeedButton58->setEnabled(rows->currentRow() >= 0 && rows->currentRow() < n - 1);
}

// --- loading ---------------------------------------------------------------------------------

void Tsp_spadd_frm::get_data()
{
    // Loads the current row of goodsRows() into the whole window. Handled failures request the
    // close and return early, so later parts may still show the previous goods. The change mark is
    // reset first because the pictures of this goods have not been touched yet.
    pictures_changed = QStringLiteral("N");
    qv::Dataset *rows = goodsRows();
    const QString spbh = rows->str(QStringLiteral("spbh"));
    const std::tuple<qv::Dataset *, QString, QString> tabs[] = {
        {ClientDataSet5, qv::goods::linksStatement(true), QStringLiteral("加载客户--商品关联时出现错误!")},
        {ClientDataSet3, qv::goods::linksStatement(false), QStringLiteral("加载供应商--商品关联时出现错误!")},
        {ClientDataSet23, qv::goods::unitsStatement(), QStringLiteral("加载多单位时出现错误!")}};
    for (const auto &[ds, sql, message] : tabs) {
        try {
            ds->open(qv::conn(), sql, {{"spbh", spbh}});
            ds->first();
        } catch (const qv::DbError &) {
            requestClose(message);
            return;
        }
    }
    // what the save compares the tabs with
    m_readCustomers = linkRows(ClientDataSet5, true);
    m_readSuppliers = linkRows(ClientDataSet3, false);
    m_readUnits = unitRowsOf(ClientDataSet23);
    if (cur_sz.sptp != 0 && cur_sz.wz == 0) {
        try {
            loadPictures(spbh);
        } catch (const qv::DbError &) {
            requestClose(QStringLiteral("加截商品图片信息时失败!"));
            return;
        }
    } else if (cur_sz.sptp != 0) {
        // addresses and files have no message of their own: a failure reaches
        // the caller (showing or browsing), which tells it and closes
        loadPictures(spbh);
    }
    try {
        fillHeader(*rows, true);
    } catch (const std::exception &) {
        requestClose(QStringLiteral("加截商品信息时失败!"));
        return;
    }
    try {
        fillAttributes(*rows);
    } catch (const std::exception &) {
        requestClose(QStringLiteral("加载特殊属性的值时出现错误!"));
    }
}

void Tsp_spadd_frm::fillHeader(const qv::Dataset &row, bool withNumber)
{
    if (withNumber)
        Edit1->setText(row.str(QStringLiteral("spbh")));
    Edit2->setText(row.str(QStringLiteral("spmc")));
    ComboBox1->setCurrentText(row.str(QStringLiteral("spdwmc")));
    // Called directly, since a box that already holds the same unit signals no change and Label88
    // would stay as it was.
    ComboBox1Change();
    // The category code has no box of its own; Edit12 shows the name and the save takes the code
    // from flbh.
    flbh = row.str(QStringLiteral("spflbh"));
    Edit12->setText(row.str(QStringLiteral("spflmc")));
    const std::pair<QLineEdit *, const char *> prices[] = {{Edit7, "spcbj"}, {Edit8, "spjj"},  {Edit15, "spbj"},
                                                           {Edit16, "spzdbj"}, {Edit17, "sppfj"}, {Edit9, "spsj"}};
    for (const auto &[box, col] : prices)
        box->setText(qv::formatFloat(cur_sz.dj, row.num(QString::fromLatin1(col))));
    const std::pair<QLineEdit *, const char *> qty[] = {{Edit6, "spkcxx"}, {Edit5, "spkcsx"}, {Edit85, "sphlkcl"}};
    for (const auto &[box, col] : qty)
        box->setText(qv::formatFloat(cur_sz.sl, row.num(QString::fromLatin1(col))));
    Edit86->setText(row.str(QStringLiteral("mrgysbh")));
    Edit87->setText(row.str(QStringLiteral("mrgysmc")));
    Memo4->setPlainText(row.str(QStringLiteral("spms")));
    Memo1->setPlainText(row.str(QStringLiteral("spbz")));
    Edit89->setText(row.str(QStringLiteral("sptxm")));
    Edit3->setText(row.str(QStringLiteral("spgg")));
    Edit88->setText(row.isNull(QStringLiteral("spzk")) ? QString()
                                                       : qv::formatFloat(cur_sz.common, row.num(QStringLiteral("spzk"))));
    CheckBox2->setChecked(row.str(QStringLiteral("spbdz")) == QLatin1String("Y"));
    CheckBox3->setChecked(row.str(QStringLiteral("spbjf")) == QLatin1String("Y"));
    CheckBox1->setChecked(row.str(QStringLiteral("spty")) == QLatin1String("Y"));
}

// Looks up each attribute's value in the goods row by its column name zdbh; a missing column or a
// null leaves the value blank. Controls are disabled during the walk so the grid does not follow
// the cursor. On failure the open edit is cancelled and the controls are enabled again before the
// error goes on to get_data.
void Tsp_spadd_frm::fillAttributes(const qv::Dataset &row)
{
    ClientDataSet44->disableControls();
    try {
        for (int i = 0; i < ClientDataSet44->recordCount(); ++i) {
            ClientDataSet44->moveTo(i);
            const QString zdbh = ClientDataSet44->str(QStringLiteral("zdbh"));
            const QVariant v = row.field(zdbh) ? row.value(zdbh) : QVariant();
            QString text;
            if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
                text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else if (!v.isNull())
                text = v.toString();
            QString shown;
            if (!text.isEmpty())
                format_tssx_value(ClientDataSet44->str(QStringLiteral("nx")), text, shown);
            ClientDataSet44->edit();
            ClientDataSet44->setValue(QStringLiteral("zdnr"), shown);
            ClientDataSet44->post();
        }
        ClientDataSet44->commitUpdates();
        ClientDataSet44->first();
        ClientDataSet44->enableControls();
    } catch (...) {
        ClientDataSet44->cancel();
        ClientDataSet44->first();
        ClientDataSet44->enableControls();
        throw;
    }
}

// Empties all slots first, then reads by storage kind: 0 takes pictures from the database, 1 takes
// addresses, and the remaining kinds take shared files. For kinds 0 and 1, a goods without a
// picture row leaves all slots empty.
void Tsp_spadd_frm::loadPictures(const QString &spbh)
{
    for (qv::PicturePanel *p : picturePanels) {
        p->image()->clearPicture();
        p->image()->setToolTip(QString());
        p->setCaption(QString());
        p->setToolTip(QString());
    }
    unreadPictures.clear();
    if (cur_sz.wz == 0 || cur_sz.wz == 1) {
        const auto row = qv::goods::readPictureRow(qv::conn(), spbh);
        for (int slot = 1; slot <= qv::goods::kPictureSlots; ++slot) {
            if (cur_sz.wz == 1) {
                urls[slot - 1]->setText(row ? row->addresses[slot - 1] : QString());
                continue;
            }
            if (row && !qv::show_stored_picture(slotImage(slot), row->pictures[slot - 1]))
                throw qv::DbError(QStringLiteral("picture"), QString(), QString());
            // past a bound (its bytes, or what its decode would hold) it was
            // never shown: the save leaves it as it is stored
            if (row && row->pictures[slot - 1].state != qv::StoredPicture::Empty && slotImage(slot)->isEmpty())
                unreadPictures << slot;
        }
        captionEmptySlots();
        return;
    }
    for (int slot = 1; slot <= 19; ++slot)
        qv::load_picture_file(slotImage(slot), qv::shared_picture_file(spbh, spbh + QLatin1Char('-') + slotText(slot)));
    captionEmptySlots();
}

// --- header helpers ------------------------------------------------------------------------------

void Tsp_spadd_frm::SpeedButton2Click() { reject(); }

// The picked text is set before the lists are read again, and keepTexts carries it over, so the
// choice survives the refill.
void Tsp_spadd_frm::pickUnit(QComboBox *box)
{
    // a failing picker is dropped; the unit lists are read again whatever it did
    qv::runReporting(this, qv::OnFailure::ignored(), [box] {
        if (const auto picked = qv::pick(sp_dwselect_frm))
            box->setCurrentText(picked->dwmc);
    });
    fillUnitLists(true);
}

void Tsp_spadd_frm::SpeedButton3Click() { pickUnit(ComboBox1); }

void Tsp_spadd_frm::SpeedButton4Click()
{
    qv::runReporting(this, qv::OnFailure::ignored(), [this] {
        if (const auto picked = qv::pick(sp_flselect_frm)) {
            // Code and name change together, because the save stores both.
            flbh = picked->flbh;
            Edit12->setText(picked->flmc);
        }
    });
}

void Tsp_spadd_frm::SpeedButton6Click()
{
    try {
        if (const auto picked = qv::pick(sp_wldwselect_frm)) {
            Edit86->setText(picked->wldwbh);
            Edit87->setText(picked->wldwmc);
        }
    } catch (const std::exception &) {
    }
}

// Brings the name in line with a typed number: an unknown number blanks the name, and so does an
// empty one, without a query.
void Tsp_spadd_frm::Edit86Exit()
{
    const QString bh = Edit86->text().trimmed();
    if (bh.isEmpty()) {
        Edit87->clear();
        return;
    }
    // not caught: a failing look-up reaches the error display, the name stays as it was
    qv::runGuarded(this, [&] {
        const auto partner = qv::goods::findPartner(qv::conn(), bh);
        Edit87->setText(partner ? partner->name : QString());
    });
}

void Tsp_spadd_frm::ComboBox1Change() { Label88->setText(ComboBox1->currentText()); }

void Tsp_spadd_frm::Edit2F1() { m_suggest->show(); }

// The row moves before get_data, which reads whatever row is current. At the first row nothing is
// loaded and just the buttons are set again.
void Tsp_spadd_frm::SpeedButton57Click()
{
    try {
        if (goodsRows()->currentRow() > 0) {
            goodsRows()->prior();
            get_data();
        }
        updateNavigation();
    } catch (const std::exception &) {
        requestClose(kDbFailure);
    }
}

void Tsp_spadd_frm::SpeedButton58Click()
{
    try {
        if (goodsRows()->currentRow() < goodsRows()->recordCount() - 1) {
            goodsRows()->next();
            get_data();
        }
        updateNavigation();
    } catch (const std::exception &) {
        requestClose(kDbFailure);
    }
}

void Tsp_spadd_frm::SpeedButton_helpClick()
{
    qv::openHelpTopic(QStringLiteral("基础信息\\商品\\商品信息"));
}

// Handles keys for the boxes it is installed on, and the order of the tests decides: Escape
// closes, the name suggestions see a key before Enter counts as a save, a multi-line box keeps
// Enter for itself and an open drop-down list takes it as a choice. Enter that gets past these
// tests saves the goods, except inside the three sub-tabs.
bool Tsp_spadd_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on an address opens it in the browser, when it is a web page's.
        if (auto *u = qobject_cast<QLineEdit *>(watched); u && urls.contains(u))
            qv::openWebAddress(u->text());
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    if (auto *u = qobject_cast<QLineEdit *>(watched); u && urls.indexOf(u) > 0)
        return QDialog::eventFilter(watched, event); // only the default picture's address saves on Enter
    auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == Edit2 && m_suggest->keyPressed(k->key()))
        return true;
    if (!enter || qobject_cast<QPlainTextEdit *>(watched))
        return QDialog::eventFilter(watched, event);
    if (auto *combo = qobject_cast<QComboBox *>(watched); combo && combo->view()->isVisible())
        return QDialog::eventFilter(watched, event);
    // Inside a sub-tab Enter saves the open row there or does nothing; it is consumed either way,
    // so it does not save the goods. The cast needs watched to be a widget, so the filter must not
    // be installed on other objects.
    for (GoodsSubTab *t : {&customerTab, &supplierTab, &unitTab}) {
        if (t->page->isAncestorOf(static_cast<QWidget *>(watched))) {
            if (t->editing())
                t->save->click();
            return true;
        }
    }
    SpeedButton1Click();
    return true;
}


void Tsp_spadd_frm::addPicture(int slot)
{
    // The mark is set whatever choose_picture ends with, so even a call that leaves the picture as
    // it was counts as a change at saving.
    pictures_changed = QStringLiteral("Y");
    qv::choose_picture(slotImage(slot));
    captionEmptySlots();
}

void Tsp_spadd_frm::deletePicture(int slot)
{
    pictures_changed = QStringLiteral("Y");
    qv::clear_picture(slotImage(slot));
    captionEmptySlots();
}

// Opens the viewer on the given HD page. The viewer is created once without a parent and reused,
// so its load marks are cleared to make it read again for this goods.
void Tsp_spadd_frm::showHdViewer(int page)
{
    try {
        if (!sp_gqt_frm)
            sp_gqt_frm = new Tsp_gqt_frm(nullptr);
        sp_gqt_frm->str_yd_gqt0106.clear();
        sp_gqt_frm->str_yd_gqt0712.clear();
        sp_gqt_frm->str_yd_gqt1318.clear();
        sp_gqt_frm->spbh = Edit1->text();
        // The viewer's 18 addresses start with slot 02: wz[0] comes from urls[1] and wz[17] from
        // urls[18].
        for (int i = 0; i < 18; ++i)
            sp_gqt_frm->wz[i] = urls[i + 1]->text();
        {
            // The page is selected silently and loaded by the pageShow call below; that way it is
            // loaded once, also when the same page was already current.
            QSignalBlocker block(sp_gqt_frm->PageControl3);
            sp_gqt_frm->PageControl3->setCurrentIndex(page);
        }
        sp_gqt_frm->pageShow(page);
        qv::showModal(sp_gqt_frm);
    } catch (const std::exception &) {
    }
}

void Tsp_spadd_frm::clickPicture(int slot)
{
    qv::show_picture_window(slotImage(slot), Edit1->text() + QLatin1Char('-') + slotText(slot));
}

// --- save ----------------------------------------------------------------------------------------------

bool Tsp_spadd_frm::checkTabs()
{
    // 1. a special-attribute row still being edited
    if (ClientDataSet44->isEditing()) {
        try {
            ClientDataSet44->post();
        } catch (const std::exception &e) {
            qv::showError(QString::fromUtf8(e.what()), this);
            return false;
        }
    }
    // 2. unsaved tab rows
    auto refuse = [this](const QString &m) {
        qv::showInfo(m, this);
        return false;
    };
    // The tabs are asked in turn and the first open row stops the save, so a second one shows up
    // at the next attempt. For links the tab is brought forward in add mode, for units in each
    // mode that saves.
    if (customerTab.editing()) {
        if (lx == kAdd)
            Ribsetpage->setCurrentWidget(TabSheet2);
        return refuse(QStringLiteral("客户--商品关联没有保存!"));
    }
    if (supplierTab.editing()) {
        if (lx == kAdd)
            Ribsetpage->setCurrentWidget(TabSheet4);
        return refuse(QStringLiteral("供应商--商品关联没有保存!"));
    }
    if (unitTab.editing()) {
        Ribsetpage->setCurrentWidget(TabSheet23);
        return refuse(QStringLiteral("多单位没有保存!"));
    }
    return true;
}

// Pairs text fields of the record with their boxes, so record() can read and showChecked can write
// back through one list. The pointers lead into r, so the list must not outlive it.
QList<std::pair<QString *, QLineEdit *>> Tsp_spadd_frm::headerBoxes(qv::goods::GoodsRecord &r) const
{
    return {{&r.spmc, Edit2},    {&r.spgg, Edit3},     {&r.sptxm, Edit89},   {&r.spflmc, Edit12},  {&r.spcbj, Edit7},
            {&r.spjj, Edit8},    {&r.spbj, Edit15},    {&r.spzdbj, Edit16},  {&r.sppfj, Edit17},   {&r.spsj, Edit9},
            {&r.spkcxx, Edit6},  {&r.spkcsx, Edit5},   {&r.sphlkcl, Edit85}, {&r.mrgysbh, Edit86}, {&r.mrgysmc, Edit87},
            {&r.spzk, Edit88}};
}

// Gathers the entries as they stand, without checking them. Links, units and pictures are not part
// of it yet; writeGoods adds them once the checks have passed.
qv::goods::GoodsRecord Tsp_spadd_frm::record()
{
    qv::goods::GoodsRecord r;
    r.update = lx == kUpdate;
    r.drawNumber = lx == kAdd && cur_sz.spbh == 1;
    r.spbh = Edit1->text();
    if (r.update)
        r.storedName = goodsRows()->str(QStringLiteral("spmc"));
    r.spdwmc = ComboBox1->currentText();
    QStringList units;
    for (int i = 0; i < ComboBox1->count(); ++i)
        units << ComboBox1->itemText(i);
    r.unitChoices = units;
    r.spflbh = flbh;
    for (const auto &[text, box] : headerBoxes(r))
        *text = box->text();
    r.spbdz = CheckBox2->isChecked();
    r.spbjf = CheckBox3->isChecked();
    r.spty = CheckBox1->isChecked();
    r.spms = Memo4->toPlainText();
    r.spbz = Memo1->toPlainText();
    qv::Dataset *a = ClientDataSet44;
    auto col = [a](const char *f) { return a->fieldIndex(QString::fromLatin1(f)); };
    for (int i = 0; i < a->recordCount(); ++i)
        r.attributes.append({a->valueAt(i, col("zdbh")).toString(), a->valueAt(i, col("zdmc")).toString(),
                             a->valueAt(i, col("nx")).toString(), a->valueAt(i, col("bt")).toString() == QLatin1String("Y"),
                             a->valueAt(i, col("zdnr")).toString()});
    return r;
}

// Puts the texts back after checkGoods, which works on the record by reference and may have
// rewritten them. The number box is written just for a new goods with a typed number; otherwise it
// is fixed or still to be drawn.
void Tsp_spadd_frm::showChecked(qv::goods::GoodsRecord &r)
{
    if (!r.update && !r.drawNumber)
        setText(Edit1, r.spbh);
    for (const auto &[text, box] : headerBoxes(r))
        setText(box, *text);
}

// Leads the operator to the place refused: field is the object name of a widget and, for the
// attribute grid, line is the row to stand on. An empty text gives no message and still moves the
// focus.
void Tsp_spadd_frm::refuse(const qv::Refusal &refusal)
{
    if (refusal.field == QLatin1String("DBGridEh44")) {
        ClientDataSet44->moveTo(refusal.line);
        Ribsetpage->setCurrentWidget(TabSheet1);
    }
    if (!refusal.text.isEmpty())
        qv::showInfo(refusal.text, this);
    if (QWidget *box = refusal.field.isEmpty() ? nullptr : findChild<QWidget *>(refusal.field))
        box->setFocus();
}

// Nothing is written until tabs and record have passed their checks; a refusal leaves the window
// open with its entries. What follows a successful save depends on the mode: add may start another
// goods, update may go on to the next row.
void Tsp_spadd_frm::SpeedButton1Click()
{
    if (lx == kLook)
        return;
    if (!checkTabs())
        return;
    qv::goods::GoodsRecord r = record();
    try {
        qv::goods::checkGoods(qv::conn(), r, [this, &r](const QString &, const QString &text) {
            setText(Edit2, r.spmc); // the name as it is asked about
            return qv::askYesNo(text, this);
        });
        showChecked(r);
    } catch (const qv::Refusal &e) {
        showChecked(r);
        refuse(e);
        return;
    } catch (const qv::DbError &e) {
        // not caught: a failing look-up of the checks reaches the error display
        showChecked(r);
        qv::reportUncaught(e, this);
        return;
    }
    // the checks walked the attribute rows to the last
    if (!ClientDataSet44->isEmpty())
        ClientDataSet44->moveTo(ClientDataSet44->recordCount() - 1);
    if (!writeGoods(r))
        return;
    const QString spbh = Edit1->text();
    if (lx == kAdd) {
        if (!qv::askYesNo(QStringLiteral("还要添加数据吗?"), this)) {
            m_closeRequested = true;
            accept();
            return;
        }
        // With CheckBox33 ticked the other entries stay as a template for the next goods; the
        // number goes in either case.
        Edit1->clear();
        if (!CheckBox33->isChecked())
            clearForNext();
        if (!Edit1->isReadOnly() && Edit1->isEnabled())
            Edit1->setFocus();
        else
            Edit2->setFocus();
        return;
    }
    if (!CheckBox34->isChecked()) {
        m_closeRequested = true;
        accept();
        return;
    }
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
    // writeGoods refreshes this result set and looks up the saved goods in it, so next() leads to
    // the one after it. With 5 rows the last is row 4, and there the window closes.
    qv::Dataset *rows = goodsRows();
    if (rows->currentRow() >= rows->recordCount() - 1) {
        qv::showInfo(QStringLiteral("已经是最后一笔数据了!"), this);
        m_closeRequested = true;
        accept();
        return;
    }
    try {
        rows->next();
        get_data();
    } catch (const std::exception &) {
        requestClose(kDbFailure);
    }
}

// Completes the record, stores it and returns true once the goods is in the database; problems
// after that point do not turn the result back.
bool Tsp_spadd_frm::writeGoods(qv::goods::GoodsRecord &r)
{
    if (!qv::ensureConnected()) {
        qv::showInfo(QStringLiteral("保存数据时出现错误!"), this);
        return false;
    }
    const bool add = lx == kAdd;
    if (add) {
        // a new goods' rows are written from first to last; the tabs stand on the last
        for (qv::Dataset *ds : {ClientDataSet5, ClientDataSet3, ClientDataSet23})
            if (!ds->isEmpty())
                ds->moveTo(ds->recordCount() - 1);
    }
    r.customers = linkRows(ClientDataSet5, true);
    r.suppliers = linkRows(ClientDataSet3, false);
    r.units = unitRowsOf(ClientDataSet23);
    // An update compares the tabs with the rows read by get_data: markChanges works on the current
    // list and returns the rows that are gone. A new goods has nothing to compare.
    if (!add) {
        r.removedCustomers = qv::goods::markChanges(r.customers, m_readCustomers);
        r.removedSuppliers = qv::goods::markChanges(r.suppliers, m_readSuppliers);
        r.removedUnits = qv::goods::markChanges(r.units, m_readUnits);
    }
    using qv::goods::PictureStore;
    r.pictureStore = cur_sz.sptp == 0 ? PictureStore::None
                     : cur_sz.wz == 0 ? PictureStore::Database
                     : cur_sz.wz == 1 ? PictureStore::Addresses
                                      : PictureStore::Folder;
    r.picturesChanged = pictures_changed == QLatin1String("Y");
    // With database or address storage each slot adds an entry, even an empty one, so that slot NN
    // stays at index NN-1; with slot 02 empty, index 1 holds an empty entry. On an update, a slot
    // noted as unread is kept as stored, provided no new picture has been put in.
    for (int slot = 1; slot <= qv::goods::kPictureSlots; ++slot) {
        if (r.pictureStore == PictureStore::Database && !add && unreadPictures.contains(slot) && slotImage(slot)->isEmpty())
            r.keptPictures << slot;
        if (r.pictureStore == PictureStore::Database)
            r.pictures << (slotImage(slot)->isEmpty() ? QByteArray() : slotImage(slot)->jpegBytes());
        else if (r.pictureStore == PictureStore::Addresses)
            r.addresses << urls[slot - 1]->text();
    }
    QString spbh;
    try {
        spbh = qv::goods::writeGoods(qv::conn(), r);
    } catch (const qv::Refusal &e) {
        // the transaction has ended: nothing waits on the operator
        qv::showInfo(e.text, this);
        return false;
    }
    ClientDataSet5->commitUpdates();
    ClientDataSet3->commitUpdates();
    ClientDataSet23->commitUpdates();
    Edit1->setText(spbh);

    // Shared picture files, once the goods is in the database.
    if (r.pictureStore == PictureStore::Folder && (add || r.picturesChanged)) {
        // The files come second because their names need the final number. An empty slot deletes
        // its file, so a removed picture does not return at the next load. A failure here is told
        // but does not undo the saved goods, and pictures_changed then keeps its value.
        try {
            for (int slot = 1; slot <= qv::goods::kPictureSlots; ++slot) {
                const QString name = spbh + QLatin1Char('-') + slotText(slot);
                if (slotImage(slot)->isEmpty())
                    qv::delete_shared_picture(spbh, name);
                else
                    qv::save_shared_picture(slotImage(slot), spbh, name);
            }
            pictures_changed = QStringLiteral("N");
        } catch (const std::exception &e) {
            qv::showInfo(qv::failureText(e, QStringLiteral("商品信息已经保存,但保存图片文件时出现错误!")), this);
        }
    }

    // The opener's result set shows the saved row.
    try {
        // Refreshing alone may lose the row, so the goods is looked up again; SpeedButton1Click
        // goes on from there. A failure is ignored, since the goods is already stored.
        qv::Dataset *rows = goodsRows();
        if (rows->isOpen()) {
            rows->refresh();
            rows->locate(QStringLiteral("spbh"), {spbh}, true);
        }
    } catch (const std::exception &) {
    }
    return true;
}

void Tsp_spadd_frm::Button7Click()
{
    if (lx != kAdd)
        return;
    // a failing picker is dropped like the window's other pickers; the copy tells its own failures
    qv::runReporting(this, qv::OnFailure::ignored(), [this] {
        Tsp_spselect02_frm *picker = spselect02Instance();
        picker->setTarget(this, this);
        goods_pick.sp_select_bs = 0;
        picker->run();
    });
}

bool Tsp_spadd_frm::copyTakesNumber() const { return !Edit1->isReadOnly() && Edit1->isEnabled(); }

// Open rows are cancelled first, because clearForNext then removes or overwrites the rows of the
// same datasets.
void Tsp_spadd_frm::clearForCopy()
{
    // A tab row still being entered is dropped, as leaving its tab by 取消 would.
    if (customerTab.editing())
        linkCancel(true);
    if (supplierTab.editing())
        linkCancel(false);
    if (unitTab.editing())
        SpeedButton54Click();
    if (ClientDataSet44->isEditing())
        ClientDataSet44->cancel();
    clearForNext();
}

// Blanks the entries for another goods. Edit1 is not among the boxes, so the caller decides what
// happens to the number.
void Tsp_spadd_frm::clearForNext()
{
    if (cur_sz.wz == 1) {
        for (QLineEdit *u : urls)
            u->clear();
    } else {
        for (qv::PicturePanel *p : picturePanels)
            p->image()->clearPicture();
        captionEmptySlots();
    }
    for (qv::Dataset *ds : {ClientDataSet3, ClientDataSet5, ClientDataSet23}) {
        ds->removeAll();
        ds->commitUpdates();
    }
    for (QLineEdit *e : {Edit10, Edit11, Edit91, Edit92, Edit13, Edit14, Edit81, Edit82, Edit94, Edit96})
        e->clear();
    for (QComboBox *c : {ComboBox81, ComboBox71, ComboBox95, ComboBox1})
        c->setCurrentText(QString());
    Memo2->clear();
    Memo3->clear();
    showFirstTab();
    PageControl1->setCurrentIndex(0);
    // Cleared along with Edit12; otherwise the old category code would be saved under a blank
    // name.
    flbh.clear();
    for (QLineEdit *e : {Edit2, Edit12, Edit7, Edit8, Edit15, Edit16, Edit17, Edit9, Edit6, Edit5, Edit85, Edit86, Edit87,
                         Edit88, Edit89, Edit3})
        e->clear();
    Memo4->clear();
    Memo1->clear();
    Label88->clear();
    for (QCheckBox *c : {CheckBox2, CheckBox3, CheckBox1})
        c->setChecked(false);
    // The attribute rows stay and just lose their values. The row check is taken off for the walk
    // and has to be put back afterwards, or later input would go unchecked.
    ClientDataSet44->disableControls();
    auto before = ClientDataSet44->beforePost;
    ClientDataSet44->beforePost = nullptr;
    for (int i = 0; i < ClientDataSet44->recordCount(); ++i)
        ClientDataSet44->setValueAt(i, ClientDataSet44->fieldIndex(QStringLiteral("zdnr")), QString());
    ClientDataSet44->commitUpdates();
    ClientDataSet44->beforePost = before;
    ClientDataSet44->first();
    ClientDataSet44->enableControls();
}
