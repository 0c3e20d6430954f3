// The frames' common look: the tool-bar buttons' glyphs by their captions
// (the walk over every window in test_layout.cpp checks each tool bar), the
// pop-up menus with their separators where the windows set their items
// apart, the columns drawn bold and the olive multi-choice buttons, and the
// register trees' pictures.
#include "shell_fixture.h"
#include "tool_bar_checks.h"

#include "login/sp_tssxadd.h"
#include "login/sp_userenter.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/tool_button.h"
#include "shell/menutable.h"
#include "shell/sp_code_tree.h"
#include "shell/sp_detail_grid.h"
#include "shell/sp_xslsz.h"
#include "shell/tool_bar.h"

#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

using ToolBarTest = ShellFixture<qvtest::DbTest>;

/// The items a drawn separator of `menu` stands before: separators with a
/// shown item on both sides, one of a run, as the menu draws them.
QStringList drawnSeparators(const QMenu *menu)
{
    // Walks the actions once and notes an item when a separator is waiting in front of it. For
    // separator, A, separator, separator, hidden B, C, separator the result is C alone.
    QStringList before;
    bool itemSeen = false, pending = false;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            // Before the first shown item there is nothing to set apart, so a leading separator is
            // not kept waiting. A run of separators sets the same flag again and counts once, and
            // one at the end is never followed by an item.
            pending = itemSeen;
            continue;
        }
        // A hidden item neither uses up the waiting separator nor counts as an item before the
        // next one.
        if (!a->isVisible())
            continue;
        if (pending)
            before << a->objectName();
        pending = false;
        itemSeen = true;
    }
    return before;
}

/// Every window of the menu its own, also those the fixture stands in for.
void registerRealWindows()
{
    for (const char *a : {"cggl_cgjhgl", "xsgl_xsthgl", "cggl_cgjhmx", "cwgl_fkdgl"})
        qv::unregisterAction(QString::fromLatin1(a));
}

// Triggers a main window action and returns the sub-window that is active afterwards, or null when
// there is no such action or no active sub-window. Callers look for their controls below the
// returned widget.
QWidget *openWindow(Tsp_main_frm *main, const char *action)
{
    QAction *a = main->action(QString::fromLatin1(action));
    if (!a)
        return nullptr;
    a->trigger();
    // Lets the queued events run, so that the window just opened has become the active one before
    // it is asked for.
    qvtest::pump();
    QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
    return sub;
}

