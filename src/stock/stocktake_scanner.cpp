#include "stock/stocktake_scanner.h"
#include "documents/doc_lines_run.h"

#include "goods/stocktake_figures.h"
#include "login/login_state.h"
#include "platform/core/codecs.h"
#include "platform/core/format.h"
#include "platform/core/line_reader.h"
#include "platform/core/messages.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/excel/workbook_reader.h"

#include <algorithm>
#include "platform/excel/xls_writer.h"
#include "shell/cur_sz.h"
#include "shell/sp_doc_settings.h"
#include "shell/sp_excel_import.h"
#include "shell/sp_grid_public.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <optional>

namespace qv::stock {

namespace {

const QString kPerWarehouse = QStringLiteral("在单据中录入(仓库要区分)");
const QString kGoodsEntered = QStringLiteral("在商品信息中录入");
const QString kTabItem = QStringLiteral("制表符(\t)");
const QString kNotSetUpImport = QStringLiteral("请先到从盘点枪导入设置界面进行相关设置好后,再点击从盘点枪导入!");
const QString kNotSetUpExport = QStringLiteral("请先到导出到盘点枪设置界面进行相关设置好后,再点击导出到盘点枪!");
const QString kImportFailed = QStringLiteral("导入数据时出现错误!");
const QString kStem = QStringLiteral("wgl");

QString item(const char *name)
{
    return QString::fromLatin1(name);
}

const login::SpecialAttribute *attributeOf(const QString &code)
{
    for (const login::SpecialAttribute &a : login::loaded_special_attributes())
        if (a.zdbh.compare(code, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

bool isText(const login::SpecialAttribute &a)
{
    return a.zdnx.compare(QLatin1String("nvarchar"), Qt::CaseInsensitive) == 0;
}

// The settings' own checks shared by the windows' runs (the save checks
// them with their messages first).
bool ready(const ScannerSettings &s)
{
    if (s.wjmc.isEmpty() || (s.wjgs != kScannerExcel && s.wjgs != kScannerText))
        return false;
    const QString folder = trimFolder(s.wjlj);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return !(s.wjgs == kScannerText && s.lfgf.isEmpty());
}

} // namespace

QStringList scannerDelimiterItems()
{
    return {QStringLiteral("逗号(,)"), QStringLiteral("分号(;)"), kTabItem};
}

QString scannerPrefix(ScannerFile file)
{
    return file == ScannerFile::Import ? QStringLiteral("sppdgladd_cpdqdrsz_") : QStringLiteral("sppdgladd_");
}

QList<ScannerColumn> scannerDefaultColumns(ScannerFile file)
{
    QList<ScannerColumn> out;
    const auto add = [&out](const QString &lbh, const QString &lmc) {
        ScannerColumn c;
        c.lbh = lbh;
        c.lmc = lmc;
        c.lbm = lmc;
        out << c;
    };
    if (file == ScannerFile::Import) {
        add(QStringLiteral("spbh"), QStringLiteral("商品编号"));
        add(QStringLiteral("sptxm"), QStringLiteral("条码"));
        add(QStringLiteral("dj"), QStringLiteral("单价"));
        add(QStringLiteral("pdsl"), QStringLiteral("盘点数量"));
        for (const login::SpecialAttribute &a : login::loaded_special_attributes())
            if (a.sjlrfs == kPerWarehouse)
                add(a.zdbh, a.zdmc);
        return out;
    }
    static const char *fixed[][2] = {{"spbh", "商品编号"},          {"spmc", "商品名称"}, {"spdwmc", "库存单位"},
                                     {"spflmc", "分类名称"},        {"spgg", "商品规格"}, {"dj", "单价"},
                                     {"mrgysmc", "默认供应商名称"}, {"sptxm", "条码"},    {"kcsl", "库存数量"}};
    for (const auto &f : fixed)
        add(QString::fromLatin1(f[0]), QString::fromUtf8(f[1]));
    for (const QString &mode : {kPerWarehouse, kGoodsEntered})
        for (const login::SpecialAttribute &a : login::loaded_special_attributes())
            if (a.sjlrfs == mode)
                add(a.zdbh, a.zdmc);
    return out;
}

ScannerSettings loadScannerSettings(QSqlDatabase db, ScannerFile file)
{
    const DocSettings rows = DocSettings::load(db, scannerPrefix(file));
    ScannerSettings s;
    s.wjmc = rows.value(item("wjmc"));
    s.wjgs = rows.value(item("wjgs"));
    s.wjlj = rows.value(item("wjlj"));
    s.lfgf = rows.value(item("lfgf"));
    if (file == ScannerFile::Import) {
        s.header = !rows.has(item("drdyhwlmc")) || rows.value(item("drdyhwlmc")) == QLatin1String("Y");
    } else {
        s.trailing = !rows.has(item("hwhlfgf")) || rows.value(item("hwhlfgf")) == QLatin1String("Y");
        s.header = !rows.has(item("dcdyhhlbm")) || rows.value(item("dcdyhhlbm")) == QLatin1String("Y");
    }
    QSet<QString> seen;
    for (const auto &[key, row] : rows.numbered(kStem)) {
        ScannerColumn c;
        c.lbh = row.mc;
        if (c.lbh.isEmpty() || seen.contains(c.lbh.toLower()))
            continue;
        // an attribute removed from the definitions leaves the grid
        if (c.lbh.startsWith(QLatin1String("zd"), Qt::CaseInsensitive) && !attributeOf(c.lbh))
            continue;
        const QStringList parts = row.sz.split(QLatin1Char('/'));
        c.lmc = parts.value(0);
        if (file == ScannerFile::Import) {
            c.column = row.sz.section(QLatin1Char('/'), 1).toInt();
        } else {
            c.lbm = parts.value(1);
            c.width = row.sz.section(QLatin1Char('/'), 2).toInt();
            c.exported = row.cs == QLatin1String("Y");
        }
        seen.insert(c.lbh.toLower());
        s.columns << c;
    }
    for (const ScannerColumn &c : scannerDefaultColumns(file))
        if (!seen.contains(c.lbh.toLower()))
            s.columns << c;
    return s;
}

void saveScannerOptions(QSqlDatabase db, ScannerFile file, const ScannerSettings &s)
{
    const QString prefix = scannerPrefix(file);
    const auto kept = [](const char *key, const char *label, const QString &value) {
        DocSettingWrite w;
        w.item = QString::fromLatin1(key);
        w.keep = true;
        w.row.mc = QString::fromUtf8(label);
        w.row.sz = value;
        return w;
    };
    const auto flag = [&kept](const char *key, const char *label, bool atDefault) {
        DocSettingWrite w = kept(key, label, QStringLiteral("N"));
        w.keep = !atDefault;
        return w;
    };
    QList<DocSettingWrite> writes{kept("wjmc", "文件名称", s.wjmc), kept("wjgs", "文件格式", s.wjgs),
                                  kept("wjlj", "文件路径", s.wjlj)};
    DocSettingWrite delimiter = kept("lfgf", "列分隔符", s.lfgf);
    delimiter.keep = !s.lfgf.isEmpty();
    writes << delimiter;
    if (file == ScannerFile::Import) {
        writes << flag("drdyhwlmc", "导入第一行为列名称", s.header);
    } else {
        writes << flag("hwhlfgf", "行尾含列分隔符", s.trailing) << flag("dcdyhhlbm", "导出第一行为列别名", s.header);
    }
    writeDocSettings(db, prefix, writes);
}

void saveScannerColumns(QSqlDatabase db, ScannerFile file, const ScannerSettings &s)
{
    QList<DocSettingRow> rows;
    for (const ScannerColumn &c : s.columns) {
        DocSettingRow r;
        r.mc = c.lbh;
        if (file == ScannerFile::Import) {
            r.sz = c.lmc + QLatin1Char('/') + (c.column > 0 ? QString::number(c.column) : QString());
            r.cs = QStringLiteral("N");
        } else {
            r.sz = c.lmc + QLatin1Char('/') + c.lbm + QLatin1Char('/') + QString::number(c.width);
            r.cs = c.exported ? QStringLiteral("Y") : QStringLiteral("N");
        }
        rows << r;
    }
    replaceNumberedDocSettings(db, scannerPrefix(file), kStem, rows);
}

void resetScannerSettings(QSqlDatabase db, ScannerFile file)
{
    if (file == ScannerFile::Import)
        clearDocSettings(db, scannerPrefix(file));
    else // the import's keys continue this prefix: they are not this window's
        clearDocSettings(db, scannerPrefix(file), {scannerPrefix(ScannerFile::Import).mid(scannerPrefix(file).size())});
}

QString trimFolder(const QString &folder)
{
    QString f = folder;
    while (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')))
        f.chop(1);
    return f;
}

QString scannerDelimiter(const QString &box)
{
    if (box == QStringLiteral("逗号(,)"))
        return QStringLiteral(",");
    if (box == QStringLiteral("分号(;)"))
        return QStringLiteral(";");
    if (box == kTabItem)
        return QStringLiteral("\t");
    return box;
}

QStringList splitScannerLine(const QString &line, const QString &delimiter)
{
    if (line.isEmpty() || delimiter.isEmpty())
        return line.isEmpty() ? QStringList{} : QStringList{line};
    QStringList fields = line.split(delimiter);
    if (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast(); // a delimiter at the end adds no field
    return fields;
}

QString scannerLineTooLong(int line)
{
    return QStringLiteral("文本的第%1行:超过%2个字符,不能导入!").arg(line).arg(kScannerLineMaxChars);
}

QString scannerTooManyLines()
{
    return QStringLiteral("文本文件超过%1行,不能导入,请把数据分成几个较小的文件再导入!").arg(kScannerMaxLines);
}

QString scannerFilePath(const ScannerSettings &s)
{
    const QString ext = s.wjgs == kScannerExcel ? QStringLiteral(".xls") : QStringLiteral(".txt");
    return QDir(trimFolder(s.wjlj)).filePath(s.wjmc + ext);
}

// ---------------------------------------------------------------------------
// Reading the scanner's file

namespace {

/// One mapped attribute of the import.
struct MappedAttribute {
    const login::SpecialAttribute *def;
    int column;
};

/// A record's failure: the message ends the run and the run's lines go.
struct RunFailure {
    QString message;
};

QVariantMap recordOf(const QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i).toLower(), q.value(i));
    return m;
}

double number(const QVariantMap &m, const char *field)
{
    return m.value(QString::fromLatin1(field)).toDouble();
}

QString valueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
        return decimalText(v.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.time() == QTime(0, 0) ? t.date().toString(Qt::ISODate)
                                       : t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

std::optional<QDateTime> parseMoment(const QString &text)
{
    for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/M/d H:mm:ss", "yyyy/M/d"}) {
        const QDateTime t = QDateTime::fromString(text.trimmed(), QString::fromLatin1(f));
        if (t.isValid())
            return t;
    }
    return std::nullopt;
}

/// A price or count field of a record: empty is 0; nullopt when it is no number.
std::optional<double> numberField(const QString &text, const QString &mask)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    bool ok = false;
    const double v = parseNumber(text, &ok);
    if (!ok)
        return std::nullopt;
    return roundByMask(v, mask);
}

/// One record of the file as read, waiting for the look-ups of its batch.
struct Record {
    int number = 0;       ///< the line (text) or row (workbook) number
    QStringList cells;    ///< the fields by column from 1 (cells[col - 1]); workbook cells trimmed
    bool skipped = false; ///< no goods number: the record only steps the bar (text)
    std::optional<double> price, count; ///< text: read with the line
    QString failure;      ///< text: the line was refused while it was read
    bool failed = false;
    // filled by the look-ups
    const QVariantMap *goods = nullptr;
    QString barcode;
    QList<std::pair<QString, QVariant>> values; ///< the attribute values of the line
    QJsonObject stockKey;                        ///< the stock row's key: goods number and attribute values
    int stock = -1;                              ///< the stock row's index in the batch's rows, -1 none

    QString field(int col) const { return col > 0 && col <= cells.size() ? cells[col - 1] : QString(); }
};

/// The rows of one look-up by key: `sql` reads one row per key of the JSON
/// array bound as :keys, the key itself first (as qv_key). One statement for
/// every key of a batch.
QHash<QString, QVariantMap> rowsByKey(QSqlDatabase db, const QString &sql, const QSet<QString> &keys,
                                      const QVariantMap &params = {})
{
    QHash<QString, QVariantMap> out;
    if (keys.isEmpty())
        return out;
    QJsonArray list;
    for (const QString &k : keys)
        list.append(k);
    QVariantMap p = params;
    p.insert(QStringLiteral("keys"), QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    QSqlQuery q = exec(db, sql, p);
    while (q.next()) {
        QVariantMap row = recordOf(q);
        out.insert(row.take(QStringLiteral("qv_key")).toString(), row);
    }
    return out;
}

/// Reads a scanner file's records into stocktake lines. The records come in
/// batches: a batch's goods, extra barcodes and stock rows are read by one
/// statement each, whatever the records hold, and its lines are then
/// appended in file order, each checked at its turn, so a run ends at its
/// first refused record with that record's message, as if the records were
/// read one by one.
class Importer {
public:
    /// Records read before their look-ups: a few hundred keep the
    /// statements few and the batch small beside the lines.
    static constexpr int kBatch = 500;

    Importer(QSqlDatabase db, qv::Dataset *lines, const QString &ckbh, const QString &priceSource)
        : m_db(db), m_lines(lines), m_ckbh(ckbh), m_source(priceSource)
    {}

    int spbh = 0, sptxm = 0, dj = 0, pdsl = 0;
    QList<MappedAttribute> attributes;
    bool excel = false;
    /// Called after each line appended and each skipped text line; false stops the run.
    std::function<bool()> step;
    int added = 0;

    /// Takes a record; a full batch, or a refused one, is appended at once.
    void add(Record r)
    {
        const bool failed = r.failed;
        m_batch.push_back(std::move(r));
        if (failed || int(m_batch.size()) >= kBatch)
            flush();
    }

    /// Appends the lines of the records taken so far, in order; throws
    /// RunFailure at the first refused record (empty: stopped).
    void flush()
    {
        std::vector<Record> batch;
        batch.swap(m_batch);
        // records [0, end) passed every check so far; `batch[end]` is refused
        size_t end = batch.size();
        for (size_t i = 0; i < end; ++i)
            if (batch[i].failed)
                end = i;

        // the goods, by their numbers
        QSet<QString> codes;
        for (size_t i = 0; i < end; ++i)
            if (!batch[i].skipped)
                codes.insert(code(batch[i]));
        const QHash<QString, QVariantMap> goods =
            rowsByKey(m_db,
                      QStringLiteral("select x.qv_key, g.* from jsonb_array_elements_text(cast(:keys as jsonb)) as x(qv_key)"
                                     " cross join lateral (select * from sp_spb as g where g.spbh = cast(x.qv_key as citext)"
                                     " limit 1) as g"),
                      codes);
        QSet<QString> barcodes;
        for (size_t i = 0; i < end; ++i) {
            Record &r = batch[i];
            if (r.skipped)
                continue;
            const auto it = goods.constFind(code(r));
            if (it == goods.cend()) {
                refuse(r, notFound(r));
                end = i;
                break;
            }
            r.goods = &it.value();
            r.barcode = sptxm > 0 ? r.field(sptxm) : r.goods->value(QStringLiteral("sptxm")).toString();
            if (!r.barcode.isEmpty())
                barcodes.insert(r.barcode);
        }
        // the extra barcodes give the attribute values a record lacks
        const QHash<QString, QVariantMap> extras =
            attributes.isEmpty()
                ? QHash<QString, QVariantMap>()
                : rowsByKey(m_db,
                            QStringLiteral("select x.qv_key, b.* from jsonb_array_elements_text(cast(:keys as jsonb))"
                                           " as x(qv_key) cross join lateral (select * from sp_sp_sptxmb as b"
                                           " where b.sptxm = cast(x.qv_key as citext) order by b.id limit 1) as b"),
                            barcodes);
        QHash<QString, int> keys; // a stock key's text -> its index
        QJsonArray stockKeys;
        for (size_t i = 0; i < end; ++i) {
            Record &r = batch[i];
            if (r.skipped)
                continue;
            try {
                attributeValues(r, extras.value(r.barcode));
            } catch (const RunFailure &f) {
                refuse(r, f.message);
                end = i;
                break;
            }
            const QString text = QString::fromUtf8(QJsonDocument(r.stockKey).toJson(QJsonDocument::Compact));
            auto it = keys.constFind(text);
            if (it == keys.cend()) {
                it = keys.insert(text, int(stockKeys.size()));
                QJsonObject key = r.stockKey;
                key.insert(QStringLiteral("qv_key"), QString::number(it.value()));
                stockKeys.append(key);
            }
            r.stock = it.value();
        }
        // the stock rows whose attribute values are the records'
        QHash<QString, QVariantMap> stock;
        if (!stockKeys.isEmpty()) {
            QSqlQuery q = exec(m_db, stockSql(),
                               {{"ckbh", m_ckbh},
                                {"keys", QString::fromUtf8(QJsonDocument(stockKeys).toJson(QJsonDocument::Compact))}});
            while (q.next()) {
                QVariantMap row = recordOf(q);
                stock.insert(row.take(QStringLiteral("qv_key")).toString(), row);
            }
        }

        for (size_t i = 0; i < end; ++i) {
            const Record &r = batch[i];
            if (!r.skipped) {
                const auto s = stock.constFind(QString::number(r.stock));
                appendLine(r, s == stock.cend() ? nullptr : &s.value());
                ++added;
            }
            if (!step())
                throw RunFailure{};
        }
        if (end < batch.size())
            throw RunFailure{batch[end].failure};
    }

private:
    QString code(const Record &r) const { return r.field(spbh).trimmed(); }

    QString where(const Record &r) const
    {
        return (excel ? QStringLiteral("Excel表的第%1行") : QStringLiteral("文本的第%1行")).arg(r.number);
    }

    QString notFound(const Record &r) const
    {
        return where(r) + (excel ? QString::number(spbh) + QStringLiteral("列:") : QStringLiteral(":"))
               + QStringLiteral("商品信息中没有商品编号为:") + messageValue(code(r)) + QStringLiteral("的信息!");
    }

    static void refuse(Record &r, const QString &message)
    {
        r.failed = true;
        r.failure = message;
    }

    /// The record's attribute values and its stock row's key: each value
    /// by its type, the mapped field first, else its extra barcode's.
    void attributeValues(Record &r, const QVariantMap &extra) const
    {
        r.stockKey = {{QStringLiteral("spbh"), r.goods->value(QStringLiteral("spbh")).toString()}};
        for (int i = 0; i < attributes.size(); ++i) {
            const login::SpecialAttribute &a = *attributes[i].def;
            QVariant value;
            if (attributes[i].column > 0)
                value = r.field(attributes[i].column);
            else if (!extra.isEmpty())
                value = extra.value(a.zdbh.toLower());
            const QString text = valueText(value);
            const QString p = QStringLiteral("a%1").arg(i);
            const QString type = a.zdnx.toUpper();
            QVariant lineValue = text;
            QJsonValue key; // null: the stock row's value is missing
            if (type == QLatin1String("FLOAT")) {
                lineValue = QVariant();
                if (!text.isEmpty()) {
                    bool ok = false;
                    const double v = parseNumber(text, &ok);
                    if (!ok)
                        throw RunFailure{kImportFailed};
                    key = decimalText(v, QStringLiteral("0.#####"));
                    lineValue = v;
                }
            } else if (type == QLatin1String("DATETIME")) {
                lineValue = QVariant();
                if (!text.isEmpty()) {
                    const std::optional<QDateTime> t = parseMoment(text);
                    if (!t)
                        throw RunFailure{kImportFailed};
                    key = t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    lineValue = *t;
                }
            } else if (type == QLatin1String("NVARCHAR")) {
                key = text; // an empty value is the stock key's missing one
            } else {
                throw RunFailure{QStringLiteral("特殊属性编号") + a.zdbh + QStringLiteral("中没有这个特殊属性类型")
                                 + type + QStringLiteral("!")};
            }
            r.stockKey.insert(p, key);
            r.values.append({a.zdbh, lineValue});
        }
    }

    /// One statement for a batch's stock rows: per key, the first row of
    /// the warehouse and goods whose kept attribute values are the key's
    /// (each compared by its type, the column named by its definition).
    QString stockSql() const
    {
        QString columns = QStringLiteral("qv_key text, spbh text");
        QString conditions;
        for (int i = 0; i < attributes.size(); ++i) {
            const login::SpecialAttribute &a = *attributes[i].def;
            const QString column = QStringLiteral("k.") + quoteIdent(a.zdbh);
            const QString p = QStringLiteral("x.a%1").arg(i);
            columns += QStringLiteral(", a%1 text").arg(i);
            const QString type = a.zdnx.toUpper();
            if (type == QLatin1String("FLOAT"))
                conditions += QStringLiteral(" and (case when %2 is null then %1 is null"
                                             " else round(%1, 5) = round(cast(%2 as numeric), 5) end)")
                                  .arg(column, p);
            else if (type == QLatin1String("DATETIME"))
                conditions += QStringLiteral(" and (case when %2 is null then %1 is null"
                                             " else %1 = cast(%2 as timestamp) end)")
                                  .arg(column, p);
            else
                conditions += QStringLiteral(" and coalesce(%1, '') = cast(%2 as citext)").arg(column, p);
        }
        return QStringLiteral("select x.qv_key, s.* from jsonb_to_recordset(cast(:keys as jsonb)) as x(%1)"
                              " cross join lateral (select kcsl, qcsl, qcdj, rksl, cksl, kcdj from sp_spkcb as k"
                              " where k.ckbh = :ckbh and k.spbh = cast(x.spbh as citext)%2 order by k.id limit 1) as s")
            .arg(columns, conditions);
    }

    /// Appends the line of record `r` (its look-ups done; `stockRow` null
    /// when the warehouse holds no matching row). A workbook's price and
    /// count are read here, after the look-ups.
    void appendLine(const Record &r, const QVariantMap *stockRow)
    {
        const QVariantMap &goods = *r.goods;
        double price = r.price.value_or(0), count = r.count.value_or(0);
        if (excel) {
            const QString at = where(r);
            if (dj > 0) {
                const std::optional<double> p = numberField(r.field(dj), cur_sz.dj);
                if (!p)
                    throw RunFailure{kImportFailed};
                if (*p < 0)
                    throw RunFailure{at + QString::number(dj) + QStringLiteral("列:单价不能小于零!")};
                price = *p;
            }
            const std::optional<double> c = numberField(r.field(pdsl), cur_sz.sl);
            if (!c)
                throw RunFailure{at + QString::number(pdsl) + QStringLiteral("列:盘点数量不是小数类型!")};
            count = *c;
        }

        goods::StocktakeFigures in;
        if (dj == 0) {
            static const QHash<QString, QString> columns{{"1", "spcbj"},  {"2", "spjj"},  {"3", "spbj"},
                                                         {"4", "spzdbj"}, {"5", "sppfj"}, {"6", "spsj"}};
            in.dj = number(goods, columns.value(m_source, QStringLiteral("-")).toLatin1().constData());
        }
        if (stockRow) {
            in.kcsl = number(*stockRow, "kcsl");
            in.qcsl = number(*stockRow, "qcsl");
            in.qcdj = number(*stockRow, "qcdj");
            in.rksl = number(*stockRow, "rksl");
            in.cksl = number(*stockRow, "cksl");
            in.kcdj = number(*stockRow, "kcdj");
        }
        if (dj == 0 && m_source == QLatin1String("8")) {
            if (cur_sz.spcbjsfs == QStringLiteral("商品成本价"))
                in.dj = number(goods, "spcbj");
            else if (cur_sz.spcbjsfs == QStringLiteral("商品进价"))
                in.dj = number(goods, "spjj");
            else
                in.dj = in.kcdj;
        }
        if (dj > 0)
            in.dj = price;
        in.pdsl = count;
        const goods::StocktakeFigures f = goods::stocktakeFigures(in);

        m_lines->append();
        const auto set = [this](const QString &name, const QVariant &v) {
            if (m_lines->field(name))
                m_lines->setValue(name, v);
        };
        for (const char *name : {"spbh", "spmc", "spgg", "spdwmc", "spflbh", "spflmc"})
            set(QString::fromLatin1(name), goods.value(QString::fromLatin1(name)));
        set(QStringLiteral("sptxm"), r.barcode);
        set(QStringLiteral("bz"), QString());
        const std::pair<const char *, double> figures[] = {
            {"kcsl", f.kcsl}, {"pdsl", f.pdsl}, {"dj", f.dj},     {"qcsl", f.qcsl}, {"qcdj", f.qcdj},
            {"rksl", f.rksl}, {"cksl", f.cksl}, {"kcdj", f.kcdj}, {"sysl", f.sysl}, {"kcje", f.kcje},
            {"pdje", f.pdje}, {"syje", f.syje}, {"qcje", f.qcje}, {"rkje", f.rkje}, {"ckje", f.ckje}};
        for (const auto &[name, v] : figures)
            set(QString::fromLatin1(name), v);
        for (const login::SpecialAttribute &a : login::loaded_special_attributes())
            if (a.sjlrfs == kGoodsEntered)
                set(a.zdbh, goods.value(a.zdbh.toLower()));
        for (const auto &[code, v] : r.values)
            set(code, v);
        m_lines->post();
    }

    QSqlDatabase m_db;
    qv::Dataset *m_lines;
    QString m_ckbh, m_source;
    std::vector<Record> m_batch;
};

/// Runs the reading of the records into `lines`: a failure or a stop puts
/// the lines back as they were before the run, its message (none after a
/// stop) the run's.
ScannerRun readRecords(qv::Dataset *lines, const std::function<ScannerRun()> &read)
{
    docs::LinesRun run(lines);
    try {
        ScannerRun done = read();
        done.completed = true;
        run.end(true);
        return done;
    } catch (const RunFailure &f) {
        run.end(false);
        return {f.message};
    } catch (const std::exception &e) {
        run.end(false);
        return {qv::failureText(e, kImportFailed)};
    }
}

} // namespace

ScannerRun pd_dr(QSqlDatabase db, const ScannerSettings &s, qv::Dataset *lines, const QString &ckbh,
                 const QString &priceSource, const ScannerProgress &progress)
{
    if (!ready(s))
        return {kNotSetUpImport};
    const QString delimiter = scannerDelimiter(s.lfgf);
    Importer run(db, lines, ckbh, priceSource);
    run.excel = s.wjgs == kScannerExcel;
    for (const ScannerColumn &c : s.columns) {
        const QString code = c.lbh.toLower();
        if (code == QLatin1String("spbh"))
            run.spbh = c.column;
        else if (code == QLatin1String("sptxm"))
            run.sptxm = c.column;
        else if (code == QLatin1String("dj"))
            run.dj = c.column;
        else if (code == QLatin1String("pdsl"))
            run.pdsl = c.column;
        else if (code.startsWith(QLatin1String("zd")) && run.attributes.size() < 20) {
            const login::SpecialAttribute *a = attributeOf(c.lbh);
            if (!a)
                return {QStringLiteral("特殊属性中没有这个特殊属性编号") + c.lbh + QStringLiteral("!")};
            run.attributes.append({a, c.column});
        }
    }
    if (run.spbh <= 0 || run.pdsl <= 0)
        return {kNotSetUpImport};
    const QString path = scannerFilePath(s);
    if (!QFileInfo(path).isFile())
        return {QStringLiteral("文件不存在,请重新到从盘点枪导入设置界面进行相关设置好后再操作!")};
    const auto step = [&progress] { return !progress.step || progress.step(); };
    run.step = step;

    if (!run.excel) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("无法打开文件:%1").arg(path).toStdString());
        // A GBK character takes one or two bytes: a line of more bytes than
        // twice the bound has more characters than the bound.
        constexpr qsizetype maxBytes = 2 * kScannerLineMaxChars;
        const auto readLine = [&file](qv::LineReader &reader, QString *line) {
            QByteArray bytes;
            switch (reader.next(&bytes)) {
            case qv::LineReader::End:
                return false;
            case qv::LineReader::Failed:
                throw std::runtime_error(QStringLiteral("无法读取文件:%1").arg(file.fileName()).toStdString());
            case qv::LineReader::TooLong:
                throw RunFailure{scannerLineTooLong(reader.lineNumber())};
            case qv::LineReader::Line:
                break;
            }
            *line = fromGbk(bytes);
            if (line->size() > kScannerLineMaxChars)
                throw RunFailure{scannerLineTooLong(reader.lineNumber())};
            return true;
        };
        // a first pass counts the lines for the progress and refuses an
        // over-long one, or more lines than a run takes, before any line is
        // added; its own bar follows the file's position, so 中断 answers
        // from the start
        int total = 0;
        try {
            const qint64 size = std::max<qint64>(1, file.size());
            if (progress.start)
                progress.start(kScannerCountSteps);
            int shown = 0;
            qv::LineReader reader(&file, maxBytes);
            for (QString line; readLine(reader, &line);) {
                if (++total > kScannerMaxLines)
                    return {scannerTooManyLines()};
                for (const int at = int(std::min(file.pos(), size) * kScannerCountSteps / size); shown < at; ++shown)
                    if (!step())
                        return {};
            }
        } catch (const RunFailure &f) {
            return {f.message};
        }
        if (!file.seek(0))
            throw std::runtime_error(QStringLiteral("无法读取文件:%1").arg(path).toStdString());
        if (progress.start)
            progress.start(total);
        return readRecords(lines, [&]() -> ScannerRun {
            qv::LineReader reader(&file, maxBytes);
            for (QString line; readLine(reader, &line);) {
                const int L = reader.lineNumber();
                if (L == 1 && s.header) {
                    if (!step())
                        throw RunFailure{};
                    continue;
                }
                Record r;
                r.number = L;
                r.cells = splitScannerLine(line, delimiter);
                const auto where = [L](int F) { return QStringLiteral("文本的第%1行%2列:").arg(L).arg(F); };
                // the price and the count as the split meets them, in column order
                QList<int> order{run.dj, run.pdsl};
                std::sort(order.begin(), order.end());
                for (const int col : order) {
                    if (r.failed || col <= 0 || col > r.cells.size())
                        continue;
                    const QString &t = r.cells[col - 1];
                    if (col == run.dj && !r.price) {
                        r.price = numberField(t, cur_sz.dj);
                        if (!r.price) {
                            r.failure = where(col) + QStringLiteral("单价不是小数类型") + messageValue(t);
                        } else if (*r.price < 0) {
                            r.failure = where(col) + QStringLiteral("单价不能小于零!");
                            r.price.reset();
                        }
                        r.failed = !r.price;
                    }
                    if (col == run.pdsl && !r.count && !r.failed) {
                        r.count = numberField(t, cur_sz.sl);
                        if (!r.count) {
                            r.failure = where(col) + QStringLiteral("盘点数量不是小数类型") + messageValue(t);
                            r.failed = true;
                        }
                    }
                }
                if (!r.failed) {
                    if (r.field(run.spbh).trimmed().isEmpty()) {
                        r.skipped = true;
                    } else if (!r.count || (run.dj > 0 && !r.price)) {
                        r.failure = kImportFailed; // fewer fields than the mapped columns
                        r.failed = true;
                    }
                }
                run.add(std::move(r));
            }
            run.flush();
            return {QStringLiteral("导入成功,共导入%1行数据").arg(run.added), run.added};
        });
    }

    // read inside the progress window, as every import reads a workbook: a
    // large one keeps the program answering, and 中断 ends the run before
    // any line is added
    const std::shared_ptr<const WorkbookRead> read = readWorkbook(path);
    if (!read)
        return {};
    const Sheet sheet = read->sheet;
    if (sheet.isNull())
        throw std::runtime_error(read->error.toStdString());
    const int first = s.header ? 2 : 1;
    // the sheet's used range, as the values span it (one value far from A1
    // is one row by one column)
    if (sheet.usedRowCount() <= first - 1 || sheet.usedColumnCount() <= 1)
        return {{}, 0, true}; // nothing to read, nothing to say
    if (progress.start)
        progress.start(sheet.rowCount() - (first - 1));
    int widest = std::max({run.spbh, run.sptxm, run.dj, run.pdsl});
    for (const MappedAttribute &a : std::as_const(run.attributes))
        widest = std::max(widest, a.column);
    return readRecords(lines, [&]() -> ScannerRun {
        // from row to row that holds a value: empty rows hold no goods number
        for (int R = sheet.nextUsedRow(first - 1); R < sheet.rowCount(); R = sheet.nextUsedRow(R + 1)) {
            if (sheet.cellText(R, run.spbh - 1).trimmed().isEmpty())
                continue; // the bar does not step
            Record r;
            r.number = R + 1;
            for (int c = 0; c < widest; ++c)
                r.cells << sheet.cellText(R, c).trimmed();
            run.add(std::move(r));
        }
        run.flush();
        return {QStringLiteral("数据导入成功!"), run.added};
    });
}

// ---------------------------------------------------------------------------
// Writing the goods list

namespace {

// The select-list item of a ticked column; empty for a column not known.
QString exportExpression(const QString &lbh, const QString &priceSource)
{
    static const QHash<QString, QString> plain{{"spbh", "hh.spbh"},
                                               {"spmc", "hh.spmc"},
                                               {"spdwmc", "hh.spdwmc"},
                                               {"spflmc", "hh.spflmc"},
                                               {"spgg", "hh.spgg"},
                                               {"mrgysmc", "hh.mrgysmc"},
                                               {"sptxm", "coalesce(b.sptxm, hh.sptxm) as sptxm"},
                                               {"kcsl", "coalesce(c.kcsl, 0) as kcsl"}};
    const QString code = lbh.toLower();
    if (plain.contains(code))
        return plain.value(code);
    if (code == QLatin1String("dj")) {
        static const QHash<QString, QString> price{{"1", "hh.spcbj"},          {"2", "hh.spjj"},  {"3", "hh.spbj"},
                                                   {"4", "hh.spzdbj"},         {"5", "hh.sppfj"}, {"6", "hh.spsj"},
                                                   {"7", "cast(0 as numeric)"}};
        QString e = price.value(priceSource);
        if (e.isEmpty())
            e = cur_sz.spcbjsfs == QStringLiteral("商品成本价") ? QStringLiteral("hh.spcbj")
                : cur_sz.spcbjsfs == QStringLiteral("商品进价") ? QStringLiteral("hh.spjj")
                                                                : QStringLiteral("coalesce(c.kcdj, 0)");
        return e + QStringLiteral(" as dj");
    }
    const login::SpecialAttribute *a = attributeOf(lbh);
    if (!a || (a->sjlrfs != kPerWarehouse && a->sjlrfs != kGoodsEntered))
        return {};
    const QString column =
        (a->sjlrfs == kPerWarehouse ? QStringLiteral("b.") : QStringLiteral("hh.")) + quoteIdent(a->zdbh);
    return (isText(*a) ? QStringLiteral("coalesce(%1, '')").arg(column) : column) + QStringLiteral(" as ")
           + quoteIdent(a->zdbh);
}

} // namespace

ScannerRun pd_dc(QSqlDatabase db, const ScannerSettings &s, const QString &ckbh, const QString &priceSource,
                 const ScannerProgress &progress)
{
    QList<ScannerColumn> ticked;
    for (const ScannerColumn &c : s.columns)
        if (c.exported)
            ticked << c;
    if (!ready(s) || ticked.isEmpty())
        return {kNotSetUpExport};
    const QString path = scannerFilePath(s);
    const QString delimiter = scannerDelimiter(s.lfgf);

    QStringList select;
    QList<ScannerColumn> columns; // the ticked columns the query selects
    bool ordered = false;
    for (const ScannerColumn &c : ticked) {
        const QString e = exportExpression(c.lbh, priceSource);
        if (e.isEmpty())
            continue;
        ordered = ordered || c.lbh.compare(QLatin1String("spbh"), Qt::CaseInsensitive) == 0;
        select << e;
        columns << c;
    }
    if (columns.isEmpty())
        return {kNotSetUpExport};
    // by the goods number when it is written, then by every column written,
    // so equal runs give equal files
    QString order;
    if (ordered) {
        order = QStringLiteral(" order by hh.spbh");
        for (int i = 1; i <= columns.size(); ++i)
            order += QStringLiteral(", %1").arg(i);
    }
    // one row per goods and extra barcode; the stock row of the warehouse
    // whose kept attribute values are the barcode's
    const QString sql =
        QStringLiteral("select distinct %1 from sp_spb as hh"
                       " left join sp_sp_sptxmb as b on b.spbh = hh.spbh"
                       " left join sp_spkcb as c on c.ckbh = :ckbh and c.spbh = hh.spbh%2%3")
            .arg(select.join(QStringLiteral(", ")),
                 login::tssx_fragment(login::WarehouseSame, QStringLiteral("c"), QStringLiteral("b")), order);
    QSqlQuery q = exec(db, sql, {{"ckbh", ckbh}});
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < columns.size(); ++i)
            row << q.value(i);
        rows << row;
    }

