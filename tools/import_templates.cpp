// import_templates: writes the register imports' template workbooks (staff,
// partners, goods) into the program folder's excel/: one Excel 97-2003 sheet
// with the titles the import reads in row 1, as the import dialogs' memos
// name them.
//
//    import_templates <folder>
#include "goods/goods_import_titles.h"
#include "partners/register_import_titles.h"
#include "platform/excel/xls_writer.h"

#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: import_templates <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const std::pair<QString, QStringList> templates[] = {
        {qv::kStaffImportTemplate, qv::staffImportTitles()},
        {qv::kPartnerImportTemplate, qv::partnerImportTitles()},
        {qv::kGoodsImportTemplate, qv::goodsImportTitles()},
    };
    for (const auto &[name, titles] : templates) {
        qv::XlsWriter w(QDir(folder).filePath(name));
        for (int c = 0; c < titles.size(); ++c) {
            w.writeString(0, c, titles[c]);
            // wide enough for the title: a Chinese character takes two digits' width
            int width = 2;
            for (const QChar ch : titles[c])
                width += ch.unicode() < 0x80 ? 1 : 2;
            w.setColumnWidth(c, std::max(8, width));
        }
        if (!w.save()) {
            std::fprintf(stderr, "%s\n", qPrintable(w.error()));
            return 1;
        }
    }
    return 0;
}
