/*
 * Builds the record that the save stores from the sale window's state, its labels and its line
 * dataset. Label values go into the header as the text on display, so the sale is stored as the
 * cashier saw it.
 */
#include "pos/pos_sale_host.h"

#include "platform/dataset/dataset.h"

namespace qv::pos {

PosSale saleOf(PosSaleHost &host, double je, const QList<PosPayment> &payments)
{
    const PosSaleState &st = host.saleState();
    PosSale sale;
    sale.submitKey = st.submitKey;
    sale.header = {{"sdbh", st.sdbh}, {"sdmc", st.sdmc},   {"ckbh", st.ckbh},
                   {"ckmc", st.ckmc}, {"posjh", st.posjh}, {"je", je}};
    const std::pair<const char *, const char *> shown[] = {
        {"wldwbh", "Label208"}, {"wldwmc", "Label204"}, {"hykh", "Label201"}, {"hydj", "Label209"},
        {"zk", "Label203"},     {"bcrq", "Label103"},   {"bcmc", "Label113"}, {"posdh", "Label300"}};
    for (const auto &[column, label] : shown)
        sale.header.insert(QLatin1String(column), host.shown(QLatin1String(label)));

    Dataset &lines = host.saleLines();
    // Comes before the copy so that a line still in edit is included with its typed values. If the
    // posting rule refuses it, the exception leaves here and no sale is returned.
    lines.post();
    static const QStringList unstored = {QStringLiteral("id"), QStringLiteral("djbh"), QStringLiteral("dwjf"),
                                         QStringLiteral("str_time")};
    for (int r = 0; r < lines.loadedCount(); ++r) {
        QVariantMap line;
        for (int f = 0; f < lines.fieldCount(); ++f) {
            // Lower case is needed to match the unstored list, and it also gives the stored line
            // uniform keys.
            const QString name = lines.fieldAt(f)->name().toLower();
            if (!unstored.contains(name))
                line.insert(name, lines.valueAt(r, f));
        }
        sale.lines << line;
    }
    sale.payments = payments;
    return sale;
}

} // namespace qv::pos