TEST(ToolGlyphs, CaptionsTakeTheGlyphOfTheirVerbFromTheTheme)
{
    struct Case {
        const char *caption;
        const char *glyph; // "" : the caption alone
    };
    // Similar captions can need different glyphs: 删除 and 批量删除 take edit-delete, but 删除全部 takes
    // edit-clear. The access key plays no part, as 退出&Q and 退出Q share one glyph, nor does a word
    // in front, as in 库存信息的网格列.
    const Case cases[] = {
        {"添加&N", "document-new"},      {"修改&E", "document-edit"},       {"删除&D", "edit-delete"},
        {"批量删除&A", "edit-delete"},   {"删除全部&C", "edit-clear"},      {"打印&P", "document-print"},
        {"打印小票[F9]", "document-print"}, {"查询&F", "edit-find"},        {"全部&A", "view-refresh"},
        {"导出&C", "document-export"},   {"导出图片", "document-export"},   {"网格列&T", "view-form-table"},
        {"库存信息的网格列&T", "view-form-table"}, {"帮助&K", "help-contents"}, {"退出&Q", "application-exit"},
        {"退出Q", "application-exit"},   {"开新单&N", "document-new"},      {"保存&S", "document-save"},
        {"上一笔&F", "go-previous"},     {"下一笔&N", "go-next"},           {"邮件设置&C", "configure"},
        {"▼", ""},                        {"多仓库", ""},                     {"反选", "edit-select"},
        {"反选&F", "edit-select"},        {"打开", "document-open"},          {"查找", "edit-find"},
        {"大纲", "view-list-tree"},       {"预览", "document-print-preview"}, {"图片", "insert-image"},
        {"文本", "insert-text"},          {"线", "insert-horizontal-rule"},   {"矩形", "draw-rectangle"},
        {"条码", "view-barcode"},         {"添加区", "document-new"},         {"打印条码", "document-print"},
        // the buttons of their own beside buttons with glyphs
        {"开启盘点&N", "media-playback-start"}, {"盘点枪&E", "scanner"},   {"采购单据", "document-multiple"},
        {"销售单据", "document-multiple"}, {"交班&N", "system-switch-user"}, {"按钮大小&H", "zoom-fit-best"},
        {"冲款&E", "view-bank-account"},
    };
    for (const Case &c : cases) {
        // The captions are UTF-8 in the source; read as Latin-1 they would match none of the
        // verbs.
        const QString caption = QString::fromUtf8(c.caption);
        EXPECT_EQ(qv::toolGlyphName(caption), QString::fromUtf8(c.glyph)) << c.caption;
        // every glyph named is one the shipped theme draws
        if (*c.glyph)
            EXPECT_FALSE(qv::themeGlyph(QString::fromUtf8(c.glyph)).isNull()) << c.glyph;
        // A new parent for each caption; it owns the button made below and deletes it at the end
        // of the round.
        QWidget bar;
        QToolButton *b = qv::toolBarButton(&bar, QStringLiteral("SpeedButton1"), caption);
        EXPECT_TRUE(qv::hasToolBarLook(b)) << c.caption;
        // For an empty glyph name the first character is the terminating zero, so !*c.glyph is
        // true and the icon must be null; for any other name there must be an icon.
        EXPECT_EQ(b->icon().isNull(), !*c.glyph) << c.caption;
        EXPECT_EQ(b->text(), caption) << "the caption stays as given";
    }
    QWidget bar;
    QToolButton *b = qv::toolBarButton(&bar, QStringLiteral("SpeedButton12"), QStringLiteral("分配"));
    // 分配 has no glyph, so the button starts without an icon and the one seen after
    // setToolCaption() can only come from the new caption.
    EXPECT_TRUE(b->icon().isNull());
    qv::setToolCaption(b, QStringLiteral("设置&H"));
    EXPECT_FALSE(b->icon().isNull()) << "a caption given later brings its glyph";
    EXPECT_TRUE(qv::hasToolBarLook(b));
}

