// The kit's criteria rows over rules the test declares: a catalogue list
// (a brand's models), a fixed list the Delete key leaves alone and a date
// with the dialogs' date rule. The rows show what the rules hold, pass each
// choice to them and follow them in enabling each "Eliminar Filtro".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <QtTest/QTest>

#include "app/kit/criterios_historico.h"
#include "app/kit/forms/filas_criterios.h"
#include "tests/app/calc/calc_fixture.h"

namespace kit::filas_criterios_test {
namespace {

// Row 0: the models of brand `marca`; row 1: "Uno"/"Dos" (kept by the
// Delete key); row 2: a date.
class TReglasFilasPrueba : public ICriteriosFiltro {
 public:
  TReglasFilasPrueba(const calc::CalcContext& ctx, int marca) : ctx_(ctx), marca_(marca) {}
  TControlCriterio Control(int c) const override { return c == 2 ? TControlCriterio::Fecha : TControlCriterio::Lista; }
  std::vector<TOpcionCriterio> OpcionesCriterio(int c) const override {
    if (c == 0) return OpcionesCatalogo(ctx_, "Modelos", "MODELO", "CodMarca", marca_);
    return {{0, "Uno"}, {1, "Dos"}};
  }
  int CodigoCriterio(int c) const override { return c == 0 ? modelo : opcion; }
  QString FechaMostrada(int) const override { return texto; }
  void ElegirCriterio(int c, int codigo) override { (c == 0 ? modelo : opcion) = codigo; }
  void CambiarFechaCriterio(int, const QString& t) override {
    texto = t;
    TextoFechaCriterio(t, fecha);
  }
  void QuitarCriterio(int c) override {
    if (c == 0) modelo = 0;
    if (c == 1) opcion = -1;
    if (c == 2) {
      texto.clear();
      fecha = QDate();
    }
  }
  bool QuitarCriterioHabilitado(int c) const override {
    return c == 0 ? modelo > 0 : c == 1 ? opcion >= 0 : fecha.isValid();
  }
  bool SuprimirQuita(int c) const override { return c != 1; }

  int modelo = 0, opcion = -1;
  QDate fecha;
  QString texto;

 private:
  calc::CalcContext ctx_;
  int marca_;
};

class FilasCriteriosTest : public calc::testing::CalcTest {};

TEST_F(FilasCriteriosTest, RowsShowTheRulesPassChoicesAndFollowTheirRemoveButtons) {
  const int volvo = Insertar("Marcas", {{"MARCA", "VOLVO"}});
  const int man = Insertar("Marcas", {{"MARCA", "MAN"}});
  const int fm = Insertar("Modelos", {{"MODELO", "FM"}, {"CODMARCA", volvo}});
  const int fh = Insertar("Modelos", {{"MODELO", "FH"}, {"CODMARCA", volvo}});
  Insertar("Modelos", {{"MODELO", "TGX"}, {"CODMARCA", man}});
  TReglasFilasPrueba reglas(ctx(), volvo);
  reglas.modelo = fm;

  QWidget panel;
  auto* rejilla = new QGridLayout(&panel);
  TFilasCriterios filas(panel, *rejilla, reglas,
                        {{"Modelo", "CbModelo", "BtnQuitaModelo"},
                         {"Lista", "CbLista", "BtnQuitaLista"},
                         {"Fecha", "MeDel", "BtnQuitaDel", "BtnDel"}});
  filas.Mostrar();

  // Names, captions, controls; the brand's models by their text, FM shown.
  ASSERT_EQ(filas.Filas(), 3);
  EXPECT_EQ(panel.findChild<QComboBox*>("CbModelo"), filas.Combo(0));
  EXPECT_EQ(panel.findChild<QLineEdit*>("MeDel"), filas.EditFecha(2));
  EXPECT_EQ(filas.Combo(2), nullptr);
  EXPECT_EQ(filas.EditFecha(0), nullptr);
  EXPECT_NE(panel.findChild<QWidget*>("BtnDel"), nullptr);
  EXPECT_EQ(filas.Etiqueta(1)->text(), "Lista");
  QComboBox* modelos = filas.Combo(0);
  ASSERT_EQ(modelos->count(), 2);
  EXPECT_EQ(modelos->itemText(0), "FH");
  EXPECT_EQ(modelos->itemData(0).toInt(), fh);
  EXPECT_EQ(modelos->currentText(), "FM");
  for (int c = 0; c < 3; ++c) EXPECT_EQ(filas.BotonQuitar(c)->toolTip(), "Eliminar Filtro");
  EXPECT_TRUE(panel.findChild<QToolButton*>("BtnQuitaModelo")->isEnabled());
  EXPECT_FALSE(filas.BotonQuitar(1)->isEnabled());
  EXPECT_EQ(filas.Combo(1)->currentIndex(), -1);

  // A pick reaches the rules and enables its remove button.
  filas.Combo(1)->setCurrentIndex(1);
  emit filas.Combo(1)->activated(1);
  EXPECT_EQ(reglas.opcion, 1);
  EXPECT_TRUE(filas.BotonQuitar(1)->isEnabled());
  modelos->setCurrentIndex(0);
  emit modelos->activated(0);
  EXPECT_EQ(reglas.modelo, fh);

  // A partial date sets nothing; a complete one enables its button.
  filas.EditFecha(2)->setText("01/02");
  EXPECT_FALSE(filas.BotonQuitar(2)->isEnabled());
  filas.EditFecha(2)->setText("01/02/2024");
  EXPECT_EQ(reglas.fecha, QDate(2024, 2, 1));
  EXPECT_TRUE(filas.BotonQuitar(2)->isEnabled());

  // Remove buttons and the Delete key clear; the fixed list keeps its item.
  filas.BotonQuitar(2)->click();
  EXPECT_FALSE(reglas.fecha.isValid());
  EXPECT_TRUE(filas.EditFecha(2)->text().remove('/').trimmed().isEmpty());
  EXPECT_FALSE(filas.BotonQuitar(2)->isEnabled());
  QTest::keyClick(filas.Combo(1), Qt::Key_Delete);
  EXPECT_EQ(reglas.opcion, 1);
  QTest::keyClick(modelos, Qt::Key_Delete);
  EXPECT_EQ(reglas.modelo, 0);
  EXPECT_EQ(modelos->currentIndex(), -1);
  EXPECT_FALSE(filas.BotonQuitar(0)->isEnabled());
  filas.BotonQuitar(1)->click();
  EXPECT_EQ(reglas.opcion, -1);
  EXPECT_FALSE(filas.BotonQuitar(1)->isEnabled());
}

}  // namespace
}  // namespace kit::filas_criterios_test
