/*
 * Lets the operator tick entries of a catalogue tree and wipes the data behind them. The form
 * loads the tree from the account-set database, keeps parent and child ticks consistent, and on
 * confirmation turns the fully ticked nodes into caption and table-list pairs. clearServerData
 * runs these in one transaction, where the caption decides the extra statements and the table list
 * decides what is truncated. It returns flags for work a rollback could not undo, and the form
 * acts on them only after that call has returned normally. The captions are therefore keys as well
 * as labels: the catalogue text must match the literals here exactly.
 */
#include "login/sp_sjqk.h"

#include "platform/core/messages.h"
#include "platform/core/paths.h"
#include "platform/db/db.h"
#include "platform/ui/tool_button.h"
#include "shell/cur_sz.h"
#include "shell/query_helpers.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_jdt.h"
#include "shell/sp_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

Tsp_sjqk_frm *sp_sjqk_frm = nullptr;

namespace qv::login {

namespace {

/// The counter and, for the receipt and shipment kinds, the shared document
/// tables whose rows of the kind's prefix go with the item.
struct SeriesRule {
  // UTF-8 text, compared whole with the ticked item's caption.
  const char *caption;
  const char *series; ///< sp_lsh key
  // Also the row index into kFamilyTables, so a new family needs a new row there.
  int family; ///< 0 none, 1 purchase receipts (sp_cgjhb), 2 sales shipments
              ///< (sp_xschb)
};

// A caption without a row here gets no counter or prefix handling; its tables are still truncated.
// Families 1 and 2 have three kinds each, and the "YYY" tests in clearServerData depend on that
// number.
const SeriesRule kSeriesRules[] = {
    {"人员信息", "RYBH", 0},       {"往来单位信息", "WLDWBH", 0},
    {"商品信息", "SPBH", 0},       {"采购申请", "CS", 0},
    {"采购订单", "CD", 0},         {"采购进货", "CJ", 1},
    {"采购退货", "CT", 1},         {"采购换货", "CH", 1},
    {"销售报价", "XB", 0},         {"销售订单", "XD", 0},
    {"销售出货", "XC", 2},         {"销售退货", "XT", 2},
    {"销售换货", "XH", 2},         {"商店信息", "SDBH", 0},
    {"积分兑换商品管理", "PJ", 0}, {"全部POS销售单", "XP", 0},
    {"全部POS充值单", "XY", 0},    {"赠品", "PZ", 0},
    {"购物卷", "PG", 0},           {"特价商品", "PT", 0},
    {"商品促销", "PC", 0},         {"领料单", "KS", 0},
    {"领料归还单", "KY", 0},       {"生产入库", "KA", 0},
    {"领用单", "KL", 0},           {"领用归还单", "KT", 0},
    {"外发加工出库", "KQ", 0},     {"外发加工入库", "KW", 0},
    {"商品调拨", "KB", 0},         {"库存调整管理", "KM", 0},
    {"商品盘点", "KF", 0},         {"借入单", "KJ", 0},
    {"借入归还单", "KK", 0},       {"借出单", "KD", 0},
    {"借出归还单", "KE", 0},       {"赠送单", "KZ", 0},
    {"获赠单", "KH", 0},           {"组装与拆卸管理", "KX", 0},
    {"商品构造表", "GZBH", 0},     {"其它入库管理", "KR", 0},
    {"其它出库管理", "KC", 0},     {"收款单", "YS", 0},
    {"付款单", "YF", 0},
};

// Indexed by SeriesRule::family. Row 0 only keeps the numbering aligned: its null pointers are
// never read, because the loop tests for family 0 first.
const char *const kFamilyTables[3][2] = {
    {nullptr, nullptr}, {"sp_cgjhb", "sp_cgjhjlb"}, {"sp_xschb", "sp_xschjlb"}};

/// The statements of one run. Every table, named by the catalogue or by the
/// captions' own statements, must exist: a missing one is a fault of the
/// catalogue and fails the run like any other error (all of it rolled back).
class Clearer {
public:
  explicit Clearer(QSqlDatabase db) : m_db(db) {}