// Opens each window by its menu action and compares the separators its pop-up menus would draw
// with the table. The expected entries are the object names of the items that follow a separator,
// not their captions.
TEST_F(ToolBarTest, PopUpMenusDrawTheirSeparatorsWhereTheWindowsSetTheirItemsApart)
{
    const LocalPosDatabase localPos(m_home);
    registerRealWindows();
    showMainWithEveryWindow();
    struct Case {
        const char *action;
        const char *menu;
        QStringList before; // the items a drawn separator stands before
    };
    // The print menu is set apart at the same item in several windows, so the list is shared.
    const QStringList print{QStringLiteral("N61")};
    const Case cases[] = {
        // document lists: print | designs; list | lines (| payments); each grid apart
        {"cggl_cgjhgl", "PopupMenu1", print},
        {"cggl_cgjhgl", "PopupMenu2", {QStringLiteral("N63")}},
        {"cggl_cgjhgl", "PopupMenu3", {QStringLiteral("N9")}},
        {"xsgl_posgl", "PopupMenu1", print},
        {"xsgl_posgl", "PopupMenu2", {QStringLiteral("N63"), QStringLiteral("N631")}},
        {"xsgl_posgl", "PopupMenu3", {QStringLiteral("N9"), QStringLiteral("N1")}},
        // the payment list sets only its print apart
        {"cwgl_fkdgl", "PopupMenu1", print},
        {"cwgl_fkdgl", "PopupMenu2", {}},
        {"cwgl_fkdgl", "PopupMenu3", {}},
        // a register and a report window
        {"jcxx_ryxx", "PopupMenu1", print},
        {"kcgl_spkccbfxb", "PopupMenu1", print},
        {"kcgl_spkccbfxb", "PopupMenu20", {QStringLiteral("N64")}},
        // the goods browser and the stock window: print | designs, each tab's menu
        {"jcxx_spxx", "PopupMenu1", print},
        {"kcgl_spkc", "PopupMenu1", {QStringLiteral("N202")}},
        {"kcgl_spkc", "PopupMenu11", {QStringLiteral("N212")}},
    };
    // Rows of the same window follow each other and trigger its action again; each row looks its
    // menu up anew in the sub-window that is active then.
    for (const Case &c : cases) {
        QWidget *w = openWindow(main, c.action);
        ASSERT_TRUE(w) << c.action;
        auto *menu = w->findChild<QMenu *>(QString::fromLatin1(c.menu));
        ASSERT_TRUE(menu) << c.action << ' ' << c.menu << " in " << w->objectName().toStdString();
        EXPECT_EQ(drawnSeparators(menu), c.before) << c.action << ' ' << c.menu;
        // Qt leaves out leading, trailing and repeated separators only while this property is on.
        // drawnSeparators() counts by that rule, so without the property its result would not
        // describe the menu on the screen.
        EXPECT_TRUE(menu->separatorsCollapsible());
    }
    main->N4Click();
    qvtest::pump();
}

TEST_F(ToolBarTest, ColumnsAndButtonsWearTheFontsAndColoursTheWindowsName)
{
    const LocalPosDatabase localPos(m_home);
    registerRealWindows();
    showMainWithEveryWindow();
    struct BoldCase {
        const char *action;
        const char *grid;
        const char *field;
        bool bold;
    };
    // Bold and plain columns of the same grid stand side by side, so making a whole grid bold
    // would fail as surely as making none.
    const BoldCase bold[] = {
        {"kcgl_kcbj", "DBGridEh1", "sumkcsl", true},       {"kcgl_kcbj", "DBGridEh1", "spkcxx", false},
        {"kcgl_spkccbfxb", "DBGridEh1", "kcsl", true},      {"kcgl_spkccbfxb", "DBGridEh1", "kcje", true},
        {"kcgl_spkccbfxb", "DBGridEh1", "qcsl", false},
    };
    for (const BoldCase &c : bold) {
        QWidget *w = openWindow(main, c.action);
        ASSERT_TRUE(w) << c.action;
        // Set once a grid with the field turns up; without it, a misspelt grid or field name would
        // run through the loop and check nothing.
        bool found = false;
        // A window may hold more than one grid of this name. Those without the field are passed
        // over, and each one that has it is checked.
        for (auto *grid : w->findChildren<qv::DataGrid *>(QString::fromLatin1(c.grid))) {
            qv::DataGridColumn *col = grid->columnByField(QString::fromLatin1(c.field));
            if (!col)
                continue;
            found = true;
            EXPECT_EQ(col->isBold(), c.bold) << c.action << ' ' << c.field;
            // the cells are drawn in the column's font
            const QVariant font = grid->model()->index(0, col->index()).data(Qt::FontRole);
            // In an empty grid there is no cell to ask, so the drawn font is compared only when
            // there are rows. The column's own flag is checked in either case.
            if (grid->model()->rowCount() > 0)
                EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), c.bold) << c.action << ' ' << c.field;
        }
        EXPECT_TRUE(found) << c.action << ' ' << c.field;
    }

    // the multi-choice buttons of the query dialogs in olive
    struct ColourCase {
        const char *action;
        const char *button;
    };
    const ColourCase colours[] = {
        {"xsgl_qbposxsspmxb", "SpeedButton81"}, // 多仓库 of the all-POS sales reports
        {"cggl_cgjhgl", "SpeedButton81"},     // 多仓库 of a list's query dialog
    };
    for (const ColourCase &c : colours) {
        QWidget *w = openWindow(main, c.action);
        ASSERT_TRUE(w) << c.action;
        // Starts as an invalid colour, so a dialog without the button fails the comparison with
        // olive instead of passing unseen.
        QColor seen;
        bool opened = false;
        // Called with the dialog when one is opened modally; the value it returns serves as the
        // dialog's result. It holds references to locals of this round, so it must be taken away
        // before they go.
        rec().onModal = [&](QDialog *d) {
            opened = true;
            if (auto *b = d->findChild<QToolButton *>(QString::fromLatin1(c.button)))
                seen = b->palette().color(QPalette::Active, QPalette::ButtonText);
            // Rejected leaves the dialog as if cancelled, so only its looks are tested and no
            // query is confirmed.
            return int(QDialog::Rejected);
        };
        // Clicks the first visible button whose caption begins with 查询 and stops there, so that
        // one dialog is opened for each window.
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->isVisible() && b->text().startsWith(QStringLiteral("查询"))) {
                b->click();
                break;
            }
        qvtest::pump();
        // Tells a dialog that never opened from one whose button has the wrong colour.
        EXPECT_TRUE(opened) << c.action;
        EXPECT_EQ(seen, QColor(QStringLiteral("olive"))) << c.action << ' ' << c.button;
        // `seen` and `opened` end with this round, and a handler left in place would write to them
        // later.
        rec().onModal = nullptr;
    }
    main->N4Click();
    qvtest::pump();
}

