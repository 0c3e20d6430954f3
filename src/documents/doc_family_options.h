#pragma once
// Options of the edit and list frames that a few families declare beside
// their DocEditConfig and DocListConfig, kept by the kind's code: a window
// over a stored document that changes only its lines and writes them
// itself, and a list with its own tool bar, a fixed condition on its rows
// and its own row colour (the advance offsets, src/finance/offset_family.cpp).
// A family without options gets the frames as they are.
#include "documents/doc_draft.h"

#include <QColor>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace qv {
class Dataset;
}

namespace qv::docs {

class DocListWindow;

struct EditWindowOptions {
    /// Every header box read-only in every mode, no 开新单 and no 审核: only
    /// the lines change.
    bool readOnlyHeader = false;
    /// The family's own write in place of the frame's (saveDocument), on
    /// `draft` (its djbh is the document shown). Throws qv::Refusal (its text
    /// shown) or qv::DbError. Empty: the frame's write.
    std::function<void(QSqlDatabase db, const DocDraft &draft)> writeDocument;
};

/// One button or popup-menu item of a list's declared tool bar.
struct ListTool {
    /// Object name: one of the frame's buttons or menu items ("SpeedButton3",
    /// "N60"), or a new button added to the tool bar ("SpeedButton33").
    QString name;
    QString caption; ///< empty: the frame's caption
    /// The right's pair under the list's rights node ("k1" tests "07a4f1k1z");
    /// empty: everyone.
    QString right;
    /// The handler; empty: the frame's own (its popup menu for 打印, 导出, 网格列).
    std::function<void(DocListWindow *)> run;
};

struct ListWindowOptions {
    /// The tool bar as the family declares it: the buttons and menu items in
    /// `tools` are shown (by their rights), every other button of the frame
    /// but 帮助 and 退出 is left out, new names become buttons in the
    /// declared order before 帮助. Empty: the frame's layout.
    QList<ListTool> tools;
    /// The rights node of the declared tool bar ("07a4f1").
    QString rightsNode;
    /// A fixed condition on the header rows (program text, never typed; its
    /// values bound from `headerParams`): 最近, 全部 and the first rows show
    /// only rows meeting it.
    QString headerCondition;
    QVariantMap headerParams;
    /// The statement of the rows the list opens on (bound from
    /// `headerParams`); empty: 最近's.
    QString openingSql;
    /// The font colour of a header row instead of the frame's (approved
    /// blue, void red, done green); invalid: the grid's own.
    std::function<QColor(const qv::Dataset *header, int row)> headerColour;
};

/// Sets (again: replaces) the options of the kind `code`.
void setEditWindowOptions(const QString &code, const EditWindowOptions &options);
void setListWindowOptions(const QString &code, const ListWindowOptions &options);
/// The options of the kind `code`, or null.
const EditWindowOptions *editWindowOptions(const QString &code);
const ListWindowOptions *listWindowOptions(const QString &code);

} // namespace qv::docs