  // A table name cannot be a bound parameter, so it is joined into the statement and has to pass
  // through quoteIdent. TRUNCATE is transactional in PostgreSQL, so a later failure in the run
  // brings the rows back.
  void truncate(const QString &table) {
    // refuses anything but a plain name
    qv::exec(m_db, QStringLiteral("truncate table ") + qv::quoteIdent(table));
  }
  void deleteByPrefix(const QString &table, const QString &prefix) {
    // The prefix is bound as a value with the wildcard appended: "CT" becomes 'CT%' and matches
    // every djbh that begins with CT.
    qv::exec(m_db,
             QStringLiteral("delete from ") + qv::quoteIdent(table) +
                 QStringLiteral(" where djbh like :p"),
             {{"p", prefix + QLatin1Char('%')}});
  }

private:
  // A QSqlDatabase copy refers to the same connection, so these statements run inside the
  // transaction the caller opened on it.
  QSqlDatabase m_db;
};

} // namespace

// Handles each item in a fixed order: caption statements, its own tables, number series, then POS
// rows. Whole-table clearing of the shared document tables waits until all items are known. An
// exception at any point skips the commit, and the caller then receives no follow-up flags.
ClearFollowUp clearServerData(QSqlDatabase db, const QList<ClearItem> &items,
                              const std::function<void()> &step) {
  ClearFollowUp follow;
  QString purchaseKinds, salesKinds;
  // Must be opened before the first statement, since only what runs between here and tx.commit()
  // is undone together.
  qv::Transaction tx(db);
  Clearer c(db);
  for (const ClearItem &item : items) {
    const QString &cap = item.caption;
    // statements that run before the item's tables are emptied
    if (cap == QStringLiteral("权限设置")) {
      // The operator row '00000' is kept, and the next statement likewise keeps the role 管理员, so
      // the tables are not emptied completely.
      qv::exec(db,
               QStringLiteral("delete from sp_czyb where czybh <> '00000'"));
      qv::exec(db,
               QStringLiteral("delete from sp_jsqxb where jsmc <> '管理员'"));
    } else if (cap == QStringLiteral("操作日志")) {
      qv::exec(db, QStringLiteral("delete from sp_czrzb"));
    } else if (cap == kRestoreReportsCaption) {
      // Overwrites zdybb with mrbb in every row; no report row is deleted.
      qv::exec(db, QStringLiteral("update sp_reportb set zdybb = mrbb"));
    } else if (cap == kRestoreSettingsCaption) {
      c.truncate(QStringLiteral("sp_szb"));
      c.truncate(QStringLiteral("sp_kdszb"));
      c.truncate(QStringLiteral("sp_jmwgxslb"));
      // Touches only rows whose lx is 'spcbjs', and among them leaves the 'cgjh' row with the bs
      // value it has.
      qv::exec(db, QStringLiteral("update sp_spcbjsfsb set bs = 'N' where djh "
                                  "<> 'cgjh' and lx = 'spcbjs'"));
      // Only noted here: a deleted file would not come back if a later item failed and the
      // transaction rolled back.
      follow.deleteRedEz = true;
    }

    // An item may have an empty list; then nothing is truncated and only the statements tied to
    // its caption run.
    const QStringList tables =
        item.bm.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &t : tables) {
      // SkipEmptyParts drops "" but not a piece made of spaces: "a/ /b" still yields three parts,
      // and the middle one is skipped here.
      if (!t.trimmed().isEmpty())
        c.truncate(t.trimmed());
    }

    // number series and the shared document tables
    for (const SeriesRule &r : kSeriesRules) {
      if (cap != QString::fromUtf8(r.caption))
        continue;
      const QString series = QString::fromLatin1(r.series);
      // Each ticked kind of a family adds one Y, so CJ, CT and CH together give "YYY". The length
      // serves as the count, which presumes that items holds each caption once.
      if (r.family == 1)
        purchaseKinds += QLatin1Char('Y');
      if (r.family == 2)
        salesKinds += QLatin1Char('Y');
      // Removes the counter row itself rather than setting it to a start value.
      qv::exec(db, QStringLiteral("delete from sp_lsh where dh = :dh"),
               {{"dh", series}});
      // The three kinds of a family share two tables, so a single kind may remove only its own
      // rows. Ticking 采购退货 deletes 'CT%' from sp_cgjhb and sp_cgjhjlb and leaves the CJ and CH
      // rows alone.
      if (r.family != 0) {
        c.deleteByPrefix(QString::fromLatin1(kFamilyTables[r.family][0]),
                         series);
        c.deleteByPrefix(QString::fromLatin1(kFamilyTables[r.family][1]),
                         series);
      }
    }
    if (cap == QStringLiteral("商品信息"))
      follow.deletePictureFolder = true;
    if (cap == QStringLiteral("POS设置")) {
      qv::exec(db, QStringLiteral(
                       "delete from sp_pos_kdszb where gjz like 'pos_%'"));
      qv::exec(db, QStringLiteral("update sp_pos_anszb set ty = 'N'"));
      qv::exec(db, QStringLiteral(
                       "delete from sp_pos_kdszb where gjz like 'pos_ansz_%'"));
      // Deletes every type outside the six fixed names. The surviving rows keep their other
      // columns and only have ty set back to 'N' by the next statement.
      qv::exec(db, QStringLiteral(
                       "delete from sp_pos_sklbb where sklb not in"
                       " ('更多收款', '购物卷', '会员卡', '积分', '减免', '现金')"));
      qv::exec(db, QStringLiteral("update sp_pos_sklbb set ty = 'N'"));
      // a fixed type renamed before comes back under its own name
      qv::exec(db, QStringLiteral(
                       "insert into sp_pos_sklbb (sklb, kjj, kjj_ch, px, ty)"
                       " select f.sklb, '', '', f.px, 'N' from (values ('现金', 1),"
                       " ('会员卡', 2), ('减免', 3), ('购物卷', 4), ('积分', 5),"
                       " ('更多收款', 6)) as f(sklb, px)"
                       " where not exists (select 1 from sp_pos_sklbb s"
                       " where s.sklb = f.sklb::citext)"));
      qv::exec(db, QStringLiteral(
                       "delete from sp_pos_kdszb where gjz like 'pos_sklb_%'"));
    }
    if (cap == QStringLiteral("本机POS设置"))
      follow.clearLocalPos = true;
    // Runs once per item, whether or not a rule matched, so a progress range equal to the number
    // of items is filled exactly. It is called before the commit, and the test covers the default
    // empty function, which would throw if called.
    if (step)
      step();
  }
  // With all three purchase kinds ticked the tables are emptied whole, which also removes rows
  // whose djbh has none of the three prefixes. A fourth kind in the family would need a longer
  // string here.
  if (purchaseKinds == QLatin1String("YYY")) {
    c.truncate(QStringLiteral("sp_cgjhb"));
    c.truncate(QStringLiteral("sp_cgjhjlb"));
  }
  if (salesKinds == QLatin1String("YYY")) {
    c.truncate(QStringLiteral("sp_xschb"));
    c.truncate(QStringLiteral("sp_xschjlb"));
  }
  tx.commit();
  return follow;
}