// Opens the register's edit window through its add button and inspects the buttons from inside the
// modal handler, while the dialog exists.
TEST_F(ToolBarTest, RegisterEditWindowsButtonsWearTheToolBarLook)
{
    showMainWithEveryWindow();
    QWidget *w = openWindow(main, "jcxx_bbyhl"); // 币别与汇率
    ASSERT_TRUE(w);
    QStringList looked, faults;
    rec().onModal = [&](QDialog *d) {
        // A name that is not found is simply not listed in `looked`; the count after the click
        // turns that into a failure.
        for (const char *name : {"SpeedButton57", "SpeedButton58", "SpeedButton_help", "SpeedButton1", "SpeedButton2"})
            if (auto *b = d->findChild<QToolButton *>(QString::fromLatin1(name))) {
                looked << b->objectName();
                // A button is at fault if it lacks either the common look or a picture; both are
                // gathered so that one message names all of them.
                if (!qv::hasToolBarLook(b) || b->icon().isNull())
                    faults << b->objectName();
            }
        return int(QDialog::Rejected);
    };
    // The list is complete before the first click, so a button of the same name in the dialog,
    // which is SpeedButton2 too, is not clicked by this loop.
    for (QToolButton *b : w->findChildren<QToolButton *>())
        if (b->objectName() == QLatin1String("SpeedButton2") && b->isEnabled()) // 添加
            b->click();
    qvtest::pump();
    rec().onModal = nullptr;
    // Five means that each name was found and that the dialog opened once; a second opening would
    // bring the count to ten.
    EXPECT_EQ(looked.size(), 5);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(' ').toStdString();
    main->N4Click();
    qvtest::pump();
}

TEST_F(ToolBarTest, TheStartPageAndTheLoginWindowShowTheProgramsOwnPictures)
{
    // Set before the main window is shown, so that the start page opens with this user in place.
    cur_user.czybh = QStringLiteral("00000");
    showMain(); // opens the start page
    for (const char *name : {"Image1", "Image2"}) {
        auto *picture = main->findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_TRUE(picture) << name;
        // A label whose picture file could not be loaded has a null pixmap, so this also fails
        // when the file is not found.
        EXPECT_FALSE(picture->pixmap().isNull()) << name << " shipped in the program folder";
        EXPECT_TRUE(picture->hasScaledContents()) << name;
    }
    // The login window is only constructed, not shown, so the checks below hold for the state its
    // constructor leaves.
    Tsp_userenter_frm login;
    auto *background = login.findChild<QLabel *>(QStringLiteral("Image1"));
    ASSERT_TRUE(background);
    EXPECT_FALSE(background->pixmap().isNull());
    EXPECT_TRUE(background->hasScaledContents());
    // A child's geometry is given in its parent's coordinates, so equality with rect() means that
    // it starts at 0,0 and has the window's full size.
    EXPECT_EQ(background->geometry(), login.rect()) << "stretched over the whole window";
}

