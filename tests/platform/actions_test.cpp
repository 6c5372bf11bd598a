/*
 * Exercises a registry of named QActions and the helpers that build tool bars and menus from lists
 * of those names. The fixture registers four actions; tests then change one through the registry
 * and look for the effect on a button, a menu item, the QAction or the registry's own getters.
 * Menus and tool bars hold the registry's QAction objects themselves, so a change made by name
 * reaches them without further wiring. How an unregistered name is answered depends on a policy,
 * which tests set through a scoped object.
 */
#include "platform/actions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace platform {
namespace {

// The four actions cover the starting states: one with hint, shortcut and image index, one with a
// caption only, one disabled and one hidden. window is declared before registry because the
// registry takes its address, and so it also outlives the registry.
class ActionsTest : public ::testing::Test {
 protected:
  ActionsTest() : registry(&window) {
    // Later tests compare Names() with this order and count exactly four entries, so adding an
    // action here changes them too.
    registry.Add({.name = "AccionAnadir", .caption = "&Añadir", .hint = "Añadir camión",
                  .shortcut = QKeySequence("Ctrl+N"), .imageIndex = 0});
    registry.Add({.name = "AccionEditar", .caption = "&Editar"});
    registry.Add({.name = "AccionEliminar", .caption = "E&liminar", .enabled = false});
    registry.Add({.name = "AccionAño", .caption = "Año", .visible = false});
  }
  // Writes a separator as "-", the notation the builders take, so an expected list reads like the
  // input list.
  static QStringList Texts(const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out.push_back(a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return out;
  }
  QWidget window;
  TActionRegistry registry;
};

TEST_F(ActionsTest, EnablingByNameReachesToolBarButtonAndMenuItem) {
  // Both bars are on the stack although window is their parent. They are destroyed before the
  // fixture's window and take themselves off its child list, so nothing is deleted twice.
  QToolBar toolBar(&window);
  QMenuBar menuBar(&window);
  FillToolBar(toolBar, registry, {"AccionAnadir", "-", "AccionEliminar"});
  QMenu* menu = AddMenu(menuBar, "&Archivo", registry, {"AccionAnadir", "AccionEliminar"});
  window.show();

  QWidget* button = toolBar.widgetForAction(registry.Find("AccionEliminar"));
  ASSERT_NE(button, nullptr);
  // Index 1 holds because this menu was built without a separator; the name check below guards it.
  QAction* item = menu->actions().at(1);
  ASSERT_EQ(item->objectName(), "AccionEliminar");
  // AccionEliminar starts disabled, so each of the three passes is a real change: on, off, on.
  for (const bool enabled : {true, false, true}) {
    ASSERT_TRUE(registry.SetEnabled("AccionEliminar", enabled));
    EXPECT_EQ(button->isEnabled(), enabled);
    EXPECT_EQ(item->isEnabled(), enabled);
    EXPECT_EQ(registry.IsEnabled("AccionEliminar"), enabled);
  }
  EXPECT_TRUE(button->isVisible());
  ASSERT_TRUE(registry.SetVisible("AccionEliminar", false));
  QCoreApplication::processEvents();  // the tool bar lays its buttons out later
  EXPECT_FALSE(button->isVisible());
  EXPECT_FALSE(item->isVisible());
}

TEST_F(ActionsTest, DescriptionReachesTheAction) {
  QAction* a = registry.Find("AccionAnadir");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "&Añadir");
  EXPECT_EQ(a->toolTip(), "Añadir camión");
  EXPECT_EQ(a->statusTip(), "Añadir camión");
  EXPECT_EQ(a->shortcut(), QKeySequence("Ctrl+N"));
  // The tool tip made from the caption loses the mnemonic mark: "&Editar" gives "Editar".
  EXPECT_EQ(registry.Find("AccionEditar")->toolTip(), "Editar");  // no hint: the caption
  EXPECT_FALSE(registry.IsEnabled("AccionEliminar"));
  EXPECT_FALSE(registry.IsVisible("AccionAño"));
  // Names come in the order of adding, with disabled and hidden actions included.
  EXPECT_EQ(registry.Names(), QStringList({"AccionAnadir", "AccionEditar", "AccionEliminar", "AccionAño"}));
  EXPECT_TRUE(window.actions().contains(a));  // shortcuts live with the window

