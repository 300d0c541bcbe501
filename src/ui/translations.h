#pragma once

#include <QString>

namespace zova {

// The program's own translation of Qt's buttons and edit menus, relative to the data folders.
QString ownTranslationFile();

} // namespace zova
