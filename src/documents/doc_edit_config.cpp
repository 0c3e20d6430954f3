/*
 * Builds and queries the declarations that describe a document edit window: header fields, partner
 * roles, and the column lists a save writes. The builder functions start from headerField and set
 * only what their field kind needs on top of HeaderField's defaults. Families register a function
 * that returns their configuration, and registeredDocFamilies runs those functions on request. The
 * column functions derive names from a finished configuration, while the finders return pointers
 * into the list they are given.
 */
#include "documents/doc_edit_config.h"

namespace qv::docs {

// With both defaults on the same day, the period runs from 00:00:00 to 23:59:59, so the end is
// later than the start and a one-day period satisfies laterThan.
QList<HeaderField> periodFields(int row)
{
    // Captions hold Chinese text and need fromUtf8; object and column names are plain ASCII, so
    // fromLatin1 is enough.
    auto period = [row](const char *date, const char *time, const char *caption, const char *column, QTime at) {
        HeaderField f = headerField(QString::fromLatin1(date), QString::fromUtf8(caption), QString::fromLatin1(column),
                                    FieldKind::DateTime, row);
        f.timeName = QString::fromLatin1(time);
        f.defaultTime = at;
        return f;
    };
    HeaderField end = period("DateTimePicker3", "DateTimePicker4", "结束日期", "jsrq", QTime(23, 59, 59));
    // Refers to the start field by its object name, so it must stay equal to the name given to the
    // start field below.
    end.laterThan = QStringLiteral("DateTimePicker1");
    return {period("DateTimePicker1", "DateTimePicker2", "开始日期", "ksrq", QTime(0, 0, 0)), end};
}

HeaderField headerField(const QString &name, const QString &caption, const QString &column, FieldKind kind, int row)
{
    HeaderField f;
    f.name = name;
    f.caption = caption;
    f.column = column;
    f.kind = kind;
    f.row = row;
    return f;
}

// The register's name column is taken to be the same as the header column. A caller whose register
// names it differently must change tableColumn on the result; codeColumn is likewise left empty
// here.
HeaderField registerField(const QString &name, const QString &caption, const QString &column, int row,
                          const QString &button, const QString &table,
                          std::function<bool(qv::PickerRegistry &pickers, QString &name, QString &code)> pick)
{
    HeaderField f = headerField(name, caption, column, FieldKind::Register, row);
    f.button = button;
    f.table = table;
    f.tableColumn = column;
    f.pick = std::move(pick);
    return f;
}

QList<HeaderField> customerStaffFields(int row)
{
    struct Copy {
        const char *name, *caption, *column, *code;
    };
    static const Copy copies[] = {{"Edit311", "业务员1", "zrxm", "zrbh"},
                                  {"Edit312", "业务员2", "kfyxm", "kfybh"},
                                  {"Edit313", "业务员3", "gdyxm", "gdybh"},
                                  {"Edit314", "业务员4", "ywyxm", "ywybh"},
                                  {"Edit315", "所属部门", "bmmc", "bmbh"}};
    QList<HeaderField> out;
    for (const Copy &c : copies) {
        HeaderField f = headerField(QString::fromLatin1(c.name), QString::fromUtf8(c.caption),
                                    QString::fromLatin1(c.column), FieldKind::PartyCopy, row);
        // The partner's row uses the same column names as the header, so one name serves as both
        // source and target.
        f.source = f.column;
        f.codeColumn = QString::fromLatin1(c.code);
        f.staffPerformance = true;
        f.width = 70;
        out << f;
    }
    return out;
}

// Names come out in order of first appearance and without duplicates, so a column that is both a
// field and a computed or fixed column is listed once.
QStringList headerColumnsOf(const DocEditConfig &config)
{
    QStringList out;
    auto add = [&out](const QString &c) {
        if (!c.isEmpty() && !out.contains(c))
            out << c;
    };
    for (const HeaderField &f : config.fields) {
        // Fields without a column are not stored, and the document number is supplied by the save
        // itself.
        if (f.column.isEmpty() || f.kind == FieldKind::Number)
            continue;
        add(f.column);
        // A code column counts only for the kinds that store a code beside the shown name; on
        // other kinds a filled codeColumn is ignored.
        if (f.kind == FieldKind::Contact || f.kind == FieldKind::Department
            || ((f.kind == FieldKind::Register || f.kind == FieldKind::PartyCopy) && !f.codeColumn.isEmpty()))
            add(f.codeColumn);
    }
    for (auto it = config.partyCopies.cbegin(); it != config.partyCopies.cend(); ++it)
        add(it.key());
    add(QStringLiteral("czybh"));
    add(QStringLiteral("czyxm"));
    add(config.totalColumn);
    for (const QString &c : config.computedColumns)
        add(c);
    for (auto it = config.fixedColumns.cbegin(); it != config.fixedColumns.cend(); ++it)
        add(it.key());
    for (auto it = config.addOnlyColumns.cbegin(); it != config.addOnlyColumns.cend(); ++it)
        add(it.key());
    return out;
}

QStringList lineColumnsOf(const DocLinesConfig &lines)
{
    QStringList out;
    for (const DocLineField &f : lines.fields) {
        if (f.name == QLatin1String("id") || f.name == QLatin1String("djbh"))
            continue;
        // Optional columns follow the line settings: with discountColumn off, zk is left out, and
        // sourceLink fields need lines.sourceLink.
        if ((f.sourceLink && !lines.sourceLink) || (f.name == QLatin1String("zk") && !lines.discountColumn))
            continue;
        out << f.name;
    }
    return out;
}

QStringList lineColumnsOf(const DocEditConfig &config)
{
    // otherLines tests true once its make function is set; its columns then replace the goods
    // lines' columns entirely.
    return config.otherLines ? config.otherLines.columns : lineColumnsOf(config.lines);
}

// The conditions are alternatives: with noLines and a fieldIs condition, a document that has lines
// still shows the field when the named field reads the value.
bool fieldShown(const HeaderField &f, bool hasLines, const std::function<QString(const QString &)> &valueOf)
{
    if (f.shownWhen.isEmpty())
        return true;
    for (const FieldCondition &c : f.shownWhen) {
        switch (c.test) {
        case FieldCondition::Test::NoLines:
            if (!hasLines)
                return true;
            break;
        case FieldCondition::Test::FieldIs:
            // Only the box text is trimmed, so a condition value with outer spaces never matches.
            // Without valueOf the condition counts as not met.
            if (valueOf && valueOf(c.field).trimmed() == c.value)
                return true;
            break;
        }
    }
    return false;
}

namespace {
QList<std::function<DocEditConfig()>> &families()
{
    // Created on first call, so registration works even from static initialisers that run before
    // this file's own.
    static QList<std::function<DocEditConfig()>> list;
    return list;
}
} // namespace

void registerDocFamily(std::function<DocEditConfig()> config) { families() << std::move(config); }

// Builds each configuration anew on every call, in registration order; callers own the copies.
QList<DocEditConfig> registeredDocFamilies()
{
    QList<DocEditConfig> out;
    for (const auto &f : families()) {
        DocEditConfig c = f();
        if (!c.kind.code.isEmpty()) // a family whose edit window is not declared (yet)
            out << std::move(c);
    }
    return out;
}

PartyRole PartyRole::supplier() { return {}; }

// The register table, its key column and its stopped column keep PartyRole's defaults, so
// customers are looked up in the same table as suppliers. Only the texts, the staff fields and the
// article-number link differ.
PartyRole PartyRole::customer()
{
    PartyRole r;
    r.word = QStringLiteral("客户");
    r.moneyCaption = QStringLiteral("收款管理");
    r.amountCaption = QStringLiteral("收款金额");
    r.afterDiscount = customerStaffFields(3);
    r.notFound = QStringLiteral("客户信息中没有这个客户编号!");
    r.stopped = QStringLiteral("这个客户编号已经被停用,不能再用!");
    r.itemTable = QStringLiteral("sp_sp_khb");
    r.itemKey = QStringLiteral("khbh");
    r.itemColumn = QStringLiteral("khlh");
    r.itemCaption = QStringLiteral("客户料号");
    return r;
}

// Clears the article-number link that the defaults would point at the suppliers' table. The money
// captions are not set here and stay the default payment ones.
PartyRole PartyRole::partner()
{
    PartyRole r;
    r.word = QStringLiteral("往来单位");
    const PartnerCheckTexts t = partnerCheckTexts();
    r.notFound = t.notFound;
    r.stopped = t.stopped;
    r.itemTable.clear();
    r.itemKey.clear();
    r.itemColumn.clear();
    r.itemCaption.clear();
    return r;
}

namespace {
// The result points into `fields`: it is valid only while that list lives and is not changed, so
// don't pass a temporary list and keep the pointer.
const HeaderField *firstField(const QList<HeaderField> &fields, const std::function<bool(const HeaderField &)> &test)
{
    for (const HeaderField &f : fields)
        if (test(f))
            return &f;
    return nullptr;
}
} // namespace

const HeaderField *findField(const QList<HeaderField> &fields, const QString &name)
{
    return firstField(fields, [&name](const HeaderField &f) { return f.name == name; });
}

const HeaderField *fieldOfKind(const QList<HeaderField> &fields, FieldKind kind)
{
    return firstField(fields, [kind](const HeaderField &f) { return f.kind == kind; });
}

const HeaderField *fieldOfColumn(const QList<HeaderField> &fields, const QString &column)
{
    return firstField(fields, [&column](const HeaderField &f) { return f.column == column; });
}

const HeaderField *pointsPaymentField(const QList<HeaderField> &fields)
{
    return firstField(fields, [](const HeaderField &f) {
        return f.kind == FieldKind::Money && f.money == MoneyRule::PointsPayment;
    });
}

const HeaderField *findRole(const QList<HeaderField> &fields, FieldRole role)
{
    for (const HeaderField &f : fields)
        if (f.role == role)
            return &f;
    return nullptr;
}

HeaderField copyField(FieldKind kind, const QString &name, const QString &caption, const QString &column,
                      const QString &source, int row, int width)
{
    HeaderField f = headerField(name, caption, column, kind, row);
    f.source = source;
    f.width = width;
    return f;
}

// Moves nothing before the insertion point and keeps the order of `extra`: with `after` at index
// 2, two extras land at 3 and 4.
void insertFieldsAfter(QList<HeaderField> &fields, const QString &after, const QList<HeaderField> &extra)
{
    qsizetype at = fields.size();
    // Runs to the end without stopping, so among fields of the same name the last one decides,
    // whereas findField returns the first.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].name == after)
            at = i + 1;
    for (qsizetype i = 0; i < extra.size(); ++i)
        fields.insert(at + i, extra[i]);
}

} // namespace qv::docs
