// The kit's history criteria dialog frame, as a module the test declares
// builds it: its own choice, a criterion it adds (a company) beside the
// workshop and the dates, and an Accept that runs its history step hook
// under ConProgreso with the criteria the dialog holds.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "app/kit/forms/form_criterios_historico.h"
#include "tests/app/calc/calc_fixture.h"

namespace kit::criterios_historico_ventanas_test {
namespace {

// The declared module's dialog: "Equipo seleccionado" / "Todos los
// Equipos", a company criterion, and an Accept that records what it ran
// with, taking two steps.
class TFormPasaHistoPrueba : public TFormCriteriosHisto {
 public:
  explicit TFormPasaHistoPrueba(const calc::CalcContext& ctx)
      : TFormCriteriosHisto(ctx, "FormPasaHistoPrueba", std::make_unique<TCriteriosDialogoHisto>(ctx), "RgEquiSele",
                            {"Equipo seleccionado", "Todos los Equipos"}, 2, nullptr) {
    Empresa = Controles().AnadirCriterio("Empresa", "Empresa", "CbEmpresa", "Empresas", "EMPRESA",
                                         "BtnEliminaFiltroE");
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
      if (ConProgreso(avanzar_, [this] {
            avanzar_();
            avanzar_();
            corrido = reglas_->Criterios();
            return true;
          })) {
        accept();
      }
    });
  }
  TCriteriosDialogoHisto& Reglas() { return *reglas_; }
  bool PasoAbierto() const { return static_cast<bool>(avanzar_); }

  QComboBox* Empresa = nullptr;
  std::optional<TCriteriosHisto> corrido;

 private:
  std::function<void()> avanzar_;
};

class CriteriosHistoricoVentanasTest : public calc::testing::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    norte_ = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
    taller_ = Insertar("Talleres", {{"TALLER", "TALLER SUR"}});
  }
  static void Elegir(QComboBox* combo, int codigo) {
    const int i = combo->findData(codigo);
    ASSERT_GE(i, 0);
    combo->setCurrentIndex(i);
    emit combo->activated(i);
  }
  int norte_ = 0, taller_ = 0;
};

TEST_F(CriteriosHistoricoVentanasTest, AModulesCriterionJoinsTheDialogAndReachesItsRun) {
  TFormPasaHistoPrueba d(ctx());
  d.Refrescar();
  auto* quitar = d.findChild<QPushButton*>("BtnEliminaFiltroE");
  ASSERT_TRUE(quitar && d.findChild<QComboBox*>("CbEmpresa") == d.Empresa);
  EXPECT_FALSE(quitar->isEnabled());
  EXPECT_FALSE(d.BtnAceptar->isEnabled());

  // Chosen: the rules hold it and its remove button enables; Delete clears.
  Elegir(d.Empresa, norte_);
  EXPECT_EQ(d.Reglas().Criterios().Otro("Empresa"), norte_);
  EXPECT_TRUE(quitar->isEnabled());
  QTest::keyClick(d.Empresa, Qt::Key_Delete);
  EXPECT_EQ(d.Reglas().Criterios().Otro("Empresa"), 0);
  EXPECT_FALSE(quitar->isEnabled());

  // Shown again, the dialog starts with no criterion at all.
  Elegir(d.Empresa, norte_);
  Elegir(d.Controles().CbTaller, taller_);
  d.Refrescar();
  EXPECT_EQ(d.Reglas().Criterios().Otro("Empresa"), 0);
  EXPECT_EQ(d.Reglas().Criterios().Taller, 0);
  EXPECT_FALSE(quitar->isEnabled());
  EXPECT_FALSE(d.Controles().BtnEliminaFiltroT->isEnabled());

  // The run sees every criterion set, and the step hook is gone after it.
  Elegir(d.Empresa, norte_);
  Elegir(d.Controles().CbTaller, taller_);
  d.Opciones->button(1)->click();
  ASSERT_TRUE(d.BtnAceptar->isEnabled());
  d.BtnAceptar->click();
  ASSERT_TRUE(d.corrido.has_value());
  EXPECT_EQ(d.corrido->Otro("Empresa"), norte_);
  EXPECT_EQ(d.corrido->Taller, taller_);
  EXPECT_EQ(d.corrido->Seleccion, 1);
  EXPECT_FALSE(d.PasoAbierto());
  EXPECT_EQ(d.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace kit::criterios_historico_ventanas_test