TEST(BoldColumns, ABoldColumnDrawsItsCellsBoldAndTheOthersKeepTheGridsFont)
{
    // Declared before the grid that points to it, so the grid is destroyed first and never refers
    // to a dataset that is gone.
    qv::Dataset rows;
    rows.addField(QStringLiteral("spbh"), qv::FieldType::String);
    rows.addField(QStringLiteral("kcsl"), qv::FieldType::Float);
    // The fields have to be defined before the dataset is created, and the row below is complete
    // only after post(). One row is enough to give the model a cell to ask.
    rows.createDataset();
    rows.append();
    rows.setValue(QStringLiteral("spbh"), QStringLiteral("A1"));
    rows.setValue(QStringLiteral("kcsl"), 3.0);
    rows.post();
    qv::DataGrid grid;
    grid.setDataset(&rows);
    grid.addColumn(QStringLiteral("spbh"));
    grid.addColumn(QStringLiteral("kcsl"))->setBold(true);
    // Asks the model for the font of a cell in the first row, the same role a view reads when it
    // draws the cell.
    const auto font = [&grid](int column) { return grid.model()->index(0, column).data(Qt::FontRole); };
    // A plain cell may give no font, which leaves the grid's own in use, or give one that is not
    // bold; both are accepted.
    EXPECT_FALSE(font(0).isValid() && font(0).value<QFont>().bold());
    ASSERT_TRUE(font(1).isValid());
    EXPECT_TRUE(font(1).value<QFont>().bold());
    // Only the weight may differ: the bold font must be made from the grid's font and not from a
    // default one.
    EXPECT_EQ(font(1).value<QFont>().family(), grid.font().family());
}

TEST(RegisterTreePictures, RootAndEntriesShowTheirPicturesAndAnEntryOpensWhenSelected)
{
    QStandardItemModel model;
    // The first argument is the root's caption and the list holds pairs of code and name; one pair
    // gives a root with a single child.
    load_code_tree(QStringLiteral("部门信息"), {{QStringLiteral("00000001"), QStringLiteral("销售部")}}, model);
    QStandardItem *root = model.item(0);
    ASSERT_TRUE(root && root->child(0));
    // Icons cannot be compared with each other, so each is drawn at 16 pixels in the given mode
    // and the images are compared. No view is needed for this, since the mode alone chooses the
    // picture.
    const auto picture = [](const QStandardItem *item, QIcon::Mode mode) {
        return item->data(Qt::DecorationRole).value<QIcon>().pixmap(16, mode).toImage();
    };
    const QImage rootNormal = picture(root, QIcon::Normal), entryNormal = picture(root->child(0), QIcon::Normal);
    const QImage entrySelected = picture(root->child(0), QIcon::Selected);
    ASSERT_FALSE(rootNormal.isNull());
    ASSERT_FALSE(entryNormal.isNull());
    // For an icon without a selected picture of its own, Qt's styles may tint the normal one.
    // Equal images show that the root has the same picture set for both modes.
    EXPECT_EQ(picture(root, QIcon::Selected), rootNormal) << "the root keeps its picture when selected";
    EXPECT_NE(entryNormal, rootNormal);
    EXPECT_NE(entrySelected, entryNormal) << "an entry shows picture 5 when selected";
    EXPECT_EQ(entryNormal, qv::themeGlyph(QStringLiteral("folder")).pixmap(16).toImage());
    EXPECT_EQ(entrySelected, qv::themeGlyph(QStringLiteral("folder-open")).pixmap(16).toImage());
}

} // namespace