// Works on the SQLite database and opens no transaction of its own. sp_pos_szb must exist, whereas
// sp_pos_kdszb may be absent and is looked up in sqlite_master before its rows are deleted.
void clearLocalPosSettings(QSqlDatabase local) {
  qv::exec(local, QStringLiteral("delete from sp_pos_szb"));
  const bool hasKd =
      qv::scalar(local, QStringLiteral(
                            "select count(*) from sqlite_master"
                            " where type = 'table' and name = 'sp_pos_kdszb'"))
          .toInt() > 0;
  if (hasKd)
    qv::exec(local,
             QStringLiteral("delete from sp_pos_kdszb where gjz like 'pos_%'"));
}

} // namespace qv::login

// ---------------------------------------------------------------------------

namespace {
const QString kFormName = QStringLiteral("sp_sjqk_frm");
const QString kCaption = QStringLiteral("数据清空设置");
constexpr int kItemRole = qv::kTreeCodeRole; // the node's bm
} // namespace

Tsp_sjqk_frm::Tsp_sjqk_frm()
    : MdiChild(kFormName, kCaption), Memo1(new QPlainTextEdit(body())),
      TreeView2(new QTreeView(body())), model(new QStandardItemModel(this)) {
  using qv::toolBarButton;
  SpeedButton7 = toolBarButton(body(), QStringLiteral("SpeedButton7"),
                            QStringLiteral("全选&T"));
  SpeedButton8 = toolBarButton(body(), QStringLiteral("SpeedButton8"),
                            QStringLiteral("全空&W"));
  SpeedButton9 = toolBarButton(body(), QStringLiteral("SpeedButton9"),
                            QStringLiteral("展开&R"));
  SpeedButton10 = toolBarButton(body(), QStringLiteral("SpeedButton10"),
                             QStringLiteral("收缩&M"));
  SpeedButton4 = toolBarButton(body(), QStringLiteral("SpeedButton4"),
                            QStringLiteral("清空&A"));
  SpeedButton_help = toolBarButton(body(), QStringLiteral("SpeedButton_help"),
                                QStringLiteral("帮助&K"));
  SpeedButton11 = toolBarButton(body(), QStringLiteral("SpeedButton11"),
                             QStringLiteral("退出&Q"));
  connect(SpeedButton7, &QToolButton::clicked, this,
          &Tsp_sjqk_frm::SpeedButton7Click);
  connect(SpeedButton8, &QToolButton::clicked, this,
          &Tsp_sjqk_frm::SpeedButton8Click);
  connect(SpeedButton9, &QToolButton::clicked, this,
          &Tsp_sjqk_frm::SpeedButton9Click);
  connect(SpeedButton10, &QToolButton::clicked, this,
          &Tsp_sjqk_frm::SpeedButton10Click);
  connect(SpeedButton4, &QToolButton::clicked, this,
          &Tsp_sjqk_frm::SpeedButton4Click);
  connect(SpeedButton_help, &QToolButton::clicked, this,
          &Tsp_sjqk_frm::SpeedButton_helpClick);
  connect(SpeedButton11, &QToolButton::clicked, this, &QWidget::close);

  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setPlainText(
      QStringLiteral("注意:请在右边的清空列表中打勾选择对应要\n清空的项目,"
                     "一旦执行清空操作后,系统将会\n"
                     "删除带勾的对应项目,数据将不能恢复,"
                     "请在\n清空前备份好数据库,以防不小心清掉有用的\n"
                     "数据时可以恢复!"));
  TreeView2->setObjectName(QStringLiteral("TreeView2"));
  TreeView2->setModel(model);
  TreeView2->header()->hide();
  TreeView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  closeOnEscape(Memo1);
  closeOnEscape(TreeView2);
  // A tick changed by the operator carries its subtree and updates the
  // ancestors.
  connect(model, &QStandardItemModel::itemChanged, this,
          [this](QStandardItem *item) {
            // setCheckState emits itemChanged synchronously, so the changes made below re-enter
            // this handler. The flag turns those nested calls away; without it every child would
            // start its own pass over its subtree and ancestors.
            if (m_propagating || !item->isCheckable())
              return;
            m_propagating = true;
            // A partial state is passed down as Checked, so children only ever receive Checked or
            // Unchecked.
            setSubtree(item, item->checkState() == Qt::Unchecked ? Qt::Unchecked
                                                                 : Qt::Checked);
            // Comes after the subtree, although the ancestors depend only on the item's own state
            // and its siblings.
            updateAncestors(item);
            m_propagating = false;
          });

  auto *tools = new QHBoxLayout;
  for (QToolButton *b :
       {SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton4,
        SpeedButton_help, SpeedButton11})
    tools->addWidget(b);
  tools->addStretch();
  auto *left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("注意事项:"), body()));
  left->addWidget(Memo1);
  auto *right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("清空列表:"), body()));
  right->addWidget(TreeView2);
  auto *panes = new QHBoxLayout;
  panes->addLayout(left, 1);
  panes->addLayout(right, 2);
  auto *lay = new QVBoxLayout(body());
  lay->addLayout(tools);
  lay->addLayout(panes);

  // Comes last because it fills the model that the tree view and the itemChanged handler are
  // already attached to.
  FormCreate();
}

