#pragma once
// What the receipt and payment voucher window tests share: a voucher edit
// window of class W opened to add, its settlement lines part, the line bar's
// 增行, the header as an operator fills it for one partner, whether a box is
// shown, the vouchers stored, and the texts a print of one voucher prepares.
#include "support/admin_fixture.h"
#include "support/ui.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_list_window.h"
#include "documents/doc_settlement_part.h"
#include "platform/report/report.h"
#include "shell/sp_amount_words.h"
#include "shell/sp_report_services.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <memory>

namespace qvtest {

template <class W>
class VoucherWindowTest : public AdminDbTest {
protected:
    /// The partner fill() chooses, the voucher tables vouchers() reads.
    VoucherWindowTest(QString partner, QString headerTable, QString lineTable)
        : m_partner(std::move(partner)), m_header(std::move(headerTable)), m_lines(std::move(lineTable))
    {}

    QString value(const QString &sql) { return rows(sql).value(0); }

    std::unique_ptr<W> addWindow()
    {
        auto w = std::make_unique<W>(QStringLiteral("add"));
        w->lx = QStringLiteral("add");
        EXPECT_TRUE(w->FormShow()) << rec().texts().join('|').toStdString();
        return w;
    }
    static qv::docs::SettlementLinesPart &part(qv::docs::DocEditWindow &w)
    {
        return *static_cast<qv::docs::SettlementLinesPart *>(w.linesPart());
    }
    /// Types `number` into the line bar and presses 增行.
    static void addLine(qv::docs::DocEditWindow &w, const QString &number)
    {
        part(w).numberBox()->setText(number);
        part(w).SpeedButton7Click();
    }
    /// The header as an operator fills it for the partner with kind `kind`.
    void fill(qv::docs::DocEditWindow &w, const QString &kind) const
    {
        w.setHeaderValue(QStringLiteral("jbrbh"), QStringLiteral("R01"));
        w.setHeaderValue(QStringLiteral("wldwbh"), m_partner);
        w.Edit3Exit();
        w.setHeaderValue(QStringLiteral("zffs"), QStringLiteral("现金"));
        w.setHeaderValue(QStringLiteral("zhmc"), QStringLiteral("工行"));
        w.setHeaderValue(QStringLiteral("lx"), kind);
    }
    static bool shown(qv::docs::DocEditWindow &w, const char *box)
    {
        return !qvtest::child<QWidget>(&w, QString::fromLatin1(box))->isHidden();
    }
    /// Each voucher as lx|djlx|ze|dddh|line count, in the order written.
    QStringList vouchers()
    {
        return rows(QStringLiteral("select lx || '|' || djlx || '|' || trim_scale(ze) || '|' || coalesce(dddh, '') || '|'"
                                   " || (select count(*) from %2 as l where l.djbh = v.djbh) from %1 as v order by id")
                        .arg(m_header, m_lines));
    }

    /// One way to spoil a correctly filled voucher and the message its save gives.
    struct SaveCase {
        const char *what;
        std::function<void(W &)> spoil;
        const char *message;
    };
    /// Each case on a fresh window filled for kind `kind` with 总额 5, spoilt
    /// in one place and saved: the case's message last, nothing written.
    template <std::size_t N>
    void checkSaveRefusals(const SaveCase (&cases)[N], const QString &kind)
    {
        for (const SaveCase &c : cases) {
            SCOPED_TRACE(c.what);
            auto w = addWindow();
            fill(*w, kind);
            w->setHeaderValue(QStringLiteral("ze"), QStringLiteral("5"));
            rec().clear();
            c.spoil(*w);
            w->SpeedButton2Click();
            EXPECT_EQ(rec().last(), QString::fromUtf8(c.message)) << rec().texts().join('|').toStdString();
            EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(m_header)), "0");
            rec().answers.clear();
        }
    }

    /// Prints voucher `djbh` from `list` (打印) and checks the texts: its
    /// number, `capital` in words, and the line `titles` shown only with `lines`.
    void checkPrint(qv::docs::DocListWindow &list, const QString &djbh, double capital, bool lines,
                    const QStringList &titles)
    {
        qv::ReportHost host(nullptr);
        qv::setReportHost(&host);
        QStringList texts;
        rec().onModal = [&](QDialog *) {
            texts = host.frxReport1->prepare().texts();
            return 0;
        };
        auto shows = [&texts](const QString &part) {
            return std::any_of(texts.begin(), texts.end(), [&part](const QString &t) { return t.contains(part); });
        };
        list.SpeedButton66Click();
        EXPECT_TRUE(list.headerQuery()->locate(QStringLiteral("djbh"), {djbh}));
        list.N60Click();
        EXPECT_TRUE(shows(djbh)) << texts.join('|').toStdString();
        EXPECT_TRUE(shows(amount_in_words(capital))) << texts.join('|').toStdString();
        for (const QString &title : titles)
            EXPECT_EQ(shows(title), lines) << title.toStdString() << " in " << texts.join('|').toStdString();
        rec().onModal = nullptr;
        qv::setReportHost(nullptr);
    }

private:
    QString m_partner, m_header, m_lines;
};

} // namespace qvtest
