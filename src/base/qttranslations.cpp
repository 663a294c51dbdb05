/*
 * Installs Qt's pt_BR catalogue from Qt's translations folder on the application once; later calls
 * just return true.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace base {

bool loadQtTranslations()
{
    // Owned by the application object, installed once for the process.
    static QTranslator *installed = nullptr;
    if (installed)
        return true;
    // A failed load or install frees this translator and leaves `installed` null, so a later call
    // tries again.
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get()))
        return false;
    installed = translator.release();
    return true;
}

} // namespace base
