#include "documents/doc_edit_fields.h"


namespace qv::docs {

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

HeaderField registerField(const QString &name, const QString &caption, const QString &column, int row,
                          const QString &button, const QString &table,
                          std::function<bool(QString &name, QString &code)> pick)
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
        f.source = f.column;
        f.codeColumn = QString::fromLatin1(c.code);
        f.staffPerformance = true;
        f.width = 70;
        out << f;
    }
    return out;
}

QStringList headerColumnsOf(const DocEditConfig &config)
{
    QStringList out;
    auto add = [&out](const QString &c) {
        if (!c.isEmpty() && !out.contains(c))
            out << c;
    };
    for (const HeaderField &f : config.fields) {
        if (f.column.isEmpty() || f.kind == FieldKind::Number)
            continue;
        add(f.column);
        if (f.kind == FieldKind::Contact || f.kind == FieldKind::Department
            || ((f.kind == FieldKind::Register || f.kind == FieldKind::PartyCopy) && !f.codeColumn.isEmpty()))
            add(f.codeColumn);
    }
    for (auto it = config.partyCopies.cbegin(); it != config.partyCopies.cend(); ++it)
        add(it.key());
    add(QStringLiteral("czybh"));
    add(QStringLiteral("czyxm"));
    add(config.totalColumn);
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
        if ((f.sourceLink && !lines.sourceLink) || (f.name == QLatin1String("zk") && !lines.discountColumn))
            continue;
        out << f.name;
    }
    return out;
}

namespace {
QList<std::function<DocEditConfig()>> &families()
{
    static QList<std::function<DocEditConfig()>> list;
    return list;
}
} // namespace

void registerDocFamily(std::function<DocEditConfig()> config) { families() << std::move(config); }

QList<DocEditConfig> registeredDocFamilies()
{
    QList<DocEditConfig> out;
    for (const auto &f : families())
        out << f();
    return out;
}

PartyRole PartyRole::supplier() { return {}; }

PartyRole PartyRole::customer()
{
    PartyRole r;
    r.notFound = QStringLiteral("客户信息中没有这个客户编号!");
    r.stopped = QStringLiteral("这个客户编号已经被停用,不能再用!");
    r.itemTable = QStringLiteral("sp_sp_khb");
    r.itemKey = QStringLiteral("khbh");
    r.itemColumn = QStringLiteral("khlh");
    r.itemCaption = QStringLiteral("客户料号");
    return r;
}

const HeaderField *findField(const QList<HeaderField> &fields, const QString &name)
{
    for (const HeaderField &f : fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

} // namespace qv::docs
