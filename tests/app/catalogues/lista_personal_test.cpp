// The personnel list: the saved filter and its dialog, the window size, the
// title sort, the typed-initial locate and the regeneration of a person's
// notice rows.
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

// The dialog works on a copy: a cancelled choice changes nothing, an
// accepted one is saved (the four keys), applied and described in the hint.
TEST_F(ListaPersonalTest, FilterDialogIsSavedAndAppliedOnlyWhenAccepted) {
  const int norte = Insertar("Empresas", {{"EMPRESA", "NORTE"}});
  const int chofer = Insertar("Cargos", {{"CARGO", "CHOFER"}});
  Insertar("Conductores", {{"CONDUCTOR", "PEPE"}, {"ESTADO_PERSONA", "1"}, {"EMPRESA", norte}, {"CARGO", chofer}});
  engine::TEngineTable& t = Tabla("Conductores");
  TListaPersonal lista(ctx(), t);
  lista.Mostrar();
  const QString ini = estado().RutaConfigIni();
  auto elegir = [&](TFiltroConductores& f) {
    f.ElegirEmpresa(norte);
    f.ElegirCargo(chofer);
    f.ElegirSituacion(1);
  };

  lista.Filtro([&](TFiltroConductores& f) {
    EXPECT_EQ(f.IndiceSituacion(), 0);  // a first start: "En Activo"
    EXPECT_TRUE(f.EmpresaMostrada().isEmpty());
    elegir(f);  // and Cancel
  });
  EXPECT_FALSE(estado().DialogoAceptado);
  EXPECT_EQ(estado().CriteriosPersonal.Empresa, 0);
  EXPECT_EQ(platform::TIniFile(ini).ReadInteger("Conductores", "Empresa", -7), -7);
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(lista.TextoEstado(), "DOBLE CLICK para Editar Registro\rFiltro aplicado:\rSituación: En Activo");

  lista.Filtro([&](TFiltroConductores& f) {
    elegir(f);
    EXPECT_EQ(f.EmpresaMostrada(), "NORTE");
    f.Aceptar();
  });
  EXPECT_EQ(t.RecordCount(), 1);
  EXPECT_EQ(calc::Texto(t.FieldByName("CONDUCTOR")), "PEPE");
  const platform::TIniFile f(ini);
  EXPECT_EQ(f.ReadInteger("Conductores", "Empresa", 0), norte);
  EXPECT_EQ(f.ReadInteger("Conductores", "Situacion", 0), 1);
  EXPECT_EQ(f.ReadInteger("Conductores", "Cargo", 0), chofer);
  EXPECT_EQ(f.ReadString("Conductores", "SCargo", ""), "CHOFER");
  EXPECT_TRUE(lista.EliminarFiltroHabilitado());
  EXPECT_EQ(lista.TextoEstado(), "DOBLE CLICK para Editar Registro\rFiltro aplicado:\rEmpresa: NORTE\r"
                                 "Situación: Baja Médica\rCargo: CHOFER");

  // Shown again with the saved choices; the clear buttons drop them.
  lista.Filtro([&](TFiltroConductores& f) {
    EXPECT_EQ(f.EmpresaMostrada(), "NORTE");
    EXPECT_EQ(f.CargoMostrado(), "CHOFER");
    EXPECT_EQ(f.IndiceSituacion(), 1);
    f.QuitarEmpresa();
    f.QuitarCargo();
    f.Aceptar();
  });
  EXPECT_EQ(t.RecordCount(), 2);  // MEDICA and PEPE
  EXPECT_EQ(platform::TIniFile(ini).ReadString("Conductores", "SCargo", "x"), "");

  // A saved company whose row is gone still filters, but shows nothing.
  platform::TIniFile(ini).WriteInteger("Conductores", "Empresa", 999);
  lista.Filtro([&](TFiltroConductores& f) {
    EXPECT_TRUE(f.EmpresaMostrada().isEmpty());
    EXPECT_EQ(f.Criterios().Empresa, 999);
    f.ElegirEmpresa(998);  // no such company: nothing changes
    EXPECT_EQ(f.Criterios().Empresa, 999);
  });
}

TEST_F(ListaPersonalTest, WindowSizeIsSavedUnderItsKeysAndNeverBelowTheMinimum) {
  const QString ini = estado().RutaConfigIni();
  EXPECT_EQ(LeerTamanoPersonal(ini).ancho, 800);
  EXPECT_EQ(LeerTamanoPersonal(ini).alto, 600);
  const struct {
    int alto, ancho, alto_leido, ancho_leido;
  } casos[] = {{400, 500, 600, 800}, {700, 1000, 700, 1000}, {599, 1200, 600, 1200}};
  for (const auto& c : casos) {
    GuardarTamanoPersonal(ini, {c.alto, c.ancho});
    EXPECT_EQ(platform::TIniFile(ini).ReadInteger("Conductores", "FormWidht", 0), c.ancho);
    EXPECT_EQ(platform::TIniFile(ini).ReadInteger("Conductores", "FormHeight", 0), c.alto);
    EXPECT_EQ(LeerTamanoPersonal(ini).alto, c.alto_leido) << c.alto;
    EXPECT_EQ(LeerTamanoPersonal(ini).ancho, c.ancho_leido) << c.ancho;
  }
}

// A typed character goes to the first name that begins with it, letter
// case as typed; no match leaves the row where it was.
TEST_F(ListaPersonalTest, TypedInitialLocatesTheFirstMatchingName) {
  engine::TEngineTable& t = Tabla("Conductores");
  TListaPersonal lista(ctx(), t);
  lista.Mostrar();
  lista.EliminarFiltro();
  t.Last();
  for (const char* inicial : {"F", "M"}) {
    EXPECT_TRUE(lista.LocalizarInicial(inicial)) << inicial;
    EXPECT_EQ(calc::Texto(t.FieldByName("CONDUCTOR")).left(1), inicial);
  }
  for (const char* sin : {"f", "Z"}) {
    EXPECT_FALSE(lista.LocalizarInicial(sin)) << sin;
    EXPECT_EQ(calc::Texto(t.FieldByName("CONDUCTOR")), "MEDICA");
  }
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