namespace {

// The speed buttons of the attribute window, the grid-columns dialog and the
// contacts panel of the partner window are buttons of the one tool-bar look,
// each with the picture of its caption where the theme has one.
TEST_F(ToolBarTest, DialogSpeedButtonsWearTheToolBarLook)
{
    struct Case {
        const char *window;
        // A function and not a widget, so that each window is built only when its row is reached.
        // The caller takes ownership of what it returns.
        std::function<QWidget *()> make;
        QStringList buttons;
    };
    const QList<Case> cases{
        {"添加特殊属性", [] { return new Tsp_tssxadd_frm; },
         {"SpeedButton_help", "SpeedButton57", "SpeedButton1", "SpeedButton58", "SpeedButton2"}},
        {"网格列", [] { return new Tsp_xslsz_frm; },
         {"SpeedButton3", "SpeedButton1", "SpeedButton2", "SpeedButton_ok", "SpeedButton_cancel", "SpeedButton4",
          "SpeedButton5", "SpeedButton6"}},
        {"联系人", [] { return new qv::DetailGridPanel; },
         {"SpeedButton8", "SpeedButton9", "SpeedButton10", "SpeedButton11", "SpeedButton12"}},
    };
    for (const Case &c : cases) {
        // Deletes the window at the end of its round, also when an ASSERT below leaves the test
        // early.
        std::unique_ptr<QWidget> w(c.make());
        for (const QString &name : c.buttons) {
            auto *b = w->findChild<QToolButton *>(name);
            // Has to end the test on a missing button, because the two checks below use the
            // pointer.
            ASSERT_NE(b, nullptr) << c.window << ' ' << name.toStdString();
            EXPECT_TRUE(qv::hasToolBarLook(b)) << c.window << ' ' << name.toStdString();
            EXPECT_FALSE(b->icon().isNull()) << c.window << ' ' << name.toStdString();
        }
    }
}

} // namespace

namespace {

// The walk's check of cut captions: a glyph above its caption in a bar held
// lower than the two need is cut; the same bar as high as its buttons is not.
TEST(ToolGlyphs, ACaptionInABarTooLowForItIsCut)
{
    // The same bar is built twice, first held at a fixed height and then left to its layout, so
    // the check is shown both to report a cut caption and to stay silent on a whole one.
    for (const bool fixed : {true, false}) {
        QWidget window;
        auto *lay = new QVBoxLayout(&window);
        QWidget *bar = qv::newToolRow(&window, QStringLiteral("Panel1"));
        if (fixed)
            bar->setFixedHeight(45); // the pickers' bar before
        // The cast relies on newToolRow() giving the bar a QHBoxLayout. It is not checked at run
        // time, so another kind of layout there would make the calls below undefined.
        auto *row = static_cast<QHBoxLayout *>(bar->layout());
        QToolButton *b = qv::toolBarButton(bar, QStringLiteral("SpeedButton10"), QStringLiteral("未完成&B"));
        row->addWidget(b);
        row->addStretch();
        lay->addWidget(bar);
        // Takes up the rest of the window's 300 pixels, so that the bar without a fixed height
        // stays as high as its buttons need and is not stretched.
        lay->addStretch();
        window.resize(400, 300);
        window.show();
        // Layouts give their final sizes once the window is shown and its events have run;
        // measured earlier, the button's height would mean nothing.
        qvtest::pump();
        EXPECT_EQ(qvtest::captionCut(b), fixed) << b->height();
        // The bar holds one button, so the walk's check must report one fault when the height is
        // fixed and none otherwise.
        EXPECT_EQ(qvtest::toolCaptionFaults(&window, QStringLiteral("bar")).size(), fixed ? 1 : 0);
    }
}

} // namespace
