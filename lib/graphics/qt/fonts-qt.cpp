// fonts-qt: which font families this machine can draw, through Qt's font
// database and the font configuration's alias rules, plus a small table of
// our own for the classic families the library relies on.
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <mutex>

#include "gbackend-qt.h"
#include "guithread.h"
#include "windowstate-qt.h"

namespace nuvik::gbackend {

namespace {

struct OwnAlias {
    const char* family;
    const char* installed[2];  // tried in order
};

// Families with no alias rule in the usual font configuration.
constexpr OwnAlias kOwnAliases[] = {
    {"Geneva", {"DejaVu Sans", "Liberation Sans"}},
    {"Helvetica Neue", {"Liberation Sans", "DejaVu Sans"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
};

using graphics::qtState;

QString installedFamily(const QString& family) {
    for (const QString& installed : QFontDatabase::families()) {
        if (installed.compare(family, Qt::CaseInsensitive) == 0) return installed;
    }
    return QString();
}

QString matchedFamily(const QString& family) {
    return QFontInfo(QFont(family)).family();
}

// What a family the machine does not know at all falls back to; under fontMutex.
const QString& fallbackFamily() {
    QString& fallback = qtState().fallbackFamily;
    if (fallback.isEmpty()) fallback = matchedFamily(QStringLiteral("Nuvik No Such Family"));
    return fallback;
}

QString ownAlias(const QString& family) {
    for (const OwnAlias& alias : kOwnAliases) {
        if (family.compare(QLatin1String(alias.family), Qt::CaseInsensitive) != 0) continue;
        for (const char* target : alias.installed) {
            QString installed = installedFamily(QLatin1String(target));
            if (!installed.isEmpty()) return installed;
        }
    }
    return QString();
}

}  // namespace

std::string resolveFontFamily(const std::string& family) {
    ensureGuiApplication();
    std::lock_guard<std::mutex> lock(qtState().fontMutex);
    QString name = QString::fromStdString(family);
    QString installed = installedFamily(name);
    if (!installed.isEmpty()) return installed.toStdString();
    // An alias rule leads elsewhere than the fallback every unknown name gets.
    QString matched = matchedFamily(name);
    if (!matched.isEmpty() && matched != fallbackFamily()) return matched.toStdString();
    return ownAlias(name).toStdString();
}

std::string systemFontFamily() {
    ensureGuiApplication();
    std::lock_guard<std::mutex> lock(qtState().fontMutex);
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family().toStdString();
}

}  // namespace nuvik::gbackend
