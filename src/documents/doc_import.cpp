/*
 * Brings goods rows of an Excel sheet into the lines of a document. runDocImport sets the target
 * and runs the dialog; FormShow restores the operator's choices and closing stores them. beginRun
 * prepares the lines and takes the opening total, importRow finds the goods and settles unit,
 * quantity, price and discount before it adds a line, and runEnded finishes the run. m_total
 * carries the document's total from row to row, so beginRun has to come before the first
 * importRow. A configuration with its own buildLine takes over a row once its goods are found.
 */
#include "documents/doc_import.h"
#include "platform/ui/bare_dialog.h"
#include "documents/doc_checks.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/dataset/dataset.h"
#include "shell/cur_sz.h"
#include "shell/doc_line_pricer.h"
#include "shell/handler_guard.h"
#include "shell/option_flags.h"
#include "shell/sp_tssx_public.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::docs {

namespace {

// One section with the same keys serves every configuration, so a choice made for one kind of
// document comes back in the dialog of another.
const QString kSection = QStringLiteral("DR");

// The goods of a row, by number or by name (of goods named alike, the lowest number).
const QString kSqlGoodsByNumber = QStringLiteral("select * from sp_spb where spbh = :v limit 1");
// Names may repeat, so the order by spbh makes the pick repeatable: of two goods with one name
// under 0007 and 0012, the row gets 0007.
const QString kSqlGoodsByName = QStringLiteral("select * from sp_spb where spmc = :v order by spbh limit 1");

// These titles are both the default columns and the keys importRow reads cells by, so the two stay
// in step. The notes and some messages spell the words out again and have to be changed along with
// them.
const QString kNumber = QStringLiteral("商品编号");
const QString kName = QStringLiteral("商品名称");
const QString kUnit = QStringLiteral("单位");
const QString kQuantity = QStringLiteral("数量");
const QString kDiscount = QStringLiteral("折扣");
const QString kRemark = QStringLiteral("备注");
const QString kBarcode = QStringLiteral("条码");

/// "Excel表的第N行" — every row message starts with it.
QString rowText(int row) { return QStringLiteral("Excel表的第%1行").arg(row); }

QStringList instructions(const QString &templateFile, bool discount, const QString &price, bool priceOption = true)
{
    QStringList out{QStringLiteral("1.标准的Excel格式在本系统目录的excel文件夹里面,名"),
            QStringLiteral("称为:%1,请按里面格式填写相关信息。").arg(templateFile),
            QStringLiteral("2.选择以商品编号导入,Excel表里面的商品编号栏必须"),
            QStringLiteral("填写,商品名称栏可以不用填写。"),
            QStringLiteral("3.选择以商品名称导入,Excel表里面的商品名称栏必须"),
            QStringLiteral("填写,商品编号栏可以不用填写。"),
            QStringLiteral("4.选择%1从Excel表导入,将从Excel表里面读取%1栏,").arg(price),
            QStringLiteral("否则,将从系统中直接读取。")};
    // Items 6 and 7 are the two lines of point 4, so a line added or removed above shifts these
    // indexes. They are cleared, not removed, which keeps the note's line count.
    if (!priceOption) { // no price to read: the item stays blank
        out[6].clear();
        out[7].clear();
    }
    if (discount)
        out << QStringLiteral("5.选择折扣从Excel表导入,将从Excel表里面读取折扣栏,")
            << QStringLiteral("否则,将从系统中直接读取。");
    return out;
}

} // namespace

