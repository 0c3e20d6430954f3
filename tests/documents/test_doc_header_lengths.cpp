// Every registered family's edit window: each header box typed into takes at
// most the length its column keeps, as the database states it (the column's
// check constraint in information_schema), and a longer paste leaves only
// that many characters in the box, so a save never cuts what was typed.
#include "doc_service_fixture.h"

#include "documents/doc_edit_window.h"
#include "platform/db/text_lengths.h"
#include "platform/ui/text_bound.h"
#include "support/ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace {

using namespace qv::docs;

class HeaderLengths : public DocServiceDb {
protected:
    /// The greatest length of `column` of `table` as the database holds it:
    /// its declared character length, else the bound of its check constraint
    /// "<table>_<column>_len"; 0 when the database states none.
    int columnLength(const QString &table, const QString &column)
    {
        const QString t = table.toLower(), c = column.toLower();
        const int declared =
            qv::scalar(db(),
                       "select coalesce(max(character_maximum_length), 0) from information_schema.columns"
                       " where table_schema = current_schema() and table_name = :t and column_name = :c",
                       {{"t", t}, {"c", c}})
                .toInt();
        if (declared > 0)
            return declared;
        const QString check = qv::scalar(db(),
                                         "select max(c.check_clause) from information_schema.check_constraints c"
                                         " join information_schema.table_constraints t"
                                         " using (constraint_schema, constraint_name)"
                                         " where t.table_schema = current_schema() and t.table_name = :t"
                                         " and c.constraint_name = :t || '_' || :c || '_len'",
                                         {{"t", t}, {"c", c}})
                                  .toString();
        static const QRegularExpression bound(QStringLiteral("<=\\s*\\(?(\\d+)"));
        return bound.match(check).captured(1).toInt();
    }

    /// Whether `box` takes typed text: an editable line edit, drop-down or memo.
    static bool typedInto(const QWidget *box)
    {
        if (const auto *c = qobject_cast<const QComboBox *>(box))
            return c->isEditable();
        if (const auto *e = qobject_cast<const QLineEdit *>(box))
            return !e->isReadOnly();
        if (const auto *m = qobject_cast<const QPlainTextEdit *>(box))
            return !m->isReadOnly();
        if (const auto *m = qobject_cast<const QTextEdit *>(box))
            return !m->isReadOnly();
        return false;
    }
};

// The table is registeredFamilies(): every family's header fields whose box
// is typed into, in a new document, against the length of the column the box
// is saved to. The contact's drop-down holds "name[id]", longer than its
// column by design, and is saved cut to the name: not a box of its column.
TEST_F(HeaderLengths, EveryHeaderTextBoxTakesAtMostItsColumnsLength)
{
    const QString longer(20000, QChar(0x5907)); // 备, as the operator pasted it
    QStringList faults;
    int checked = 0;
    for (const DocFamily *family : registeredFamilies()) {
        if (!family->edit)
            continue; // the counter writes these documents: no edit window
        DocEditWindow window(family->edit(), QStringLiteral("add"));
        const QString table = window.kind().headerTable;
        for (const HeaderField &f : window.config().fields) {
            QWidget *box = window.findChild<QWidget *>(f.name);
            if (f.column.isEmpty() || f.kind == FieldKind::Contact || !box || !typedInto(box))
                continue;
            const int length = columnLength(table, f.column);
            if (length == 0)
                continue; // a number or a date typed as text
            ++checked;
            const QString where = QStringLiteral("%1 %2 %3.%4 (%5)")
                                      .arg(family->kind.code, f.caption, table, f.column, f.name);
            if (qv::textBound(box) != length)
                faults << QStringLiteral("%1: bound %2, column %3").arg(where).arg(qv::textBound(box)).arg(length);
            if (const qsizetype kept = qvtest::pasteInto(box, longer).size(); kept != length)
                faults << QStringLiteral("%1: a paste kept %2 of %3").arg(where).arg(kept).arg(length);
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The program asked the lengths of an account set before it had its list (an
// older one, before its upgrade); another program on the same account set
// upgrades it: the next 添加销售出货 opened here bounds its 备注 all the same.
TEST_F(HeaderLengths, AListAddedByAnotherProgramsUpgradeBoundsTheNextWindow)
{
    run("alter table qv_text_lengths rename to qv_text_lengths_later");
    qv::forgetTextLengths();
    EXPECT_EQ(qv::textLength("sp_xschb", "bz"), 0); // no list yet
    run("alter table qv_text_lengths_later rename to qv_text_lengths"); // the other program's upgrade
    DocEditWindow window(family(QStringLiteral("xsch")).edit(), QStringLiteral("add"));
    QWidget *remark = window.headerWidget(QStringLiteral("bz"));
    ASSERT_NE(remark, nullptr);
    const int length = columnLength(QStringLiteral("sp_xschb"), QStringLiteral("bz"));
    EXPECT_EQ(length, 250);
    EXPECT_EQ(qv::textBound(remark), length);
    EXPECT_EQ(qvtest::pasteInto(remark, QString(20000, QChar(0x5907))).size(), length);
}

} // namespace