Tsp_sjqk_frm::~Tsp_sjqk_frm() = default;

// Rebuilds the whole tree from the catalogue, which invalidates any QStandardItem pointers
// obtained earlier. The sort by px and then id gives rows with equal px a stable order.
void Tsp_sjqk_frm::FormCreate() {
  const QScopedValueRollback guard(
      m_propagating, true); // the initial ticks are set node by node
  model->clear();
  QSqlQuery q =
      qv::exec(qv::conn(qv::kConnAccountSet),
               QStringLiteral("select * from sp_sjqkb order by px, id"));
  load_rights_tree(QStringLiteral("bm"), QStringLiteral("qkmc"),
                   QStringLiteral("pxbh"), q, *model);
  // Clears the tick on the two restore entries wherever they sit in the tree, so they run only
  // after the operator ticks them, singly, through a parent or with 全选. Propagation is off here,
  // so neither their children nor their parents are adjusted.
  std::function<void(QStandardItem *)> walk = [&](QStandardItem *n) {
    if (n->text() == qv::login::kRestoreReportsCaption ||
        n->text() == qv::login::kRestoreSettingsCaption)
      n->setCheckState(Qt::Unchecked);
    for (int r = 0; r < n->rowCount(); ++r)
      walk(n->child(r));
  };
  for (int r = 0; r < model->rowCount(); ++r)
    walk(model->item(r));
}

