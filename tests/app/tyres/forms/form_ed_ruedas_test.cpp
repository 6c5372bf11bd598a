// The tyre job editor's window, offscreen: captions of the position boxes,
// ticks and Accept through the controls, the line pages, a refused
// document, and a job with a replaced tyre that does not open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/kit/forms/form_lineas.h"
#include "app/tyres/forms/form_ed_ruedas.h"
#include "tests/app/tyres/ruedas_fixture.h"

namespace ruedas::testing {
namespace {

using FormEdRuedasTest = RuedasTest;

// Opens the tyre job editor to add, edit and delete, the modes passed as 1, 2 and 3. The
// constructor already decides whether the job may be opened, so Abierto() is checked before the
// window is shown. Values go in through the controls, with Qt's edit signals emitted by hand, and
// after Accept the stored row is found through Editor().Rueda() and read back.
TEST_F(FormEdRuedasTest, AddThroughTheControls) {
  common::TRespuestasSimuladas respuestas;
  const int taller = Insertar("Talleres", {{"TALLER", "NEUMATICOS PEREZ"}});
  TFormEdRuedas ventana(ctx(), 1, v_);
  ASSERT_TRUE(ventana.Abierto());
  ventana.show();
  EXPECT_EQ(ventana.windowTitle(), "Añadir Neumáticos - VOLVO FH / 1234-BCD / U-1");
  EXPECT_EQ(ventana.Posicion(1)->text(), "DEL. IZQ.");
  EXPECT_EQ(ventana.Posicion(2)->text(), "DEL. DCHA.");
  // This vehicle has names for two positions only; the box without one keeps a blank caption.
  EXPECT_EQ(ventana.Posicion(3)->text(), "");
  ASSERT_NE(ventana.Lineas(0), nullptr);
  ASSERT_NE(ventana.Lineas(1), nullptr);
  EXPECT_EQ(ventana.Lineas(0)->windowTitle(), "Mano de obra ruedas");
  EXPECT_EQ(ventana.Lineas(1)->windowTitle(), "Añadir materiales");
  EXPECT_TRUE(ventana.BtnAceptar()->isEnabled());
  ventana.EditFecha()->setText("");
  emit ventana.EditFecha()->textEdited("");
  // A job needs a date: clearing it disables Accept, and a valid one enables it again.
  EXPECT_FALSE(ventana.BtnAceptar()->isEnabled());
  ventana.EditFecha()->setText("10/05/2024");
  emit ventana.EditFecha()->textEdited("10/05/2024");
  EXPECT_TRUE(ventana.BtnAceptar()->isEnabled());
  ventana.Posicion(2)->setChecked(true);
  ventana.CbTaller()->setCurrentIndex(ventana.CbTaller()->findData(taller));
  emit ventana.CbTaller()->activated(ventana.CbTaller()->currentIndex());
  ventana.ElegirAnverso(QString::fromStdString(carpeta_) + "/factura_ł.pdf");
  EXPECT_EQ(respuestas.Mostrados().back().texto, "El nombre del fichero tiene caracteres no admitidos");
  // The refused name must not remain in the field, or Accept would store it.
  EXPECT_TRUE(ventana.findChild<QLineEdit*>("EditAnverso")->text().isEmpty());
  ventana.BtnAceptar()->click();
  EXPECT_EQ(ventana.result(), QDialog::Accepted);
  const int r = ventana.Editor().Rueda();
  EXPECT_TRUE(Bool("Ruedas", r, "RUEDA_2"));
  // Only the ticked position is stored as fitted.
  EXPECT_FALSE(Bool("Ruedas", r, "RUEDA_1"));
  EXPECT_EQ(Texto("Ruedas", r, "S_TALLER"), "NEUMATICOS PEREZ");
  EXPECT_EQ(Valor("Ruedas", r, "FECHA"), Dia(2024, 5, 10));
}

TEST_F(FormEdRuedasTest, ReplacedJobDoesNotOpenAndDeleteShowsTheTicks) {
  common::TRespuestasSimuladas respuestas;
  const int a = Trabajo(v_, QDate(2024, 5, 10), 40000, {1, 2}, "");
  {
    TFormEdRuedas borrar(ctx(), 3, v_, a);
    ASSERT_TRUE(borrar.Abierto());
    borrar.show();
    EXPECT_TRUE(borrar.Posicion(1)->isChecked());
    EXPECT_TRUE(borrar.Posicion(2)->isChecked());
    EXPECT_FALSE(borrar.findChild<QWidget*>("PanelDatos")->isEnabled());
    respuestas.EnCola({1});  // No: nothing deleted, the window stays
    borrar.BtnAceptar()->click();
    EXPECT_EQ(Contar("Ruedas"), 1);
    // The declined question left the window open, so it is closed by Cancel.
    borrar.BtnCancelar()->click();
  }
  // The job has tyres at positions 1 and 2, yet a mark on position 3 is enough to refuse editing:
  // the states are looked at whatever the ticks say.
  Cambiar("Ruedas", a, {{"ESTADO_3", "S"}});
  TFormEdRuedas editar(ctx(), 2, v_, a);
  EXPECT_FALSE(editar.Abierto());
  EXPECT_EQ(respuestas.Mostrados().back().texto, "No se pueden modificar registros con Neumáticos SUSTITUIDOS");
}

}  // namespace
}  // namespace ruedas::testing
