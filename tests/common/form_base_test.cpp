/*
 * Checks the base class of the application's windows: fitting to small screens, embedding as a
 * page in a sheet, modal answers, lazily created module pages, the look of tool bars and the
 * lifetime of actions. Simulated screens and simulated modals replace the real ones for as long as
 * their objects live, so they are created before the window is shown. The show step is counted
 * through an overridden hook, since the main rule for pages is that bringing one up runs it once
 * and not twice.
 */
#include "common/form_base.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace common {
namespace {

// Counts its show steps per object and its constructions per class, which is how the tests tell a
// reused page from a new one.
class TFormPrueba : public tFormBase {
 public:
  explicit TFormPrueba(QWidget* owner = nullptr) : tFormBase(owner) {
    setObjectName("TFormPrueba");
    setWindowTitle("Año del camión");
    resize(900, 600);
    Acciones().Add({.name = "AccionAceptar", .caption = "&Aceptar"});
    ++creados;
  }
  int vecesMostrado = 0;
  static inline int creados = 0;

 protected:
  void FormShow() override { ++vecesMostrado; }
};

// Throws while being built, to stand for a module page that cannot be created.
class TFormQueFalla : public tFormBase {
 public:
  TFormQueFalla() { throw std::runtime_error("sin tabla"); }
};

TEST(FormBaseTest, NarrowScreenShrinksWindowWideScreenKeepsIt) {
  // At 640 by 480 both sides shrink to the screen. At 699 by 800 only the width does, since a
  // height of 600 already fits. At 700 by 500 nothing changes, although the window is taller than
  // the screen.
  struct Caso {
    QRect pantalla;
    QSize esperado;
  };
  const Caso casos[] = {
      {QRect(0, 0, 640, 480), QSize(640, 480)},
      {QRect(0, 0, 699, 800), QSize(699, 600)},
      {QRect(0, 0, 700, 500), QSize(900, 600)},  // the rule starts below 700
      {QRect(0, 0, 1280, 1024), QSize(900, 600)},
  };
  for (const Caso& c : casos) {
    TPantallaSimulada pantalla(c.pantalla);
    TFormPrueba form;
    form.setMinimumWidth(800);  // contents wider than a small screen
    form.move(50, 40);
    form.show();
    EXPECT_EQ(form.size(), c.esperado) << c.pantalla.width();
    if (c.pantalla.width() < tFormBase::kAnchoPantallaAjuste) {
      // Moved back onto the screen (the window system may still add its frame).
      EXPECT_LE(form.geometry().right(), c.pantalla.right() + 10) << c.pantalla.width();
      EXPECT_LE(form.geometry().bottom(), c.pantalla.bottom() + 10) << c.pantalla.width();
    }
  }
}

TEST(FormBaseTest, EmbeddedPageNotShrunkAndFillsSheet) {
  // Narrow enough to shrink a window of its own, so an embedded page that came out smaller than
  // its sheet would show that the rule had been applied to it.
  TPantallaSimulada pantalla(QRect(0, 0, 600, 400));
  QTabWidget pestanas;
  auto* hoja = new QWidget;
  pestanas.addTab(hoja, "Vehículos");
  pestanas.resize(1000, 700);
  pestanas.show();
  auto* form = new TFormPrueba;
  // The sheet becomes the parent and so owns the form, which is why the test does not delete it.
  form->IncrustarEn(hoja);
  EXPECT_FALSE(form->isWindow());
  EXPECT_EQ(form->parentWidget(), hoja);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->geometry(), hoja->rect());
}

TEST(FormBaseTest, ShowModalAnsweredWithoutBlocking) {
  // The answer depends on the action's state, so the same responder accepts the first call and
  // rejects the second, made after the action is disabled.
  TModalesSimulados modales([](tFormBase& f) {
    EXPECT_EQ(f.windowTitle(), "Año del camión");
    return f.Acciones().IsEnabled("AccionAceptar") ? QDialog::Accepted : QDialog::Rejected;
  });
  auto form = CrearFormulario<TFormPrueba>();
  EXPECT_EQ(form->ShowModal(), QDialog::Accepted);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // The simulated modal still runs the show step, once, as showing the window for real would.
  EXPECT_EQ(form->vecesMostrado, 1);
  form->Acciones().SetEnabled("AccionAceptar", false);
  EXPECT_EQ(form->ShowModal(), QDialog::Rejected);
  {
    TModalesSimulados interior;  // nested: no responder, cancelled
    EXPECT_EQ(form->ShowModal(), QDialog::Rejected);
    EXPECT_EQ(interior.Mostrados(), QStringList{"TFormPrueba"});
  }
  // Only two of the three calls arrived here: the nested object took the middle one while it
  // lived.
  EXPECT_EQ(modales.Mostrados(), QStringList({"TFormPrueba", "TFormPrueba"}));
}