// Raises itemChanged for nodes whose state changes, so callers set m_propagating first.
void Tsp_sjqk_frm::setSubtree(QStandardItem *node, Qt::CheckState state) {
  node->setCheckState(state);
  for (int r = 0; r < node->rowCount(); ++r)
    setSubtree(node->child(r), state);
}

// Climbs from the parent to the root, because each level is computed from the child just updated.
// With three children, two ticked and one not, the parent becomes partial. A partial child counts
// in neither total, so it makes its parent partial too.
void Tsp_sjqk_frm::updateAncestors(QStandardItem *node) {
  for (QStandardItem *p = node->parent(); p; p = p->parent()) {
    int ticked = 0, unticked = 0;
    for (int r = 0; r < p->rowCount(); ++r) {
      const Qt::CheckState s = p->child(r)->checkState();
      ticked += s == Qt::Checked;
      unticked += s == Qt::Unchecked;
    }
    p->setCheckState(ticked == p->rowCount()     ? Qt::Checked
                     : unticked == p->rowCount() ? Qt::Unchecked
                                                 : Qt::PartiallyChecked);
  }
}

// A partially ticked node becomes Checked on the first click and Unchecked on the next. Null is
// ignored.
void Tsp_sjqk_frm::TreeView2MouseDown(QStandardItem *node) {
  if (node) // itemChanged carries the subtree and the ancestors
    node->setCheckState(node->checkState() == Qt::Checked ? Qt::Unchecked
                                                          : Qt::Checked);
}

// Every node receives the same state, so no ancestor has to be recomputed and the handler can stay
// blocked throughout.
void Tsp_sjqk_frm::setAll(Qt::CheckState state) {
  const QScopedValueRollback guard(m_propagating, true);
  for (int r = 0; r < model->rowCount(); ++r)
    setSubtree(model->item(r), state);
}

