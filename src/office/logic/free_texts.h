// Long texts that other rows refer to by id (txt).
#pragma once

#include <QString>

namespace TPF_Gabinet_FunDod {

/// Stores a new text when `id` is 0. An empty text deletes the stored one. Gives the id to keep, 0 after a deletion.
int SaveText(const QString& text, int id = 0);

} // namespace TPF_Gabinet_FunDod
