// fonts-qt: which font families this machine can draw, through Qt's font
// database and the font configuration's alias rules, plus a small table of
// our own for the classic families the library relies on; and the fonts a
// headless run draws with.
#include "projectfonts-qt.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <cstdlib>
#include <mutex>
#include <string>
#include <sys/stat.h>

#include "gbackend-qt.h"
#include "guithread.h"
#include "windowstate-qt.h"

namespace nuvik::gbackend {

namespace {

// The kind of face a family stands for, when none of its stand-ins is installed.
enum class FaceKind { Sans, Serif, Monospace };

struct OwnAlias {
    const char* family;
    const char* installed[2];  // tried in order
    FaceKind kind;
};

// The classic families the library and its programs rely on, for a font
// configuration with no alias rule for them (Debian's has one for Helvetica
// and Times, none for the others).
constexpr OwnAlias kOwnAliases[] = {
    {"Geneva", {"DejaVu Sans", "Liberation Sans"}, FaceKind::Sans},
    {"Helvetica", {"Liberation Sans", "DejaVu Sans"}, FaceKind::Sans},
    {"Helvetica Neue", {"Liberation Sans", "DejaVu Sans"}, FaceKind::Sans},
    {"Times", {"Liberation Serif", "DejaVu Serif"}, FaceKind::Serif},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}, FaceKind::Sans},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}, FaceKind::Serif},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono"}, FaceKind::Monospace},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}, FaceKind::Monospace},
};

using graphics::qtState;

QString installedFamily(const QString& family) {
    for (const QString& installed : QFontDatabase::families()) {
        if (installed.compare(family, Qt::CaseInsensitive) == 0) return installed;
    }
    return QString();
}

QString matchedFamily(const QFont& font) {
    return QFontInfo(font).family();
}

QString matchedFamily(const QString& family) {
    return matchedFamily(QFont(family));
}

// What a family the machine does not know at all falls back to; under fontMutex.
const QString& fallbackFamily() {
    QString& fallback = qtState().fallbackFamily;
    if (fallback.isEmpty()) fallback = matchedFamily(QStringLiteral("Nuvik No Such Family"));
    return fallback;
}

const OwnAlias* ownAliasOf(const QString& family) {
    for (const OwnAlias& alias : kOwnAliases) {
        if (family.compare(QLatin1String(alias.family), Qt::CaseInsensitive) == 0) return &alias;
    }
    return nullptr;
}

QString installedStandIn(const OwnAlias& alias) {
    for (const char* target : alias.installed) {
        QString installed = installedFamily(QLatin1String(target));
        if (!installed.isEmpty()) return installed;
    }
    return QString();
}

QString firstFixedPitchFamily() {
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family)) return family;
    }
    return QString();
}

// The configuration's default face of a kind: a font set without any of the
// stand-ins still draws, in the face a desktop would use for the kind.
QString defaultFace(FaceKind kind) {
    QFont font;
    switch (kind) {
        case FaceKind::Monospace:
            font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setStyleHint(QFont::TypeWriter);
            break;
        case FaceKind::Serif:
            font = QFont(QStringLiteral("serif"));
            font.setStyleHint(QFont::Serif);
            break;
        case FaceKind::Sans:
            font = QFont(QStringLiteral("sans-serif"));
            font.setStyleHint(QFont::SansSerif);
            break;
    }
    QString family = matchedFamily(font);
    // A configuration without alias rules may match "monospace" to any face.
    if (kind == FaceKind::Monospace && !QFontDatabase::isFixedPitch(family)) {
        QString fixed = firstFixedPitchFamily();
        if (!fixed.isEmpty()) family = fixed;
    }
    if (family.isEmpty())
        family = matchedFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    return family;
}

bool isReadableFile(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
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
    const OwnAlias* alias = ownAliasOf(name);
    if (alias == nullptr) return std::string();
    QString standIn = installedStandIn(*alias);
    if (standIn.isEmpty()) standIn = defaultFace(alias->kind);
    return standIn.toStdString();
}

std::string systemFontFamily() {
    ensureGuiApplication();
    std::lock_guard<std::mutex> lock(qtState().fontMutex);
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family().toStdString();
}

void useProjectFontsOnly() {
    // The build tree's copy first: it belongs to this very build.
    for (const char* path :
         {NUVIK_BUILD_FONTS_CONF, NUVIK_INSTALLED_FONTS_CONF, NUVIK_PACKAGED_FONTS_CONF}) {
        if (isReadableFile(path)) {
            setenv("FONTCONFIG_FILE", path, 1);
            return;
        }
    }
}

}  // namespace nuvik::gbackend
