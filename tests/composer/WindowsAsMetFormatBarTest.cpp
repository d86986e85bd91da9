// The composer as a user meets it: formatting buttons whose pictures say what they do, in the
// desktop theme's icons where it has them; menus whose underlined letters choose their items
// while open; and a window that opens wholly on the screen.
#include "composer/FormatIcons.h"
#include "platform/ScreenPlace.h"
#include "tests/composer/ComposerFixture.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>

using testing_support::ComposerFixture;
using testing_support::TempFolder;

namespace {

using WindowsAsMetComposer = ComposerFixture;

// The formatting buttons and the freedesktop names of the pictures that say what they do.
const std::pair<const char*, const char*> kButtons[] = {
    {"tlb2IncreaseFont", "format-font-size-more"},
    {"tlb2DecreaseFont", "format-font-size-less"},
    {"tlb2Bold", "format-text-bold"},
    {"tlb2Italic", "format-text-italic"},
    {"tlb2Underline", "format-text-underline"},
    {"tlb2Color", "format-text-color"},
    {"tlb2LeftJustify", "format-justify-left"},
    {"tlb2Center", "format-justify-center"},
    {"tlb2RightJustify", "format-justify-right"},
    {"tlb2Numbers", "format-list-ordered"},
    {"tlb2Bullets", "format-list-unordered"},
    {"tlb2Indent", "format-indent-more"},
    {"tlb2Outdent", "format-indent-less"},
};

// An icon theme in `folder` with one picture for each of `names`.
void makeTheme(const TempFolder& folder, const QStringList& names) {
    // The index declares a single fixed directory of 16 pixels, the size pictureOf asks for, so
    // the theme's pictures are found without scaling.
    folder.write("theme/test/index.theme", "[Icon Theme]\nName=test\nDirectories=16x16/actions\n\n"
                                           "[16x16/actions]\nSize=16\nType=Fixed\n");
    for (const QString& name : names) {
        // Every picture is the same dark blue square. Two icons of this theme can therefore be
        // told apart by name but not by their pixels, which decides how the test below compares
        // them.
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkBlue);
        // Writing an empty file first yields the full path, and the picture is then saved over it.
        const QString path = folder.write("theme/test/16x16/actions/" + name + ".png", {});
        ASSERT_TRUE(picture.save(path));
    }
}

// Makes the theme `name` (searched in `paths`) the desktop's for the life of the object.
class ThemeInUse {
public:
    // The initialisers record the current search paths and theme name before the body replaces
    // them. Both are global to the application, so without the destructor the change would leak
    // into later tests.
    ThemeInUse(const QStringList& paths, const QString& name)
        : paths_(QIcon::themeSearchPaths()), name_(QIcon::themeName()) {
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(name);
    }
    ~ThemeInUse() {
        QIcon::setThemeSearchPaths(paths_);
        QIcon::setThemeName(name_);
    }

private:
    QStringList paths_;
    QString name_;
};

QImage pictureOf(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

} // namespace

TEST_F(WindowsAsMetComposer, FormattingButtonsShowTheThemesIconsForTheirJobs) {
    TempFolder themes;
    QStringList names;
    for (const auto& [key, name] : kButtons)
        names << name;
    names.removeOne("format-text-color"); // a theme without one picture
    makeTheme(themes, names);
    // Declared after the folder and so destroyed before it: Qt is back on the old theme while the
    // folder object still exists.
    ThemeInUse theme({themes.file("theme")}, "test");
    // A window of the test's own is needed, because the fixture's was built before the theme was
    // in use.
    composer::frmMessage window{&editor};
    for (const auto& [key, name] : kButtons) {
        SCOPED_TRACE(key);
        const QIcon icon = window.tlb2.button(QString::fromLatin1(key))->action()->icon();
        ASSERT_FALSE(icon.isNull());
        // Twelve of the thirteen buttons must carry the theme's name. Only tlb2Color takes the
        // other branch, where its picture has to differ from the blue square that any theme icon
        // would show.
        if (names.contains(name))
            EXPECT_EQ(icon.name(), name);
        else
            EXPECT_NE(pictureOf(icon), pictureOf(QIcon::fromTheme(names[0])))
                << "a drawn picture stands in for the missing one";
    }
}

TEST_F(WindowsAsMetComposer, WithoutAThemeEveryFormattingButtonHasAPictureOfItsOwn) {
    ThemeInUse none({}, "no-such-theme");
    composer::frmMessage window{&editor};
    QList<QImage> seen;
    for (const auto& [key, name] : kButtons) {
        SCOPED_TRACE(key);
        const QImage picture =
            pictureOf(window.tlb2.button(QString::fromLatin1(key))->action()->icon());
        ASSERT_FALSE(picture.isNull());
        // Made in the picture's own size and format, so that a difference can come from the pixels
        // alone.
        QImage blank(picture.size(), picture.format());
        blank.fill(Qt::transparent);
        EXPECT_NE(picture, blank);
        EXPECT_FALSE(seen.contains(picture)) << "the same picture as another button";
        // Each picture is compared with all the earlier ones, so by the thirteenth button every
        // pair has been checked.
        seen << picture;
    }
}

TEST_F(WindowsAsMetComposer, UnderlinedLettersChooseItemsOfAnOpenMenu) {
    editor.changeDisplay();
    const struct {
        platform::controls::MenuItem& menu;
        Qt::Key key;
        platform::controls::MenuItem& item;
    } choices[] = {
        {w.mnuEdit, Qt::Key_S, w.mnuEditSelectAll},   {w.mnuEdit, Qt::Key_F, w.mnuEditFind},
        {w.mnuEdit, Qt::Key_U, w.mnuEditUndo},        {w.mnuEdit, Qt::Key_R, w.mnuEditRedo},
        {w.mnuView, Qt::Key_D, w.mnuEditViewDetails},
    };
    w.show();
    for (const auto& c : choices) {
        SCOPED_TRACE(c.item.name().toStdString());
        // The editor's statuses may leave Undo or Redo disabled, and a disabled item would not
        // answer to its letter.
        c.item.setEnabled(true);
        int chosen = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&c.item, &platform::controls::MenuItem::clicked, [&] { ++chosen; });
        QMenu* menu = c.menu.menu();
        // popup returns at once, unlike exec, so the test can go on to press the key while the
        // menu is open.
        menu->popup(w.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, c.key);
        // If two items of a menu shared a letter, Qt would only move the highlight between them:
        // the count would stay 0 and the menu would remain open.
        EXPECT_EQ(chosen, 1);
        EXPECT_FALSE(menu->isVisible());
        // The handler refers to this round's counter, so it must be gone before the counter goes
        // out of scope.
        QObject::disconnect(counting);
    }
}

TEST_F(WindowsAsMetComposer, OpensWhollyOnTheScreen) {
    platform::keepWindowsOnScreen();
    composer::frmMessage window{&editor};
    // Starting at 300,300 gives the placement something to correct. On a screen 800 wide, a frame
    // of 600 would end at 900.
    window.move(300, 300);
    window.show();
    QApplication::processEvents();
    // The available area leaves out panels and taskbars, and frameGeometry takes in the title bar
    // and borders, so the whole frame has to fit.
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " at "
        << window.x() << "," << window.y();
}
