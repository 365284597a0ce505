/*
 * Turns a row of the profile table into the pair a show stores, and a stored pair back into a
 * selected row; text without "||" falls back to the shipped text in both directions.
 */
#include "slideshow/project/profile_choice.h"

namespace project {

namespace {

bool isFullProfile(const QString& text) {
    return text.contains(QLatin1String("||"));
}

} // namespace

StoredProfile storedProfile(const output::ProfileTable& table, int row) {
    StoredProfile out;
    if (row < 0 || row >= table.count())
        return out;
    out.id = table.key(row).toInt();
    const QString current = table.current(row);
    out.text = isFullProfile(current) ? current : table.shipped(row);
    return out;
}

int restoreProfile(output::ProfileTable& table, int currentRow, std::optional<int> id,
                   const std::optional<QString>& text) {
    int row = currentRow;
    if (id) {
        // The first row with that identifier, compared as numbers ("07" is 7).
        for (int i = 0; i < table.count(); ++i) {
            bool ok = false;
            // toInt() gives 0 for a key that is not a number, so without ok such a key would match
            // identifier 0.
            if (table.key(i).toInt(&ok) == *id && ok) {
                row = i;
                break;
            }
        }
    }
    if (row < 0 || row >= table.count())
        return -1;
    if (text) {
        if (isFullProfile(*text))
            table.setCurrent(row, *text);
        else
            table.restoreShipped(row);
    }
    return row;
}

} // namespace project