  // While an action has no hint its tool tip follows the caption; a hint set afterwards takes
  // over.
  ASSERT_TRUE(registry.SetCaption("AccionEditar", "&Modificar camión"));
  EXPECT_EQ(registry.Find("AccionEditar")->toolTip(), "Modificar camión");
  ASSERT_TRUE(registry.SetHint("AccionEditar", "Cambiar el vehículo"));
  EXPECT_EQ(registry.Find("AccionEditar")->toolTip(), "Cambiar el vehículo");
}

TEST_F(ActionsTest, ImageIndexPicksFromImagesAndSurvivesShortList) {
  EXPECT_TRUE(registry.Find("AccionAnadir")->icon().isNull());  // no images yet
  QPixmap red(8, 8), blue(8, 8);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  // The image index 0 was given before there were images, so setting the list has to refresh
  // actions that are already registered.
  registry.SetImages({QIcon(red), QIcon(blue)});
  const auto colour = [&](const char* name) {
    return registry.Find(name)->icon().pixmap(8, 8).toImage().pixelColor(4, 4);
  };
  EXPECT_EQ(colour("AccionAnadir"), QColor(Qt::red));
  ASSERT_TRUE(registry.SetImageIndex("AccionAnadir", 1));
  EXPECT_EQ(colour("AccionAnadir"), QColor(Qt::blue));
  // Index 5 is past the end of a list of two: the icon becomes empty, yet the number is kept. A
  // negative index is not kept as given, since -7 reads back as -1.
  ASSERT_TRUE(registry.SetImageIndex("AccionAnadir", 5));
  EXPECT_TRUE(registry.Find("AccionAnadir")->icon().isNull());
  EXPECT_EQ(registry.ImageIndex("AccionAnadir"), 5);
  registry.SetImageIndex("AccionAnadir", -7);
  EXPECT_EQ(registry.ImageIndex("AccionAnadir"), -1);
}

// Disabling and hiding must each block Execute on their own, so one is undone before the other is
// tried. runs is checked again at the end, which would expose a refused call that ran the handler
// anyway.
TEST_F(ActionsTest, ExecuteRunsHandlerOnlyWhenEnabledAndVisible) {
  int runs = 0;
  ASSERT_TRUE(registry.OnExecute("AccionEditar", [&] { ++runs; }));
  EXPECT_TRUE(registry.Execute("AccionEditar"));
  EXPECT_EQ(runs, 1);
  registry.SetEnabled("AccionEditar", false);
  EXPECT_FALSE(registry.Execute("AccionEditar"));
  registry.SetEnabled("AccionEditar", true);
  registry.SetVisible("AccionEditar", false);
  EXPECT_FALSE(registry.Execute("AccionEditar"));
  registry.SetVisible("AccionEditar", true);
  // A new handler replaces the old one instead of running both.
  int other = 0;
  registry.OnExecute("AccionEditar", [&] { ++other; });
  // trigger() bypasses Execute, so this tests the connection on the QAction itself.
  registry.Find("AccionEditar")->trigger();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(other, 1);
}

// Replacing a handler may drop only that handler's connection. QMenu listens to the action's
// signal as well, and cutting all connections would leave seen null.
TEST_F(ActionsTest, MenuTriggerStillReportedAfterHandlerReplaced) {
  QMenu* menu = CreatePopupMenu(&window, registry, {"AccionEditar"});
  QAction* seen = nullptr;
  QObject::connect(menu, &QMenu::triggered, [&](QAction* a) { seen = a; });
  // Called twice because the first call has no earlier handler to replace.
  registry.OnExecute("AccionEditar", [] {});
  registry.OnExecute("AccionEditar", [] {});
  registry.Find("AccionEditar")->trigger();
  EXPECT_EQ(seen, registry.Find("AccionEditar"));
}

// Separators at either end vanish and a run of them shrinks to one. Unknown names count as absent:
// in the fourth case dropping the name leaves two neighbouring separators, which merge, and in the
// fifth it leaves a leading one, which goes.
TEST_F(ActionsTest, SeparatorsAreTidied) {
  struct Case {
    QStringList items;
    QStringList expected;
  };
  const Case cases[] = {
      {{"-", "AccionAnadir", "-", "-", "AccionEditar", "-"}, {"AccionAnadir", "-", "AccionEditar"}},
      {{"-", "-"}, {}},
      {{"AccionAnadir", "AccionEditar"}, {"AccionAnadir", "AccionEditar"}},
      {{"AccionAnadir", "-", "AccionDesconocida", "-", "AccionEditar"}, {"AccionAnadir", "-", "AccionEditar"}},
      {{"AccionDesconocida", "-", "AccionEditar"}, {"AccionEditar"}},
  };
  // The last two cases hold an unregistered name, which would throw under the strict policy.
  TScopedUnknownNamePolicy ignore(TUnknownNamePolicy::Ignore);
  for (const Case& c : cases) {
    QMenu menu;
    FillMenu(menu, registry, c.items);
    EXPECT_EQ(Texts(menu.actions()), c.expected) << c.items.join(',').toStdString();
    QToolBar bar;
    FillToolBar(bar, registry, c.items);
    EXPECT_EQ(Texts(bar.actions()), c.expected) << c.items.join(',').toStdString();
  }
}

TEST_F(ActionsTest, UnknownNamesFollowThePolicy) {
  {
    TScopedUnknownNamePolicy strict(TUnknownNamePolicy::Throw);
    EXPECT_THROW(registry.SetEnabled("AccionAnadri", false), EUnknownNameError);
    EXPECT_THROW(registry.Execute("AccionAnadri"), EUnknownNameError);
    QMenu menu;
    EXPECT_THROW(FillMenu(menu, registry, {"AccionAnadri"}), EUnknownNameError);
    // A plain try block instead of EXPECT_THROW, because the error object is inspected too; the
    // failure line is reached only if Get returns.
    try {
      registry.Get("AccionAnadri");
      ADD_FAILURE() << "no error";
    } catch (const EUnknownNameError& e) {
      EXPECT_EQ(e.Name(), "AccionAnadri");
      EXPECT_NE(std::string(e.what()).find("AccionAnadri"), std::string::npos);
    }
  }
  {
    TScopedUnknownNamePolicy lax(TUnknownNamePolicy::Ignore);
    EXPECT_FALSE(registry.SetEnabled("AccionAnadri", false));
    // The list form returns false for the unknown name but still goes on to the names after it.
    EXPECT_FALSE(registry.SetEnabled(QStringList{"AccionAnadri", "AccionEditar"}, false));
    EXPECT_FALSE(registry.IsEnabled("AccionEditar"));  // the known one still changed
    EXPECT_FALSE(registry.Execute("AccionAnadri"));
    EXPECT_EQ(registry.Get("AccionAnadri"), nullptr);
  }
  EXPECT_EQ(registry.Find("AccionAnadri"), nullptr);  // Find never reports
}

// "-" is refused because the builders read it as a separator. The count of 4 shows that a refused
// Add leaves nothing behind.
TEST_F(ActionsTest, BadOrRepeatedNamesRefused) {
  EXPECT_THROW(registry.Add({.name = "AccionEditar", .caption = "x"}), std::invalid_argument);
  EXPECT_THROW(registry.Add({.name = "", .caption = "x"}), std::invalid_argument);
  EXPECT_THROW(registry.Add({.name = "-", .caption = "x"}), std::invalid_argument);
  EXPECT_EQ(registry.Names().size(), 4);
}

TEST_F(ActionsTest, PopupMenuOpensOnContextRequestAndSubMenusShareActions) {
  QWidget target(&window);
  QMenu* popup = CreatePopupMenu(&window, registry, {"AccionAnadir", "-", "AccionEditar"});
  QMenu* sub = AddSubMenu(*popup, "Más", registry, {"AccionEliminar"});
  AttachPopupMenu(target, *popup);
  window.show();
  EXPECT_EQ(target.contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_FALSE(popup->isVisible());
  // Stands in for a right click. The menu is visible once emit returns, so it opens without
  // blocking; a modal exec() would hold the test here.
  emit target.customContextMenuRequested(QPoint(1, 1));
  EXPECT_TRUE(popup->isVisible());
  popup->hide();
  registry.SetEnabled("AccionEliminar", true);
  EXPECT_TRUE(sub->actions().at(0)->isEnabled());

  // A second popup menu replaces the first.
  QMenu* other = CreatePopupMenu(&window, registry, {"AccionEditar"});
  // Attaching again has to undo the first attachment, or one request would open both menus.
  AttachPopupMenu(target, *other);
  emit target.customContextMenuRequested(QPoint(1, 1));
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(other->isVisible());
  other->hide();
}

// Once the owner is gone its action's name behaves like one never registered: Find gives null, and
// SetEnabled follows the unknown-name policy, hence the switch to Ignore before it is called.
TEST(ActionRegistryLifetime, RegistryOutlivingOwnerIsSafe) {
  auto owner = std::make_unique<QWidget>();
  TActionRegistry registry(owner.get());
  registry.Add({.name = "AccionCerrar", .caption = "Cerrar"});
  owner.reset();
  EXPECT_EQ(registry.Find("AccionCerrar"), nullptr);
  TScopedUnknownNamePolicy lax(TUnknownNamePolicy::Ignore);
  EXPECT_FALSE(registry.SetEnabled("AccionCerrar", false));
}

}  // namespace
}  // namespace platform
