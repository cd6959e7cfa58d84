// The folders' layers: a folder includes only folders of its own tier at its level or
// below (a widget folder also any model folder), and two folders of one level never
// include each other. Read from the sources, so a new include that climbs fails here.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

struct Place {
    QString folder;  // the subsystem folder, "win" left out
    bool widget = false;
    int level = -1;  // -1: a folder without a place
};

// The model tier, lowest first, then the widget tier.
int modelLevel(const QString& f) {
    static const std::map<QString, int> levels = {
        {"platform", 0},         {"params", 1},          {"core", 2},
        {"midi", 3},             {"protocol", 4},        {"files", 5},
        {"globals", 5},          {"sequencer", 5},       {"sequencer/tools", 5},
        {"banks/browser", 5},    {"banks/librarian", 5}, {"banks/library", 5},
        {"generators/engine", 5}, {"generators/panels", 5}, {"generators/patchmaker", 5},
        {"templates", 5},        {"stores", 5},          {"performance", 5},
        {"prefs", 5},            {"editor", 6}};
    auto it = levels.find(f);
    return it == levels.end() ? -1 : it->second;
}

Place placeOf(const QString& relativeDir) {
    QStringList parts = relativeDir.split('/', Qt::SkipEmptyParts);
    Place p;
    p.widget = parts.removeAll(QStringLiteral("win")) > 0;
    const QString two = parts.mid(0, 2).join('/');
    const QString one = parts.value(0);
    if (one == QLatin1String("app")) return {one, true, 13};
    if (two == QLatin1String("ui/toolkit")) return {two, true, 10};
    if (two == QLatin1String("ui/params") || two == QLatin1String("ui/menus")) return {two, true, 11};
    p.folder = modelLevel(two) >= 0 ? two : one;
    const int model = modelLevel(p.folder);
    if (model < 0) return p;
    p.level = p.widget ? 12 : model;
    return p;
}

}  // namespace

TEST(Layers, NoFolderIncludesOneAboveIt) {
    const QDir src(QString::fromUtf8(DA1_SOURCE_DIR));
    ASSERT_TRUE(src.exists());
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
    QStringList climbs;
    std::set<std::pair<QString, QString>> edges;  // same-level includes between two folders
    std::map<std::pair<QString, QString>, QString> example;
    QDirIterator it(src.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = src.relativeFilePath(path);
        const Place from = placeOf(QFileInfo(rel).path());
        if (from.level < 0) {
            climbs << rel + ": its folder has no place in the layers";
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
        for (const QByteArray& line : f.readAll().split('\n')) {
            const auto m = include.match(QString::fromUtf8(line));
            if (!m.hasMatch()) continue;
            const QString target = m.captured(1);
            if (!QFile::exists(src.filePath(target))) continue;  // not one of ours
            const Place to = placeOf(QFileInfo(target).path());
            const QString key = from.folder + (from.widget ? "/win" : "");
            const QString toKey = to.folder + (to.widget ? "/win" : "");
            if (key == toKey) continue;
            bool up = false;
            if (!from.widget && to.widget) up = true;                          // model never includes widgets
            else if (from.widget == to.widget && to.level > from.level) up = true;
            if (to.level < 0) up = true;
            if (up) climbs << rel + " includes " + target;
            if (from.widget == to.widget && from.level == to.level) {
                edges.insert({key, toKey});
                example.emplace(std::make_pair(key, toKey), rel + " includes " + target);
            }
        }
    }
    for (const auto& [a, b] : edges)
        if (a < b && edges.count({b, a}))
            climbs << a + " and " + b + " include each other (" + example[{a, b}] + "; " + example[{b, a}] + ")";
    EXPECT_TRUE(climbs.isEmpty()) << climbs.join('\n').toStdString();
}
