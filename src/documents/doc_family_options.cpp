/*
 * Keeps two process-wide tables from a kind's code to its options, one for edit windows and one
 * for list windows; setters copy an entry in, getters hand out a pointer into the table.
 */
#include "documents/doc_family_options.h"

#include <map>

namespace qv::docs {

namespace {

std::map<QString, EditWindowOptions> &editOptions()
{
    // Built on the first call, so a setter run during static initialization elsewhere still finds
    // the map made.
    static std::map<QString, EditWindowOptions> m;
    return m;
}

std::map<QString, ListWindowOptions> &listOptions()
{
    static std::map<QString, ListWindowOptions> m;
    return m;
}

} // namespace

void setEditWindowOptions(const QString &code, const EditWindowOptions &options) { editOptions()[code] = options; }

void setListWindowOptions(const QString &code, const ListWindowOptions &options) { listOptions()[code] = options; }

const EditWindowOptions *editWindowOptions(const QString &code)
{
    const auto it = editOptions().find(code);
    // The address stays good while other codes are added, since map nodes don't move; setting the
    // same code again changes the options behind it.
    return it == editOptions().end() ? nullptr : &it->second;
}

const ListWindowOptions *listWindowOptions(const QString &code)
{
    const auto it = listOptions().find(code);
    return it == listOptions().end() ? nullptr : &it->second;
}

} // namespace qv::docs
