/*
 * Shows and edits a register whose entries form a tree. A code is its parent's code plus four
 * digits, so the entries below one share its code as a prefix, and search and delete rely on that.
 * One body widget does the work and two hosts, an MDI window and a picker dialog, wrap it: they
 * create it, connect its signals, then call FormCreate to load the rows, and close if that fails.
 * Edits go to the database first, and the tree model is then changed to match without reloading.
 */
#include "registers/tree_register.h"
#include "platform/ui/child_links.h"

#include "platform/core/messages.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "platform/ui/tool_button.h"
#include "registers/register_common.h"
#include "shell/cur_user.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_rights.h"
#include "platform/ui/text_bound.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

namespace {

// Every statement of the tree windows; table and column names come from the
// register's descriptor, values are bound.
struct TreeSql {
    QString all, exists, freeSegment, duplicate, count, highestChild, insert, rename, suggestions, remove;
    // These two run on the table that uses the categories, which may be absent, so callers test
    // tableExists first.
    QString userRename, userInUse;
};

// Table and column names cannot be bound as parameters, so they are placed into the text here. The
// statements are built anew on each call and hold no state.
TreeSql treeSql(const TreeRegisterConfig &s)
{
    const QString &t = s.table, &c = s.codeColumn, &n = s.nameColumn;
    TreeSql q;
    q.all = QStringLiteral("select %1, %2 from %3 order by %1").arg(c, n, t);
    // Returns the lowest number from :from to 9999 whose code is not taken. If parent "0001" has
    // children 1, 2 and 4, starting at 3 gives 3, and starting at 4 gives 5.
    q.exists = QStringLiteral("select 1 from %1 where %2 = :code limit 1").arg(t, c);
    q.freeSegment = QStringLiteral("select min(g) from generate_series(cast(:from as int), 9999) as g where not exists "
                                   "(select 1 from %1 where %2 = :parent || lpad(g::text, 4, '0'))").arg(t, c);
    q.duplicate = QStringLiteral("select 1 from %1 where %2 = :name limit 1").arg(t, n);
    q.count = QStringLiteral("select count(%1) from %2").arg(c, t);
    // The length test keeps out deeper descendants: for parent "0001" it accepts "00010007" but
    // not "000100070001". Codes of equal length, padded with zeros, sort as text in numeric order,
    // so the first row is the highest child.
    q.highestChild = QStringLiteral("select %1 from %2 where length(%1) = :len and left(%1, :plen) = :parent "
                                    "order by %1 desc limit 1").arg(c, t);
    q.insert = QStringLiteral("insert into %1 (%2, %3) values (:code, :name)").arg(t, c, n);
    q.rename = QStringLiteral("update %1 set %2 = :name where %3 = :code").arg(t, n, c);
    q.suggestions = QStringLiteral("select %1 from %2 where %1 like :pattern order by %1 limit 5").arg(n, t);
    // Matching by prefix removes an entry together with all its descendants.
    q.remove = QStringLiteral("delete from %1 where %2 like :prefix").arg(t, c);
    const TreeUserTable &u = s.users;
    q.userRename = QStringLiteral("update %1 set %2 = :name where %3 = :code").arg(u.table, u.nameColumn, u.codeColumn);
    q.userInUse = QStringLiteral("select 1 from %1 where %2 like :prefix limit 1").arg(u.table, u.codeColumn);
    return q;
}

// Counts the four-digit groups after the first: "0001" is level 0, "00010002" is level 1.
int levelOf(const QString &code) { return int(code.size()) / 4 - 1; }

// Pads the number to four digits, so segment("0001", 7) gives "00010007". The fixed width is what
// keeps prefixes and sorting right.
QString segment(const QString &parent, int n) { return parent + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

} // namespace

// Proposes a code for a new child of parent, or an empty string when none is free. It reserves
// nothing: the code is taken only once the caller's insert succeeds, so that insert has to cope
// with a collision.
QString drawTreeCode(QSqlDatabase db, const TreeRegisterConfig &config, const QString &parent)
{
    const TreeSql q = treeSql(config);
    const QVariant highest = scalar(db, q.highestChild,
                                    {{"len", int(parent.size()) + 4}, {"plen", int(parent.size())}, {"parent", parent}});
    // Without children numbering starts at 1. Otherwise it goes on after the highest child,
    // "00010012" giving 13, so gaps left by deletions stay unused until 9999 is reached. Then
    // 10000 wraps to 1 and the gaps are searched.
    int n = 1;
    if (highest.isValid()) {
        n = highest.toString().right(4).toInt() + 1;
        if (n >= 10000)
            n = 1;
    }
    // The first free segment from n up, in one statement.
    const QVariant free = scalar(db, q.freeSegment, {{"from", n}, {"parent", parent}});
    // min() over no rows still yields one row, holding null, so a full parent shows up as a null
    // value and not as a missing row.
    if (free.isNull() || !free.isValid())
        return {};
    return segment(parent, free.toInt());
    return {};
}

// --- body -------------------------------------------------------------------------

// its children's handlers end first (docs/window-rules.md)
TreeRegisterBody::~TreeRegisterBody() { qv::cutChildLinks(this); }

// Builds the widgets and connects them without reading the entries; FormCreate does that, once the
// host has connected its own signals.
TreeRegisterBody::TreeRegisterBody(const TreeRegisterConfig &config, bool picker, QWidget *parent)
    : QWidget(parent), m_config(config), m_picker(picker)
{
    setObjectName(QStringLiteral("Panel1"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto *barLay = new QHBoxLayout(bar);
    auto *namePanel = new QWidget(bar);
    auto *nameLay = new QVBoxLayout(namePanel);
    nameLay->setContentsMargins(0, 0, 0, 0);
    Label2 = new QLabel(QStringLiteral("名称"), namePanel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: red"));
    Edit1 = new QLineEdit(namePanel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    boundToColumn(Edit1, config.table, config.nameColumn);
    nameLay->addWidget(Label2);
    nameLay->addWidget(Edit1);
    barLay->addWidget(namePanel);

    SpeedButton1 = qv::toolBarButton(bar, "SpeedButton1", QStringLiteral("添加同级&J"));
    SpeedButton2 = qv::toolBarButton(bar, "SpeedButton2", QStringLiteral("添加子级&K"));
    SpeedButton3 = qv::toolBarButton(bar, "SpeedButton3", QStringLiteral("修改&E"));
    SpeedButton4 = qv::toolBarButton(bar, "SpeedButton4", QStringLiteral("删除&D"));
    SpeedButton5 = qv::toolBarButton(bar, "SpeedButton5", QStringLiteral("退出&Q"));
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        barLay->addWidget(b);
    // Just one of these two buttons is created, depending on the mode. The picker host connects
    // SpeedButton6 and therefore has to pass true for picker.
    if (picker) {
        SpeedButton6 = qv::toolBarButton(bar, "SpeedButton6", QStringLiteral("选中&S"));
        barLay->addWidget(SpeedButton6);
    } else {
        SpeedButton_help = qv::toolBarButton(bar, "SpeedButton_help", QStringLiteral("帮助&K"));
        barLay->addWidget(SpeedButton_help);
        connect(SpeedButton_help, &QToolButton::clicked, this, &TreeRegisterBody::SpeedButton_helpClick);
    }
    // Added after the mode's own button so that it stays last in the row.
    barLay->addWidget(SpeedButton5);
    barLay->addStretch();
    lay->addWidget(bar);

    TreeView1 = new QTreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setModel(&m_model);
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setIndentation(19);
    lay->addWidget(TreeView1, 1);

    // The suggestions float under the name box.
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->addColumn(m_config.nameColumn, m_config.nameLabel, 90);
    DBGridEh1->setGeometry(8, 60, 139, 120);
    m_names = new NameSuggestions(Edit1, DBGridEh1, &m_suggestions, m_config.nameColumn, treeSql(m_config).suggestions);

    connect(SpeedButton1, &QToolButton::clicked, this, &TreeRegisterBody::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TreeRegisterBody::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TreeRegisterBody::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TreeRegisterBody::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TreeRegisterBody::closeRequested);
    connect(TreeView1, &QTreeView::doubleClicked, this, [this] {
        if (m_picker)
            emit chooseRequested();
    });
    Edit1->installEventFilter(this);
    TreeView1->installEventFilter(this);
}

// Applies the operator's rights and loads the tree. One right governs both add buttons, and
// kAdminOperator skips the checks and keeps all buttons. On a failed load it shows the message and
// returns false, and the host then closes itself.
bool TreeRegisterBody::FormCreate()
{
    Label2->setText(m_config.nameLabel);
    if (cur_user.czybh != kAdminOperator) {
        const bool add = has_right(cur_user.czyqx, m_config.rightAdd);
        SpeedButton1->setVisible(add);
        SpeedButton2->setVisible(add);
        SpeedButton3->setVisible(has_right(cur_user.czyqx, m_config.rightRename));
        SpeedButton4->setVisible(has_right(cur_user.czyqx, m_config.rightDelete));
    }
    try {
        QSqlQuery q = exec(conn(), treeSql(m_config).all);
        load_code_tree(m_config.caption, m_config.codeColumn, m_config.nameColumn, m_model, q);
        TreeView1->setCurrentIndex(m_model.index(0, 0));
        TreeView1->expandAll();
        return true;
    } catch (const std::exception &e) {
        ensureConnected();
        showInfo(failureText(e, reg::kConnectionError), this);
        return false;
    }
}

// Falls back to the top node when nothing is current, so the result is null only while the model
// is empty. selectedCode likewise answers the root code then, so callers treat "nothing selected"
// as the root.
QStandardItem *TreeRegisterBody::selectedItem() const
{
    const QModelIndex i = TreeView1->currentIndex();
    return i.isValid() ? m_model.itemFromIndex(i) : m_model.item(0);
}

QString TreeRegisterBody::selectedCode() const
{
    QStandardItem *it = selectedItem();
    return it ? it->data(kTreeCodeRole).toString() : kTreeRootCode;
}

QString TreeRegisterBody::selectedText() const
{
    QStandardItem *it = selectedItem();
    return it ? it->text() : QString();
}

// Searches depth first, testing the start node before its children. Null is accepted because an
// empty model has no top node.
QStandardItem *TreeRegisterBody::findItem(QStandardItem *from, const QString &code) const
{
    if (!from)
        return nullptr;
    if (from->data(kTreeCodeRole).toString() == code)
        return from;
    for (int r = 0; r < from->rowCount(); ++r)
        if (QStandardItem *hit = findItem(from->child(r), code))
            return hit;
    return nullptr;
}

// Leaves the selection unchanged and returns false if the code is not in the tree.
bool TreeRegisterBody::selectCode(const QString &code)
{
    QStandardItem *it = findItem(m_model.item(0), code);
    if (it)
        TreeView1->setCurrentIndex(it->index());
    return it;
}

// Asks the database and not the loaded tree, because another workstation may have deleted the
// entry since loading.
bool TreeRegisterBody::entryExists(const QString &code)
{
    return scalar(conn(), treeSql(m_config).exists, {{"code", code}}).isValid();
}

void TreeRegisterBody::focusName() { Edit1->setFocus(); }

void TreeRegisterBody::SpeedButton1Click() { addEntry(false); }
void TreeRegisterBody::SpeedButton2Click() { addEntry(true); }

// Adds the typed name as a child of the selected entry, or as its sibling when below is false. The
// checks run first, then a code is drawn and inserted, and the node joins the tree only after the
// insert has succeeded.
void TreeRegisterBody::addEntry(bool below)
{
    const TreeSql q = treeSql(m_config);
    const QString name = reg::trimName(Edit1->text());
    Edit1->setText(name);
    if (name.isEmpty()) {
        showInfo(m_config.emptyMessage(), this);
        focusName();
        return;
    }
    QStandardItem *sel = selectedItem();
    const QString s = selectedCode();
    // A child goes one level deeper than the selection and a sibling does not, hence the two
    // limits. A child of a level 18 entry and a sibling of a level 19 one both land on level 19,
    // an 80-character code.
    if (levelOf(s) >= (below ? 19 : 20)) {
        showInfo(m_config.levelMessage(), this);
        return;
    }
    QSqlDatabase db = conn();
    // Equal names are allowed once the user agrees, since entries are told apart by code.
    if (scalar(db, q.duplicate, {{"name", name}}).isValid() && !askYesNo(m_config.duplicateQuestion(), this)) {
        focusName();
        return;
    }
    if (scalar(db, q.count).toLongLong() >= 10000) {
        showInfo(m_config.countMessage(), this);
        return;
    }
    try {
        // The root has no parent to add to, so it can take children but no siblings. It is also
        // exempt from the existence check that follows.
        if (!below && s == kTreeRootCode) {
            showInfo(kTreeFirstOnlyChildren, this);
            return;
        }
        if (s != kTreeRootCode && !entryExists(s)) {
            showInfo(m_config.goneMessage, this);
            return;
        }
        // Cutting the last four digits gives the parent: a sibling of "00010002" is drawn under
        // "0001".
        const QString parent = below ? s : s.left(s.size() - 4);
        QString code;
        // A code another workstation takes between the drawing and the insert
        // violates the key: draw again.
        for (int attempt = 0; attempt < 5 && code.isEmpty(); ++attempt) {
            code = drawTreeCode(db, m_config, parent);
            if (code.isEmpty()) {
                showInfo(kTreeSegmentsFull, this);
                return;
            }
            try {
                exec(db, q.insert, {{"code", code}, {"name", name}});
            } catch (const DbError &e) {
                if (!reg::isUniqueViolation(e))
                    throw;
                // An empty code keeps the loop going. Errors other than a unique violation leave
                // the loop and reach the outer handler.
                code.clear();
            }
        }
        // After five collisions the failure is reported through the same handler as other save
        // errors, with 23505, the PostgreSQL code for a unique violation.
        if (code.isEmpty())
            throw DbError(QStringLiteral("code drawing"), q.insert, QStringLiteral("23505"));
        auto *node = new QStandardItem(name);
        node->setData(code, kTreeCodeRole);
        setTreeImages(node, kTreeEntryImage, kTreeEntrySelectedImage);
        node->setEditable(false);
        QStandardItem *parentItem = below ? sel : (sel->parent() ? sel->parent() : m_model.item(0));
        parentItem->appendRow(node);
    } catch (const std::exception &e) {
        showInfo(saveFailureText(e, reg::kSaveError), this);
        return;
    }
    TreeView1->expandAll();
    Edit1->clear();
    focusName();
}

// Changes the name and keeps the code, so the entry's place and its descendants are unaffected.
void TreeRegisterBody::SpeedButton3Click()
{
    const TreeSql q = treeSql(m_config);
    const QString name = reg::trimName(Edit1->text());
    Edit1->setText(name);
    const QString s = selectedCode();
    if (s == kTreeRootCode) {
        showInfo(kTreeFirstNoRename, this);
        focusName();
        return;
    }
    if (name.isEmpty()) {
        showInfo(m_config.emptyMessage(), this);
        focusName();
        return;
    }
    QSqlDatabase db = conn();
    if (!entryExists(s)) {
        showInfo(m_config.goneMessage, this);
        return;
    }
    // An unchanged name would find its own row as a duplicate, so the question is skipped when old
    // and new name differ at most in ASCII case.
    if (reg::upperAscii(name) != reg::upperAscii(selectedText())
        && scalar(db, q.duplicate, {{"name", name}}).isValid() && !askYesNo(m_config.duplicateQuestion(), this)) {
        focusName();
        return;
    }
    try {
        // The user table keeps a copy of the name. Both updates share one transaction, and commit
        // is reached only if neither throws, so the copies cannot drift apart.
        Transaction tx(db);
        if (reg::tableExists(db, m_config.users.table))
            exec(db, q.userRename, {{"name", name}, {"code", s}});
        exec(db, q.rename, {{"name", name}, {"code", s}});
        tx.commit();
    } catch (const std::exception &e) {
        showInfo(saveFailureText(e, reg::kSaveError), this);
        return;
    }
    selectedItem()->setText(name);
    Edit1->clear();
    focusName();
}

// Deletes the selected entry with everything below it: for "00010002" the prefix also matches
// "000100020001". One use of any of these codes in the user table blocks the whole delete. The
// first check spares the user a pointless question; the second, under the lock, is the one that
// decides.
void TreeRegisterBody::SpeedButton4Click()
{
    const TreeSql q = treeSql(m_config);
    const QString s = selectedCode();
    const QString prefix = s + QLatin1Char('%');
    QSqlDatabase db = conn();
    const bool hasUsers = reg::tableExists(db, m_config.users.table);
    if (hasUsers && scalar(db, q.userInUse, {{"prefix", prefix}}).isValid()) {
        showInfo(m_config.inUseMessage, this);
        return;
    }
    if (!askYesNo(kTreeDeleteQuestion, this))
        return;
    {
        // A user row added while the question was open still blocks the delete.
        Transaction tx(db);
        if (hasUsers) {
            // In PostgreSQL a share lock lets others read but makes their inserts, updates and
            // deletes wait until the transaction ends, so no new use can appear between the check
            // and the delete.
            exec(db, QStringLiteral("lock table %1 in share mode").arg(m_config.users.table));
            if (scalar(db, q.userInUse, {{"prefix", prefix}}).isValid()) {
                // Rolled back before the message opens, so the lock is not held while the user
                // reads it.
                tx.rollback();
                showInfo(m_config.inUseMessage, this);
                return;
            }
        }
        exec(db, q.remove, {{"prefix", prefix}});
        tx.commit();
    }
    QStandardItem *sel = selectedItem();
    // The top node itself stays in the tree and loses its children.
    if (s == kTreeRootCode) {
        sel->removeRows(0, sel->rowCount());
    } else {
        // QStandardItem::parent() is null for a top-level item, whose rows belong to the invisible
        // root.
        QStandardItem *parent = sel->parent() ? sel->parent() : m_model.invisibleRootItem();
        parent->removeRow(sel->row());
    }
}

void TreeRegisterBody::SpeedButton_helpClick()
{
    reg::openHelp(QStringLiteral("基础信息"), m_config.helpSub, m_config.caption);
}

// The suggestion list sees the key first; an Esc that it uses up does not close the window.
bool TreeRegisterBody::Edit1KeyDown(int key)
{
    if (m_names->keyPressed(key))
        return true;
    if (key == Qt::Key_Escape) {
        emit closeRequested();
        return true;
    }
    return false;
}

void TreeRegisterBody::DBGridEh1DblClick() { m_names->take(); }

// Returning true stops the key from reaching the widget. Keys that Edit1KeyDown declines return
// false and are typed into the box as usual.
bool TreeRegisterBody::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (watched == Edit1)
            return Edit1KeyDown(k->key());
        if (watched == TreeView1 && k->key() == Qt::Key_Escape) {
            emit closeRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- hosts ------------------------------------------------------------------------

TreeRegisterWindow::TreeRegisterWindow(const QString &name, const TreeRegisterConfig &config)
    : MdiChild(name, config.caption)
{
    withoutBorderIcons();
    auto *lay = new QVBoxLayout(body());
    lay->setContentsMargins(0, 0, 0, 0);
    m_body = new TreeRegisterBody(config, false, body());
    lay->addWidget(m_body);
    // Queued, so the window closes after the body's key or click handler has returned and not in
    // the middle of it.
    connect(m_body, &TreeRegisterBody::closeRequested, this, &QWidget::close, Qt::QueuedConnection);
    // The constructor is still running here, so the close is posted and takes effect once control
    // is back in the event loop.
    if (!m_body->FormCreate())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TreeRegisterWindow::activated() { m_body->Edit1->setFocus(); }

TreeRegisterPicker::TreeRegisterPicker(const QString &name, const TreeRegisterConfig &config, MakeAnswer answer,
                                       QWidget *parent)
    : PickerDialog(parent), m_answer(std::move(answer))
{
    setObjectName(name);
    setWindowTitle(config.caption);
    resize(520, 630);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_body = new TreeRegisterBody(config, true, this);
    lay->addWidget(m_body);
    connect(m_body, &TreeRegisterBody::closeRequested, this, &QDialog::reject);
    // A double click in the tree and the select button end in the same slot, so both give the same
    // answer.
    connect(m_body, &TreeRegisterBody::chooseRequested, this, &TreeRegisterPicker::SpeedButton6Click);
    connect(m_body->SpeedButton6, &QToolButton::clicked, this, &TreeRegisterPicker::SpeedButton6Click);
    if (!m_body->FormCreate())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Keeps the width and fits the height to the screen: 1040 available pixels give 840, while 450
// give the minimum of 300.
void TreeRegisterPicker::FormShow()
{
    PickerDialog::FormShow();
    m_body->Edit1->setFocus();
    if (QScreen *screen = QApplication::primaryScreen())
        resize(width(), qMax(300, screen->availableGeometry().height() - 200));
}

// Choosing the root answers with an empty code and name, which is how a caller receives "no
// category"; the root's own caption is never passed on.
void TreeRegisterPicker::SpeedButton6Click()
{
    const QString s = m_body->selectedCode();
    if (s == kTreeRootCode)
        acceptChoice(m_answer(QString(), QString()));
    else
        acceptChoice(m_answer(s, m_body->selectedText()));
}

} // namespace qv
