// Every Excel import reads .xls workbooks only, one table row per import: the
// register imports (staff, partners, goods), the line import of every
// registered document family, and the settling vouchers' and advance
// offsets' imports. Its ▼ offers "Microsoft Excel(*.xls)" under the title
// 打开; a path ending in .xlsx, in "xls" without its dot or in a further
// extension is refused with "路径所指向的文件不是Excel表!", while upper-case
// .XLS passes the check (here to the titles' own message); a workbook that
// cannot be read shows the reader's text through the error display, or the
// import's own message where it has one.
#include "documents/doc_family.h"
#include "documents/doc_import.h"
#include "documents/doc_settlement_import.h"
#include "finance/offset_side.h"
#include "finance/voucher_pickers.h"
#include "goods/sp_spdr.h"
#include "partners/sp_rydr.h"
#include "support/admin_fixture.h"
#include "support/sheets.h"
#include "support/ui.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

namespace {

struct ImportCase {
    QString name;
    std::function<qv::ExcelImportDialog *()> make;
    QString unreadable; ///< the message of an unreadable workbook; empty: the error display
};

QList<ImportCase> everyImport()
{
    QList<ImportCase> out{
        {QStringLiteral("sp_rydr_frm"), [] { return new Tsp_rydr_frm; }, {}},
        {QStringLiteral("sp_wldwdr_frm"), [] { return new Tsp_wldwdr_frm; }, {}},
        {QStringLiteral("sp_spdr_frm"), [] { return new Tsp_spdr_frm; }, {}},
    };
    const QString importFailed = QStringLiteral("导入数据时出现错误!");
    const std::pair<qv::docs::SettlementImportConfig, QString> settlements[] = {
        {qv::finance::receiptImport(), importFailed},
        {qv::finance::paymentImport(), importFailed},
        {qv::finance::offsetImport(qv::finance::offsetReceiptSide()), QString()},
        {qv::finance::offsetImport(qv::finance::offsetPaymentSide()), QString()},
    };
    for (const auto &[config, unreadable] : settlements)
        out.append({config.windowName,
                    [config] { return new qv::docs::SettlementImportDialog(config, qv::docs::SettlementPickTarget{}); },
                    unreadable});
    for (const qv::docs::DocFamily *f : qv::docs::registeredFamilies())
        if (!f->import.windowName.isEmpty())
            out.append({f->import.windowName, [f] { return new qv::docs::DocImportDialog(f->import); }, {}});
    return out;
}

class ImportWorkbooks : public qvtest::AdminDbTest {
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_home + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(ImportWorkbooks, EveryImportReadsXlsOnly)
{
    // a readable workbook under each name: only the name decides
    const QString sheet = qvtest::writeBook(m_home + QStringLiteral("/sheet.xls"), {"甲", "乙"}, {{"1", "2"}});
    QFile source(sheet);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString upper = file(QStringLiteral("BOOK.XLS"), bytes);
    const QStringList refused{file(QStringLiteral("book.xlsx"), bytes), file(QStringLiteral("bookxls"), bytes),
                              file(QStringLiteral("book.xls.bak"), bytes), file(QStringLiteral("book"), bytes)};
    const QString damaged = file(QStringLiteral("damaged.xls"), QByteArray(4096, '\x5A'));

    const QList<ImportCase> imports = everyImport();
    QStringList names;
    for (const ImportCase &c : imports)
        names << c.name;
    // the registers, the vouchers and offsets, and the document families' lines
    for (const char *name : {"sp_djdr_cgjh_frm", "sp_djdr_xsch_frm", "sp_djdr_sppd_frm", "sp_djdr_tjsp_frm",
                             "sp_djdr_skd_frm", "sp_djdr_fkd_frm"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name << " " << names.join(' ').toStdString();
    EXPECT_GE(imports.size(), 30);

    for (const ImportCase &c : imports) {
        SCOPED_TRACE(c.name.toStdString());
        const std::unique_ptr<qv::ExcelImportDialog> dlg(c.make());

        // ▼: the file dialog of .xls workbooks
        QString title;
        QStringList filters;
        rec().clear();
        rec().onModal = [&](QDialog *d) {
            auto *fd = qobject_cast<QFileDialog *>(d);
            if (!fd)
                return int(QDialog::Rejected);
            title = fd->windowTitle();
            filters = fd->nameFilters();
            fd->selectFile(upper);
            return int(QDialog::Accepted);
        };
        dlg->SpeedButton4->click();
        EXPECT_EQ(title, QStringLiteral("打开"));
        EXPECT_EQ(filters, QStringList{QStringLiteral("Microsoft Excel(*.xls)")});
        EXPECT_EQ(dlg->Edit20->text(), upper);
        rec().onModal = nullptr;

        // upper-case .XLS passes the name check and reaches the sheet's titles
        rec().clear();
        dlg->SpeedButton1Click();
        EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("Excel的列不规范!")});

        for (const QString &path : refused) {
            rec().clear();
            dlg->Edit20->setText(path);
            dlg->SpeedButton1Click();
            EXPECT_EQ(rec().texts(), QStringList{QStringLiteral("路径所指向的文件不是Excel表!")}) << path.toStdString();
        }

        rec().clear();
        dlg->Edit20->setText(damaged);
        dlg->SpeedButton1Click();
        ASSERT_EQ(rec().messages.size(), 1);
        if (c.unreadable.isEmpty()) {
            EXPECT_EQ(rec().messages.first().kind, qv::Message::Error);
            EXPECT_TRUE(rec().last().startsWith(QStringLiteral("发生如下异常：\n"))) << rec().last().toStdString();
        } else {
            EXPECT_EQ(rec().messages.first().kind, qv::Message::Info);
            EXPECT_EQ(rec().last(), c.unreadable);
        }
    }
}

} // namespace
