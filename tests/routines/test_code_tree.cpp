/*
 * Checks that flat, coded rows become the right item tree, both from lists in memory and from
 * database queries. A loader fills a QStandardItemModel, outline() flattens the model into
 * indented text lines, and those are compared with an expected list. The register rows and their
 * outline are shared, so the list and query loaders are held to the same result.
 */
#include "shell/sp_code_tree.h"
#include "support/harness.h"

#include <QSqlQuery>
#include <QStandardItemModel>

namespace {

/// The tree as indented lines "caption code [x]" (x: ticked), for comparing.
void outline(const QStandardItem *item, int depth, QStringList &out)
{
    // Two spaces per level make the depth part of the text, so a node hung under the wrong parent
    // changes its line even when caption and code are right.
    QString line = QString(depth * 2, QLatin1Char(' ')) + item->text() + QLatin1Char(' ')
                   + item->data(qv::kTreeCodeRole).toString();
    // Items that cannot be ticked get no mark, so comparing an unmarked line also proves that the
    // node is not checkable.
    if (item->isCheckable())
        line += item->checkState() == Qt::Checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
    out << line;
    // Children follow their parent at once, in row order, so the order of siblings is compared
    // too.
    for (int r = 0; r < item->rowCount(); ++r)
        outline(item->child(r), depth + 1, out);
}

QStringList outline(const QStandardItemModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        outline(model.item(r), 0, out);
    return out;
}

// Below the root 0000 each level adds four characters, and a node's parent is its code without the
// last four. A row with no such parent, or with an odd length, is dropped along with its place in
// the tree, not moved up to a nearer ancestor.
const QList<qv::CodeTreeRow> kRegister = {
    {QStringLiteral("00000001"), QStringLiteral("销售部")},
    {QStringLiteral("000000010001"), QStringLiteral("门市")},
    {QStringLiteral("0000000100010001"), QStringLiteral("一组")},
    {QStringLiteral("000000010002"), QStringLiteral("批发")},
    {QStringLiteral("00000001000200010001"), QStringLiteral("跳级")},   // parent of length 16 missing
    {QStringLiteral("00000003"), QStringLiteral("采购部")},
    {QStringLiteral("000000030001"), QStringLiteral("本地")},
    {QStringLiteral("000000990001"), QStringLiteral("孤儿")},           // parent 00000099 missing
    {QStringLiteral("0000000312"), QStringLiteral("十位")},             // length 10
    {QStringLiteral("00010004"), QStringLiteral("别的根")},             // not under 0000
    {QStringLiteral("00000004"), QStringLiteral("财务部")},
};

// The root line plus seven of the eleven register rows; the other four are the ones marked above
// as not fitting.
const QStringList kRegisterOutline = {
    QStringLiteral("全部部门 0000"),
    QStringLiteral("  销售部 00000001"),
    QStringLiteral("    门市 000000010001"),
    QStringLiteral("      一组 0000000100010001"),
    QStringLiteral("    批发 000000010002"),
    QStringLiteral("  采购部 00000003"),
    QStringLiteral("    本地 000000030001"),
    QStringLiteral("  财务部 00000004"),
};

TEST(CodeTree, BuildsTheRegisterTreeFromFlatCodes)
{
    QStandardItemModel model;
    // This row must vanish: load_code_tree replaces what the model holds, whereas load_rights_tree
    // below adds to it.
    model.appendRow(new QStandardItem(QStringLiteral("left over")));
    load_code_tree(QStringLiteral("全部部门"), kRegister, model);
    EXPECT_EQ(outline(model), kRegisterOutline);

    // The pointer belongs to the model and is used only before the next load replaces the items.
    const QStandardItem *root = model.item(0);
    EXPECT_EQ(root->data(qv::kTreeImageRole).toInt(), 3);
    EXPECT_EQ(root->data(qv::kTreeSelectedImageRole).toInt(), 3);
    EXPECT_EQ(root->child(0)->data(qv::kTreeImageRole).toInt(), 4);
    EXPECT_EQ(root->child(0)->data(qv::kTreeSelectedImageRole).toInt(), 5);

    load_code_tree(QStringLiteral("全部部门"), {}, model);
    EXPECT_EQ(outline(model), QStringList{QStringLiteral("全部部门 0000")});
}

TEST(CodeTree, BuildsTheRightsTree)
{
    QStandardItemModel model;
    // Here each level adds two characters and five levels are kept, so twelve characters are too
    // deep. Rows are taken in order: 0102 is dropped because 01 comes later, and it is not picked
    // up afterwards. Parents therefore have to precede their children.
    const QList<qv::RightsTreeRow> rows = {
        {QStringLiteral("0102"), QStringLiteral("无上级"), QStringLiteral("x")}, // no level-1 node yet
        {QStringLiteral("01"), QStringLiteral("采购管理"), QStringLiteral("cggl")},
        {QStringLiteral("0101"), QStringLiteral("采购订单"), QStringLiteral("cggl_cgdd")},
        {QStringLiteral("010101"), QStringLiteral("新增"), QStringLiteral("cggl_cgdd_add")},
        {QStringLiteral("01010101"), QStringLiteral("第四级"), QStringLiteral("l4")},
        {QStringLiteral("0101010101"), QStringLiteral("叶子"), QStringLiteral("l5")},
        {QStringLiteral("010101010101"), QStringLiteral("太深"), QStringLiteral("l6")},
        {QStringLiteral("011"), QStringLiteral("奇数"), QStringLiteral("odd")},
        {QStringLiteral("02"), QStringLiteral("销售管理"), QStringLiteral("xsgl")},
    };
    load_rights_tree(rows, model);
    const QStringList expected = {
        QStringLiteral("采购管理 cggl [x]"),
        QStringLiteral("  采购订单 cggl_cgdd [x]"),
        QStringLiteral("    新增 cggl_cgdd_add [x]"),
        QStringLiteral("      第四级 l4 [x]"),
        QStringLiteral("        叶子 l5 [x]"),
        QStringLiteral("销售管理 xsgl [x]"),
    };
    EXPECT_EQ(outline(model), expected);
    // it adds to what the tree holds
    load_rights_tree(rows.mid(8), model);
    // rows.mid(8) holds just the last row, 02, so loading a code twice gives a second node instead
    // of updating the first.
    EXPECT_EQ(outline(model), expected + QStringList{QStringLiteral("销售管理 xsgl [x]")});
}

class CodeTreeFromQuery : public qvtest::DbTest {};

TEST_F(CodeTreeFromQuery, ReadsRegisterAndCatalogueQueries)
{
    // Temporary tables are visible only to the connection that made them, so the queries below
    // must run on db() as well.
    qv::execScript(db(), QStringLiteral("create temp table qvt_bmb (bmbh citext, bmmc citext);"
                                        "create temp table qvt_qxb (px citext, mc citext, qxbh citext);"));
    for (const qv::CodeTreeRow &r : kRegister)
        qv::exec(db(), QStringLiteral("insert into qvt_bmb values (:c, :n)"), {{"c", r.code}, {"n", r.name}});
    qv::execScript(db(), QStringLiteral("insert into qvt_qxb values ('01', '系统', 'xt'), ('0101', '操作员', 'xt_czy'),"
                                        " ('02', '采购', 'cg'), ('0201', '订单', 'cg_dd'), ('020101', '审核', 'cg_dd_sh')"));

    QStandardItemModel tree;
    QSqlQuery forward = qv::exec(db(), QStringLiteral("select * from qvt_bmb order by bmbh"));
    load_code_tree(QStringLiteral("全部部门"), QStringLiteral("bmbh"), QStringLiteral("bmmc"), tree, forward);
    EXPECT_EQ(outline(tree), kRegisterOutline);

    // a scrollable query is read from its first row wherever it stands
    QSqlQuery scrollable(db());
    ASSERT_TRUE(scrollable.exec(QStringLiteral("select * from qvt_bmb order by bmbh")));
    // Standing on the last row, a loader that merely called next() would find nothing and leave
    // the bare root.
    ASSERT_TRUE(scrollable.last());
    load_code_tree(QStringLiteral("全部部门"), QStringLiteral("bmbh"), QStringLiteral("bmmc"), tree, scrollable);
    EXPECT_EQ(outline(tree), kRegisterOutline);

    QStandardItemModel rights;
    QSqlQuery catalogue = qv::exec(db(), QStringLiteral("select * from qvt_qxb order by px"));
    // The nesting comes from px, while the code stored in the node is qxbh. Ordering the query by
    // px puts 01 ahead of 0101, so parents are there first.
    load_rights_tree(QStringLiteral("qxbh"), QStringLiteral("mc"), QStringLiteral("px"), catalogue, rights);
    EXPECT_EQ(outline(rights), (QStringList{QStringLiteral("系统 xt [x]"), QStringLiteral("  操作员 xt_czy [x]"),
                                            QStringLiteral("采购 cg [x]"), QStringLiteral("  订单 cg_dd [x]"),
                                            QStringLiteral("    审核 cg_dd_sh [x]")}));
}

} // namespace
