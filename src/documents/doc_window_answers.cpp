#include "documents/doc_window_answers.h"

#include "platform/core/messages.h"
#include "shell/sp_stock_public.h"

namespace qv::docs {

DocAnswerer windowAnswerer(QWidget *parent)
{
    return [parent](const DocQuestion &q) {
        if (q.notice) {
            qv::showInfo(q.text, parent);
            return true;
        }
        if (q.key == questions::negativeStock)
            return q.rows.isEmpty() || confirm_negative_stock(q.rows);
        return qv::askYesNo(q.text, parent);
    };
}

} // namespace qv::docs
