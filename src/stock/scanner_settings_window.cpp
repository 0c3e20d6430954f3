/*
 * Runs the dialog that edits how a scanner file is exported or imported. The constructor builds
 * the widgets and then calls FormCreate, which loads the stored settings into the boxes and into a
 * dataset with one row per file column. The buttons change that dataset in memory, and its row
 * order is the column order handed to the save. 确定 posts the row being edited, checks the boxes
 * and the grid, then writes options and columns in one transaction. exportFile() selects between
 * two shapes: alias, width and tick for an export, a file column number for an import.
 */
#include "stock/scanner_settings_window.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/tool_button.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_main.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::stock {

namespace {

const QColor kYellow(0xFA, 0xFB, 0xCB); // 13368570

QLabel *redLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

QToolButton *bottomButton(QWidget *parent, const char *name, const char *caption)
{
    return qv::toolBarButton(parent, QString::fromLatin1(name), QString::fromUtf8(caption));
}

} // namespace

// The export flag picks the object name, the captions, the dataset fields and the buttons.
// FormCreate has to stay the last call, because it fills the widgets, the dataset and the grid
// made here.
ScannerSettingsWindow::ScannerSettingsWindow(ScannerFile file, QWidget *parent) : QDialog(parent), m_file(file)
{
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    const bool out = exportFile();
    setObjectName(out ? QStringLiteral("sp_sppdgladd_dcdpdq_frm") : QStringLiteral("sp_sppdgladd_cpdqdrsz_frm"));
    setWindowTitle(out ? QStringLiteral("导出到盘点枪设置") : QStringLiteral("从盘点枪导入设置"));
    resize(605, 431);

    auto *top = new QGridLayout;
    Edit20 = new QLineEdit(this);
    Edit20->setObjectName(QStringLiteral("Edit20"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    Edit181 = new QLineEdit(this);
    Edit181->setObjectName(QStringLiteral("Edit181"));
    SpeedButton181 = qv::toolButton(this, QStringLiteral("SpeedButton181"), QStringLiteral("选择路径"));
    Label4 = redLabel(QStringLiteral("列分隔符"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setEditable(true);
    ComboBox2->setMaxVisibleItems(20);
    CheckBox1 = new QCheckBox(out ? QStringLiteral("导出第一行为列别名") : QStringLiteral("导入第一行为列名称"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    top->addWidget(redLabel(QStringLiteral("文件名称"), this), 0, 0);
    top->addWidget(redLabel(QStringLiteral("文件格式"), this), 0, 1);
    top->addWidget(redLabel(QStringLiteral("文件路径"), this), 0, 2);
    top->addWidget(Label4, 0, 4);
    top->addWidget(Edit20, 1, 0);
    top->addWidget(ComboBox1, 1, 1);
    top->addWidget(Edit181, 1, 2);
    top->addWidget(SpeedButton181, 1, 3);
    top->addWidget(ComboBox2, 1, 4);
    auto *boxes = new QHBoxLayout;
    // CheckBox2 is made for the export alone, so the other methods test the pointer before using
    // it.
    if (out) {
        CheckBox2 = new QCheckBox(QStringLiteral("行尾含列分隔符"), this);
        CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
        CheckBox2->setChecked(true);
        boxes->addWidget(CheckBox2);
    }
    boxes->addWidget(CheckBox1);
    boxes->addStretch();

    ClientDataSet1 = new qv::Dataset(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    ClientDataSet1->addField(QStringLiteral("lbh"), FieldType::String, QString(), 100);
    // Read-only for the operator; FormCreate and swapWith lift the flag while they write the name
    // themselves.
    ClientDataSet1->addField(QStringLiteral("lmc"), FieldType::String, QStringLiteral("列名称"), 100)
        ->setReadOnly(true);
    if (out) {
        ClientDataSet1->addField(QStringLiteral("lbm"), FieldType::String, QStringLiteral("列别名"), 100);
        ClientDataSet1->addField(QStringLiteral("lkd"), FieldType::Integer, QStringLiteral("列宽度(0代表无限制)"));
        ClientDataSet1->addField(QStringLiteral("checkbox"), FieldType::Boolean, QStringLiteral("导出(选中则导出)"));
    } else {
        ClientDataSet1->addField(QStringLiteral("wjddjl"), FieldType::Integer,
                                 QStringLiteral("对应文件的第几列(不填代表由系统自动带出)"));
    }
    // The hook also runs for the rows FormCreate loads, since it posts each of them, so stored
    // values pass the same rules as typed ones.
    ClientDataSet1->beforePost = [this](qv::Dataset &ds) { ClientDataSet1BeforePost(ds); };
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The rows come from the loaded settings; the operator edits and reorders them but adds none.
    DBGridEh1->setAllowInsert(false);

    auto *buttons = new QHBoxLayout;
    QToolButton *reset = bottomButton(this, "SpeedButton6", "恢复初始&M");
    QToolButton *help = bottomButton(this, "SpeedButton_help", "帮助&K");
    QToolButton *up = bottomButton(this, "SpeedButton4", "上移&S");
    QToolButton *down = bottomButton(this, "SpeedButton5", "下移&X");
    buttons->addWidget(reset);
    buttons->addWidget(help);
    buttons->addWidget(up);
    buttons->addWidget(down);
    if (out) {
        QToolButton *all = bottomButton(this, "SpeedButton7", "全选&B");
        QToolButton *invert = bottomButton(this, "SpeedButton8", "反选&F");
        buttons->addWidget(all);
        buttons->addWidget(invert);
        connect(all, &QToolButton::clicked, this, [this] { SpeedButton7Click(); });
        connect(invert, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    }
    buttons->addStretch();
    QToolButton *ok = bottomButton(this, "SpeedButton1", "確定&Y");
    QToolButton *quit = bottomButton(this, "SpeedButton2", "退出Q");
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    connect(reset, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    connect(help, &QToolButton::clicked, this, [this] { SpeedButton_helpClick(); });
    connect(up, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(down, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(ok, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(quit, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton181, &QToolButton::clicked, this, [this] { SpeedButton181Click(); });
    // Connected before FormCreate runs, so a format set while loading updates the delimiter box as
    // well.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { set_delimiter_visible(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(boxes);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(buttons);
    FormCreate();
}

// Works in two stages with separate messages: first the lists, the empty dataset and the grid
// columns, then the stored settings. A failure in the first stage returns before anything is read
// from the database.
void ScannerSettingsWindow::FormCreate()
{
    ComboBox1->addItems({kScannerExcel, kScannerText});
    ComboBox2->addItems(scannerDelimiterItems());
    // Filling an empty combo box selects its first entry; -1 undoes that, so neither box shows a
    // choice that was not loaded.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    const bool out = exportFile();
    try {
        ClientDataSet1->createDataset();
        DBGridEh1->setDataset(ClientDataSet1);
        DBGridEh1->clearColumns();
        DBGridEh1->addColumn(QStringLiteral("lmc"), QStringLiteral("列名称"), 150)->setReadOnly(true);
        QStringList numbers;
        if (out) {
            DBGridEh1->addColumn(QStringLiteral("lbm"), QStringLiteral("列别名"), 150)->setColor(kYellow);
            DataGridColumn *width =
                DBGridEh1->addColumn(QStringLiteral("lkd"), QStringLiteral("列宽度(0代表无限制)"), 120);
            // The list offers 0 to 100, while ClientDataSet1BeforePost accepts widths up to 1000,
            // so the two limits are separate and changing one does not move the other.
            for (int i = 0; i <= 100; ++i)
                numbers << QString::number(i);
            width->setColor(kYellow);
            width->setPickList(numbers);
            width->setDropDownRows(20);
            width->setAlwaysShowEditButton(true);
            DBGridEh1->addColumn(QStringLiteral("checkbox"), QStringLiteral("导出(选中则导出)"), 100)
                ->setColor(kYellow);
        } else {
            DataGridColumn *column = DBGridEh1->addColumn(
                QStringLiteral("wjddjl"), QStringLiteral("对应文件的第几列(不填代表由系统自动带出)"), 330);
            // Starts at 1 because ClientDataSet1BeforePost refuses 0; the upper end, 100, is the
            // limit checked there too. A row without a file column is left empty instead.
            for (int i = 1; i <= 100; ++i)
                numbers << QString::number(i);
            column->setColor(kYellow);
            column->setPickList(numbers);
            column->setDropDownRows(20);
            column->setAlwaysShowEditButton(true);
        }
    } catch (const std::exception &) {
        qv::showInfo(out ? QStringLiteral("添加列宽度时出现错误,可能是数据库连接中断引起的!")
                         : QStringLiteral("添加对应文件的第几列时出现错误,可能是数据库连接中断引起的!"),
                     this);
        return;
    }
    try {
        const ScannerSettings s = loadScannerSettings(qv::conn(), m_file);
        Edit20->setText(s.wjmc);
        ComboBox1->setCurrentText(s.wjgs);
        Edit181->setText(s.wjlj);
        ComboBox2->setCurrentText(s.lfgf);
        CheckBox1->setChecked(s.header);
        if (CheckBox2)
            CheckBox2->setChecked(s.trailing);
        for (const ScannerColumn &c : s.columns) {
            ClientDataSet1->append();
            ClientDataSet1->setValue(QStringLiteral("lbh"), c.lbh);
            // Lifted for this one write and set again straight after, so the name stays locked in
            // the grid.
            ClientDataSet1->field(QStringLiteral("lmc"))->setReadOnly(false);
            ClientDataSet1->setValue(QStringLiteral("lmc"), c.lmc);
            ClientDataSet1->field(QStringLiteral("lmc"))->setReadOnly(true);
            if (out) {
                ClientDataSet1->setValue(QStringLiteral("lbm"), c.lbm);
                ClientDataSet1->setValue(QStringLiteral("lkd"), c.width);
                ClientDataSet1->setValue(QStringLiteral("checkbox"), c.exported);
            } else if (c.column > 0) {
                // A column of 0 means none is assigned and is left null: the check on post accepts
                // null but would refuse 0.
                ClientDataSet1->setValue(QStringLiteral("wjddjl"), c.column);
            }
            ClientDataSet1->post();
        }
        add_count_footer(DBGridEh1, false);
        // Appending leaves the last row current, so the cursor goes back to the top.
        ClientDataSet1->first();
        // Called directly as well, because the combo box sends no change signal when the loaded
        // format equals the text it already holds.
        set_delimiter_visible();
        // Reached only after the settings were read and each row was posted; a failure jumps to
        // the handler below.
        m_loaded = true;
    } catch (const std::exception &e) {
        qv::ensureConnected();
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
    }
}

// Collects what the window holds now, not what is stored. Rows are read by index, so the cursor
// stays where it is, and their order reflects earlier moves. SpeedButton1Click posts the row being
// edited before it calls this.
ScannerSettings ScannerSettingsWindow::settings() const
{
    ScannerSettings s;
    s.wjmc = Edit20->text();
    s.wjgs = ComboBox1->currentText();
    s.wjlj = Edit181->text();
    s.lfgf = ComboBox2->currentText();
    s.header = CheckBox1->isChecked();
    // An import has no such box and reports true.
    s.trailing = !CheckBox2 || CheckBox2->isChecked();
    for (int row = 0; row < ClientDataSet1->recordCount(); ++row) {
        const auto value = [this, row](const char *name) {
            return ClientDataSet1->valueAt(row, ClientDataSet1->fieldIndex(QString::fromLatin1(name)));
        };
        ScannerColumn c;
        c.lbh = value("lbh").toString();
        c.lmc = value("lmc").toString();
        if (exportFile()) {
            c.lbm = value("lbm").toString();
            c.width = value("lkd").toInt();
            c.exported = value("checkbox").toBool();
        } else {
            // An empty cell converts to 0, the same value that FormCreate shows as an empty cell,
            // so an unassigned column survives loading and saving.
            c.column = value("wjddjl").toInt();
        }
        s.columns << c;
    }
    return s;
}

// Refuses a row by throwing DatasetError, whose message postPending shows. For an import an empty
// cell passes and a number must be 1 to 100, so 0 and 101 are both refused. For an export the
// alias must be filled and free of "/", and the width must be 0 to 1000.
void ScannerSettingsWindow::ClientDataSet1BeforePost(qv::Dataset &ds)
{
    if (!exportFile()) {
        if (ds.isNull(QStringLiteral("wjddjl")))
            return;
        const qint64 n = ds.value(QStringLiteral("wjddjl")).toLongLong();
        if (n <= 0)
            throw qv::DatasetError(QStringLiteral("必须为大于零的整数类型的对应文件的第几列!"));
        if (n > 100)
            throw qv::DatasetError(QStringLiteral("必须为不能大于100的整数类型的对应文件的第几列!"));
        return;
    }
    const QString alias = ds.str(QStringLiteral("lbm"));
    if (alias.isEmpty())
        throw qv::DatasetError(QStringLiteral("列别名不能为空!"));
    if (alias.contains(QLatin1Char('/')))
        throw qv::DatasetError(QStringLiteral("列别名不能包含/符号!"));
    // An emptied width is stored as 0, which the column title defines as unlimited, so the range
    // check below has a number to work on.
    if (ds.isNull(QStringLiteral("lkd")))
        ds.setValue(QStringLiteral("lkd"), 0);
    const qint64 width = ds.value(QStringLiteral("lkd")).toLongLong();
    if (width < 0)
        throw qv::DatasetError(QStringLiteral("必须为不能小于零的整数类型的列宽度!"));
    if (width > 1000)
        throw qv::DatasetError(QStringLiteral("必须为不能大于1000的整数类型的列宽度!"));
}

// Returns true when no edit was open or the row was posted. It returns false once the refusal has
// been shown, so a caller that stops on false needs no message of its own.
bool ScannerSettingsWindow::postPending()
{
    if (!ClientDataSet1->isEditing())
        return true;
    try {
        ClientDataSet1->post();
        return true;
    } catch (const qv::DatasetError &e) {
        qv::showInfo(e.message, this);
        return false;
    }
}

// Hides the delimiter controls for the Excel format alone; an empty or hand-typed format leaves
// them visible. Hiding keeps their values, and settings() still reads them.
void ScannerSettingsWindow::set_delimiter_visible()
{
    const bool text = ComboBox1->currentText() != kScannerExcel;
    Label4->setVisible(text);
    ComboBox2->setVisible(text);
    if (CheckBox2)
        CheckBox2->setVisible(text);
}

// Saves the window. The checks run from the boxes to the grid and stop at the first failure,
// before the database is touched. The window closes only after a successful commit; a refusal or a
// database error leaves it open with the entries in place.
void ScannerSettingsWindow::SpeedButton1Click()
{
    if (!postPending())
        return;
    // Returns nothing, so "return refuse(...)" shows the message, moves the focus if a widget is
    // given, and leaves the click handler in one statement.
    const auto refuse = [this](const QString &text, QWidget *focus = nullptr) {
        qv::showInfo(text, this);
        if (focus)
            focus->setFocus();
    };
    if (Edit20->text().isEmpty())
        return refuse(QStringLiteral("文件名称不能为空!"), Edit20);
    const QString format = ComboBox1->currentText();
    if (format.isEmpty())
        return refuse(QStringLiteral("文件格式不能为空!"), ComboBox1);
    // The box is editable, so text that is not in its list can be typed; it has to equal one of
    // the entries.
    if (ComboBox1->findText(format, Qt::MatchExactly) < 0)
        return refuse(QStringLiteral("没有这个文件格式,请从下拉框中选择!"), ComboBox1);
    // The trimmed path is written back to the box first, so the two checks below and settings()
    // all work on the same text.
    Edit181->setText(trimFolder(Edit181->text()));
    if (Edit181->text().isEmpty())
        return refuse(QStringLiteral("文件路径不能为空!"), Edit181);
    if (!QFileInfo(Edit181->text()).isDir())
        return refuse(QStringLiteral("文件路径不存在,请重新设置!"), Edit181);
    // Required for the text format alone; with Excel the box is hidden and the operator could not
    // fill it.
    if (format == kScannerText && ComboBox2->currentText().isEmpty())
        return refuse(QStringLiteral("列分隔符不能为空!"), ComboBox2);
    // Taken once, after the box checks, so the grid checks and both writes see the same values.
    const ScannerSettings s = settings();
    if (exportFile()) {
        if (std::none_of(s.columns.cbegin(), s.columns.cend(), [](const ScannerColumn &c) { return c.exported; }))
            return refuse(QStringLiteral("请从网格中选择要导出的列!"));
    } else {
        // Only the rows spbh and pdsl must name a file column; others may stay at 0. With spbh at
        // 1 and pdsl empty, the loop passes spbh and stops at pdsl with the second message.
        for (const ScannerColumn &c : s.columns) {
            if (c.column > 0)
                continue;
            if (c.lbh == QLatin1String("spbh"))
                return refuse(QStringLiteral("网格中的商品编号必须选择对应文件的第几列!"));
            if (c.lbh == QLatin1String("pdsl"))
                return refuse(QStringLiteral("网格中的盘点数量必须选择对应文件的第几列!"));
        }
    }
    QSqlDatabase db = qv::conn();
    try {
        qv::Transaction tx(db);
        // the options and the column rows fail with messages of their own;
        // either way nothing of the save stays
        const auto step = [&](auto write, const QString &failure) {
            // Rolls back before showing the message, so the transaction is not left open while the
            // message is on screen. The false result tells the caller to stop without committing.
            try {
                write(db, m_file, s);
                return true;
            } catch (const qv::DbError &) {
                tx.rollback();
                qv::ensureConnected();
                qv::showInfo(failure, this);
                return false;
            }
        };
        // The second step runs only if the first succeeded, so at most one failure message appears
        // and the column rows are not attempted after failed options.
        if (!step(saveScannerOptions, QStringLiteral("保存数据时出现错误!"))
            || !step(saveScannerColumns, QStringLiteral("保存网络列时出现错误!")))
            return;
        tx.commit();
    } catch (const qv::DbError &e) {
        // The step above handles database errors from the two writes itself; this handler takes
        // those from around them, such as a failing commit.
        qv::ensureConnected();
        qv::showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return;
    }
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
    accept();
}

void ScannerSettingsWindow::SpeedButton2Click()
{
    reject();
}

void ScannerSettingsWindow::SpeedButton181Click()
{
    // The dialog starts from the path in the box, and the box changes only when a folder was
    // chosen.
    QString folder = Edit181->text();
    const QString caption = exportFile() ? QStringLiteral("请选择一个文件夹存放导出的文件!")
                                         : QStringLiteral("请选择一个文件夹存放导入的文件!");
    if (Tsp_main_frm::SelectDirectoryA(caption, QString(), folder))
        Edit181->setText(trimFolder(folder));
}

// Moves the current row by exchanging all its field values with the neighbour at the given offset,
// -1 for up and 1 for down. With row 2 current and offset -1, rows 1 and 2 trade contents and row
// 1 becomes current, so repeated clicks carry the same column further. The new order is stored
// only by 确定.
void ScannerSettingsWindow::swapWith(int offset)
{
    if (!postPending())
        return;
    qv::Dataset *ds = ClientDataSet1;
    const int row = ds->currentRow();
    const int other = row + offset;
    // Covers an empty grid and both ends: moving row 0 up gives -1, and moving row 4 of 5 down
    // gives 5, so nothing happens.
    if (row < 0 || other < 0 || other >= ds->recordCount())
        return;
    try {
        ds->field(QStringLiteral("lmc"))->setReadOnly(false);
        for (int i = 0; i < ds->fieldCount(); ++i) {
            // Both values are read before either is written, otherwise the first write would
            // overwrite the one still needed.
            const QVariant a = ds->valueAt(row, i), b = ds->valueAt(other, i);
            ds->setValueAt(row, i, b);
            ds->setValueAt(other, i, a);
        }
        ds->field(QStringLiteral("lmc"))->setReadOnly(true);
        ds->moveTo(other);
    } catch (const std::exception &) {
        // A failure midway can leave the two rows partly exchanged, so the name is locked again
        // and the window closes without saving.
        ds->field(QStringLiteral("lmc"))->setReadOnly(true);
        qv::showInfo(offset < 0 ? QStringLiteral("上移列时出现错误,请重新打开网格列!")
                                : QStringLiteral("下移列时出现错误,请重新打开网格列!"),
                     this);
        reject();
    }
}

void ScannerSettingsWindow::SpeedButton4Click()
{
    swapWith(-1);
}
void ScannerSettingsWindow::SpeedButton5Click()
{
    swapWith(1);
}

// Resets the stored settings at once, without waiting for 确定. The boxes and the grid are not
// reloaded, which is why the closing message asks the operator to close and reopen the window.
void ScannerSettingsWindow::SpeedButton6Click()
{
    if (!qv::askYesNo(QStringLiteral("将会恢复到第一次使用系统时的状态,真的要恢复吗?"), this))
        return;
    try {
        resetScannerSettings(qv::conn(), m_file);
    } catch (const qv::DbError &e) {
        qv::ensureConnected();
        qv::showInfo(qv::failureText(e, QStringLiteral("恢复初始状态时出现错误!")), this);
        return;
    }
    qv::showInfo(QStringLiteral("已成功恢复,请关闭此界面,然后再打开即可!"), this);
}

// Ticks each row by index, so the cursor need not visit the rows; afterwards the first row is
// current, whichever was before.
void ScannerSettingsWindow::SpeedButton7Click()
{
    postPending();
    ClientDataSet1->disableControls();
    for (int row = 0; row < ClientDataSet1->recordCount(); ++row)
        ClientDataSet1->setValueAt(row, ClientDataSet1->fieldIndex(QStringLiteral("checkbox")), true);
    ClientDataSet1->enableControls();
    ClientDataSet1->first();
}

// Flips each row's tick on its own; an empty value counts as not ticked and becomes ticked. If
// this leaves no row ticked, SpeedButton1Click refuses the save.
void ScannerSettingsWindow::SpeedButton8Click()
{
    postPending();
    const int f = ClientDataSet1->fieldIndex(QStringLiteral("checkbox"));
    ClientDataSet1->disableControls();
    for (int row = 0; row < ClientDataSet1->recordCount(); ++row)
        ClientDataSet1->setValueAt(row, f, !ClientDataSet1->valueAt(row, f).toBool());
    ClientDataSet1->enableControls();
    ClientDataSet1->first();
}

void ScannerSettingsWindow::SpeedButton_helpClick()
{
    qv::openHelpTopic(QStringLiteral("库存管理\\商品盘点\\商品盘点管理"));
}

// Maps Escape to closing without saving and Enter to 确定. The buttons are tool buttons, which
// QDialog does not use as a default button, so Enter needs this handling.
void ScannerSettingsWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // With the focus on the grid, Enter is passed on to QDialog, so it does not save.
    if (enter && !DBGridEh1->hasFocus()) {
        auto *combo = qobject_cast<QComboBox *>(focusWidget());
        // While a combo box shows its list, Enter does not trigger the save.
        if (!(combo && combo->view()->isVisible())) {
            SpeedButton1Click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace qv::stock