    QFile::remove(path);
    if (s.wjgs == kScannerExcel) {
        QList<QVariantList> sheet;
        if (s.header) {
            QVariantList titles;
            for (const ScannerColumn &c : columns)
                titles << c.lbm;
            sheet << titles;
        }
        for (const QVariantList &row : std::as_const(rows)) {
            QVariantList cells;
            for (int i = 0; i < columns.size(); ++i) {
                const QString code = columns[i].lbh.toLower();
                const QVariant &v = row[i];
                if (code == QLatin1String("kcsl") || code == QLatin1String("dj"))
                    cells << roundByMask(v.toDouble(), code == QLatin1String("kcsl") ? cur_sz.sl : cur_sz.dj);
                else if (v.typeId() == QMetaType::Double)
                    cells << v.toDouble();
                else
                    cells << (v.isNull() ? QVariant() : QVariant(valueText(v)));
            }
            sheet << cells;
        }
        // told as the grids' Excel export tells it, never the writer's own words
        QString error;
        if (!writeXls(path, sheet, &error)) {
            qWarning().noquote() << "scanner workbook not written:" << path << error;
            return {kExcelExportFailed};
        }
        return {kExportDone, int(rows.size())};
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("导出数据时出现错误!")};
    const auto writeLine = [&](QString line) {
        if (!s.trailing && line.endsWith(delimiter))
            line.chop(delimiter.size());
        const QByteArray bytes = toGbk(line) + QByteArrayLiteral("\r\n");
        return file.write(bytes) == bytes.size();
    };
    if (s.header) {
        QString line;
        for (const ScannerColumn &c : columns)
            line += c.lbm + delimiter;
        if (!writeLine(line))
            return {QStringLiteral("导出数据时出现错误!")};
    }
    if (progress.start)
        progress.start(int(rows.size()));
    int written = 0;
    for (const QVariantList &row : std::as_const(rows)) {
        QString line;
        for (int i = 0; i < columns.size(); ++i) {
            const QString code = columns[i].lbh.toLower();
            QString text;
            if (code == QLatin1String("kcsl"))
                text = formatFloat(cur_sz.sl, row[i].toDouble());
            else if (code == QLatin1String("dj"))
                text = formatFloat(cur_sz.dj, row[i].toDouble());
            else
                text = valueText(row[i]);
            const int w = columns[i].width;
            if (w > 0)
                text = text.left(w).leftJustified(w, QLatin1Char(' '));
            line += text + delimiter;
        }
        if (!writeLine(line))
            return {QStringLiteral("导出数据时出现错误!"), written};
        ++written;
        if (progress.step && !progress.step())
            return {{}, written}; // stopped: the lines so far stay
    }
    return {QStringLiteral("导出成功,路径在") + path, written};
}

} // namespace qv::stock