void Tsp_sjqk_frm::SpeedButton7Click() { setAll(Qt::Checked); }
void Tsp_sjqk_frm::SpeedButton8Click() { setAll(Qt::Unchecked); }
void Tsp_sjqk_frm::SpeedButton9Click() { TreeView2->expandAll(); }
void Tsp_sjqk_frm::SpeedButton10Click() { TreeView2->collapseAll(); }

// Lists a parent before its children. A partial parent is left out while its ticked children are
// included, so a group with one of two entries ticked yields just that entry. The pointers belong
// to the model.
QList<QStandardItem *> Tsp_sjqk_frm::tickedNodes() const {
  QList<QStandardItem *> out;
  std::function<void(QStandardItem *)> walk = [&](QStandardItem *n) {
    if (n->checkState() == Qt::Checked)
      out << n;
    for (int r = 0; r < n->rowCount(); ++r)
      walk(n->child(r));
  };
  for (int r = 0; r < model->rowCount(); ++r)
    walk(model->item(r));
  return out;
}

// MatchRecursive is needed to reach entries below the top level.
QStandardItem *Tsp_sjqk_frm::node(const QString &caption) const {
  const QList<QStandardItem *> found =
      model->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

void Tsp_sjqk_frm::SpeedButton4Click() {
  const QList<QStandardItem *> ticked = tickedNodes();
  j = int(ticked.size());
  if (j == 0) {
    qv::showInfo(QStringLiteral("至少要选择一项要清空的项目!"), this);
    return;
  }
  if (!qv::askYesNo(
          QStringLiteral("清空后数据将不能恢复,真的要清空选择的项目吗?"), this))
    return;
  QList<qv::login::ClearItem> items;
  // Copies caption and table list out of the nodes, so the clearing code works without the tree.
  for (QStandardItem *n : ticked)
    items.append({n->text(), n->data(kItemRole).toString()});

  qv::login::ClearFollowUp follow;
  bool ok = true;
  {
    // The enclosing block ends the progress display before the result message appears. Its range
    // is j, matching one step per item.
    qv::ProgressRun progress(j);
    if (sp_jdt_frm)
      sp_jdt_frm->SpeedButton2->hide();
    try {
      // If this throws, control goes straight to the handler, and neither files nor the local
      // database are touched.
      follow = qv::login::clearServerData(qv::conn(qv::kConnAccountSet), items,
                                          [&progress] { progress.step(); });
      // Only now, with the server part committed, what cannot be rolled back.
      if (follow.deleteRedEz)
        QFile::remove(qv::dataFile(QStringLiteral("RedEZ.ini")));
      // The path test matters because an empty path makes QDir mean the working directory, and a
      // sp_picture folder there would be removed instead.
      if (follow.deletePictureFolder && !cur_sz.lj.isEmpty()) {
        // a link named sp_picture goes as a link: what it points to is not ours
        const QString folder =
            QDir(cur_sz.lj).filePath(QStringLiteral("sp_picture"));
        // QDir::exists follows links and returns false for one whose target is gone; the isSymLink
        // test catches that case.
        if (QFileInfo(folder).isSymLink() || QDir(folder).exists())
          qv::removeFolder(folder);
      }
      // Without a registered and open local POS connection this part is skipped, and the run still
      // counts as successful.
      if (follow.clearLocalPos && QSqlDatabase::contains(qv::kConnLocalPos) &&
          qv::conn(qv::kConnLocalPos).isOpen())
        qv::login::clearLocalPosSettings(qv::conn(qv::kConnLocalPos));
    } catch (const std::exception &) {
      // Reached from the server run and from the follow-up alike. In the second case the server
      // part is already committed and stays cleared.
      ok = false;
    }
  }
  qv::showInfo(ok ? QStringLiteral("数据清空完毕!")
                  : QStringLiteral("数据清空时出现错误!"),
               this);
}

// The topic is built from the window caption, so changing kCaption also changes which help topic
// is requested.
void Tsp_sjqk_frm::SpeedButton_helpClick() {
  qv::openHelpTopic(QStringLiteral("系统设置\\") + kCaption);
}
