// The personnel list: the saved filter, the title sort and the
// regeneration of a person's notice rows.
#include <gtest/gtest.h>

#include "app/catalogues/lista_personal.h"
#include "platform/ini_file.h"
#include "tests/app/catalogues/catalogos_fixture.h"

namespace catalogos::testing {
namespace {

class ListaPersonalTest : public CatalogoTest {
 protected:
  void SetUp() override {
    CatalogoTest::SetUp();
    activo_ = Insertar("Conductores", {{"CONDUCTOR", "ACTIVO"}, {"ESTADO_PERSONA", "0"}});
    Insertar("Conductores", {{"CONDUCTOR", "MEDICA"}, {"ESTADO_PERSONA", "1"}});
    Insertar("Conductores", {{"CONDUCTOR", "FUERA"}, {"ESTADO_PERSONA", "2"}});
  }
  int activo_ = 0;
};

TEST_F(ListaPersonalTest, FirstStartShowsThoseActiveAndRemovingTheFilterShowsAll) {
  engine::TEngineTable& t = Tabla("Conductores");
  TListaPersonal lista(ctx(), t);
  lista.Mostrar();
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_FALSE(lista.EliminarFiltroHabilitado());
  lista.EliminarFiltro();
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadInteger("Conductores", "Situacion", 0), -1);
  EXPECT_FALSE(lista.EliminarFiltroHabilitado());  // -1 is no filter either

  app::shell::TCriteriosPersonal c;
  c.Estado = 1;
  lista.AplicarFiltro(c);
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_TRUE(lista.EliminarFiltroHabilitado());
  // Read again by the next list.
  TListaPersonal otra(ctx(), t);
  otra.Mostrar();
  EXPECT_EQ(estado().CriteriosPersonal.Estado, 1);
}

TEST_F(ListaPersonalTest, TitleClickSortsAndSavesTheOrder) {
  engine::TEngineTable& t = Tabla("Conductores");
  TListaPersonal lista(ctx(), t);
  lista.Mostrar();
  EXPECT_EQ(lista.ClickTitulo("CADUCA_PER_CON"), "Orden_CaducaPer");
  EXPECT_EQ(lista.ClickTitulo("NIF"), "Orden_CaducaPer");
  EXPECT_EQ(platform::TIniFile(estado().RutaConfigIni()).ReadString("Conductores", "Indice", ""), "Orden_CaducaPer");
  t.SetIndexName("");
  lista.Mostrar();
  EXPECT_EQ(t.IndexName(), "Orden_CaducaPer");
}

TEST_F(ListaPersonalTest, RegenerationFollowsTheMarginAndTheCurrentData) {
  estado().Config.Dias_Per_Con = 30;
  const int empresa = Insertar("Empresas", {{"EMPRESA", "NUEVA"}});
  Insertar("CaducaPerCon", {{"COD_CONDUCTOR", activo_}, {"CONDUCTOR", "VIEJO"}, {"OBSERVACIONES", "nota"}});
  calc::TTabla t(ctx(), calc::TBase::Principal, "Conductores");
  ASSERT_TRUE(t->Locate("CODIGO", activo_));
  auto poner = [&](const calc::testing::TFila& valores) {
    t->Edit();
    for (const auto& [campo, valor] : valores) {
      if (valor.GetKind() == engine::TValue::Kind::String) {
        t.Campo(campo).SetAsString(calc::Ansi(valor.String()));
      } else {
        t.Campo(campo).SetValue(valor);
      }
    }
    t->Post();
  };
  const std::string de = "Where Cod_Conductor = " + std::to_string(activo_);

  // Within the margin: the row takes the person's current data, its notes stay.
  poner({{"CADUCA_PER_CON", calc::DiaMotor(hoy_.addDays(30))}, {"VALIDEZ", 10}, {"EMPRESA", empresa},
         {"S_EMPRESA", "NUEVA"}, {"CONDUCTOR", "ACTIVO RENOMBRADO"}, {"S_CARGO", "MECANICO"}});
  RegenerarAvisosPersona(ctx(), t.t(), 2);
  EXPECT_EQ(Textos("CaducaPerCon", "CONDUCTOR", de), std::vector<std::string>{"ACTIVO RENOMBRADO"});
  EXPECT_EQ(Textos("CaducaPerCon", "S_EMPRESA", de), std::vector<std::string>{"NUEVA"});
  EXPECT_EQ(Textos("CaducaPerCon", "S_CARGO", de), std::vector<std::string>{"MECANICO"});
  EXPECT_EQ(Textos("CaducaPerCon", "OBSERVACIONES", de), std::vector<std::string>{"nota"});

  // One day beyond the margin: the row goes.
  poner({{"CADUCA_PER_CON", calc::DiaMotor(hoy_.addDays(31))}});
  RegenerarAvisosPersona(ctx(), t.t(), 2);
  EXPECT_EQ(Contar("CaducaPerCon", de), 0);

  // Back within it, then the expiry emptied with a renewal date: deleted.
  poner({{"CADUCA_PER_CON", calc::DiaMotor(hoy_.addDays(-3))}, {"FECHA_RENOV", Dia(2016, 3, 1)}});
  RegenerarAvisosPersona(ctx(), t.t(), 1);
  EXPECT_EQ(Contar("CaducaPerCon", de), 1);
  EXPECT_EQ(Contar("CaducaPerCon", de + " and Fecha_Renov = '2016-03-01'"), 1);  // the licence's renewal too
  poner({{"CADUCA_PER_CON", engine::TValue()}, {"FECHA_RENOV", calc::DiaMotor(hoy_)}});
  RegenerarAvisosPersona(ctx(), t.t(), 2);
  EXPECT_EQ(Contar("CaducaPerCon", de), 0);

  // CAP is regenerated after an edit only.
  poner({{"CADUCA_CAP", calc::DiaMotor(hoy_)}, {"FECHA_CAP", calc::DiaMotor(hoy_.addYears(-5))}});
  RegenerarAvisosPersona(ctx(), t.t(), 1);
  EXPECT_EQ(Contar("CaducaCap", de), 0);
  RegenerarAvisosPersona(ctx(), t.t(), 2);
  EXPECT_EQ(Contar("CaducaCap", de), 1);
}

}  // namespace
}  // namespace catalogos::testing