DocImportDialog::DocImportDialog(const DocImportConfig &config, QWidget *parent)
    : ExcelImportDialog(QStringLiteral("导入"), config.priceWord + QStringLiteral("从Excel表导入"),
                        instructions(config.templateFile, config.discount, config.priceWord, config.priceOption),
                        parent),
      m_config(config)
{
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setObjectName(config.windowName);
    countRowEnds = config.countRowEnds;
    skipWhenEmpty({kNumber, kName});
    Label1->setStyleSheet(QStringLiteral("color: red"));
    // the note on the dialog's own grey, the buttons flat (raised under the mouse)
    QPalette note = Memo1->palette();
    note.setColor(QPalette::Base, palette().color(QPalette::Window));
    Memo1->setPalette(note);
    for (QToolButton *b : {SpeedButton4, SpeedButton1, SpeedButton2})
        b->setAutoRaise(true);
    // Takes the group box the base class has made and relies on its layout being a QVBoxLayout;
    // with another layout the cast gives null and the inserts below would crash.
    auto *options = findChild<QGroupBox *>();
    auto *lay = qobject_cast<QVBoxLayout *>(options->layout());
    RadioButton1 = new QRadioButton(QStringLiteral("以商品编号导入"), options);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("以商品名称导入"), options);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // Positions 0 and 1 put the two radio buttons above the options already in the box.
    lay->insertWidget(0, RadioButton1);
    lay->insertWidget(1, RadioButton2);
    // CheckBox3 exists only with a discount configured; the rest of the class tests the pointer
    // before using it.
    if (config.discount) {
        CheckBox3 = new QCheckBox(QStringLiteral("折扣从Excel表导入"), options);
        CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
        lay->addWidget(CheckBox3);
        CheckBox3->setChecked(true);
    }
    RadioButton1->setChecked(true);
    // The box is unticked as well as hidden, because importRow reads its state: unticked means the
    // system's price is used.
    if (!config.priceOption) {
        CheckBox2->setChecked(false);
        CheckBox2->hide();
    }
    // Enter in the path box or on a radio button runs 确定 (the runner's filter).
    RadioButton1->installEventFilter(this);
    RadioButton2->installEventFilter(this);
    // Tab goes through the options top to bottom, after the path's ▼
    setTabOrder(SpeedButton4, RadioButton1);
    // Each call places its second widget after its first, so the chain has to be built in this
    // order.
    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, CheckBox2);
    if (CheckBox3)
        setTabOrder(CheckBox2, CheckBox3);
    // Comes last, as the size hint depends on which options were added or hidden above.
    setFixedSize(sizeHint());
}

QStringList DocImportDialog::columnTitles(bool discount, const QString &priceWord)
{
    if (!discount)
        return {kNumber, kName, kUnit, kQuantity, priceWord, kRemark, kBarcode};
    return {kNumber, kName, kUnit, kQuantity, priceWord, kDiscount, kRemark, kBarcode};
}

QStringList DocImportDialog::titles() const
{
    // A configuration's own titles replace the default set entirely; they are not merged with it.
    return m_config.titles.isEmpty() ? columnTitles(m_config.discount, m_config.priceWord) : m_config.titles;
}

// Reads a cell as a number. An empty cell gives `empty` as it stands, unrounded; text that is no
// number refuses the row, naming row and column. A filled cell is rounded by `mask` unless the
// mask is empty.
double DocImportLine::number(const QString &title, double empty, const QString &mask) const
{
    const QString text = cell(title);
    if (text.isEmpty())
        return empty;
    bool ok = false;
    const double v = qv::parseNumber(text, &ok);
    if (!ok)
        throw qv::Refusal(rowText + QLatin1Char(':') + title + QStringLiteral("不是小数类型!"));
    return mask.isEmpty() ? v : qv::roundByMask(v, mask);
}

// A missing key counts as "1": goods by number, price and discount from the sheet. For SPBH
// anything but "1" selects the name, while DJ and ZK are off only at "0".
void DocImportDialog::FormShow()
{
    const QString file = optionsFile();
    // Radio buttons exclude each other: check the chosen one.
    if (readIni(file, kSection, QStringLiteral("SPBH"), QStringLiteral("1")) == QLatin1String("1"))
        RadioButton1->setChecked(true);
    else
        RadioButton2->setChecked(true);
    if (m_config.priceOption)
        CheckBox2->setChecked(readIni(file, kSection, QStringLiteral("DJ"), QStringLiteral("1")) != QLatin1String("0"));
    if (CheckBox3)
        CheckBox3->setChecked(readIni(file, kSection, QStringLiteral("ZK"), QStringLiteral("1")) != QLatin1String("0"));
    m_saved = false;
}