TEST(FormBaseTest, ModulePageCreatedOnceThenShownAgain) {
  QWidget hoja;
  QPointer<TFormPrueba> pagina;
  // The counter is shared by the whole class and other tests add to it, so only the difference is
  // checked.
  const int antes = TFormPrueba::creados;
  TFormPrueba* primera = MostrarPagina(pagina, &hoja, "Combustible", "No se ha podido crear el diálogo");
  ASSERT_NE(primera, nullptr);
  EXPECT_EQ(primera->vecesMostrado, 0);  // the sheet itself is not shown yet
  hoja.show();
  EXPECT_EQ(primera->vecesMostrado, 1);
  // The sheet coming up ran the show step: showing the page then does not
  // run it again; showing it once more does.
  TFormPrueba* segunda = MostrarPagina(pagina, &hoja, "Combustible", "No se ha podido crear el diálogo");
  EXPECT_EQ(segunda, primera);
  EXPECT_EQ(TFormPrueba::creados, antes + 1);
  // The sheet and the page call together count as one showing.
  EXPECT_EQ(primera->vecesMostrado, 1);
  MostrarPagina(pagina, &hoja, "Combustible", "No se ha podido crear el diálogo");
  EXPECT_EQ(primera->vecesMostrado, 2);
  // A sheet hidden and brought up again: once.
  hoja.hide();
  // Clears the note that the page was already shown, so the sheet coming up runs the show step
  // again; the page call that follows must not add another.
  primera->OlvidarMostrada();
  hoja.show();
  MostrarPagina(pagina, &hoja, "Combustible", "No se ha podido crear el diálogo");
  EXPECT_EQ(primera->vecesMostrado, 3);
  // The QPointer goes null with the page, and that is what makes the next call build a new one.
  delete primera;
  EXPECT_TRUE(pagina.isNull());  // a freed page is created anew
  ASSERT_NE(MostrarPagina(pagina, &hoja, "Combustible", "x"), nullptr);
  EXPECT_EQ(TFormPrueba::creados, antes + 2);
}

TEST(FormBaseTest, ModulePageFailureShowsMessage) {
  TRespuestasSimuladas respuestas;
  QWidget hoja;
  QPointer<TFormQueFalla> pagina;
  EXPECT_EQ(MostrarPagina(pagina, &hoja, "Stock de Repuestos",
                          "No se ha podido crear el diálogo de Stock de Repuestos"),
            nullptr);
  ASSERT_EQ(respuestas.Mostrados().size(), 1u);
  EXPECT_EQ(respuestas.Mostrados()[0].titulo, "Stock de Repuestos");
  EXPECT_EQ(respuestas.Mostrados()[0].texto, "No se ha podido crear el diálogo de Stock de Repuestos");
  EXPECT_EQ(respuestas.Mostrados()[0].tipo, TipoMensaje::Error);
  // The failed construction must leave no half-built page in the sheet.
  EXPECT_TRUE(hoja.findChildren<tFormBase*>().isEmpty());
  QPointer<TFormPrueba> otra;
  // Here the exception goes out to the caller and is not turned into a message box.
  EXPECT_THROW(MostrarPagina(otra, nullptr, "t", "x"), std::invalid_argument)
      << "a missing sheet is a programming error, not a creation failure";
}

TEST(FormBaseTest, ToolBarsTransparentAndNavigatorsFlat) {
  TFormPrueba form;
  form.resize(300, 200);
  // Without this the form might not paint its palette colour, and the pixel compared below would
  // prove nothing.
  form.setAutoFillBackground(true);
  QPalette paleta = form.palette();
  paleta.setColor(QPalette::Window, QColor(200, 0, 0));
  form.setPalette(paleta);
  auto* disposicion = new QVBoxLayout(&form);
  auto* barra = new QToolBar(&form);
  barra->addAction(form.Acciones().Find("AccionAceptar"));
  disposicion->addWidget(barra);
  auto* navegador = new QWidget(&form);
  auto* nav = new QHBoxLayout(navegador);
  auto* boton = new QToolButton(navegador);
  auto* pulsador = new QPushButton("Siguiente", navegador);
  nav->addWidget(boton);
  nav->addWidget(pulsador);
  disposicion->addWidget(navegador);
  MarcarNavegador(*navegador);
  // Marking alone changes nothing; the flat look is applied when the window is shown.
  EXPECT_FALSE(boton->autoRaise());
  form.show();
  EXPECT_TRUE(boton->autoRaise());
  EXPECT_TRUE(pulsador->isFlat());
  // The window's own colour shows through the empty part of the tool bar.
  const QImage imagen = form.grab().toImage();
  // A point two pixels in from the right edge at half height, well away from the single action at
  // the left of the bar.
  const QPoint punto = barra->geometry().topRight() + QPoint(-2, barra->height() / 2);
  EXPECT_EQ(imagen.pixelColor(punto), QColor(200, 0, 0));
  // Applying the look twice does not pile up the style.
  const QString estilo = barra->styleSheet();
  form.AplicarAspecto();
  // The style text must come out unchanged, so applying the look has to replace it and not append
  // to it.
  EXPECT_EQ(barra->styleSheet(), estilo);
}

TEST(FormBaseTest, ActionsLiveWithTheWindow) {
  auto form = std::make_unique<TFormPrueba>();
  QAction* accion = form->Acciones().Find("AccionAceptar");
  ASSERT_NE(accion, nullptr);
  // Besides being found by name, the action is attached to the window itself, which lets its
  // shortcuts work there.
  EXPECT_TRUE(form->actions().contains(accion));
  QPointer<QAction> vigilada(accion);
  // Destroying the window must free its actions too; the QPointer shows it by turning null.
  form.reset();
  EXPECT_TRUE(vigilada.isNull());
}

}  // namespace
}  // namespace common
