#include "documents/doc_family_descriptor.h"

namespace qv::docs {

DocFamily familyOf(const qv::DocKind &kind, const QString &menuAction)
{
    DocFamily f;
    f.kind = kind;
    f.listName = QStringLiteral("sp_%1gl_frm").arg(kind.code);
    f.listCaption = kind.name + QStringLiteral("管理");
    f.menuAction = menuAction;
    f.queryName = QStringLiteral("sp_%1glfind_frm").arg(kind.code);
    return f;
}

} // namespace qv::docs