void DocImportDialog::FormCloseQuery()
{
    writeIni(optionsFile(), kSection, QStringLiteral("SPBH"),
             RadioButton1->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    // An option the dialog doesn't offer is not written, so the stored choice of the documents
    // that do offer it survives.
    if (m_config.priceOption)
        writeOptionFlag(kSection, QStringLiteral("DJ"), CheckBox2->isChecked());
    if (CheckBox3)
        writeOptionFlag(kSection, QStringLiteral("ZK"), CheckBox3->isChecked());
    m_saved = true;
}

int DocImportDialog::run()
{
    // Has to run before the dialog shows: it loads the choices and resets m_saved, so that this
    // showing stores them again when it closes.
    FormShow();
    return showModal(this);
}

void DocImportDialog::done(int r)
{
    // Closing the window can pass through both closeEvent and done; m_saved makes sure the choices
    // are written once.
    if (!m_saved)
        FormCloseQuery();
    ExcelImportDialog::done(r);
}

void DocImportDialog::closeEvent(QCloseEvent *event)
{
    if (!m_saved)
        FormCloseQuery();
    ExcelImportDialog::closeEvent(event);
}

void DocImportDialog::beginRun(QSqlDatabase)
{
    qv::Dataset *lines = m_target.lines;
    if (!lines)
        throw qv::DatasetError(QStringLiteral("no lines to import into"));
    // Must precede the sum below, so that the amount of a line still being edited is counted in
    // the total.
    m_run.begin(lines); // posts the line being edited
    // the document's total, added up once: each row adds its own amount
    // (a family building its own lines keeps no total here)
    m_total = m_config.buildLine ? 0.0 : lines->sum(QStringLiteral("je"));
}

namespace {

/// The goods a sheet row names by its number (`byNumber`) or its name;
/// refused, `r` naming the row, when the value is empty or names none.
void openRowGoods(qv::Dataset &goods, QSqlDatabase db, const QString &value, bool byNumber, const QString &r)
{
    const QString word = byNumber ? QStringLiteral("商品编号") : QStringLiteral("商品名称");
    if (value.isEmpty())
        throw qv::Refusal(r + QStringLiteral("的") + word + QStringLiteral("不能为空!"));
    goods.open(db, byNumber ? kSqlGoodsByNumber : kSqlGoodsByName, {{"v", value}});
    if (goods.isEmpty())
        throw qv::Refusal(r + QStringLiteral(":商品信息中没有") + word + QStringLiteral("为:") + qv::messageValue(value)
                          + QStringLiteral("的信息,请先将它加入到商品信息界面中!"));
}

} // namespace

// Adds one sheet row to the lines. The checks of its cells and numbers stand before append, so a
// row they refuse leaves no half-filled line behind.
bool DocImportDialog::importRow(QSqlDatabase db, const qv::ImportRow &row)
{
    qv::Dataset *lines = m_target.lines;
    const QString number = row.value(kNumber);
    const QString name = row.value(kName);
    const QString r = rowText(row.number);
    const bool byNumber = RadioButton1->isChecked();
    // Checks barcode and remark against their columns in the lines' text table; standing before
    // the buildLine branch, it covers those families too.
    for (const auto &[title, column] : {std::pair{kBarcode, "sptxm"}, std::pair{kRemark, "bz"}})
        qv::importTextLength(row, r + QLatin1Char(':'), title, m_target.lines->textTable(), QString::fromLatin1(column));

    qv::Dataset goods;
    openRowGoods(goods, db, byNumber ? number : name, byNumber, r);
    // The callback gets the goods, the row and both option states and does the rest itself; none
    // of the price, number or total checks below run for it.
    if (m_config.buildLine) {
        m_config.buildLine({db, goods, row, m_target, r, CheckBox2->isChecked(), CheckBox3 && CheckBox3->isChecked()});
        return true;
    }
    const QString spbh = goods.str(QStringLiteral("spbh"));

    // The system's price and discount, worked out also when the sheet's replace them.
    PickTarget priced = m_target;
    // The source is cleared in the copy only; m_target keeps its setting for the next row.
    if (!m_config.stockPrice && priced.pricing.priceSource == QLatin1String("8"))
        priced.pricing.priceSource.clear(); // a family without stock prices imports at 0
    LinePrice system;
    // Pricing runs even when the sheet supplies the price, so a failure here refuses the row in
    // either case. The pricer's own text is shown first, then the refusal names the row.
    try {
        system = priceLine(goods, priced);
    } catch (const qv::Refusal &e) {
        if (!e.text.isEmpty())
            qv::showInfo(e.text);
        throw qv::Refusal(r + QStringLiteral(":取单价时出现错误!"));
    }
    QString price = system.price.isEmpty() ? QStringLiteral("0") : system.price;
    QString discount = system.discount.isEmpty() ? QStringLiteral("1") : system.discount;

    // The goods' own unit stands unless the sheet fills the cell; the barcode below follows the
    // same rule.
    QString unit = goods.str(QStringLiteral("spdwmc"));
    if (!row.value(kUnit).isEmpty())
        unit = row.value(kUnit);

    bool ok = false;
    double quantity = 0;
    if (const QString q = row.value(kQuantity); !q.isEmpty()) {
        quantity = qv::parseNumber(q, &ok);
        if (!ok)
            throw qv::Refusal(r + QStringLiteral(":数量不是小数类型!"));
        if (quantity < 0 && !m_config.negativeQuantity)
            throw qv::Refusal(r + QStringLiteral(":数量不能小于零!"));
    } else {
        // An empty quantity cell takes the target's default quantity.
        quantity = qv::parseNumber(m_target.pricing.quantity);
    }

    double unitPrice = qv::parseNumber(price);
    if (CheckBox2->isChecked()) {
        // With the price taken from the sheet, an empty cell means 0 and does not fall back to the
        // system's price.
        unitPrice = 0;
        if (const QString p = row.value(m_config.priceWord); !p.isEmpty()) {
            unitPrice = qv::parseNumber(p, &ok);
            if (!ok)
                throw qv::Refusal(r + QLatin1Char(':') + m_config.priceWord + QStringLiteral("不是小数类型!"));
            if (unitPrice < 0)
                throw qv::Refusal(r + QLatin1Char(':') + m_config.priceWord + QStringLiteral("不能小于零!"));
        }
    }

    if (!CheckBox3) {
        discount = QStringLiteral("1"); // lines without a discount
    } else if (CheckBox3->isChecked()) {
        // As with the price, an empty cell does not bring back the system's discount: it means 1,
        // no reduction. A discount is a fraction, so 0.85 is accepted and 85 is refused as greater
        // than 1.
        discount = QStringLiteral("1");
        if (const QString z = row.value(kDiscount); !z.isEmpty()) {
            const double v = qv::parseNumber(z, &ok);
            if (!ok)
                throw qv::Refusal(r + QStringLiteral(":折扣不是小数类型!"));
            if (v < 0)
                throw qv::Refusal(r + QStringLiteral(":折扣不能小于零!"));
            if (v > 1)
                throw qv::Refusal(r + QStringLiteral(":折扣不能大于1!"));
            discount = z;
        }
    }
    // Parses whichever discount was chosen, so a system discount that is no number is refused here
    // too.
    const double zk = qv::parseNumber(discount, &ok);
    if (!ok)
        throw qv::Refusal(r + QStringLiteral(":折扣不是小数类型!"));

    QString barcode = goods.str(QStringLiteral("sptxm"));
    if (!row.value(kBarcode).isEmpty())
        barcode = row.value(kBarcode);

    // Quantity and price are rounded before the amount is worked out, so that it agrees with the
    // figures the line stores.
    const double sl = qv::roundByMask(quantity, cur_sz.sl);
    const double dj = qv::roundByMask(unitPrice, cur_sz.dj);
    const double je = lineAmount(qv::currentLogin(), sl, dj, zk);
    // no number of the row, nor the document's total with it, reaches the number limit
    if (const QString refusal = lineNumberRefusal({{QStringLiteral("sl"), sl}, {QStringLiteral("dj"), dj},
                                                   {QStringLiteral("zk"), zk}, {QStringLiteral("je"), je}});
        !refusal.isEmpty())
        throw qv::Refusal(r + QLatin1Char(':') + refusal);
    const QString amount = qv::formatFloat(cur_sz.je, je);
    // Tests the total as it would be with this row, before the line exists; m_total itself changes
    // only after the post.
    if (const QString refusal = totalNumberRefusal(qv::roundTo(m_total, 10) + je); !refusal.isEmpty())
        throw qv::Refusal(r + QLatin1Char(':') + refusal);
    lines->append();
    auto set = [lines](const char *field, const QString &value) {
        lines->setValue(QString::fromLatin1(field), value);
    };
    set("spbh", spbh);
    set("spmc", goods.str(QStringLiteral("spmc")));
    set("sptxm", barcode);
    set("spgg", goods.str(QStringLiteral("spgg")));
    set("spdwmc", unit);
    set("spflbh", goods.str(QStringLiteral("spflbh")));
    set("spflmc", goods.str(QStringLiteral("spflmc")));
    set("sl", qv::formatFloat(cur_sz.sl, sl));
    set("dj", qv::formatFloat(cur_sz.dj, dj));
    if (m_config.discount)
        set("zk", discount);
    set("je", amount);
    set("bz", row.value(kRemark));
    // Has to stand between append and post, while the new line still takes values.
    copy_tssx_values(QStringLiteral("sp"), &goods, lines);
    lines->post();
    // Adds the formatted amount instead of je: with a two-decimal mask, 3.333 is stored as 3.33
    // and the total grows by 3.33, matching a sum over the lines.
    m_total += qv::parseNumber(amount); // the amount as the line holds it
    return true;
}

QString DocImportDialog::refusalText(int, const QString &message) const
{
    // The row messages carry their own "Excel表的第N行" (some without a colon).
    return message;
}

// Closes what beginRun opened on m_run and passes on whether the imported lines are kept.
void DocImportDialog::runEnded(bool kept) { m_run.end(kept); }

// Takes over `dialog`, which must come from new: it is deleted once the run ends, and the caller
// must not touch it afterwards.
void runDocImport(DocImportDialog *dialog, const PickTarget &target)
{
    dialog->setTarget(target);
    // the import shows its own messages; what it does not know is shown or logged here
    qv::runGuarded(dialog->parentWidget(), [dialog] { dialog->run(); });
    delete dialog;
}

} // namespace qv::docs
